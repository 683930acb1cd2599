#pragma once
// The defusable mine's art: its wheel icon (icon_64.png), and the rhythm panel's two pictures in
// level 02's textures: one quarter of the panel's frame (mine_panel.png, mirrored into the other three
// by the panel) and one beat light (mine_beat.png, tinted by the panel).
#include <filesystem>

#include <nlohmann/json.hpp>

namespace demo_ui {

inline constexpr const char* MINE_PANEL_PICTURE = "assets/levels/lvl_02/textures/mine_panel";
inline constexpr const char* MINE_BEAT_PICTURE = "assets/levels/lvl_02/textures/mine_beat";

// Writes the icon (and lists it in the wheel look's "icons") and the panel's pictures.
bool write_mine_art(const std::filesystem::path& root, nlohmann::json& icons);

}  // namespace demo_ui
