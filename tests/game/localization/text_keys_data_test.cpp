// The shipped texts against the code that asks for them: every interface text the game's sources
// look up (a literal or a named constant handed to the text service's ui lookup), every item label of
// the item definitions and every entry of the level bank that the action prompt reads exists in every
// language the manifest offers, with the same format markers as the Spanish source text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "inventory/item_definitions.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "player/original_action_prompt.h"
#include "shell/level_loading.h"
#include "support/test_paths.h"
#include "text/game_localization.h"

namespace woolbane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

json read_json(const std::string& relative) {
    const fs::path path = fs::path(testing_support::source_dir()) / relative;
    json parsed = json::parse(read_file(path), nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << relative << " is not JSON";
    return parsed;
}

// C escapes in a source literal, as far as texts use them.
std::string unescape(const std::string& literal) {
    std::string out;
    for (size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\' && i + 1 < literal.size()) {
            const char next = literal[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += literal[i];
        }
    }
    return out;
}

// The interface texts the sources ask for, each with the file that asks; named constants are
// resolved through their definitions. A constant that cannot be resolved is reported.
struct AskedTexts {
    std::map<std::string, std::string> texts;   // text -> first file asking for it
    std::vector<std::string> unresolved;
};

AskedTexts texts_asked_by_sources() {
    const fs::path src = fs::path(testing_support::source_dir()) / "src";
    std::map<fs::path, std::string> sources;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) sources[entry.path()] = read_file(entry.path());
    }
    const std::regex literal_call(R"(\bui\(\s*"((?:[^"\\]|\\.)*)\"\s*\))");
    const std::regex constant_call(R"(\bui\(\s*(?:\w+::)?([A-Z][A-Z0-9_]*)\s*\))");
    AskedTexts asked;
    std::set<std::string> constants;
    std::map<std::string, std::string> constant_files;
    for (const auto& [path, text] : sources) {
        const std::string name = fs::relative(path, src).string();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal_call); it != std::sregex_iterator(); ++it)
            asked.texts.emplace(unescape((*it)[1].str()), name);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), constant_call); it != std::sregex_iterator(); ++it) {
            constants.insert((*it)[1].str());
            constant_files.emplace((*it)[1].str(), name);
        }
    }
    // Every "NAME = \"text\"" in the sources, read once.
    const std::regex definition(R"(\b([A-Z][A-Z0-9_]*)\s*=\s*"((?:[^"\\]|\\.)*)\")");
    std::multimap<std::string, std::string> defined;
    for (const auto& [path, text] : sources)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), definition); it != std::sregex_iterator(); ++it)
            defined.emplace((*it)[1].str(), unescape((*it)[2].str()));
    for (const std::string& constant : constants) {
        const auto [first, last] = defined.equal_range(constant);
        if (first == last) asked.unresolved.push_back(constant + " (" + constant_files[constant] + ")");
        for (auto it = first; it != last; ++it) asked.texts.emplace(it->second, constant_files[constant]);
    }
    return asked;
}

// The format markers of a text in order ("%s", "%d", "%02d"...), "%%" left out.
std::vector<std::string> markers(const std::string& text) {
    static const std::regex marker(R"(%[-+ #0]*[0-9]*(?:\.[0-9]+)?[a-zA-Z%])");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it)
        if (it->str() != "%%") found.push_back(it->str());
    return found;
}

// The languages besides the fallback, whose texts are the keys themselves.
std::vector<std::string> translated_languages(const json& manifest) {
    std::vector<std::string> codes;
    const std::string fallback = manifest.value("fallback", std::string(GameLocalization::DEFAULT_LOCALE));
    for (const auto& [code, entry] : manifest["languages"].items())
        if (code != fallback) codes.push_back(code);
    return codes;
}

