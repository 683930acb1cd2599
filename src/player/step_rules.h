#pragma once
// StepRules: the pitch and level of the wolf's fading sneak steps and the footstep interval.
#include <algorithm>
#include <optional>

namespace woolbane {

class StepRules {
public:
    StepRules() = delete;

    static constexpr int SNEAK_STEPS = 8;
    static constexpr float MIN_STEP_INTERVAL = 0.001f;

    struct SneakStep {
        float pitch = 1.0f;
        float volume = 1.0f;   // linear
    };
    // Step 0 .. 7: pitch (2048 + 256 count) / 4096, volume floor((8 - count) * 255 / 8) / 255.
    static std::optional<SneakStep> sneak_step(int count) {
        if (count < 0 || count >= SNEAK_STEPS) return std::nullopt;
        return SneakStep{float(2048 + 256 * count) / 4096.0f, float((SNEAK_STEPS - count) * 255 / SNEAK_STEPS) / 255.0f};
    }
    static float step_interval(float length) { return std::max(length / 2.0f, MIN_STEP_INTERVAL); }
};

}  // namespace woolbane
