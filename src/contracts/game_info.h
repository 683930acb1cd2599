#pragma once
// The game's name and version, as shown to the player and in logs.
namespace woolbane {
inline constexpr const char* GAME_NAME = "Woolbane";
const char* game_version();
}  // namespace woolbane
