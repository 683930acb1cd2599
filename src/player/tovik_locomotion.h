#pragma once
// TovikLocomotion: the wolf's own movement, run when no takeover has claimed the physics step:
// camera-relative walking and sneaking, the run kept going by tapping in rhythm, braking, wall
// crashes and recovery, jumps with a late-jump grace and one air jump, landings, and the short run
// on air over a deep drop. It ends with the void test and the run dust.
#include "engine/core/math.h"

namespace woolbane {

class TovikController;

class TovikLocomotion {
public:
    TovikLocomotion() = delete;

    static constexpr float FLOOR_NORMAL_MIN_Y = 0.7f;   // contacts this flat are floors or ceilings
    static constexpr float SOLID_TOP_LIMIT = 1.65f;     // highest contact counted on a solid's top
    static constexpr const char* SEESAWS_GROUP = "original_seesaws";
    static constexpr const char* ELASTIC_GROUP = "elastic_controllers";

    static void step(TovikController& wolf, double delta);
    static void step_air_run(TovikController& wolf, double delta);

private:
    struct Input {
        engine::Vec2 vector{0.0f};
        engine::Vec3 direction{0.0f};
        bool moving = false;
    };
    static Input read_move_input(TovikController& wolf);
    static void ground_bookkeeping(TovikController& wolf);
    static void vertical_motion(TovikController& wolf, bool on_ground, bool landing, float delta);
    static void jump_input(TovikController& wolf, bool on_ground);
    static void run_rhythm(TovikController& wolf, float delta);
    static void transitions(TovikController& wolf, const Input& input);
    static void horizontal_motion(TovikController& wolf, const Input& input, bool on_ground, float delta);
    static void seesaw_slide(TovikController& wolf);
    static void item_pull(TovikController& wolf);
    static void run_contacts(TovikController& wolf, const engine::Vec3& incoming);
    static float target_speed(const TovikController& wolf);
    // Turns `heading` toward `target` by at most `max_turn` radians; both flat unit vectors.
    static engine::Vec3 turn_heading(const engine::Vec3& heading, const engine::Vec3& target, float max_turn);
};

}  // namespace woolbane
