#pragma once
// The pause menu's part of assets/ui/pause/source.json: `sounds`, for each of "move", "confirm" and
// "cancel" the `path` of the sound demo_sounds writes.
#include <nlohmann/json.hpp>

namespace demo_ui {

nlohmann::json pause_menu_sounds();

}  // namespace demo_ui
