// The tools' texts, set into the level text banks; the first line of each names the item on the
// wheel, up to its colon.
#include "tools/demo_shell/tool_texts.h"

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
    std::array<const char*, 4> texts;   // in the order of LANGUAGES
};

constexpr std::array<const char*, 4> FLUTE = {
    "flauta: tócala junto al perro pastor para hechizarlo; su ruido despierta al toro",
    "flute: play it near the sheepdog to charm him; its noise wakes the bull",
    "flauto: suonalo vicino al cane pastore per incantarlo; il suo rumore sveglia il toro",
    "flauta: toque perto do cão pastor para encantá-lo; o barulho acorda o touro"};

const Entry ENTRIES[] = {
    {"lvl_01", 42, FLUTE},
    {"lvl_02", 42, FLUTE},
    {"lvl_02", 62,
     {"Detector de minas:\nPulsa usar para levantarlo y barrer el suelo delante de ti.",
      "Mine detector:\nPress use to raise it and sweep the ground in front of you.",
      "Metal detector:\nPremi usa per alzarlo e scandagliare il terreno davanti a te.",
      "Detector de minas:\nAperte usar para erguê-lo e varrer o chão à sua frente."}},
    {"lvl_02", 63,
     {"Paraguas:\nPulsa usar para abrirlo: caerás despacio y saltarás flotando.",
      "Umbrella:\nPress use to open it: you fall slowly and jump floating.",
      "Ombrello:\nPremi usa per aprirlo: cadrai piano e salterai fluttuando.",
      "Guarda-chuva:\nAperte usar para abri-lo: você cai devagar e pula flutuando."}},
};

ordered read_or(const fs::path& path, ordered fallback) {
    std::ifstream in(path);
    if (!in) return fallback;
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

bool write_tool_texts(const fs::path& root) {
    bool ok = true;
    for (size_t l = 0; l < LANGUAGES.size(); ++l) {
        for (const char* bank : {"lvl_01", "lvl_02"}) {
            const fs::path path = root / bank_path(bank, LANGUAGES[l]);
            ordered doc = read_or(path, ordered{{"lists", ordered::array()}});
            if (!doc.contains("lists") || !doc["lists"].is_array()) doc["lists"] = ordered::array();
            ordered& lists = doc["lists"];
            for (const Entry& e : ENTRIES) {
                if (std::string(e.bank) != bank) continue;
                while (lists.size() <= size_t(e.list)) lists.push_back(ordered::array());
                ordered& list = lists[size_t(e.list)];
                if (list.empty()) list.push_back("");
                list[0] = e.texts[l];
            }
            ok = write(path, doc, 1) && ok;
        }
    }
    ordered manifest = read_or(root / MANIFEST, ordered::object());
    for (const char* bank : {"lvl_01", "lvl_02"})
        for (const char* language : LANGUAGES) manifest["levels"][bank][language] = bank_path(bank, language);
    return write(root / MANIFEST, manifest, 2) && ok;
}

}  // namespace demo_shell
