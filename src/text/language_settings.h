#pragma once
// LanguageSettings: the user settings file "language.cfg" (language, camera assists, loading screens,
// the controls help), read once per start and kept. Every setting the game knows is checked for its
// type when the file is read: a wrongly typed one is dropped, as if missing, with one warning naming
// the file, the key and the type it should have. A change is applied to the kept settings and the
// file is written whole; a file that exists but cannot be read (damaged beyond reading, too large) is
// never written over, since that would lose what it holds: the change then holds for this run only,
// and the player's folder gets one warning per start naming the file.
#include <functional>
#include <optional>
#include <string>

#include "engine/io/settings_file.h"

namespace woolbane {

class LanguageSettings {
public:
    LanguageSettings() = delete;

    enum class Type { Text, Boolean };
    struct Known {
        const char* section;
        const char* key;
        Type type;
    };

    // The settings of the file at `path` (relative to the per-user folder), read on first use after
    // a start (or after forget()); a missing or unreadable file gives empty settings.
    static const engine::SettingsFile& read(const std::string& path);
    // Applies `change` to the settings and writes the file whole; false (the change kept for this run)
    // when the file cannot be read for changing or cannot be written.
    static bool change(const std::string& path, const std::function<void(engine::SettingsFile&)>& change);

    // Forgets what was read, so that the next use reads the file again (tests, a new start).
    static void forget();
};

}  // namespace woolbane
