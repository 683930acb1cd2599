#pragma once
// The pause menu's interface texts (titles, rows, option values, feedback lines and the two help
// lines), set into assets/localization/ui.json in every language besides the Spanish source, keeping
// every other text and its order.
#include <filesystem>

namespace demo_shell {

bool write_pause_menu_texts(const std::filesystem::path& root);

}  // namespace demo_shell
