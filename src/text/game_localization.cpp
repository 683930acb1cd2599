// GameLocalization: texts, data-file variants and voices in the chosen language, and language.cfg.
#include "text/game_localization.h"

#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/io/settings_file.h"
#include "text/language_settings.h"

namespace woolbane {

using nlohmann::json;

// Keeps one process-wide language state and answers text, voice and data-file lookups from it.
// ensure() reads the manifest, the interface table and the settings once, on first use. The two
// packaged files are checked for shape and replaced by an empty object when they fail, which is
// why later code takes strings out of them without testing types. Data files, voices and text
// banks try the current locale and then the fallback language, while ui() tries the locale alone.
// Setting changes go through LanguageSettings, which holds the file's contents.
std::string GameLocalization::locale = GameLocalization::DEFAULT_LOCALE;
std::string GameLocalization::config_path = GameLocalization::DEFAULT_CONFIG_PATH;
bool GameLocalization::initialized = false;
bool GameLocalization::language_selected = false;
json GameLocalization::manifest = json::object();
// Keyed by the bank's path and not by level, so levels that name the same bank share one parsed
// copy.
std::map<std::string, json, std::less<>> GameLocalization::banks;
json GameLocalization::ui_strings = json::object();
bool GameLocalization::loading_enabled = true;
std::string GameLocalization::loading_style = GameLocalization::STYLE_CLASSIC;
bool GameLocalization::camera_assists = false;

namespace {

// An object whose every value is a text.
bool is_text_table(const json& value) {
    if (!value.is_object()) return false;
    for (const auto& [key, v] : value.items()) {
        if (!v.is_string()) return false;
    }
    return true;
}

// The first field of the manifest that breaks its shape, or "" when it is sound.
std::string manifest_fault(const json& m) {
    if (!m.is_object()) return "(root)";
    // "languages" is the one table that must be present; the rest may be left out but must have
    // the right shape when they appear. A number among the voices of "en" is reported as
    // "languages.en.voices".
    if (!m.contains("languages") || !m["languages"].is_object()) return "languages";
    for (const auto& [code, lang] : m["languages"].items()) {
        const std::string at = "languages." + code;
        if (!lang.is_object()) return at;
        if (lang.contains("name") && !lang["name"].is_string()) return at + ".name";
        if (lang.contains("voices") && !is_text_table(lang["voices"])) return at + ".voices";
    }
    if (m.contains("fallback") && !m["fallback"].is_string()) return "fallback";
    for (const char* table : {"files", "levels"}) {
        if (!m.contains(table)) continue;
        if (!m[table].is_object()) return table;
        // Both tables map a key to one path per language code, which is the shape
        // entry_for_language() relies on when it reads a string without a test.
        for (const auto& [key, entry] : m[table].items()) {
            if (!is_text_table(entry)) return std::string(table) + "." + key;
        }
    }
    return "";
}

// The table goes from language code to source text to translation. One value that is not a text
// rejects the whole file, and the code of the language holding it is what gets reported.
std::string ui_fault(const json& u) {
    if (!u.is_object()) return "(root)";
    for (const auto& [code, table] : u.items()) {
        if (!is_text_table(table)) return code;
    }
    return "";
}

// Reads a packaged JSON file; none (with one warning naming the file and field) when it is absent,
// unparsable or fails its check.
json read_checked(const char* path, std::string (*fault)(const json&)) {
    const auto text = engine::ResourceFS::read_text(path, engine::DataLimits::MANIFEST_BYTES);
    if (!text) {
        engine::Log::warning(std::string("Localization file missing: ") + path);
        return json::object();
    }
    std::string why;
    std::optional<json> parsed = engine::JsonAccess::parse_quietly(*text, &why, engine::DataLimits::MANIFEST_BYTES);
    if (!parsed) {
        engine::Log::warning(std::string("Localization file is not valid JSON: ") + path + " (" + why + ")");
        return json::object();
    }
    const std::string bad = fault(*parsed);
    if (!bad.empty()) {
        engine::Log::warning(std::string("Localization file ") + path + ": bad field " + bad);
        return json::object();
    }
    // The parsed value is an lvalue inside the optional, so without the move the whole tree would
    // be copied.
    return std::move(*parsed);
}

}  // namespace

// The match is exact: "modern" is kept, while "Modern", a number or any unknown word becomes the
// classic style.
std::string GameLocalization::normalized_style(const json& value) {
    if (value.is_string()) {
        const auto s = value.get<std::string>();
        if (s == STYLE_CLASSIC || s == STYLE_MODERN) return s;
    }
    return STYLE_CLASSIC;
}

void GameLocalization::ensure() {
    if (initialized) return;
    // Raised before the reads and left up even when they fail, so a bad file is warned about once
    // and not read again at every lookup.
    initialized = true;
    language_selected = false;
    camera_assists = false;

    // The manifest has to be loaded before the saved locale is examined, because has_language()
    // looks the code up in it. With an empty manifest no saved language is accepted.
    manifest = read_checked(MANIFEST_PATH, manifest_fault);
    ui_strings = read_checked(UI_PATH, ui_fault);

    // A missing or unreadable file is an empty one: every value keeps its default.
    const engine::SettingsFile& settings = LanguageSettings::read(config_path);
    const json saved = settings.get_or(SECTION_LANGUAGE, KEY_LOCALE, json(""));
    // A saved code that the manifest does not list leaves the locale as it was, and
    // language_selected stays false as if no choice had been made.
    if (saved.is_string() && has_language(saved.get<std::string>())) {
        locale = saved.get<std::string>();
        language_selected = true;
    }
    const json assists = settings.get_or(SECTION_CAMERA, KEY_ASSISTS, json(false));
    // The type is tested first because get<bool>() throws on anything else. A wrong value turns
    // assists off here, whereas the loading screens below fall back to on.
    camera_assists = assists.is_boolean() && assists.get<bool>();
    const json enabled = settings.get_or(SECTION_LOADING, KEY_ENABLED, json(true));
    loading_enabled = enabled.is_boolean() ? enabled.get<bool>() : true;
    loading_style = normalized_style(settings.get_or(SECTION_LOADING, KEY_STYLE, json(STYLE_CLASSIC)));
}

bool GameLocalization::has_language(std::string_view code) {
    // On this non-const object, operator[] would insert a null under a missing key, so contains()
    // has to come first.
    return manifest.is_object() && manifest.contains("languages") && manifest["languages"].contains(code);
}

std::string GameLocalization::fallback() {
    if (manifest.contains("fallback")) return manifest["fallback"].get<std::string>();
    return DEFAULT_LOCALE;
}

bool GameLocalization::select(const std::string& code, bool persist) {
    ensure();
    if (!has_language(code)) return false;
    locale = code;
    banks.clear();   // texts are read again in the new language on their next use
    if (!persist) return true;
    // The new locale is already in use at this point. From a persisting call, false therefore
    // means either an unknown code, with nothing changed, or a language that holds for this run
    // but was not stored.
    const bool saved = LanguageSettings::change(config_path, [&](engine::SettingsFile& settings) {
        settings.set(SECTION_LANGUAGE, KEY_LOCALE, code);
    });
    if (saved) language_selected = true;
    return saved;
}

bool GameLocalization::camera_assists_enabled() {
    ensure();
    return camera_assists;
}

bool GameLocalization::save_camera_assists(bool enabled) {
    ensure();
    const bool saved = LanguageSettings::change(config_path, [&](engine::SettingsFile& settings) {
        settings.set(SECTION_CAMERA, KEY_ASSISTS, enabled);
    });
    // Unlike the loading settings, this value follows only a successful write; after a failed one
    // camera_assists_enabled() still gives the old answer.
    if (saved) camera_assists = enabled;
    return saved;
}

bool GameLocalization::save_loading(bool enabled, const std::string& style) {
    ensure();
    // Both values take effect before the write, so a false result means only that they were not
    // stored.
    loading_enabled = enabled;
    loading_style = normalized_style(json(style));
    return LanguageSettings::change(config_path, [&](engine::SettingsFile& settings) {
        settings.set(SECTION_LOADING, KEY_ENABLED, loading_enabled);
        settings.set(SECTION_LOADING, KEY_STYLE, loading_style);
    });
}

std::string GameLocalization::entry_for_language(const json& per_language) {
    if (!per_language.is_object()) return "";
    // With locale "en" and fallback "es", an entry holding only "es" gives the "es" path. The
    // fallback is used only when the locale's key is absent, not when its text is empty.
    if (per_language.contains(locale)) return per_language[locale].get<std::string>();
    const std::string fb = fallback();
    if (per_language.contains(fb)) return per_language[fb].get<std::string>();
    return "";
}

std::string GameLocalization::resolve(const std::string& path) {
    ensure();
    // Looked up in place: a ternary of a member and a fresh object would copy the member.
    static const json none = json::object();
    const auto files = manifest.find("files");
    const json* entry = &none;
    if (files != manifest.end() && files->contains(path)) entry = &(*files)[path];
    const std::string candidate = entry_for_language(*entry);
    // A variant that is listed but not found gives way to the path the caller asked for; the
    // fallback language's variant is not tried at that point.
    if (!candidate.empty() && engine::ResourceFS::exists(candidate)) return candidate;
    return path;
}

json GameLocalization::load_data(const std::string& path) {
    const std::string resolved = resolve(path);
    const auto text = engine::ResourceFS::read_text(resolved, engine::DataLimits::LEVEL_DATA_BYTES);
    if (!text) return json::object();
    std::optional<json> parsed = engine::JsonAccess::parse(*text, resolved, engine::DataLimits::LEVEL_DATA_BYTES);
    // Missing, unparsable and non-object files all come back as an empty object, so callers can
    // search the result at once but cannot tell these cases apart.
    if (!parsed || !parsed->is_object()) return json::object();
    return std::move(*parsed);
}

std::string GameLocalization::text(std::string_view level, int list_id, int index) {
    ensure();
    if (!manifest.contains("levels") || !manifest["levels"].contains(level)) return "";
    const std::string bank_path = entry_for_language(manifest["levels"][std::string(level)]);
    if (bank_path.empty()) return "";

    auto it = banks.find(bank_path);
    if (it == banks.end()) {
        // A bank that cannot be read or parsed is stored as this empty object, so the file is not
        // tried again until select() clears the banks.
        json bank = json::object();
        if (const auto text = engine::ResourceFS::read_text(bank_path, engine::DataLimits::TEXT_BANK_BYTES)) {
            if (auto parsed = engine::JsonAccess::parse(*text, bank_path, engine::DataLimits::TEXT_BANK_BYTES))
                bank = std::move(*parsed);
        }
        it = banks.emplace(bank_path, std::move(bank)).first;
    }
    const json& bank = it->second;
    // Banks are not checked on loading, so each level is tested here. With lists [["a"], ["b",
    // "c"]], list 1 and index 0 give "b", while index 2 gives an empty text.
    if (list_id < 0 || index < 0 || !bank.is_object() || !bank.contains("lists")) return "";
    const json& lists = bank["lists"];
    if (!lists.is_array() || size_t(list_id) >= lists.size()) return "";
    const json& list = lists[size_t(list_id)];
    if (!list.is_array() || size_t(index) >= list.size()) return "";
    const json& entry = list[size_t(index)];
    return entry.is_string() ? entry.get<std::string>() : "";
}

std::string GameLocalization::voice_path(int identity) {
    ensure();
    if (!manifest.contains("languages")) return "";
    const json& languages = manifest["languages"];
    // JSON object keys are texts, so identity 7 is looked up as "7".
    const std::string key = std::to_string(identity);
    auto voice_of = [&](const std::string& code) -> std::string {
        if (!languages.contains(code)) return "";
        const json& lang = languages[code];
        if (!lang.contains("voices") || !lang["voices"].contains(key)) return "";
        return lang["voices"][key].get<std::string>();
    };
    const std::string own = voice_of(locale);
    // A voice listed for the current language whose file is not found falls through to the
    // fallback language.
    if (!own.empty() && engine::ResourceFS::exists(own)) return own;
    // The fallback language's entry is handed out as it stands.
    return voice_of(fallback());
}

std::string GameLocalization::ui(const std::string& message) {
    ensure();
    // The message is its own key, so a missing language or translation shows the source text.
    if (!ui_strings.contains(locale)) return message;
    const json& table = ui_strings[locale];
    if (!table.contains(message)) return message;
    return table[message].get<std::string>();
}

void GameLocalization::reset_for_tests() {
    locale = DEFAULT_LOCALE;
    config_path = DEFAULT_CONFIG_PATH;
    initialized = false;
    language_selected = false;
    manifest = json::object();
    banks.clear();
    ui_strings = json::object();
    loading_enabled = true;
    loading_style = STYLE_CLASSIC;
    camera_assists = false;
    // Without this, the next ensure() could take its settings from the copy kept in memory and not
    // from the file.
    LanguageSettings::forget();
}

}  // namespace woolbane
