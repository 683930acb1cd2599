// SessionEvent: its fields and their sources.
#include "shell/session_event.h"

#include <nlohmann/json.hpp>

#include "engine/crypto/secure_random.h"
#include "engine/io/json_access.h"
#include "engine/platform/platform.h"
#include "contracts/game_info.h"
#include "updates/pack_verifier.h"

namespace woolbane {

// Builds the statistics body, drawing the random id first so that a failed draw gives no event at
// all, then filling in the platform and the content version, after which to_json() lays the fields
// out for the request.
std::optional<SessionEvent> SessionEvent::make() {
    std::optional<std::string> id = engine::SecureRandom::hex(EVENT_BYTES);
    if (!id) return std::nullopt;
    SessionEvent e;
    e.platform = platform_name();
    e.version = content_version();
    e.event = std::move(*id);
    return e;
}

std::string SessionEvent::platform_name() {
    if (engine::Platform::is_web()) return PLATFORM_WEB;
    if (engine::Platform::os_name() == "Android") return PLATFORM_ANDROID;
    return PLATFORM_OTHER;
}

std::string SessionEvent::content_version() {
    const std::optional<nlohmann::json> marker =
        engine::JsonAccess::read_resource(PackVerifier::MARKER_PATH, PackVerifier::MAX_MARKER_BYTES);
    // A marker that gives no JSON object, or whose version is not a string, falls through to the
    // game's own version; a string is returned as it stands.
    if (marker && marker->is_object())
        if (const auto it = marker->find("version"); it != marker->end() && it->is_string()) return it->get<std::string>();
    const std::string configured = game_version();
    return configured.empty() ? std::string(UNKNOWN_VERSION) : configured;
}

nlohmann::json SessionEvent::to_json() const {
    return {{"kind", kind}, {"platform", platform}, {"version", version}, {"event", event}, {"consent", consent}};
}

}  // namespace woolbane
