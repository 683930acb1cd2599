#pragma once
// The defusable mine's interface texts (its name, the action prompt's two labels and the rhythm
// panel's two titles), set into assets/localization/ui.json in every language besides the Spanish
// source, keeping every other text and its order.
#include <filesystem>

namespace demo_shell {

bool write_mine_texts(const std::filesystem::path& root);

}  // namespace demo_shell
