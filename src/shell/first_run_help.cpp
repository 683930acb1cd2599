// FirstRunHelp: its texts, when it opens by itself, and remembering that it was seen.
#include "shell/first_run_help.h"

#include <algorithm>
#include <array>

#include "engine/io/settings_file.h"
#include "engine/platform/platform.h"
#include "engine/render/render_service.h"
#include "engine/scene/scene_tree.h"
#include "contracts/touch_controls.h"
#include "text/game_localization.h"
#include "text/language_settings.h"
#include "shell/language_menu.h"
#include "contracts/wolf_contract.h"

namespace woolbane {

namespace {

// Picks the help text for a language and shows it in a pausing dialog, by itself or on request.
// Entering the tree loads whether the help was seen and whether it may open unasked; after that,
// process checks in each frame whether to open it and refits an open one to the window. Both ways
// of opening meet in open_help, which builds the widgets and keeps weak references to them for the
// fitting. close_help sets the seen flag in memory and in the settings, which ends the automatic
// opening.
constexpr size_t KEYBOARD_LINES = 9;
constexpr size_t TOUCH_LINES = 8;

// The views point to string literals, so the table owns nothing. A row with too many lines does
// not compile; one with too few gets empty views at its end, which joined would turn into trailing
// line breaks.
struct HelpTable {
    std::string_view language;
    std::string_view title;
    std::array<std::string_view, KEYBOARD_LINES> keyboard;
    std::array<std::string_view, TOUCH_LINES> touch;
    std::string_view close;
};

constexpr std::array HELP = {
    HelpTable{"es",
              "CONTROLES",
              {"W A S D: moverse", "Ratón: cámara", "Espacio: saltar / doble salto", "Shift: correr",
               "Ctrl (C en web): sigilo", "Tab: inventario · Flechas: elegir objeto", "E: interactuar · R: usar objeto",
               "Esc: pausa · F5: idioma", "H: mostrar u ocultar esta ayuda"},
              {"Palanca izquierda: moverse", "Arrastra a la derecha: cámara",
               "Toca los iconos para saltar, correr e interactuar.", "Sigilo: un toque activa y otro desactiva.",
               "Inventario: un toque abre y otro cierra.", "Con el inventario abierto, mueve la palanca",
               "a los lados o toca las flechas para elegir.", "?: ayuda · Globo: idioma · Ⅱ: pausa"},
              "Cerrar ayuda"},
    HelpTable{"en",
              "CONTROLS",
              {"W A S D: move", "Mouse: camera", "Space: jump / double jump", "Shift: run", "Ctrl (C on web): sneak",
               "Tab: inventory · Arrows: select item", "E: interact · R: use item", "Esc: pause · F5: language",
               "H: show or hide this help"},
              {"Left stick: move", "Drag on the right: camera", "Tap the icons to jump, run and interact.",
               "Sneak: tap to switch on or off.", "Inventory: tap to open or close.",
               "While the inventory is open, move the stick", "left/right or tap the arrows to select an item.",
               "?: help · Globe: language · Ⅱ: pause"},
              "Close help"},
    HelpTable{"it",
              "COMANDI",
              {"W A S D: muoversi", "Mouse: telecamera", "Spazio: salto / doppio salto", "Shift: correre",
               "Ctrl (C sul web): furtività", "Tab: inventario · Frecce: scegliere", "E: interagire · R: usare oggetto",
               "Esc: pausa · F5: lingua", "H: mostrare o nascondere questa guida"},
              {"Leva sinistra: muoversi", "Trascina a destra: telecamera",
               "Tocca le icone per saltare, correre e interagire.", "Furtività: tocca per attivare o disattivare.",
               "Inventario: tocca per aprire o chiudere.", "Con l’inventario aperto, muovi la leva",
               "o tocca le frecce per scegliere un oggetto.", "?: guida · Globo: lingua · Ⅱ: pausa"},
              "Chiudi guida"},
    HelpTable{"pt_BR",
              "CONTROLES",
              {"W A S D: mover", "Mouse: câmera", "Espaço: salto / salto duplo", "Shift: correr",
               "Ctrl (C na web): furtividade", "Tab: inventário · Setas: escolher", "E: interagir · R: usar objeto",
               "Esc: pausa · F5: idioma", "H: mostrar ou ocultar esta ajuda"},
              {"Alavanca esquerda: mover", "Arraste à direita: câmera", "Toque nos ícones para saltar, correr e interagir.",
               "Furtividade: toque para ativar ou desativar.", "Inventário: toque para abrir ou fechar.",
               "Com o inventário aberto, mova a alavanca", "ou toque nas setas para escolher um objeto.",
               "?: ajuda · Globo: idioma · Ⅱ: pausa"},
              "Fechar ajuda"},
};
// Index 1 is the English row, so reordering the table changes the fallback.
constexpr const HelpTable& FALLBACK = HELP[1];

// A break is added only when some text is already there, so two lines get one break between them
// and none at the end.
template <size_t N>
std::string joined(const std::array<std::string_view, N>& lines) {
    std::string text;
    for (std::string_view line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

}  // namespace

FirstRunHelp::Texts FirstRunHelp::texts_for(std::string_view language) {
    // Starting at the fallback, an unknown language needs no branch of its own. The match is
    // exact: "pt_BR" finds its row, while "pt" gets English.
    const HelpTable* table = &FALLBACK;
    for (const HelpTable& t : HELP)
        if (t.language == language) table = &t;
    return Texts{std::string(table->title), joined(table->keyboard), joined(table->touch), std::string(table->close)};
}

FirstRunHelp::FirstRunHelp() : engine::Node(NODE_NAME) {
    // The open help pauses the game, and process must still run then to follow a change of the
    // window size.
    set_process_mode(engine::ProcessMode::Always);
    add_to_group(GROUP);
}

void FirstRunHelp::on_enter_tree() {
    if (config_path_.empty()) config_path_ = GameLocalization::config_path;
    const engine::SettingsFile& settings = LanguageSettings::read(config_path_);
    const nlohmann::json* seen = settings.get(GameLocalization::SECTION_ONBOARDING, GameLocalization::KEY_CONTROLS_SEEN);
    // Only a stored boolean true counts. A missing key, a number or a text leaves the help unseen,
    // and the type is tested first because get<bool> throws on other types.
    acknowledged_ = seen && seen->is_boolean() && seen->get<bool>();
    automatic_ = !engine::Platform::is_headless();
}

engine::Node* FirstRunHelp::wolf_node() const { return tree() ? tree()->first_in_group(PLAYER_GROUP) : nullptr; }

bool FirstRunHelp::may_open_by_itself() const {
    engine::SceneTree* t = tree();
    if (!t || !automatic_ || acknowledged_ || is_open() || t->paused()) return false;
    // A missing menu does not block the opening; its two conditions apply only when the singleton
    // is found.
    if (const auto* menu = dynamic_cast<const LanguageMenu*>(t->singleton(LanguageMenu::NODE_NAME));
        menu && (menu->transitioning() || menu->overlay()))
        return false;
    // The cast gives null both when the player group is empty and when its first node is not a
    // WolfContract, so one test covers both.
    const auto* wolf = dynamic_cast<const WolfContract*>(wolf_node());
    if (!wolf || wolf->cinematic_controls_locked() || wolf->tutorial_movement_locked()) return false;
    return t->group_members(TouchControls::SUSPENDING_GROUP).empty();
}

void FirstRunHelp::process(double) {
    if (may_open_by_itself()) open_help();
    if (is_open()) fit_to_window();
}

void FirstRunHelp::toggle() {
    if (is_open()) close_help();
    else if (wolf_node()) open_help();
}

void FirstRunHelp::open_help() {
    if (is_open() || !tree()) return;
    PlainScreen::Parts parts = dialog_.open(*this, "HelpDialog", LAYER, SPACING, false);
    // Whatever a touch holds is let go, and the item wheel closes as cancelled.
    if (TouchControls* touch = TouchControls::find(*tree())) touch->release_all();

    GameLocalization::ensure();
    // The locale here and the touch mode below are read once per opening, so a change of either
    // shows only after closing and opening again.
    const Texts words = texts_for(GameLocalization::locale);
    engine::ColumnBox* column = parts.column;
    column->margin = MARGIN;
    column->fit_content = true;
    auto* title = column->add_new_child<engine::WrappedLabel>("Title", words.title);
    title->set_font_size(TITLE_SIZE);
    auto* body = column->add_new_child<engine::WrappedLabel>("Body", TouchControls::enabled_in(*tree()) ? words.touch : words.keyboard);
    body->set_font_size(BODY_SIZE);
    body->set_align(engine::WrappedLabel::Align::Begin);
    body->set_fills_width(false);
    auto* close = column->add_new_child<engine::Button>("Close", words.close);
    close->set_font_size(CLOSE_TEXT_SIZE);
    close->set_min_size(engine::Vec2(0.0f, CLOSE_MIN_HEIGHT));
    close->pressed.connect(this, [this] { close_help(); });
    close->grab_focus();
    column_ = column;
    title_ = title;
    body_ = body;
    close_ = close;
    // No window has a negative size, so this value makes the next call fit the new widgets even if
    // the window is the same as at the last opening.
    fitted_for_ = engine::Vec2(-1.0f);
    fit_to_window();
}

void FirstRunHelp::fit_to_window() {
    engine::ColumnBox* column = column_.get();
    engine::WrappedLabel* title = title_.get();
    engine::WrappedLabel* body = body_.get();
    engine::WidgetScreen* screen = dialog_.screen();
    engine::SceneTree* t = tree();
    // When something is missing, fitted_for_ keeps its old value, so a later frame tries again.
    if (!column || !title || !body || !screen || !t) return;
    const engine::Vec2 window(t->service<engine::RenderService>().window_size());
    if (window == fitted_for_) return;
    fitted_for_ = window;
    // Tries 1.0, 0.95, 0.9 and so on, measuring the column again after each change. At 0.8 the
    // margin is 28.8, the title 24 and the body 18.4.
    for (float scale = 1.0f;; scale -= FIT_SCALE_STEP) {
        // Repeated subtraction can land slightly off 0.4. With the clamp the last try uses exactly
        // the minimum, and the loop ends there even if the column is still too tall.
        scale = std::max(scale, MIN_FIT_SCALE);
        column->margin = MARGIN * scale;
        title->set_font_size(TITLE_SIZE * scale);
        body->set_font_size(BODY_SIZE * scale);
        if (scale <= MIN_FIT_SCALE || column->needed_size(window.x).y <= window.y) break;
    }
    screen->layout(window);
}

std::string FirstRunHelp::shown_body() const {
    const engine::WrappedLabel* body = body_.get();
    return body && is_open() ? body->text() : std::string();
}

void FirstRunHelp::close_help() {
    if (!is_open()) return;
    // Set in memory before the file is changed, so the help does not reopen by itself in this run
    // even if the setting cannot be stored.
    acknowledged_ = true;
    remember_seen();
    dialog_.close(*this);
    // Dropped by hand so that close_button and fit_to_window no longer reach the widgets of a
    // closed dialog, whenever those are freed.
    column_.reset();
    title_.reset();
    body_.reset();
    close_.reset();
}

// language.cfg holds the player's other settings too: it is changed, never rewritten from nothing,
// and a file that exists but cannot be read is left as it is (the help then opens again next launch).
void FirstRunHelp::remember_seen() {
    LanguageSettings::change(config_path_, [](engine::SettingsFile& settings) {
        settings.set(GameLocalization::SECTION_ONBOARDING, GameLocalization::KEY_CONTROLS_SEEN, true);
    });
}

}  // namespace woolbane
