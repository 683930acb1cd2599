// The layers of src/, read from the include lines of its sources: a folder includes only the layers
// below it, features never include each other, no two folders include each other, and only game/
// registers classes. Each broken rule names the file, the line and what it includes or calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace layout_test {
namespace {

namespace fs = std::filesystem;

// Each folder of src/ and its layer: contracts at the ground, the data layer on them, building
// blocks above, features side by side, the composition root on top.
enum class Layer { CONTRACTS, DATA, BLOCK, FEATURE, GAME };

// Keyed by the first folder of a path below src/, both for the including file and for the included
// one. A new folder needs an entry here, or layer_violations reports its files and the includes
// that reach it.
const std::map<std::string, Layer>& layers() {
    static const std::map<std::string, Layer> table{
        {"contracts", Layer::CONTRACTS},
        {"data", Layer::DATA},
        {"models", Layer::BLOCK},    {"text", Layer::BLOCK},     {"effects", Layer::BLOCK},
        {"audio", Layer::BLOCK},     {"save", Layer::BLOCK},     {"inventory", Layer::BLOCK},
        {"updates", Layer::BLOCK},
        {"player", Layer::FEATURE},  {"actors", Layer::FEATURE}, {"items", Layer::FEATURE},
        {"mechanics", Layer::FEATURE}, {"levels", Layer::FEATURE}, {"flow", Layer::FEATURE},
        {"cinematics", Layer::FEATURE}, {"shell", Layer::FEATURE}, {"touch", Layer::FEATURE},
        {"hub", Layer::FEATURE},
        {"game", Layer::GAME},
    };
    return table;
}

// What only the composition root may call: class and level-object registrations.
const std::regex& registration() {
    // Searched one line at a time. The leading \b rejects a longer identifier that merely ends in
    // one of these names, and the required < or ( keeps a bare mention of a name from matching.
    static const std::regex call(
        R"(\b(register_type\s*<|register_entity\s*\(|register_object\s*\(|register_record_object\s*\()"
        R"(|register_installer\s*\(|set_mailbox_factory\s*\(|set_model_actor_factory\s*\())");
    return call;
}

// The comparisons rely on the order of the Layer enumerators, lowest first, so a new layer must be
// inserted at its proper height.
bool allowed(Layer from, Layer to, bool same_folder) {
    // Has to come first: the CONTRACTS and FEATURE cases below would otherwise refuse a folder its
    // own headers.
    if (same_folder) return true;
    switch (from) {
    case Layer::CONTRACTS: return false;
    case Layer::DATA: return to == Layer::CONTRACTS;
    // Unlike features, blocks may include one another, hence <= here. The pair check at the end of
    // layer_violations keeps two of them from doing so both ways.
    case Layer::BLOCK: return to <= Layer::BLOCK;
    case Layer::FEATURE: return to < Layer::FEATURE;
    case Layer::GAME: return true;
    }
    return false;
}

// Every rule the sources below `src` break, one line each.
std::vector<std::string> layer_violations(const fs::path& src) {
    std::vector<std::string> out;
    // Captures the first folder of a quoted include: "data/level_records.h" gives data. Includes
    // in angle brackets, and quoted names without a slash, do not match.
    const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]+")");
    std::set<std::pair<std::string, std::string>> pairs;
    std::map<std::pair<std::string, std::string>, std::string> first_line;
    // The iteration order is unspecified, so the order of the messages is too; the tests search
    // for text rather than compare positions.
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), src);
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end()) continue;   // main.cpp
        const std::string folder = relative.begin()->string();
        const std::string where = "src/" + relative.generic_string();
        const auto own = layers().find(folder);
        // Reported once per file, whatever the file contains, and its lines are then not read.
        if (own == layers().end()) {
            out.push_back(where + ": the folder src/" + folder + "/ has no layer");
            continue;
        }
        std::ifstream file(entry.path());
        std::string line;
        for (int number = 1; std::getline(file, line); ++number) {
            const std::string at = where + ":" + std::to_string(number);
            std::smatch m;
            if (std::regex_search(line, m, include)) {
                const std::string target = m[1];
                // engine/ is not in the table, so without this skip each include of it would be
                // reported as a folder with no layer.
                if (target == "engine") continue;
                const auto to = layers().find(target);
                if (to == layers().end()) {
                    out.push_back(at + ": includes \"" + target + "/...\", a folder with no layer");
                    continue;
                }
                if (target != folder) {
                    // Recorded for permitted includes as well, since two blocks that include each
                    // other break no rule line by line.
                    pairs.insert({folder, target});
                    // emplace leaves an existing entry alone, so the first line met for a pair is
                    // the one named later.
                    first_line.emplace(std::make_pair(folder, target), at);
                }
                if (!allowed(own->second, to->second, target == folder))
                    out.push_back(at + ": " + folder + "/ may not include " + target + "/ (" + line + ")");
            }
            // The rfind at position 0 is a prefix test: it exempts the .h and .cpp of
            // level_object_registry, which contain these names themselves.
            if (own->second != Layer::GAME && std::regex_search(line, registration()) &&
                where.rfind("src/data/level_object_registry.", 0) != 0)
                out.push_back(at + ": only src/game/ registers classes (" + line + ")");
        }
    }
    // A mutual pair is in the set in both directions; a < b reports it once, as models/ and text/
    // but not again as text/ and models/.
    for (const auto& [a, b] : pairs)
        if (a < b && pairs.count({b, a}))
            out.push_back(a + "/ and " + b + "/ include each other (" + first_line[{a, b}] + " and " +
                          first_line[{b, a}] + ")");
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

