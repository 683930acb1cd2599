// The speed of a geyser's jet and the wolf's emergence from it.
#include "mechanics/geyser_jet_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/render/clip_library.h"

namespace woolbane {

// The floor of 1 cm on the length keeps the division finite when a and b coincide. A 10 m line is
// 1000 cm, so k = 4000 / 1000 = 4.
int GeyserJetRules::slope(const engine::Vec3& a, const engine::Vec3& b) {
    const float length = glm::length(b - a) * CENTIMETRES;
    return int(std::floor(SLOPE_SCALE / std::max(1.0f, length)));
}

// On that 10 m line the wolf at 5 m gets 40 - 4 * 5 = 20 m/s, just at the cap, and 0 at 10 m. Any
// other actor already reaches 0 at 6.25 m, since 25 / 4 = 6.25.
float GeyserJetRules::speed(bool wolf, const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& at) {
    const float base = wolf ? WOLF_BASE_SPEED : OTHER_BASE_SPEED;
    const float distance = glm::length(at - a);
    return std::clamp(base - float(slope(a, b)) * distance, 0.0f, MAX_SPEED);
}

float GeyserJetRules::ramp(double time, double delay) {
    const float r = float(std::clamp((time - delay) / JET_RAMP_SECONDS, 0.0, 1.0));
    return r * r * (3.0f - 2.0f * r);
}

engine::Vec3 GeyserJetRules::along(const engine::Vec3& a, const engine::Vec3& b, float speed) {
    const engine::Vec3 line = b - a;
    const float length = glm::length(line);
    // Written as a negated comparison so that a NaN length is caught together with zero; an
    // infinite length is caught by the second test.
    if (!(length > 0.0f) || !std::isfinite(length)) return engine::Vec3(0.0f);
    return line / length * speed;
}

double GeyserJetRules::emergence_delay(const engine::Clip* clip) {
    const engine::JointTrack* track = clip ? clip->track(EMERGENCE_JOINT) : nullptr;
    if (!track) return 0.0;
    const auto& scale = track->scale;
    for (size_t i = 0; i < scale.times.size() && i < scale.values.size(); ++i) {
        const engine::Vec3& s = scale.values[i];
        // Taking the smallest component means all three axes must have reached the threshold. The
        // key's own time is returned, with no interpolation between keys.
        if (std::min({s.x, s.y, s.z}) >= EMERGED_SCALE) return scale.times[i];
    }
    return 0.0;
}

}  // namespace woolbane
