#pragma once
// TovikDeaths: how the wolf dies and comes back. The void test below the wolf; the entry into a death
// state with its clip, sound and detached camera; the death step that times the death, drops a
// straight fall into the void, turns the camera, shows the void impact and fades to black; the hazard
// hooks of the creatures, rocks and explosions; and the respawn at the checkpoint (or the last safe
// footing) that ends every death and that the level also asks for from outside.
#include <string>

#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

class TovikController;
enum class WolfState;

class TovikDeaths {
public:
    TovikDeaths() = delete;

    // --- the deaths' tuning ---
    static constexpr float FALL_RATE = 29.0f;                 // m/s gained per second in a death fall
    static constexpr float FALL_MAX = 20.0f;                  // fastest death fall
    static constexpr float CAMERA_TURN_TIME = 0.4f;           // the death camera turns to the wolf in this time
    static constexpr float LOOK_UP = 1.0f;                    // the camera looks at this point above the wolf...
    static constexpr float LOOK_AHEAD = 0.65f;                // ...this far along its facing
    static constexpr float TILT_PITCH_OFFSET_DEGREES = 80.0f; // a view pitched this far down gets no tilt
    static constexpr float SHARK_CAMERA_TARGET_UP = 0.6f;
    static constexpr float LAST_SECOND = 1.0f;                // the screen goes black over the last second

    // --- the void impact of a straight fall ---
    static constexpr const char* VOID_FALL_SOUND = "assets/audio/sfx/original_void_fall.wav";
    static constexpr const char* VOID_IMPACT_SOUND = "assets/audio/sfx/original_void_impact.wav";
    static constexpr const char* VOID_IMPACT_SCENE = "assets/effects/void_impact/worn";
    static constexpr const char* VOID_IMPACT_NODE = "VoidImpact";
    static constexpr const char* VOID_IMPACT_PLAYER = "VoidImpactAudioPlayer";
    static constexpr const char* BOOM_CLIP = "boom";
    static constexpr float IMPACT_VOLUME_DB = -2.0f;
    static constexpr float IMPACT_DISTANCE = 2.0f;            // the boom floats this far in front of the lens
    static constexpr float IMPACT_SCALE = 0.045f;
    static constexpr float IMPACT_SCREEN_Y = 0.78f;           // fraction of the view's height
    static constexpr float IMPACT_SCREEN_X_MIN = 0.25f, IMPACT_SCREEN_X_MAX = 0.75f;
    static constexpr float IMPACT_WALL_RAY = 6.0f;            // a wall this close in front hides the boom
    static constexpr float IMPACT_WALL_MAX_NORMAL_Y = 0.65f;

    // The void test; true when it put the wolf into PIT_FALL.
    // An elastic controller holds the wolf on its band above the void.
    static bool protected_from_void(const TovikController& wolf);
    static bool check_void_below(TovikController& wolf);

    // Part of set_state: the entry into a death state, after the releases.
    static void enter(TovikController& wolf, WolfState state);
    // The own step in a death state, after the state time has advanced.
    static void step(TovikController& wolf, double delta);
    // The death clip of the current state ("" outside the deaths).
    static std::string clip(const TovikController& wolf);
    // How long the current death lasts before the respawn.
    static float duration(const TovikController& wolf);
    static bool is_straight_fall(const TovikController& wolf);

    static void respawn(TovikController& wolf);

    // --- hazard hooks: refused while cinematic-locked or dying (the ones with a result also during a
    // fade-in, answering false) ---
    static void on_blast(TovikController& wolf);
    static void on_piranha_attack(TovikController& wolf);
    static bool on_shark_attack(TovikController& wolf, engine::Node* shark);
    // The camera moves to `place` and looks at `target`; the death camera keeps that view.
    static void hold_death_camera(TovikController& wolf, const engine::Vec3& place, const engine::Vec3& target);
    static bool on_bull_attack(TovikController& wolf, engine::Node* bull);
    static bool on_rock_crush(TovikController& wolf, engine::Node* rock);

    // The void impact: the sound, and the boom shown in front of the camera unless a wall is in the way.
    static void play_void_impact(TovikController& wolf);
    static void hide_void_impact(TovikController& wolf);

private:
    static bool refuses_hazard(const TovikController& wolf, bool during_fade);
    static void detach_camera(TovikController& wolf);
    static void return_camera(TovikController& wolf);
    static void turn_camera(TovikController& wolf);
    static engine::Quat look_at_wolf(const TovikController& wolf, const engine::Vec3& from);
    static void release_crushing_rock(TovikController& wolf);
};

}  // namespace woolbane