TEST(SourceLayers, EveryFolderOfTheGameIncludesOnlyTheLayersBelowIt) {
    const std::vector<std::string> broken = layer_violations(fs::path(testing_support::source_dir()) / "src");
    EXPECT_TRUE(broken.empty()) << joined(broken);
}

// A small tree with one of each fault shows that the check finds them and names them.
TEST(SourceLayers, APlantedBadIncludeIsNamedWithItsFileAndLine) {
    testing_support::TempDir dir;
    const fs::path src = fs::path(dir.path()) / "src";
    auto write = [&](const std::string& name, const std::string& text) {
        fs::create_directories((src / name).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // layer_violations reads it.
        std::ofstream(src / name) << text;
    };
    write("contracts/wolf_contract.h", "#pragma once\n#include \"engine/core/math.h\"\n");
    write("player/tovik_controller.h", "#pragma once\n#include \"contracts/wolf_contract.h\"\n");
    write("actors/original_sheep.cpp", "#include \"contracts/wolf_contract.h\"\n#include \"player/tovik_controller.h\"\n");
    // This include and the one in the next file are each allowed between blocks; only the pair
    // check can catch them.
    write("models/model_rig.cpp", "#include \"text/game_localization.h\"\n");
    write("text/game_localization.cpp", "#include \"models/model_rig.h\"\n");
    write("contracts/level_root.h", "#include \"data/level_records.h\"\n");
    write("items/item_classes.cpp", "void f(R& r) { r.register_type<Item>(\"Item\"); }\n");
    // Has no includes at all: the unknown folder alone must be enough for a report.
    write("gadgets/gadget.cpp", "int x;\n");
    write("main.cpp", "#include \"game/game_singletons.h\"\n");

    const std::string found = joined(layer_violations(src));
    // Each text is only a fragment, as the messages for single lines go on to quote the offending
    // source line.
    for (const char* expected : {
             "src/actors/original_sheep.cpp:2: actors/ may not include player/",
             "models/ and text/ include each other (src/models/model_rig.cpp:1 and src/text/game_localization.cpp:1)",
             "src/contracts/level_root.h:1: contracts/ may not include data/",
             "src/items/item_classes.cpp:1: only src/game/ registers classes",
             "src/gadgets/gadget.cpp: the folder src/gadgets/ has no layer",
         })
        EXPECT_NE(found.find(expected), std::string::npos) << expected << "\nfound:\n" << found;
    EXPECT_EQ(found.find("original_sheep.cpp:1"), std::string::npos) << "a feature may include a contract";
    EXPECT_EQ(found.find("main.cpp"), std::string::npos) << "the entry point stands above every layer";
}

}  // namespace
}  // namespace layout_test
