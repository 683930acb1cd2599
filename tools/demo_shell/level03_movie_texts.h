#pragma once
#include <filesystem>

namespace demo_shell {

// Writes level 03's voiced mailbox movie in English, Italian and Brazilian Portuguese (its subtitle
// line and voice in each) beside the Spanish one that demo_content writes, and lists the variants in
// the localization manifest's "files".
bool write_level03_movie_texts(const std::filesystem::path& root);

}  // namespace demo_shell
