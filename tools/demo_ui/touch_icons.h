#pragma once
// The touch controls' button icons (touch_icons.cpp).
#include <filesystem>

namespace demo_ui {

// Writes assets/ui/mobile/{interact_hand,jump,run,sneak}.png under the content root.
bool write_touch_icons(const std::filesystem::path& root);

}  // namespace demo_ui
