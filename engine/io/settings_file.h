#pragma once
// Sectioned settings file: "[section]" lines, then "key=value" lines whose value is JSON.
// Always read, changed and written whole, crash-safely. A missing or unreadable file counts as empty.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class SettingsFile {
public:
    // Loads a file of the per-user data folder; a missing or unreadable file gives an empty one.
    static SettingsFile load_user(std::string_view relative_path);
    // The file as it stands, for a change that must keep the rest of it: empty when missing, nullopt
    // when it exists but cannot be read, so that writing it back cannot lose what it holds.
    static std::optional<SettingsFile> load_user_to_change(std::string_view relative_path);
    // A malformed line gives one warning naming the file and line, and is skipped; the rest loads.
    static SettingsFile parse(std::string_view text, std::string_view name_for_warnings = "");
    bool save_user(std::string_view relative_path) const;
    std::string serialize() const;

    bool has(const std::string& section, const std::string& key) const;
    const nlohmann::json* get(const std::string& section, const std::string& key) const;
    nlohmann::json get_or(const std::string& section, const std::string& key, const nlohmann::json& fallback) const;
    // Section and key names must read back as written: no surrounding blanks, no line breaks, no
    // '[' ']' in a section, no '=' in a key, a key not starting with ';' '#' '['. Such a name is
    // refused (false, one warning).
    bool set(const std::string& section, const std::string& key, nlohmann::json value);
    void erase(const std::string& section, const std::string& key);
    bool has_section(const std::string& section) const;
    const std::map<std::string, std::map<std::string, nlohmann::json>>& sections() const { return sections_; }

private:
    std::map<std::string, std::map<std::string, nlohmann::json>> sections_;
};

}  // namespace engine
