#pragma once
// OriginalTriggeredStone: a stone hanging over a path that a pressure button drops (entity class 52).
// A press at rest arms it; after the record's delay it falls ("fall1"), crushes what lies in its crush
// zones from the record's fraction of the fall to its end, shatters ("explod1") and hangs back in
// place ("stand1"). The wolf and a sheep are hit once a fall, the guard on every step it lies in a
// zone. While the button stays held it does not arm again: the button must be released and pressed
// again after the stone is back at rest. A stone without a usable record warns once and never arms.
//
// States (entry / step):
//   REST   -- on (not yet triggered)  --> ARMED   enter_rest: "stand1", collision on, shot closed
//   ARMED  -- delay passed            --> FALL    step_armed; set_switch arms (and opens the shot)
//   FALL   -- "fall1" ends            --> SETTLE  enter_fall: victims forgotten, collision off;
//                                                 step_fall: pose, cues, crush past the fraction
//   SETTLE -- "explod1" ends          --> REST    step_settle
// Any state -- the wolf's respawn    --> REST    (reset_to_home)
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/crushing_rock_contract.h"
#include "contracts/switch_receiver.h"
#include "data/game_space.h"
#include "engine/physics/static_body.h"
#include "models/clip_cue_tracker.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalTriggeredStone : public engine::StaticBody, public SwitchReceiver, public CrushingRockContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalTriggeredStone";
    static constexpr const char* GROUP = "triggered_stones";
    static constexpr const char* GUARDS_GROUP = "dulo_guards";
    static constexpr const char* SHEEP_GROUP = "sheep_targets";
    static constexpr const char* PLAYER_NODE = "Player";
    static constexpr const char* STAND = "stand1";
    static constexpr const char* FALLING = "fall1";
    static constexpr const char* SHATTER = "explod1";
    static constexpr const char* CRUSH_CAUSE = "crush";
    static constexpr int NO_COLLISION_FLAG = 1;
    static constexpr float HEARING_DISTANCE = 60.0f;
    static constexpr double SECONDS_PER_MS = 0.001;

    enum class State { REST, ARMED, FALL, SETTLE };

    OriginalTriggeredStone();
    const char* type_name() const override { return TYPE_NAME; }

    // --- settings ---
    nlohmann::json definition = nlohmann::json::object();
    nlohmann::json sounds = nlohmann::json::object();   // sound id as text -> sound file

    // --- state ---
    State state = State::REST;
    double timer = 0.0;
    bool triggered = false;
    std::string clip = STAND;
    std::vector<engine::WeakRef<engine::Node>> victims;   // hit in this fall
    // The checked record.
    double trigger_delay = 0.0;                          // seconds
    double crush_fraction = 0.0;
    std::vector<GameSpace::WorldBox> crush_zones;        // absolute
    bool usable = false;

    // --- SwitchReceiver: an off call disarms, an on call at rest arms; nothing is kept per button ---
    void set_switch(engine::Node& sender, bool on) override;
    // --- CrushingRockContract: the floor of the first crush zone, else the stone's own height ---
    float bottom() const override;
    // Back to rest, hanging, with its collision; connected to the wolf's respawn.
    void reset_to_home();

    bool collision_disabled() const;
    engine::Node* camera_shot() const { return shot_.get(); }

    // "definition" (the stone record), "sounds".
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    bool read_record();
    engine::Node* find_wolf() const;
    // Entries, and the steps of the moving states.
    void start_clip(const std::string& name, State next);
    void enter_fall();
    void enter_rest();
    void step_armed();
    void step_fall();
    void step_settle();
    void step_clip();
    void crush();
    bool in_crush_zone(const engine::Vec3& point) const;
    void open_shot(engine::Node& sender);
    void close_shot();
    double clip_duration(const std::string& name) const;
    // Switches every collision shape of the stone at the end of the step.
    void set_collision_disabled(bool disabled);

    engine::WeakRef<engine::Node> model_;
    engine::WeakRef<engine::Node> shot_;
    engine::AudioPlayer3D* sound_ = nullptr;
    ClipCueTracker cues_;
    bool entered_ = false;
};

}  // namespace woolbane
