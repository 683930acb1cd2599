// PauseMenuPages: the rows and actions of every page.
#include "shell/pause_menu_pages.h"

#include <nlohmann/json.hpp>

#include "engine/core/format_checked.h"
#include "save/save_files.h"
#include "text/game_localization.h"

namespace woolbane {

namespace {

// Builds each menu page as two parallel lists, the text of a row and the action it runs, matched
// by index. The Spanish texts serve as keys and are put through GameLocalization while building,
// so a page has to be built again to show another language or a changed setting. The actions are
// plain strings that OriginalPauseMenu::run_action() tells apart, some being page names and some
// slot names that slot_of() reads back.
struct Row {
    const char* text;
    const char* action;
};

// For fixed texts, which are translated here. add_row() takes a text that is already finished.
void add_rows(PauseMenuPage& page, std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
        page.rows.push_back(GameLocalization::ui(row.text));
        page.actions.emplace_back(row.action);
    }
}

// Both lists must grow together: the menu uses its selected row number as the index into the
// actions.
void add_row(PauseMenuPage& page, std::string text, const char* action) {
    page.rows.push_back(std::move(text));
    page.actions.emplace_back(action);
}

// "<format>" filled with the value, each through the interface texts.
std::string valued(const char* format, const char* value) { return engine::format_checked(GameLocalization::ui(format), GameLocalization::ui(value)); }

// Returns the key and not the translation, which valued() looks up.
const char* yes_no(bool on) { return on ? "Sí" : "No"; }

void add_slot_rows(PauseMenuPage& page, bool saving) {
    using P = PauseMenuPages;
    // On the save page the automatic slot gets AUTO_INFO, so choosing it only explains the slot.
    // On the load page it can be chosen like the others.
    add_row(page, P::slot_row(SaveFiles::AUTO_SLOT), saving ? P::AUTO_INFO : "slot_0");
    add_row(page, P::slot_row(1), "slot_1");
    add_row(page, P::slot_row(2), "slot_2");
    add_row(page, P::slot_row(3), "slot_3");
    add_rows(page, {{"Volver", P::ROOT}});
}

}  // namespace

// A page left out here cannot be reached: show_page() would turn its name into the root page, and
// run_action() would ignore it.
bool PauseMenuPages::known(std::string_view page) {
    return page == ROOT || page == SAVE || page == LOAD || page == CHOICE || page == CONFIRM || page == OPTIONS;
}

// Reads the slot again at each call, so the text follows what is stored. The menu's view() calls
// this for every picture of the choice page.
std::string PauseMenuPages::slot_title(int slot) { return SaveFiles::slot_description(SaveFiles::read_slot(slot)); }

std::string PauseMenuPages::slot_row(int slot) {
    if (slot == SaveFiles::AUTO_SLOT) return GameLocalization::ui("Guardado automático") + ": " + slot_title(slot);
    return engine::format_checked(GameLocalization::ui("Ranura %d: %s"), slot, slot_title(slot));
}

// Takes one digit after the prefix: "slot_2" gives 2, while "slot_12" fails on its length. Any
// other character falls outside the slot range and gives -1.
int PauseMenuPages::slot_of(std::string_view action) {
    const std::string_view prefix(SLOT_PREFIX);
    if (action.size() != prefix.size() + 1 || !action.starts_with(prefix)) return -1;
    const int slot = action.back() - '0';
    return slot >= SaveFiles::AUTO_SLOT && slot <= SaveFiles::LAST_SLOT ? slot : -1;
}

// A name that matches no branch builds the root page. Titles and rows depend on the setting, so
// the caller must fill in studio, slot and privacy first.
PauseMenuPage PauseMenuPages::build(std::string_view name, const Setting& setting) {
    PauseMenuPage page;
    if (name == SAVE) {
        page.title = GameLocalization::ui(setting.studio ? "Guardar partida" : "GUARDAR CHECKPOINT");
        add_slot_rows(page, true);
        page.message = GameLocalization::ui(setting.studio ? "Guardar partida" : "Guardado manual del último checkpoint");
    } else if (name == LOAD) {
        page.title = GameLocalization::ui("CARGAR");
        add_slot_rows(page, false);
    } else if (name == CHOICE) {
        page.title = slot_title(setting.slot);
        // This row comes first in the studio, which moves "Continuar desde checkpoint" from index
        // 0 to index 1 there.
        if (setting.studio) add_rows(page, {{"Cargar partida en el plató", LOAD_STUDIO}});
        add_rows(page, {{"Continuar desde checkpoint", CONTINUE_SLOT}});
        if (!setting.studio) add_rows(page, {{"Reiniciar nivel", RESTART}});
        // Goes back to the slot list, whereas the cancel key leads to the root page.
        add_rows(page, {{"Volver", LOAD}});
    } else if (name == CONFIRM) {
        page.title = GameLocalization::ui("¿ESTÁS SEGURO?");
        // "No" returns to the root page whichever page asked. What "Sí" does is not stored here
        // but in the menu's confirmation_.
        add_rows(page, {{"No", ROOT}, {"Sí", CONFIRMED}});
    } else if (name == OPTIONS) {
        page.title = GameLocalization::ui("OPCIONES");
        add_rows(page, {{"Música: activar/desactivar", MUSIC},
                        {"Pantalla completa", FULLSCREEN},
                        {"Texturas: original/visor", TEXTURES}});
        GameLocalization::ensure();
        add_row(page, valued("Pantallas de carga: %s", yes_no(GameLocalization::loading_enabled)), LOADING_ENABLED);
        const bool classic = GameLocalization::loading_style == GameLocalization::STYLE_CLASSIC;
        add_row(page, valued("Estilo de carga: %s", classic ? "Clásico" : "Moderno"), LOADING_STYLE);
        add_row(page, valued("Ayudas de cámara: %s", yes_no(GameLocalization::camera_assists_enabled())), CAMERA_ASSISTS);
        add_rows(page, {{"Controles (H)", CONTROLS}});
        // The text comes from the caller and is used as it is. Being optional, the row sits after
        // the settings, so their indexes do not depend on it.
        if (!setting.privacy.empty()) add_row(page, setting.privacy, PRIVACY);
        add_rows(page, {{"Volver", ROOT}});
    } else {
        page.title = GameLocalization::ui("PAUSA");
        add_rows(page, {{"Opciones", OPTIONS}, {"Continuar", RESUME}, {"Guardar", SAVE}, {"Cargar", LOAD}});
        // The root page has 6 rows in the studio and 7 in a level. The first four are the same in
        // both.
        if (setting.studio) add_rows(page, {{"Laboratorio", LABORATORY}});
        else add_rows(page, {{"Reiniciar nivel", RESTART}, {"Salir del nivel", EXIT_LEVEL}});
        add_rows(page, {{"Salir del juego", QUIT}});
        // "Continuar" is the second row, index 1, so changing the order of the first rows also
        // affects which one starts selected.
        page.selected = ROOT_SELECTED;
    }
    return page;
}

}  // namespace woolbane
