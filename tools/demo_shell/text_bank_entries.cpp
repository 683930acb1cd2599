/*
 * Merges a batch of entries into one JSON file per bank and language, then lists those banks in
 * the manifest. Each bank file is read, patched in memory and rewritten whole, so slots that no
 * entry names keep their text. The manifest comes last and is attempted even when a bank's write
 * reported failure; the result is true only if every write reported success.
 */
#include "tools/demo_shell/text_bank_entries.h"

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace demo_shell {

namespace {

using ordered = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* TEXT_DIR = "assets/localization/text";
constexpr const char* MANIFEST = "assets/localization/manifest.json";
// The order must match TextBankEntry::texts, since one index picks both the file suffix and the
// text: 2 gives "it" and the Italian string.
constexpr std::array<const char*, 4> LANGUAGES{"es", "en", "it", "pt_BR"};
constexpr int BANK_INDENT = 1, MANIFEST_INDENT = 2;

ordered read_or(const fs::path& path, ordered fallback) {
    std::ifstream in(path);
    if (!in) return fallback;
    // With exceptions off, malformed JSON comes back as a discarded value, which leads to the
    // fallback just as an unopened file does.
    ordered doc = ordered::parse(in, nullptr, false);
    return doc.is_discarded() || !doc.is_object() ? fallback : doc;
}

bool write(const fs::path& path, const ordered& doc, int indent) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.dump(indent) << "\n";
    return bool(out);
}

std::string bank_path(const std::string& bank, const std::string& language) {
    return std::string(TEXT_DIR) + "/" + bank + "_" + language + ".json";
}

}  // namespace

bool write_text_bank_entries(const fs::path& root, std::span<const TextBankEntry> entries) {
    std::set<std::string> banks;   // in name order, so the manifest gains them in that order
    for (const TextBankEntry& e : entries) banks.insert(e.bank);
    bool ok = true;
    for (size_t l = 0; l < LANGUAGES.size(); ++l) {
        for (const std::string& bank : banks) {
            const fs::path path = root / bank_path(bank, LANGUAGES[l]);
            ordered doc = read_or(path, ordered{{"lists", ordered::array()}});
            if (!doc.contains("lists") || !doc["lists"].is_array()) doc["lists"] = ordered::array();
            ordered& lists = doc["lists"];
            for (const TextBankEntry& e : entries) {
                if (e.bank != bank) continue;
                while (lists.size() <= size_t(e.list)) lists.push_back(ordered::array());
                // Bound only after lists has grown, since push_back may move its elements. On an
                // empty list, index 3 appends "" four times, then the text replaces the last one.
                ordered& list = lists[size_t(e.list)];
                while (list.size() <= size_t(e.index)) list.push_back("");
                list[size_t(e.index)] = e.texts[l];
            }
            // write stands first so that an earlier failure does not short-circuit the remaining
            // files.
            ok = write(path, doc, BANK_INDENT) && ok;
        }
    }
    ordered manifest = read_or(root / MANIFEST, ordered::object());
    for (const std::string& bank : banks)
        for (const char* language : LANGUAGES) manifest["levels"][bank][language] = bank_path(bank, language);
    return write(root / MANIFEST, manifest, MANIFEST_INDENT) && ok;
}

}  // namespace demo_shell
