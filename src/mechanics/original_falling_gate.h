#pragma once
// OriginalFallingGate: a gate that falls open while any of its buttons is pressed (entity class 26).
// It keeps the latest value of each button; with props "0xc" set, the first press latches it open for
// good. Its collision goes the moment it starts opening and comes back the moment it starts closing;
// the clips animate per frame and play their sound cues from the level's sound bank. A gate without
// a usable record warns once and stays closed with no collision.
//
// States (the current clip says which):
//   "closed" -> switch on  -> "mv_open"  (no collision) -> clip ends -> "open" (hidden)
//   "open"   -> switch off -> "mv_close" (collision)    -> clip ends -> "closed" (shown)
// Entries: start_moving, finish_moving; step: step_clip. restore_state jumps to a final clip.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/switch_receiver.h"
#include "contracts/falling_gate_checkpoint.h"
#include "engine/scene/node3d.h"
#include "models/clip_cue_tracker.h"

namespace engine {
class AudioPlayer3D;
class Node3D;
}

namespace woolbane {

class OriginalFallingGate : public engine::Node3D, public SwitchReceiver, public FallingGateCheckpoint {
public:
    static constexpr const char* TYPE_NAME = "OriginalFallingGate";
    static constexpr const char* GROUP = "falling_gates";
    static constexpr const char* CLOSED = "closed";
    static constexpr const char* OPEN = "open";
    static constexpr const char* OPENING = "mv_open";
    static constexpr const char* CLOSING = "mv_close";
    static constexpr const char* MOVING_PREFIX = "mv_";
    static constexpr const char* LATCH_PROP = "0xc";
    static constexpr const char* COLLISION_NAME = "GateCollision";

    OriginalFallingGate();
    const char* type_name() const override { return TYPE_NAME; }

    // --- settings ---
    nlohmann::json definition = nlohmann::json::object();
    nlohmann::json sounds = nlohmann::json::object();   // sound id as text -> sound file

    // --- state ---
    std::map<const engine::Node*, bool> inputs;
    bool opened = false;
    bool latched = false;
    std::string clip = CLOSED;
    double elapsed = 0.0;
    bool latches = false;   // props "0xc" is not 0

    void set_switch(engine::Node& sender, bool on) override;
    // The checkpoint's restore: both flags, the final clip, visibility and collision; inputs stay.
    void restore_state(bool is_open, bool is_latched) override;
    bool gate_opened() const override { return opened; }
    bool gate_latched() const override { return latched; }

    // Whether the gate's collision is switched off now (every shape under its collision holder).
    bool collision_disabled() const;
    engine::Node3D* collision_holder() const;

    // "definition" (the gate's solid record with "directory" and "props"), "sounds".
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void process(double delta) override;

private:
    void build_collision();
    void align_collision();
    void start_moving(bool opening);
    void finish_moving();
    void step_clip(double delta);
    void pose(const std::string& name, double time);
    double clip_duration(const std::string& name) const;
    // Switches every collision shape under the gate at the end of the step.
    void set_collision_disabled(bool disabled);

    engine::WeakRef<engine::Node> model_;
    engine::WeakRef<engine::Node> collision_;
    engine::AudioPlayer3D* sound_ = nullptr;
    ClipCueTracker cues_;
    bool entered_ = false;
    bool usable_ = false;
};

}  // namespace woolbane
