#pragma once
// The elastic band's texts in every language: the tree's and the band's prompts (entries 54, 58, 59
// and 60 of list 0 of the bank "lvl_03") and the band's name (entry 0 of list 43 of the bank
// "lvl_02"). They are set into the banks' files, which keep every other entry as it stands, and the
// banks are listed in the localisation manifest.
#include <filesystem>

namespace demo_shell {

bool write_elastic_texts(const std::filesystem::path& root);

}  // namespace demo_shell