class TextKeysData : public ::testing::Test {
protected:
    void SetUp() override {
        manifest = read_json(GameLocalization::MANIFEST_PATH);
        ui = read_json(GameLocalization::UI_PATH);
        ASSERT_TRUE(manifest.contains("languages"));
        languages = translated_languages(manifest);
    }
    json manifest, ui;
    std::vector<std::string> languages;
};

TEST_F(TextKeysData, TheGameOffersFourLanguages) {
    EXPECT_EQ(manifest["languages"].size(), 4u);
    for (const char* code : {"es", "en", "it", "pt_BR"}) EXPECT_TRUE(manifest["languages"].contains(code)) << code;
}

TEST_F(TextKeysData, EveryInterfaceTextTheCodeAsksForIsTranslatedWithItsMarkers) {
    const AskedTexts asked = texts_asked_by_sources();
    EXPECT_TRUE(asked.unresolved.empty()) << "constants handed to ui() without a text: "
                                          << testing::PrintToString(asked.unresolved);
    // The scan must see the texts it is known to ask for, or it sees nothing at all.
    for (const char* known : {"Cargando...", "Leer nota", "Interactuar", "No se pudo cargar el nivel"})
        EXPECT_TRUE(asked.texts.count(known)) << "the source scan missed \"" << known << "\"";

    std::map<std::string, std::string> wanted = asked.texts;
    const json definitions = read_json(ItemDefinitions::PATH);
    for (const auto& [id, record] : definitions.items())
        if (record.contains("label")) wanted.emplace(record["label"].get<std::string>(), ItemDefinitions::PATH);

    for (const std::string& code : languages) {
        ASSERT_TRUE(ui.contains(code)) << "no interface texts for " << code;
        const json& table = ui[code];
        for (const auto& [text, asker] : wanted) {
            SCOPED_TRACE(code + ": \"" + text + "\" asked by " + asker);
            if (!table.contains(text) || !table[text].is_string()) {
                ADD_FAILURE() << "missing";
                continue;
            }
            const std::string translated = table[text].get<std::string>();
            EXPECT_FALSE(translated.empty());
            EXPECT_EQ(markers(translated), markers(text));
        }
    }
}

TEST_F(TextKeysData, TheShippedContentShowsTheLoadingScreenInTheChosenLanguage) {
    testing_support::TempDir user;
    ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
    engine::UserData::set_root_for_tests(user.path());
    GameLocalization::reset_for_tests();
    const std::pair<const char*, const char*> cases[] = {
        {"es", "Cargando..."}, {"en", "Loading..."}, {"it", "Caricamento..."}, {"pt_BR", "Carregando..."}};
    for (const auto& [code, loading] : cases) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(GameLocalization::select(code, false));
        EXPECT_EQ(GameLocalization::ui(LevelLoading::LOADING_TEXT), loading);
    }
    GameLocalization::reset_for_tests();
    engine::UserData::set_root_for_tests("");
    engine::ResourceFS::shutdown();
}

TEST_F(TextKeysData, TheActionPromptsBankEntriesExistInEveryLanguage) {
    const json& banks = manifest["levels"][OriginalActionPrompt::LABEL_BANK];
    const int entries[] = {OriginalActionPrompt::PICK_UP_TEXT, OriginalActionPrompt::LIFT_TEXT,
                           OriginalActionPrompt::PUSH_TEXT, OriginalActionPrompt::BUSH_TEXT,
                           OriginalActionPrompt::PUT_DOWN_TEXT};
    for (const std::string code : {"es", "en", "it", "pt_BR"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(banks.contains(code));
        const json bank = read_json(banks[code].get<std::string>());
        const json& list = bank["lists"][size_t(OriginalActionPrompt::LABEL_LIST)];
        for (int index : entries) {
            ASSERT_LT(size_t(index), list.size()) << "entry " << index;
            EXPECT_TRUE(list[size_t(index)].is_string() && !list[size_t(index)].get<std::string>().empty())
                << "entry " << index;
        }
    }
}

}  // namespace
}  // namespace woolbane
