/*
 * Lets a test play the wolf by writing the public fields and handing the object to code that knows
 * only the contract. That code reads the same fields back through the getters, and what it sets or
 * reports lands in them for the test to check. No call changes another field, so a respawn leaves
 * state, fade and locks as they were. The launch and inventory locks are the exception: their
 * setters drop the value and their getters stay false.
 */
#pragma once
// The wolf's contract as the level tests' fake wolves need it: every value is only remembered,
// and a respawn just announces itself.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/signal.h"
#include "contracts/wolf_contract.h"

namespace woolbane {

class WolfContractStub : public WolfContract {
public:
    engine::Signal<>& respawned() override { return respawned_; }
    WolfState current_state() const override { return state; }
    void set_state(WolfState s) override { state = s; }
    void play_anim(const std::string&) override {}
    engine::Vec3 safe_position() const override { return safe; }
    void set_safe_position(const engine::Vec3& p) override { safe = p; }
    float skeleton_yaw() const override { return skeleton; }
    void set_skeleton_yaw(float r) override { skeleton = r; }
    float camera_pivot_yaw() const override { return pivot; }
    void set_camera_pivot_yaw(float r) override { pivot = r; }
    bool cinematic_controls_locked() const override { return locked; }
    void set_cinematic_controls_locked(bool on) override { locked = on; }
    bool tutorial_movement_locked() const override { return tutorial_locked; }
    void set_tutorial_movement_locked(bool on) override { tutorial_locked = on; }
    bool launch_controls_locked() const override { return false; }
    void set_launch_controls_locked(bool) override {}
    bool inventory_controls_locked() const override { return false; }
    void set_inventory_controls_locked(bool) override {}
    void interrupt_actions() override {}
    void respawn_at_checkpoint() override { respawned_.emit(); }
    float fade_remaining() const override { return fade; }
    const std::string& costume() const override { return costume_kind; }
    // A plain pointer that the stub never frees, so the node must outlive its use here or be set
    // back to null.
    engine::Node* worn_bush() const override { return bush; }
    bool hidden_from_observer(const engine::Vec3&) const override { return behind_cover; }
    void override_death_animation(const std::string& clip) override { death_override = clip; }
    void release_carried() override { ++carried_releases; }
    // One entry is added per call, so a test can check that successive spans join up. The last
    // argument is not kept.
    void fire_clip_cues(const std::string& clip, double previous, double time, bool) override {
        cue_spans.push_back({clip, previous, time});
    }
    // The attack is recorded before it is judged, so refused ones count too. With fade at 0.5 the
    // node is still added to bull_attacks, but the answer is false.
    bool on_bull_attack(engine::Node* by) override {
        bull_attacks.push_back(by);
        return !locked && fade <= 0.0f && !is_death_state(state);
    }
    bool protected_from_void() const override { return on_band_over_void; }

    WolfState state = WolfState::IDLE;
    engine::Vec3 safe{0.0f};
    float skeleton = 0.0f;
    float pivot = 0.0f;
    bool locked = false;
    bool tutorial_locked = false;
    float fade = 0.0f;
    std::string costume_kind;
    engine::Node* bush = nullptr;
    bool behind_cover = false;
    std::string death_override;
    int carried_releases = 0;
    struct CueSpan {
        std::string clip;
        double previous, time;
    };
    std::vector<CueSpan> cue_spans;
    std::vector<engine::Node*> bull_attacks;
    bool on_band_over_void = false;

private:
    engine::Signal<> respawned_;
};

}  // namespace woolbane
