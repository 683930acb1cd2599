#pragma once
// TovikAirRules: the constants and the test of the wolf's air run and void falls.

namespace woolbane {

class TovikAirRules {
public:
    TovikAirRules() = delete;

    static constexpr float RUN_AIR_LIMIT = 3072.0f / 4096.0f;   // longest the rhythm keeps an air run going
    static constexpr float PIT_DROP = 30.0f;                    // the void's depth
    static constexpr float LANDING_DROP = 2.0f;                 // an air run this close to the ground lands
    static constexpr float RESTART_DELAY = 8192.0f / 4096.0f;   // after a death clip, before the respawn

    static bool can_air_run(bool active, float speed, float drop, float walk_speed) {
        return active && speed >= walk_speed && drop > PIT_DROP;
    }
};

}  // namespace woolbane
