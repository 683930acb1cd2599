#pragma once
// WolfContract: what the level and its objects use of the wolf (TovikController), so that they can be
// built and tested before the wolf and against small stand-ins. The wolf node derives from it; it is
// found with dynamic_cast on the level root's "Player" or on the member of the group "player".
#include <string>

#include "contracts/rock_crush_target.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"

namespace woolbane {

// The wolf's states, in this order; the three death states are tested as one set.
enum class WolfState {
    IDLE,
    WALK,
    SNEAK,
    RUN_START,
    RUN,
    RUN_STOP,
    JUMP,
    FALL,
    LAND,
    RUN_CRASH,
    RUN_RECOVER,
    RUN_AIR,
    PIT_FALL,
    BLAST_DEATH,
    DULO_DEATH,
    SWIM,
    COVER_ENTER,
    COVER_HIDDEN,
    FLUTE_IDLE,
    FLUTE_WALK,
    CLIMB,
    SLOPE_SLIDE,
    FROZEN_FLOAT,
};

inline bool is_death_state(WolfState s) {
    return s == WolfState::PIT_FALL || s == WolfState::BLAST_DEATH || s == WolfState::DULO_DEATH;
}

inline bool is_run_state(WolfState s) { return s == WolfState::RUN_START || s == WolfState::RUN || s == WolfState::RUN_AIR; }

class WolfContract : public RockCrushTarget {
public:
    // The wolf's group (it is its only member) and its node's name under the level root.
    static constexpr const char* GROUP = "player";
    static constexpr const char* NODE_NAME = "Player";

    virtual ~WolfContract() = default;

    // Raised after every respawn at the checkpoint: the level's reset signal.
    virtual engine::Signal<>& respawned() = 0;

    // State.
    virtual WolfState current_state() const = 0;
    virtual void set_state(WolfState state) = 0;
    virtual void play_anim(const std::string& clip) = 0;

    // Placement: the world position goes through the wolf's node; these are its own fields.
    virtual engine::Vec3 safe_position() const = 0;
    virtual void set_safe_position(const engine::Vec3& position) = 0;
    // The facing is the skeleton's yaw, not the body's.
    virtual float skeleton_yaw() const = 0;
    virtual void set_skeleton_yaw(float radians) = 0;
    // The view: the camera pivot's yaw.
    virtual float camera_pivot_yaw() const = 0;
    virtual void set_camera_pivot_yaw(float radians) = 0;

    // Control locks (plain flags; whoever sets one usually saves and restores the earlier value).
    virtual bool cinematic_controls_locked() const = 0;
    virtual void set_cinematic_controls_locked(bool on) = 0;
    virtual bool tutorial_movement_locked() const = 0;
    virtual void set_tutorial_movement_locked(bool on) = 0;
    virtual bool launch_controls_locked() const = 0;
    virtual void set_launch_controls_locked(bool on) = 0;
    virtual bool inventory_controls_locked() const = 0;
    virtual void set_inventory_controls_locked(bool on) = 0;

    // Operations.
    virtual void interrupt_actions() = 0;
    virtual void respawn_at_checkpoint() = 0;

    // What a watcher reads and a catcher does (the guard's senses and catch).
    // Seconds left of the fade-in after a respawn; above 0 the wolf cannot be caught.
    virtual float fade_remaining() const = 0;
    // The worn costume kind: "", "bush", "ghost" or "sheep".
    virtual const std::string& costume() const = 0;
    // The bush the wolf wears, or nullptr.
    virtual engine::Node* worn_bush() const = 0;
    // True while the wolf crouches behind cover that hides it from an eye at `observer`.
    virtual bool hidden_from_observer(const engine::Vec3& observer) const = 0;
    // The clip of the next DULO_DEATH ("" plays the default death clip).
    virtual void override_death_animation(const std::string& clip) = 0;
    // A carried object returns home and a carried sheep is reset to its home.
    virtual void release_carried() = 0;
    // Fires the sound cues of one of the wolf's clips whose time lies in (previous, time].
    virtual void fire_clip_cues(const std::string& clip, double previous, double time, bool falloff) = 0;

    // Hazards that kill the wolf where it stands.
    // The bull's charge: the wolf dies facing the bull ("bull_death"); refused (false) while it is
    // locked, fading in or already dying.
    virtual bool on_bull_attack(engine::Node* bull) = 0;
    // A falling rock lands on the wolf: it dies crushed ("crush_death"); refused (false) while it is
    // already dying or locked in a cinematic.
    bool on_rock_crush(engine::Node* rock) override { return false; }
    // True while an elastic controller holds the wolf on its band above the void.
    virtual bool protected_from_void() const = 0;
};

}  // namespace woolbane
