#pragma once
// SessionEvent: the body of the statistics request, one per launch and only with consent. It holds
// exactly these five keys and nothing that names the player, the device or the network.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace woolbane {

struct SessionEvent {
    static constexpr const char* KIND = "session";
    static constexpr const char* CONSENT = "v1";
    static constexpr const char* UNKNOWN_VERSION = "unknown";
    static constexpr size_t EVENT_BYTES = 16;   // from the secure random source, as 32 hex digits
    // The platforms the statistics tell apart: the web build, Android, and every other one.
    static constexpr const char* PLATFORM_WEB = "web";
    static constexpr const char* PLATFORM_ANDROID = "android";
    static constexpr const char* PLATFORM_OTHER = "windows";

    std::string kind = KIND;
    std::string platform;   // "web", "android" or "windows"
    std::string version;
    std::string event;
    std::string consent = CONSENT;

    // A new event; nullopt when the secure random source fails.
    static std::optional<SessionEvent> make();
    // The running platform, as the event names it: "web", "android", or "windows" on any other.
    static std::string platform_name();
    // The content version: the release marker's `version` when the resources hold one (a mounted
    // content pack brings its own), else the game's version.
    static std::string content_version();

    nlohmann::json to_json() const;
};

}  // namespace woolbane
