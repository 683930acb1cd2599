// The text and settings service against a small localisation fixture and a fresh user folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/data_limits.h"
#include "engine/io/resource_fs.h"
#include "engine/io/settings_file.h"
#include "engine/io/user_data.h"
#include "text/game_localization.h"
#include "text/language_settings.h"
#include "engine/core/log.h"
#include "support/test_paths.h"

namespace woolbane {
namespace {

using engine::SettingsFile;

class GameLocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("localization")));
        engine::UserData::set_root_for_tests(user_.path());
        GameLocalization::reset_for_tests();
    }
    void TearDown() override { GameLocalization::reset_for_tests(); }

    // The file as a start finds it: it is read afresh.
    void write_settings(const std::string& text) {
        ASSERT_TRUE(engine::UserData::write_text_atomic("language.cfg", text));
        LanguageSettings::forget();
    }
    SettingsFile saved() const { return SettingsFile::load_user("language.cfg"); }

    testing_support::TempDir user_;
};

TEST_F(GameLocalizationTest, FirstRunWithoutSettingsFileGivesDefaults) {
    GameLocalization::ensure();
    EXPECT_EQ(GameLocalization::locale, "es");
    EXPECT_FALSE(GameLocalization::language_selected);
    EXPECT_FALSE(GameLocalization::camera_assists_enabled());
    EXPECT_TRUE(GameLocalization::loading_enabled);
    EXPECT_EQ(GameLocalization::loading_style, "classic");
    EXPECT_FALSE(engine::UserData::exists("language.cfg"));   // reading never creates the file
}

