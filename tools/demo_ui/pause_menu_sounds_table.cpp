// The pause menu's sound table.
#include "pause_menu_sounds_table.h"

namespace demo_ui {

nlohmann::json pause_menu_sounds() {
    return {{"move", {{"path", "assets/ui/pause/move.wav"}}},
            {"confirm", {{"path", "assets/ui/pause/confirm.wav"}}},
            {"cancel", {{"path", "assets/ui/pause/cancel.wav"}}}};
}

}  // namespace demo_ui
