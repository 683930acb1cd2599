// Merging a topic's interface texts into the interface table.
#include "tools/demo_shell/ui_text_table.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

namespace demo_shell {

namespace {

// Loads the JSON table, sets the given texts in each listed language under their Spanish source as
// key, and writes the whole table back.
constexpr const char* UI_TABLE = "assets/localization/ui.json";
// Same order as UiText::texts: index l picks both the language and its string.
constexpr const char* UI_LANGUAGES[] = {"en", "it", "pt_BR"};

}  // namespace

bool merge_ui_texts(const std::filesystem::path& root, std::span<const UiText> texts) {
    const std::filesystem::path path = root / UI_TABLE;
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    if (std::ifstream in(path); in) {
        // With exceptions off, malformed JSON gives a discarded value, which the object check
        // below rejects before the file is truncated.
        table = nlohmann::ordered_json::parse(in, nullptr, false);
        if (!table.is_object()) {
            std::fprintf(stderr, "%s: not a table of texts; left alone\n", path.string().c_str());
            return false;
        }
    }
    for (size_t l = 0; l < std::size(UI_LANGUAGES); ++l) {
        nlohmann::ordered_json& language = table[UI_LANGUAGES[l]];
        // A language not yet in the table arrives as null and becomes an empty object.
        if (!language.is_object()) language = nlohmann::ordered_json::object();
        for (const UiText& text : texts) language[text.source] = text.texts[l];
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << table.dump(2) << "\n";
    if (out) std::printf("wrote %s\n", path.string().c_str());
    return bool(out);
}

}  // namespace demo_shell
