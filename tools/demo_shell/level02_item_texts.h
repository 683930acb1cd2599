#pragma once
// Level 02's item texts (see level02_item_texts.cpp).
#include <filesystem>

namespace demo_shell {

// Writes the text bank "lvl_02" in every language and lists it in the localization manifest.
bool write_level02_item_texts(const std::filesystem::path& root);

}  // namespace demo_shell
