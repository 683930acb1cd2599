// Sectioned settings files: parsing, malformed lines, stable output and the user-folder round trip.
#include "engine/io/settings_file.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/user_data.h"
#include "support/test_paths.h"

namespace {

using engine::SettingsFile;
using nlohmann::json;

// Redirects the user folder into a temporary directory around each test, so that load_user and
// save_user never touch the player's real files.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { engine::UserData::set_root_for_tests(temp_.path()); }
    // The root belongs to the whole process, so a later test would inherit this folder if the
    // override stayed.
    void TearDown() override { engine::UserData::set_root_for_tests(""); }
    testing_support::TempDir temp_;
};

TEST_F(SettingsFileTest, RoundTripsThroughTheUserFolder) {
    SettingsFile file;
    file.set("language", "locale", "pt_BR");
    file.set("language", "greeting", "¡Hola, Tovik! 狼");
    file.set("camera", "assists", true);
    // The value holds the separator itself: only the first '=' of the written line may split key
    // from value.
    file.set("camera", "formula", "a=b=c");
    // nlohmann turns a list of pairs that start with a string into an object, while {1, 2, 3}
    // becomes an array. The value must come out on one line, since the format is read line by
    // line.
    file.set("lvl_03", "values", json{{"stretch", 1.25}, {"list", {1, 2, 3}}, {"name", "x=y"}});
    ASSERT_TRUE(file.save_user("language.cfg"));

    const SettingsFile back = SettingsFile::load_user("language.cfg");
    EXPECT_EQ(back.sections(), file.sections());
    EXPECT_EQ(back.get_or("camera", "formula", ""), "a=b=c");
    EXPECT_EQ(back.get_or("language", "greeting", ""), "¡Hola, Tovik! 狼");
    EXPECT_EQ(back.serialize(), file.serialize());

    // Sections and keys come out sorted whatever the order they were set in.
    EXPECT_EQ(file.serialize(),
              "[camera]\nassists=true\nformula=\"a=b=c\"\n\n"
              "[language]\ngreeting=\"¡Hola, Tovik! 狼\"\nlocale=\"pt_BR\"\n\n"
              "[lvl_03]\nvalues={\"list\":[1,2,3],\"name\":\"x=y\",\"stretch\":1.25}\n");
}

TEST_F(SettingsFileTest, MalformedLinesAreSkippedAndTheRestLoads) {
    const std::string text =
        "; comment\n"
        "# another comment\n"
        "orphan=1\n"                 // line 3: before any section
        "[loading]\n"
        "enabled = false\r\n"
        "style=modern\n"             // line 6: not JSON
        "no equals sign\n"           // line 7
        "=5\n"                       // line 8: empty key
        "\n"
        "[broken\n"                  // line 10
        "lost=1\n"                   // line 11: its header was bad
        "[camera]\n"
        "assists=true\n";
    engine::LogCapture log;
    const SettingsFile file = SettingsFile::parse(text, "language.cfg");
    EXPECT_EQ(file.get_or("loading", "enabled", true), false);
    EXPECT_EQ(file.get_or("camera", "assists", false), true);
    EXPECT_FALSE(file.has("loading", "style"));
    EXPECT_FALSE(file.has_section("broken"));
    // The exact count shows that comments, the blank line and the good lines stay silent.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 6);
    for (const char* where : {"language.cfg:3:", "language.cfg:6:", "language.cfg:7:", "language.cfg:8:",
                              "language.cfg:10:", "language.cfg:11:"}) {
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, where)) << where;
    }
}

TEST_F(SettingsFileTest, MissingOrOversizedFileIsEmpty) {
    engine::LogCapture log;
    const SettingsFile missing = SettingsFile::load_user("privacy.cfg");
    EXPECT_TRUE(missing.sections().empty());
    // A file that does not exist yet is a normal state, so it must not warn.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(missing.get_or("statistics", "choice", "unknown"), "unknown");
}

TEST_F(SettingsFileTest, AFileToChangeIsReadWholeAndOneThatCannotBeReadIsNotOffered) {
    // The optional keeps two cases apart: a missing file gives an empty SettingsFile that may be
    // filled and saved, an unreadable one gives no value.
    EXPECT_TRUE(SettingsFile::load_user_to_change("language.cfg")->sections().empty());   // missing: empty
    ASSERT_TRUE(engine::UserData::write_text_atomic("language.cfg", "[language]\nlocale=\"it\"\n"));
    const std::optional<SettingsFile> readable = SettingsFile::load_user_to_change("language.cfg");
    ASSERT_TRUE(readable);
    EXPECT_EQ(readable->get_or("language", "locale", ""), "it");
    // Too large to read (as a file the player cannot read): there is nothing safe to write back.
    ASSERT_TRUE(engine::UserData::write_text_atomic("language.cfg", std::string(engine::DataLimits::SETTINGS_BYTES + 1, '#')));
    engine::LogCapture log;
    // The file is one byte over the limit and would parse as a single comment, so the refusal
    // comes from its size and not from its content.
    EXPECT_FALSE(SettingsFile::load_user_to_change("language.cfg"));
    ASSERT_TRUE(engine::UserData::make_dirs("folder.cfg"));
    EXPECT_FALSE(SettingsFile::load_user_to_change("folder.cfg"));
}

TEST_F(SettingsFileTest, RefusesNamesThatWouldNotReadBack) {
    SettingsFile file;
    engine::LogCapture log;
    // Written out, each of these would read back as something else: "a=b" would split at its first
    // '=', "#key" would become a comment, " key" would lose its space, ']' would close the header
    // early and a line break would cut the line in two.
    EXPECT_FALSE(file.set("sec", "a=b", 1));
    EXPECT_FALSE(file.set("sec", "#key", 1));
    EXPECT_FALSE(file.set("sec", " key", 1));
    EXPECT_FALSE(file.set("se]c", "key", 1));
    EXPECT_FALSE(file.set("sec", "line\nbreak", 1));
    // A refused set must not leave an empty "sec" section behind either.
    EXPECT_TRUE(file.sections().empty());
    EXPECT_TRUE(file.set("sec", "key", 1));
    file.erase("sec", "key");
    EXPECT_FALSE(file.has("sec", "key"));
}

}  // namespace
