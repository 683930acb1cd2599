#pragma once
// The demo content's art of the lures and blowers (see lure_art.cpp): their wheel icons, the range
// prompt of a held lettuce, fan or flute, and the perfume's puffs.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace demo_ui {

// Writes the wheel icons of the lettuce, fan, perfume, hair dryer and magnet and adds them to the
// wheel look's "icons"; false when a file was not written.
bool write_lure_icons(const std::filesystem::path& root, nlohmann::json& icons);
// Writes assets/ui/lettuce_prompt, the guard's icon assets/items/flute/target_dulo.png and the
// perfume's puff pictures with their list assets/effects/perfume/source.json.
bool write_lure_prompt_art(const std::filesystem::path& root);

}  // namespace demo_ui
