#pragma once
// Texts set into the level text banks (assets/localization/text/<bank>_<language>.json) in every
// language, keeping what the banks already hold, and each bank listed in the localisation manifest.
#include <array>
#include <filesystem>
#include <span>

namespace demo_shell {

struct TextBankEntry {
    const char* bank;
    int list;
    int index;
    std::array<const char*, 4> texts;   // Spanish, English, Italian, Brazilian Portuguese
};

// Writes each entry into its bank, growing the bank's lists as needed, and lists every bank named
// in the manifest's "levels" in every language.
bool write_text_bank_entries(const std::filesystem::path& root, std::span<const TextBankEntry> entries);

}  // namespace demo_shell
