#pragma once
// The interface texts of one topic, set into assets/localization/ui.json in every language besides
// the Spanish source, keeping every other text and its order.
#include <array>
#include <filesystem>
#include <span>

namespace demo_shell {

struct UiText {
    const char* source;                  // the Spanish text the game asks for
    std::array<const char*, 3> texts;    // English, Italian, Brazilian Portuguese
};

// Merges `texts` into the table under `root`; false, leaving the file alone, when it is not a table.
bool merge_ui_texts(const std::filesystem::path& root, std::span<const UiText> texts);

}  // namespace demo_shell
