#pragma once
// The demo content's item wheel and action prompt art (see inventory_art.cpp).
#include <filesystem>

namespace demo_ui {

// Writes assets/ui/inventory (cloud frames, icons, original_ui.json) and
// assets/ui/action_prompt/background.png under the content root; false when a file was not written.
bool write_inventory_art(const std::filesystem::path& root);

}  // namespace demo_ui
