// The elastic band's texts, set into the level text banks.
#include "tools/demo_shell/elastic_texts.h"

#include <array>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace demo_shell {

namespace {

using ordered = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* TEXT_DIR = "assets/localization/text";
constexpr const char* MANIFEST = "assets/localization/manifest.json";
constexpr std::array<const char*, 4> LANGUAGES{"es", "en", "it", "pt_BR"};

struct Entry {
    const char* bank;
    int list;
    int index;
    std::array<const char*, 4> texts;   // in the order of LANGUAGES
};

const Entry ENTRIES[] = {
    {"lvl_03", 0, 54, {"Atar la goma", "Tie the band", "Lega l'elastico", "Amarrar o elástico"}},
    {"lvl_03", 0, 58, {"Desatar la goma", "Untie the band", "Slega l'elastico", "Desamarrar o elástico"}},
    {"lvl_03", 0, 59, {"Agarrar la goma", "Grab the band", "Afferra l'elastico", "Segurar o elástico"}},
    {"lvl_03", 0, 60, {"Soltar la goma", "Let go of the band", "Lascia l'elastico", "Soltar o elástico"}},
    {"lvl_02", 43, 0,
     {"goma elástica: átala a un árbol para saltar, o tiéndela entre dos para lanzar",
      "elastic band: tie it to a tree to jump, or string it between two to fling",
      "elastico: legalo a un albero per saltare, o tendilo tra due per lanciare",
      "elástico: amarre numa árvore para pular, ou estique entre duas para lançar"}},
};

ordered read_or(const fs::path& path, ordered fallback) {
    std::ifstream in(path);
    if (!in) return fallback;
    ordered doc = ordered::parse(in, nullptr, false);
    return doc.is_discarded() || !doc.is_object() ? fallback : doc;
}

bool write(const fs::path& path, const ordered& doc) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << "\n";
    return bool(out);
}

std::string bank_path(const std::string& bank, const std::string& language) {
    return std::string(TEXT_DIR) + "/" + bank + "_" + language + ".json";
}

}  // namespace

bool write_elastic_texts(const fs::path& root) {
    bool ok = true;
    for (size_t l = 0; l < LANGUAGES.size(); ++l) {
        for (const char* bank : {"lvl_02", "lvl_03"}) {
            const fs::path path = root / bank_path(bank, LANGUAGES[l]);
            ordered doc = read_or(path, ordered{{"lists", ordered::array()}});
            if (!doc.contains("lists") || !doc["lists"].is_array()) doc["lists"] = ordered::array();
            ordered& lists = doc["lists"];
            for (const Entry& e : ENTRIES) {
                if (std::string(e.bank) != bank) continue;
                while (lists.size() <= size_t(e.list)) lists.push_back(ordered::array());
                ordered& list = lists[size_t(e.list)];
                while (list.size() <= size_t(e.index)) list.push_back("");
                list[size_t(e.index)] = e.texts[l];
            }
            ok = write(path, doc) && ok;
        }
    }
    // The manifest lists each bank in every language.
    ordered manifest = read_or(root / MANIFEST, ordered::object());
    for (const char* bank : {"lvl_02", "lvl_03"})
        for (const char* language : LANGUAGES) manifest["levels"][bank][language] = bank_path(bank, language);
    std::ofstream out(root / MANIFEST, std::ios::binary | std::ios::trunc);
    out << manifest.dump(2) << "\n";
    return ok && bool(out);
}

}  // namespace demo_shell
