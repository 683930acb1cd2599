#pragma once
// PauseMenuPages: the pause menu's page table. Each page is a title, rows with one action each, the
// row it opens on and the feedback line it starts with; the studio has its own root, save and choice
// pages. Every text goes through the interface texts of GameLocalization; the slot rows and the
// choice page's title read the save slots as they are now.
#include <string>
#include <string_view>
#include <vector>

namespace woolbane {

struct PauseMenuPage {
    std::string title;
    std::vector<std::string> rows;
    std::vector<std::string> actions;   // one per row
    int selected = 0;
    std::string message;
};

class PauseMenuPages {
public:
    PauseMenuPages() = delete;

    // Pages.
    static constexpr const char* ROOT = "root";
    static constexpr const char* SAVE = "save";
    static constexpr const char* LOAD = "load";
    static constexpr const char* CHOICE = "choice";
    static constexpr const char* CONFIRM = "confirm";
    static constexpr const char* OPTIONS = "options";

    // Actions besides the page names.
    static constexpr const char* RESUME = "resume";
    static constexpr const char* RESTART = "restart";
    static constexpr const char* EXIT_LEVEL = "exit_level";
    static constexpr const char* QUIT = "quit";
    static constexpr const char* LABORATORY = "laboratory";
    static constexpr const char* AUTO_INFO = "auto_info";
    static constexpr const char* SLOT_PREFIX = "slot_";   // "slot_0" to "slot_3"
    static constexpr const char* CONTINUE_SLOT = "continue_slot";
    static constexpr const char* LOAD_STUDIO = "load_studio";
    static constexpr const char* CONFIRMED = "confirmed";
    static constexpr const char* MUSIC = "music";
    static constexpr const char* FULLSCREEN = "fullscreen";
    static constexpr const char* TEXTURES = "textures";
    static constexpr const char* LOADING_ENABLED = "loading_enabled";
    static constexpr const char* LOADING_STYLE = "loading_style";
    static constexpr const char* CAMERA_ASSISTS = "camera_assists";
    static constexpr const char* CONTROLS = "controls";
    static constexpr const char* PRIVACY = "privacy";

    // The root page opens on "Continuar".
    static constexpr int ROOT_SELECTED = 1;

    struct Setting {
        bool studio = false;
        int slot = 1;             // the slot the choice page describes
        std::string privacy;      // the privacy row's text; "" leaves the row out
    };

    // The page named `page`; an unknown name gives the root page.
    static PauseMenuPage build(std::string_view page, const Setting& setting);
    static bool known(std::string_view page);

    // "Guardado automático: <description>" for slot 0, "Ranura N: <description>" for 1 to 3, where
    // the description is "Vacía" for a slot without a valid record.
    static std::string slot_row(int slot);
    // The description of what `slot` holds now ("Vacía" when nothing valid).
    static std::string slot_title(int slot);
    // "slot_N" for N = 0..3; -1 for any other action.
    static int slot_of(std::string_view action);
};

}  // namespace woolbane