TEST_F(GameLocalizationTest, SettingsFileIsReadIntoTheFields) {
    struct Case {
        const char* file;
        const char* locale;
        bool selected;
        bool assists;
        bool loading;
        const char* style;
    };
    // A locale nested 200000 arrays deep (400 KB): that line is refused, the others still count.
    const std::string deep_locale =
        "[language]\nlocale=" + std::string(200000, '[') + std::string(200000, ']') + "\n[camera]\nassists=true\n";
    const Case cases[] = {
        {deep_locale.c_str(), "es", false, true, true, "classic"},
        {"[language]\nlocale=\"en\"\n", "en", true, false, true, "classic"},
        {"[language]\nlocale=\"pt_BR\"\n[camera]\nassists=true\n", "pt_BR", true, true, true, "classic"},
        {"[language]\nlocale=\"fr\"\n", "es", false, false, true, "classic"},   // not in the manifest
        {"[loading]\nenabled=false\nstyle=\"modern\"\n", "es", false, false, false, "modern"},
        {"[loading]\nstyle=\"fancy\"\n", "es", false, false, true, "classic"},
        {"[loading]\nstyle=3\n", "es", false, false, true, "classic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file).substr(0, 40));
        GameLocalization::reset_for_tests();
        write_settings(c.file);
        GameLocalization::ensure();
        EXPECT_EQ(GameLocalization::locale, c.locale);
        EXPECT_EQ(GameLocalization::language_selected, c.selected);
        EXPECT_EQ(GameLocalization::camera_assists, c.assists);
        EXPECT_EQ(GameLocalization::loading_enabled, c.loading);
        EXPECT_EQ(GameLocalization::loading_style, c.style);
    }
}

TEST_F(GameLocalizationTest, SelectChecksTheCodeAndSavesOnlyWhenAsked) {
    EXPECT_FALSE(GameLocalization::select("fr"));
    EXPECT_EQ(GameLocalization::locale, "es");
    EXPECT_FALSE(engine::UserData::exists("language.cfg"));

    EXPECT_TRUE(GameLocalization::select("en", false));
    EXPECT_EQ(GameLocalization::locale, "en");
    EXPECT_FALSE(GameLocalization::language_selected);
    EXPECT_FALSE(engine::UserData::exists("language.cfg"));

    write_settings("[onboarding]\ncontrols_seen=true\n");
    EXPECT_TRUE(GameLocalization::select("it"));
    EXPECT_TRUE(GameLocalization::language_selected);
    const SettingsFile file = saved();
    EXPECT_EQ(file.get_or("language", "locale", ""), "it");
    EXPECT_EQ(file.get_or("onboarding", "controls_seen", false), true);
}

TEST_F(GameLocalizationTest, WritersKeepTheOtherSections) {
    write_settings("[language]\nlocale=\"en\"\n[onboarding]\ncontrols_seen=true\n");
    EXPECT_TRUE(GameLocalization::save_camera_assists(true));
    EXPECT_TRUE(GameLocalization::camera_assists_enabled());
    EXPECT_TRUE(GameLocalization::save_loading(false, "nonsense"));
    EXPECT_EQ(GameLocalization::loading_style, "classic");

    const SettingsFile file = saved();
    EXPECT_EQ(file.get_or("language", "locale", ""), "en");
    EXPECT_EQ(file.get_or("onboarding", "controls_seen", false), true);
    EXPECT_EQ(file.get_or("camera", "assists", false), true);
    EXPECT_EQ(file.get_or("loading", "enabled", true), false);
    EXPECT_EQ(file.get_or("loading", "style", ""), "classic");
}

TEST_F(GameLocalizationTest, FailedWritesReportFalse) {
    // A folder where the file should be: nothing can be renamed over it.
    std::filesystem::create_directories(user_.file("language.cfg"));
    EXPECT_FALSE(GameLocalization::save_camera_assists(true));
    EXPECT_FALSE(GameLocalization::camera_assists_enabled());   // keeps the old value
    EXPECT_FALSE(GameLocalization::save_loading(false, "modern"));
    EXPECT_FALSE(GameLocalization::loading_enabled);            // keeps the new ones
    EXPECT_EQ(GameLocalization::loading_style, "modern");
    EXPECT_FALSE(GameLocalization::select("en"));
    EXPECT_EQ(GameLocalization::locale, "en");                  // in effect for the run...
    EXPECT_FALSE(GameLocalization::language_selected);          // ...but not marked chosen
}

TEST_F(GameLocalizationTest, WritersLeaveAFileThatCannotBeReadAlone) {
    // Too large to read: writing it back from empty would lose every other setting it holds.
    const std::string too_large = "[onboarding]\ncontrols_seen=true\n" +
                                  std::string(engine::DataLimits::SETTINGS_BYTES, '#');
    write_settings(too_large);
    EXPECT_FALSE(GameLocalization::save_camera_assists(true));
    EXPECT_FALSE(GameLocalization::save_loading(false, "modern"));
    EXPECT_FALSE(GameLocalization::select("en"));
    EXPECT_FALSE(GameLocalization::language_selected);
    EXPECT_EQ(engine::UserData::read_text("language.cfg", too_large.size()), too_large);
}

// The lines of the log that contain every fragment.
int lines_with(const engine::LogCapture& log, std::initializer_list<std::string_view> fragments) {
    int n = 0;
    for (const auto& line : log.lines()) {
        bool all = true;
        for (std::string_view f : fragments) all = all && line.text.find(f) != std::string::npos;
        n += all;
    }
    return n;
}

// Settings of the wrong type are dropped as if missing, each with one warning naming the file, the
// key and the type it should have; the rest of the file is used.
TEST_F(GameLocalizationTest, WronglyTypedSettingsAreDroppedWithOneWarningEach) {
    write_settings("[language]\nlocale=42\n[camera]\nassists=\"on\"\n[loading]\nenabled=false\nstyle=true\n"
                   "[onboarding]\ncontrols_seen=\"yes\"\n");
    engine::LogCapture log;
    GameLocalization::ensure();
    LanguageSettings::read(GameLocalization::config_path);   // the help and the update gate read it too
    EXPECT_EQ(GameLocalization::locale, "es");
    EXPECT_FALSE(GameLocalization::language_selected);
    EXPECT_FALSE(GameLocalization::camera_assists_enabled());
    EXPECT_FALSE(GameLocalization::loading_enabled);   // the well typed one is used
    EXPECT_EQ(GameLocalization::loading_style, "classic");
    struct Case { const char* key; const char* type; };
    for (const Case& c : {Case{"locale", "text"}, Case{"assists", "true or false"}, Case{"style", "text"},
                          Case{"controls_seen", "true or false"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(lines_with(log, {"language.cfg", std::string("key ") + c.key + " ", c.type}), 1);
    }
    EXPECT_EQ(LanguageSettings::read(GameLocalization::config_path).get("onboarding", "controls_seen"), nullptr);
}

// A start reads the file once: a damaged line is warned about once, however many parts of the game
// look at the settings or change them.
TEST_F(GameLocalizationTest, TheSettingsFileIsReadOncePerStart) {
    write_settings("[language]\nlocale=\"en\"\nthis line is damaged\n");
    engine::LogCapture log;
    GameLocalization::ensure();
    for (int i = 0; i < 3; ++i) LanguageSettings::read(GameLocalization::config_path);
    EXPECT_TRUE(GameLocalization::save_camera_assists(true));
    EXPECT_EQ(GameLocalization::locale, "en");
    EXPECT_EQ(lines_with(log, {"language.cfg"}), 1);
}

// A file that cannot be read for changing is never written over; the player's choice holds for the
// run, and the file is named in one warning, not silently.
TEST_F(GameLocalizationTest, AChoiceThatCannotBeSavedIsWarnedAboutOnceAndHoldsForTheRun) {
    write_settings("[onboarding]\ncontrols_seen=true\n" + std::string(engine::DataLimits::SETTINGS_BYTES, '#'));
    engine::LogCapture log;
    EXPECT_FALSE(GameLocalization::select("en"));
    EXPECT_FALSE(GameLocalization::select("it"));
    EXPECT_FALSE(GameLocalization::save_camera_assists(true));
    EXPECT_EQ(GameLocalization::locale, "it");
    EXPECT_EQ(lines_with(log, {"language.cfg"}), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "not saved"));
}

TEST_F(GameLocalizationTest, LevelTextBanks) {
    struct Case {
        const char* locale;
        const char* level;
        int list;
        int index;
        const char* expected;
    };
    const Case cases[] = {
        {"es", "lvl_01", 0, 1, "adiós"},
        {"es", "lvl_01", 1, 0, "uno"},
        {"es", "lvl_01", 0, -1, ""},
        {"es", "lvl_01", -1, 0, ""},
        {"es", "lvl_01", 2, 0, ""},    // list number at the end of the lists
        {"es", "lvl_01", 1, 1, ""},    // index past the list
        {"es", "lvl_09", 0, 0, ""},    // no bank for the level
        {"es", "lvl_02", 0, 0, ""},    // bank that does not parse
        {"en", "lvl_01", 0, 0, "hola"},   // no English bank: the fallback language's
        {"it", "lvl_01", 0, 0, "ciao"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.level + " " + std::to_string(c.list) + ":" + std::to_string(c.index));
        ASSERT_TRUE(GameLocalization::select(c.locale, false));
        EXPECT_EQ(GameLocalization::text(c.level, c.list, c.index), c.expected);
    }
}

TEST_F(GameLocalizationTest, ChangingLanguageReReadsACachedBank) {
    EXPECT_EQ(GameLocalization::text("lvl_01", 0, 0), "hola");
    ASSERT_TRUE(GameLocalization::select("it", false));
    EXPECT_EQ(GameLocalization::text("lvl_01", 0, 0), "ciao");
}

TEST_F(GameLocalizationTest, VoicesFallBackToTheFallbackLanguage) {
    struct Case {
        const char* locale;
        int speaker;
        const char* expected;
    };
    const Case cases[] = {
        {"es", 3, "assets/voices/es/3.wav"},
        {"en", 3, "assets/voices/en/3.wav"},
        {"en", 5, "assets/voices/es/5.wav"},   // the English file does not exist
        {"it", 3, "assets/voices/es/3.wav"},   // no Italian voice for the speaker
        {"pt_BR", 3, "assets/voices/es/3.wav"},
        {"en", 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.speaker));
        ASSERT_TRUE(GameLocalization::select(c.locale, false));
        EXPECT_EQ(GameLocalization::voice_path(c.speaker), c.expected);
    }
}

TEST_F(GameLocalizationTest, InterfaceTextsShowTheSourceWhenUntranslated) {
    EXPECT_EQ(GameLocalization::ui("Sí"), "Sí");
    ASSERT_TRUE(GameLocalization::select("en", false));
    EXPECT_EQ(GameLocalization::ui("Sí"), "Yes");
    EXPECT_EQ(GameLocalization::ui("No"), "No");
    ASSERT_TRUE(GameLocalization::select("pt_BR", false));   // no table at all
    EXPECT_EQ(GameLocalization::ui("Sí"), "Sí");
}

TEST_F(GameLocalizationTest, DataFileVariants) {
    const std::string notes = "assets/levels/lvl_01/data/notes.json";
    EXPECT_EQ(GameLocalization::resolve(notes), notes);
    EXPECT_EQ(GameLocalization::load_data(notes)["17"], "nota");

    ASSERT_TRUE(GameLocalization::select("en", false));
    EXPECT_EQ(GameLocalization::resolve(notes), "assets/levels/lvl_01/data/notes_en.json");
    EXPECT_EQ(GameLocalization::load_data(notes)["17"], "note");

    ASSERT_TRUE(GameLocalization::select("it", false));   // the Italian variant is not on disk
    EXPECT_EQ(GameLocalization::resolve(notes), notes);

    EXPECT_TRUE(GameLocalization::load_data("assets/levels/lvl_01/data/list.json").empty());   // not an object
    EXPECT_TRUE(GameLocalization::load_data("assets/levels/lvl_01/data/absent.json").empty());
}

}  // namespace
}  // namespace woolbane
