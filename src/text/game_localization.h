#pragma once
// GameLocalization: the process-wide text and settings service. It translates interface texts keyed
// by their Spanish source text, serves entries of the levels' text banks, picks the current
// language's variant of data files and speakers' voice files, and owns the user settings file
// "language.cfg" (language, camera assists, loading screens). Static only; loads itself on first use.
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace woolbane {

class GameLocalization {
public:
    GameLocalization() = delete;

    static constexpr const char* MANIFEST_PATH = "assets/localization/manifest.json";
    static constexpr const char* UI_PATH = "assets/localization/ui.json";
    static constexpr const char* DEFAULT_LOCALE = "es";
    static constexpr const char* DEFAULT_CONFIG_PATH = "language.cfg";
    static constexpr const char* STYLE_CLASSIC = "classic";
    static constexpr const char* STYLE_MODERN = "modern";

    // Settings sections and keys of language.cfg.
    static constexpr const char* SECTION_LANGUAGE = "language";
    static constexpr const char* KEY_LOCALE = "locale";
    static constexpr const char* SECTION_CAMERA = "camera";
    static constexpr const char* KEY_ASSISTS = "assists";
    static constexpr const char* SECTION_LOADING = "loading";
    static constexpr const char* KEY_ENABLED = "enabled";
    static constexpr const char* KEY_STYLE = "style";
    static constexpr const char* SECTION_ONBOARDING = "onboarding";
    static constexpr const char* KEY_CONTROLS_SEEN = "controls_seen";

    // State, readable by the language wheel, the loading screen, the pause menu and the help.
    static std::string locale;
    static std::string config_path;          // relative to the per-user data folder
    static bool initialized;
    static bool language_selected;
    static nlohmann::json manifest;          // the validated localisation manifest, or an empty object
    static std::map<std::string, nlohmann::json, std::less<>> banks;   // parsed text banks by path
    static nlohmann::json ui_strings;        // language -> Spanish text -> translation
    static bool loading_enabled;
    static std::string loading_style;
    static bool camera_assists;

    static void ensure();
    static bool select(const std::string& code, bool persist = true);
    static bool camera_assists_enabled();
    static bool save_camera_assists(bool enabled);
    static bool save_loading(bool enabled, const std::string& style);

    static std::string resolve(const std::string& path);
    static nlohmann::json load_data(const std::string& path);
    static std::string text(std::string_view level, int list_id, int index);
    static std::string voice_path(int identity);
    static std::string ui(const std::string& message);

    // True when the manifest lists the language code.
    static bool has_language(std::string_view code);
    // The fallback language of the manifest ("es" when it names none).
    static std::string fallback();

    // Back to the state before the first use (tests; the config path returns to its default).
    static void reset_for_tests();

private:
    static std::string normalized_style(const nlohmann::json& value);
    static std::string entry_for_language(const nlohmann::json& per_language);
};

}  // namespace woolbane
