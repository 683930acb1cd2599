#pragma once
// UpdateSettings: the update service's settings, from the packaged `config/updates.json` with any
// test configuration merged over it. Optional settings that are missing or unusable take their
// defaults; required ones that are missing or unusable are listed in `missing`, and while any is,
// updates stay off.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace woolbane {

struct UpdateSettings {
    static constexpr const char* DEFAULT_STORAGE = "updates";
    static constexpr const char* DEFAULT_GAME_SCENE = "scenes/startup/LanguageWheel";
    static constexpr int64_t MAX_SEQUENCE = 2147483647;
    // Packs are plain ZIP archives, which cannot exceed 4 GiB.
    static constexpr int64_t MAX_PACKAGE_BYTES_LIMIT = 0xFFFFFFFFll;
    static constexpr double MAX_TIMEOUT_SECONDS = 86400.0;

    bool enabled = false;
    std::string storage = DEFAULT_STORAGE;     // relative to the per-user data folder
    std::string key_id;
    std::string public_key;                    // resource path under config/ (test mode: also an absolute file)
    std::string product_id;
    std::string channel;                       // one path segment
    std::optional<std::string> bootstrap_abi;  // compact JSON text of the value; nullopt when none
    int64_t bundled_sequence = 0;
    int64_t max_package_bytes = 0;
    std::string base_url;                      // checked against the address rules at every check
    double manifest_timeout = 0.0;             // seconds
    double download_timeout = 0.0;             // seconds
    std::string game_scene = DEFAULT_GAME_SCENE;
    std::optional<std::string> platform_override;

    std::vector<std::string> missing;          // required settings that were missing or unusable
    bool complete() const { return missing.empty(); }

    // Reads every setting of the object (anything else counts as empty); `source` names it in warnings.
    static UpdateSettings from_json(const nlohmann::json& settings, std::string_view source);
    // A text usable as one segment of an address path: letters, digits, '_', '.', '-', not "." or "..".
    static bool valid_path_segment(std::string_view text);
    // The compact JSON text of a `bootstrap_abi` value; nullopt for an absent or null value.
    static std::optional<std::string> abi_text(const nlohmann::json* value);
};

}  // namespace woolbane
