// LanguageSettings: reading language.cfg once, the type checks, and the changes.
#include "text/language_settings.h"

#include "engine/core/log.h"
#include "engine/io/data_limits.h"
#include "engine/io/user_data.h"

namespace woolbane {

namespace {

// Keeps one settings file in memory, and both reads and changes work on that copy. load() fills it
// the first time a path is asked for and drops known keys of the wrong type; later calls with the
// same path get the same copy until forget() or another path replaces it. change() edits the copy
// first and writes it afterwards, so an edit holds for the run even when the write fails.
constexpr LanguageSettings::Known KNOWN[] = {
    {"language", "locale", LanguageSettings::Type::Text},
    {"camera", "assists", LanguageSettings::Type::Boolean},
    {"loading", "enabled", LanguageSettings::Type::Boolean},
    {"loading", "style", LanguageSettings::Type::Text},
    {"onboarding", "controls_seen", LanguageSettings::Type::Boolean},
};

struct Kept {
    std::string path;
    engine::SettingsFile settings;
    bool readable = true;          // the file is missing or could be read: it may be written
    bool unsaved_warned = false;
};

std::optional<Kept>& kept() {
    static std::optional<Kept> value;
    return value;
}

const char* type_name(LanguageSettings::Type type) {
    return type == LanguageSettings::Type::Text ? "text in quotes" : "true or false";
}

bool has_type(const nlohmann::json& value, LanguageSettings::Type type) {
    return type == LanguageSettings::Type::Text ? value.is_string() : value.is_boolean();
}

Kept& load(const std::string& path) {
    std::optional<Kept>& k = kept();
    if (k && k->path == path) return *k;
    // This ends the previous entry, so a reference from read() must not be kept across a call with
    // another path.
    k.emplace();
    k->path = path;
    // A file too large to read is refused here, so that the player hears of it in one line.
    const std::optional<uint64_t> size = engine::UserData::exists(path) ? engine::UserData::file_size(path) : std::nullopt;
    std::optional<engine::SettingsFile> settings;
    // A missing file has no size and still goes to the loader; a file of exactly the limit is
    // read.
    if (!size || *size <= engine::DataLimits::SETTINGS_BYTES) settings = engine::SettingsFile::load_user_to_change(path);
    k->readable = settings.has_value();
    if (!settings) {
        // Told once: the change that follows is not saved either.
        k->unsaved_warned = true;
        engine::Log::warning("Settings file " + path +
                             " cannot be read: its settings are not used, and settings changed in this run are not saved");
        return *k;
    }
    for (const LanguageSettings::Known& known : KNOWN) {
        const nlohmann::json* value = settings->get(known.section, known.key);
        if (!value || has_type(*value, known.type)) continue;
        engine::Log::warning("Settings file " + path + ": key " + known.key + " of [" + known.section + "] must be " +
                             type_name(known.type) + "; it is ignored");
        // With the key gone, readers get their own default. Keys outside the table are not checked
        // and stay.
        settings->erase(known.section, known.key);
    }
    k->settings = std::move(*settings);
    return *k;
}

}  // namespace

const engine::SettingsFile& LanguageSettings::read(const std::string& path) { return load(path).settings; }

bool LanguageSettings::change(const std::string& path, const std::function<void(engine::SettingsFile&)>& apply) {
    Kept& k = load(path);
    apply(k.settings);
    // The flag is tested first so that a file which could not be read is never overwritten with
    // the nearly empty copy held in its place.
    const bool saved = k.readable && k.settings.save_user(path);
    if (!saved && !k.unsaved_warned) {
        k.unsaved_warned = true;
        engine::Log::warning("Settings file " + path + " cannot be written; settings changed now hold for this run only");
    }
    return saved;
}

void LanguageSettings::forget() { kept().reset(); }

}  // namespace woolbane
