// Level 02's item texts: the bank "lvl_02" (assets/localization/text/lvl_02_<language>.json) with list
// 59, the hair dryer's help text, whose first line names it on the item wheel; the manifest's "levels"
// entry of the bank is added, the rest of the manifest kept as it is.
#include "level02_item_texts.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "../demo_content/demo_shapes.h"

namespace demo_shell {

namespace {

namespace fs = std::filesystem;
using demo::json;

constexpr const char* BANK = "lvl_02";
constexpr int HAIR_DRYER_LIST = 59;   // the dryer's class id, 58, plus one

struct Text {
    const char* language;
    const char* hair_dryer;
};

const Text ITEM_TEXTS[] = {
    {"es", "Secador de pelo:\nPulsa usar para encenderlo o apagarlo. Su aire caliente derrite el hielo que tienes delante."},
    {"en", "Hair dryer:\nPress use to switch it on or off. Its hot air melts the ice in front of you."},
    {"it", "Asciugacapelli:\nPremi usa per accenderlo o spegnerlo. La sua aria calda scioglie il ghiaccio davanti a te."},
    {"pt_BR", "Secador de cabelo:\nAperte usar para ligar ou desligar. O ar quente derrete o gelo à sua frente."},
};

std::string bank_path(const char* language) {
    return std::string("assets/localization/text/") + BANK + "_" + language + ".json";
}

}  // namespace

bool write_level02_item_texts(const fs::path& root) {
    bool ok = true;
    for (const Text& text : ITEM_TEXTS) {
        json lists = json::array();
        for (int i = 0; i < HAIR_DRYER_LIST; ++i) lists.push_back(json::array());
        lists.push_back(json::array({text.hair_dryer}));
        ok = demo::write_json(root / bank_path(text.language), {{"lists", std::move(lists)}}) && ok;
    }
    const fs::path manifest_path = root / "assets/localization/manifest.json";
    std::ifstream in(manifest_path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Read and written in its own order, so that only the new entry changes.
    nlohmann::ordered_json manifest = nlohmann::ordered_json::parse(buffer.str(), nullptr, false);
    if (!manifest.is_object()) {
        std::fprintf(stderr, "%s: not a JSON object; the bank %s is not listed\n", manifest_path.string().c_str(), BANK);
        return false;
    }
    for (const Text& text : ITEM_TEXTS) manifest["levels"][BANK][text.language] = bank_path(text.language);
    return demo::write_file(manifest_path, manifest.dump(2) + "\n") && ok;
}

}  // namespace demo_shell
