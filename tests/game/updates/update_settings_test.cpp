// The base address rules, the settings and when updates are supported at all.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "update_test_support.h"
#include "updates/update_address.h"

namespace woolbane::update_test {
namespace {

TEST(UpdateAddress, BaseAddressRules) {
    struct Case {
        const char* setting;
        bool outside_test_mode;
        bool in_test_mode;
    };
    const Case cases[] = {
        {"https://updates.example.com/", true, true},
        {"https://updates.example.com:8443/woolbane/", true, true},
        {"https://127.0.0.1:8443/", true, true},
        {"http://127.0.0.1:8080/", false, true},
        {"http://127.0.0.1:8080/updates/", false, true},
        {"http://127.0.0.1/", false, false},                 // the loopback server needs its port
        {"http://127.0.0.1:@evil.example.com/", false, false},
        {"http://127.0.0.1:80@evil.example.com:8080/", false, false},
        {"https://user:secret@updates.example.com/", false, false},
        {"http://localhost:8080/", false, false},
        {"http://127.0.0.2:8080/", false, false},
        {"http://127.0.0.1.evil.example.com:8080/", false, false},
        {"http://[::1]:8080/", false, false},
        {"http://updates.example.com/", false, false},
        {"https://updates.example.com", false, false},      // no trailing "/"
        {"https://updates.example.com/woolbane", false, false},
        {"https://updates.example.com/?x=/", false, false},
        {"https://updates.example.com/#/", false, false},
        {"HTTPS://updates.example.com/", false, false},
        {"ftp://updates.example.com/", false, false},
        {"https:///", false, false},
        {"https://updates example.com/", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(UpdateAddress::base(c.setting, false).has_value(), c.outside_test_mode);
        EXPECT_EQ(UpdateAddress::base(c.setting, true).has_value(), c.in_test_mode);
    }
}

TEST(UpdateSettings, RequiredSettingsThatAreMissingOrUnusableKeepUpdatesOff) {
    const json complete = {{"enabled", true},           {"product_id", "p"},      {"channel", "beta"},
                           {"max_package_bytes", 1000},  {"base_url", "https://x/"}, {"manifest_timeout", 5},
                           {"download_timeout", 60}};
    EXPECT_TRUE(UpdateSettings::from_json(complete, "t").complete());
    struct Case { const char* key; json value; };
    const Case cases[] = {
        {"product_id", nullptr}, {"product_id", ""},       {"product_id", 5},
        {"channel", nullptr},    {"channel", "a/b"},       {"channel", ".."},     {"channel", ""},
        {"max_package_bytes", nullptr}, {"max_package_bytes", 0}, {"max_package_bytes", 1.5},
        {"max_package_bytes", 5000000000ll},
        {"base_url", nullptr},   {"base_url", 5},
        {"manifest_timeout", nullptr}, {"manifest_timeout", 0}, {"manifest_timeout", -1}, {"manifest_timeout", 1e300},
        {"download_timeout", nullptr}, {"download_timeout", "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        json settings = complete;
        if (c.value.is_null()) settings.erase(c.key);
        else settings[c.key] = c.value;
        const UpdateSettings s = UpdateSettings::from_json(settings, "t");
        EXPECT_EQ(s.missing, std::vector<std::string>{c.key});
    }
}

TEST(UpdateSettings, OptionalSettingsFallBackToTheirDefaults) {
    engine::LogCapture log;
    const UpdateSettings s = UpdateSettings::from_json(
        json{{"enabled", "yes"}, {"storage", "../outside"}, {"bundled_sequence", -1}, {"game_scene", ""}, {"key_id", 3}}, "t.json");
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.storage, "updates");
    EXPECT_EQ(s.bundled_sequence, 0);
    EXPECT_EQ(s.game_scene, "scenes/startup/LanguageWheel");
    EXPECT_EQ(s.key_id, "");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "t.json: setting 'storage'"));
    EXPECT_EQ(UpdateSettings::from_json(json{{"storage", "state//updates/"}}, "t").storage, "state/updates");
    EXPECT_EQ(UpdateSettings::from_json(json::array(), "t").missing.size(), 6u);
    EXPECT_EQ(UpdateSettings::from_json(json{{"bootstrap_abi", nullptr}}, "t").bootstrap_abi, std::nullopt);
    EXPECT_EQ(UpdateSettings::from_json(json{{"bootstrap_abi", 3}}, "t").bootstrap_abi, "3");
}

class SupportedTest : public UpdateTest {};

TEST_F(SupportedTest, OnlyOnTheUpdatingPlatformsWhenEnabledCompleteAndOutsideTheEditor) {
    struct Case {
        const char* what;
        json overrides;
        engine::PlatformOverrides platform;
        bool supported;
    };
    engine::PlatformOverrides editor;
    editor.editor = true;
    engine::PlatformOverrides web;
    web.os_name = "Web";
    const Case cases[] = {
        {"the test platform", json::object(), {}, true},
        {"android", json{{"platform_override", "android-arm64"}}, {}, true},
        {"this platform", json{{"platform_override", nullptr}}, {}, false},
        {"unsupported by name", json{{"platform_override", "unsupported"}}, {}, false},
        {"switched off", json{{"enabled", false}}, {}, false},
        {"a required setting unusable", json{{"manifest_timeout", 0}}, {}, false},
        {"the web build", json::object(), web, false},
        {"inside the editor in test mode", json::object(), editor, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Platform::override_for_tests(c.platform);
        json config = test_config();
        for (auto it = c.overrides.begin(); it != c.overrides.end(); ++it) {
            if (it.value().is_null()) config.erase(it.key());
            else config[it.key()] = it.value();
        }
        EXPECT_EQ(ContentUpdates::create_for_tests(config)->supported(), c.supported);
        engine::Platform::clear_overrides_for_tests();
    }
}

TEST_F(SupportedTest, TestConfigurationsApplyInDebugBuildsOnly) {
    write_file(user_.file("test.json"), test_config().dump());
    engine::UserArgs::set({"--updates-test-config=" + user_.file("test.json")});
    engine::PlatformOverrides release;
    release.debug_build = false;
    engine::Platform::override_for_tests(release);
    const std::unique_ptr<ContentUpdates> shipped = ContentUpdates::create();
    EXPECT_FALSE(shipped->test_mode());
    EXPECT_EQ(shipped->platform_id(), "unsupported");
    EXPECT_FALSE(shipped->supported());

    engine::PlatformOverrides debug;
    debug.debug_build = true;
    engine::Platform::override_for_tests(debug);
    const std::unique_ptr<ContentUpdates> tested = ContentUpdates::create();
    EXPECT_TRUE(tested->test_mode());
    EXPECT_EQ(tested->platform_id(), PLATFORM);
    EXPECT_TRUE(tested->supported());
    EXPECT_EQ(tested->config().product_id, PRODUCT);   // the packaged settings stay under the test's keys
}

TEST_F(SupportedTest, OutsideTestModeTheEditorNeedsEnableUpdates) {
    engine::PlatformOverrides on_windows_in_editor;
    on_windows_in_editor.os_name = "Windows";
    on_windows_in_editor.editor = true;
    on_windows_in_editor.debug_build = false;
    engine::Platform::override_for_tests(on_windows_in_editor);
    write_packaged_settings(json{{"enabled", true}, {"product_id", PRODUCT}, {"channel", CHANNEL}, {"max_package_bytes", 1000},
                                 {"base_url", "https://u.invalid/"}, {"manifest_timeout", 1}, {"download_timeout", 1}});
    EXPECT_FALSE(ContentUpdates::create()->supported());
    engine::UserArgs::set({"--enable-updates"});
    const std::unique_ptr<ContentUpdates> service = ContentUpdates::create();
    EXPECT_EQ(service->platform_id(), "windows-x86_64");
    EXPECT_TRUE(service->supported());
}

TEST_F(SupportedTest, TheShippedSettingsKeepUpdatesOffAndTouchNothing) {
    ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
    engine::PlatformOverrides windows;
    windows.os_name = "Windows";
    engine::Platform::override_for_tests(windows);
    const std::unique_ptr<ContentUpdates> service = ContentUpdates::create();
    EXPECT_FALSE(service->config().enabled);
    EXPECT_FALSE(service->supported());
    EXPECT_FALSE(std::filesystem::exists(user_.file("updates")));
    bool answered = false;
    service->check_update(nullptr, [&](const UpdateResult& r) {
        answered = true;
        EXPECT_EQ(r.state, "disabled");
        EXPECT_EQ(r.error, "");
    });
    EXPECT_TRUE(answered);
    EXPECT_EQ(service->state(), "idle");
}

}  // namespace
}  // namespace woolbane::update_test
