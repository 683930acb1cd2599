#pragma once
// OriginalShark: a shark patrolling a loop of points in a level's water at a fixed height. When the
// swimming wolf comes within reach of its senses inside its zones it turns, aims, winds up and lunges
// along a straight line; touching the wolf within bite distance kills it. After a lunge it brakes,
// swims back along the line to where the lunge began and patrols on. Bubbles, a wake of charge bubbles
// and surface ripples follow it, and its skin is tinted blue while the camera is above the water. The
// level build makes one for every entity of class 50, with its record of sharks.json.
//
// [SECTION] construction   the model, its boxes, sounds and emitters, the route
// [SECTION] senses         alive, wet, in the zone, detection, reach
// [SECTION] states         the state change, the patrol, the physics step and each state's rule
// [SECTION] looks          the clip and its cues, the boxes' alignment, bubbles, ripples and tint
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/shark_record.h"
#include "engine/core/math.h"
#include "engine/physics/character_body.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalCinematicActor;
class OriginalSpriteEmitter;
class WolfBody;

class OriginalShark : public engine::CharacterBody {
public:
    static constexpr const char* TYPE_NAME = "OriginalShark";
    static constexpr int CLASS_ID = 50;
    static constexpr const char* GROUP = "sharks";
    static constexpr const char* PLAYER_NODE = "Player";
    static constexpr const char* DATA_FILE = "sharks.json";
    static constexpr int SOUND_PLAYERS = 4;
    static constexpr float SOUND_MAX_DISTANCE = 45.0f;
    // --- clips ---
    static constexpr const char* PATROL_CLIP = "swim3";
    static constexpr const char* IDLE_PATROL_CLIP = "swim2";   // the 3 s after an aim
    static constexpr const char* STAND_CLIP = "stand1";
    static constexpr const char* WIND_UP_CLIP = "stand2";
    static constexpr const char* LUNGE_CLIP = "swim1";
    static constexpr const char* BITE_CLIP = "eat";
    static constexpr const char* MISS_CLIP = "attack1";
    static constexpr const char* HIT_CLIP = "hit1";
    static constexpr const char* BRAKE_CLIP = "brake";
    static constexpr const char* LOOK_CLIP = "look";
    static constexpr double IDLE_SECONDS = 3.0;
    static constexpr double FRESH_CLIP_TIME = -0.001;
    static constexpr float RETURN_DONE = 0.001f;
    static constexpr float MIN_WOLF_DISTANCE = 0.01f;
    static constexpr float ZERO_LENGTH = 1e-6f;
    // --- emitters ---
    static constexpr double BUBBLE_LIFE = 2.0;
    static constexpr double BREATH_PERIOD = 0.25;
    static constexpr double CHARGE_PERIOD = 0.03125;
    static constexpr double RIPPLE_PERIOD = 0.25;
    static constexpr float BUBBLE_RISE = 1.2f;
    static constexpr float BUBBLE_SIZE_START = 0.1f;
    static constexpr float BUBBLE_SIZE_END = 0.2f;
    static constexpr float RIPPLE_SIZE_START = 0.5f;
    static constexpr float RIPPLE_SIZE_END = 2.0f;
    static constexpr int BREATH_SPRITES = 8;
    static constexpr int CHARGE_SPRITES = 16;
    static constexpr int RIPPLE_SPRITES = 8;
    static constexpr double WIND_UP_CHARGE_LIFE = 0.25;
    static constexpr float LUNGE_CHARGE_RISE = 0.3f;
    static constexpr float MOUTH_FORWARD = 0.9f;          // breath ahead, charge wake behind
    static constexpr float BUBBLE_JITTER = 0.25f;
    static constexpr float BREATH_RISE_MIN = 0.5f;
    static constexpr float BREATH_RISE_MAX = 0.75f;
    static constexpr float BREATH_MIN_DEPTH = 1.5f;
    static constexpr float CHARGE_MIN_DEPTH = 0.25f;
    static constexpr float RIPPLE_MAX_DEPTH = 1.5f;
    static constexpr float RIPPLE_LIFT = 0.01f;
    static constexpr float TINT_AMOUNT = 0.25f;
    static inline const engine::Vec3 TINT_COLOR{0.37647f, 0.37647f, 1.0f};

    enum class State { PATROL, FACE, AIM, WIND_UP, LUNGE, BITE, MISS, HIT, BRAKE, RETURN, LOOK };

    OriginalShark();
    ~OriginalShark() override;
    const char* type_name() const override { return TYPE_NAME; }
    // "definition" (the record) and "sounds" (sound id as text -> sound file) besides the body's own.
    void apply_settings(const nlohmann::json& settings) override;

    // --- fields ---
    nlohmann::json definition = nlohmann::json::object();
    std::map<std::string, std::string> sounds;
    SharkRecord record;
    State state = State::PATROL;
    double state_time = 0.0;
    std::string clip = PATROL_CLIP;
    double clip_time = FRESH_CLIP_TIME;
    std::vector<engine::Vec3> route;
    size_t waypoint = 0;
    float home_height = 0.0f;
    bool initialized = false;
    float corner_distance = -1.0f;
    float corner_in = 0.0f;
    float corner_out = 0.0f;
    bool idle_pending = false;
    double idle_remaining = IDLE_SECONDS;
    bool bite_accepted = false;
    engine::Vec3 lunge_from{0.0f};
    engine::Vec3 lunge_to{0.0f};
    engine::Vec3 lunge_velocity{0.0f};
    float lunge_traveled = 0.0f;
    engine::Vec3 return_velocity{0.0f};

    OriginalCinematicActor* visual() const;
    OriginalSpriteEmitter* breath() const;
    OriginalSpriteEmitter* charge() const;
    OriginalSpriteEmitter* ripples() const;
    WolfBody* player() const;

    // Heard on the wolf's respawn: the bite may come again and the bubbles go; the shark stays put.
    void reset_effects();
    // Builds the route at the shark's present height (done once at the end of the frame it was
    // attached in).
    void build_route();

    // [SECTION] senses
    bool player_alive() const;
    bool player_wet() const;
    bool player_in_zone() const;
    bool detects_player() const;
    bool player_in_reach() const;

    // [SECTION] states
    void set_state(State next);
    void face(const engine::Vec3& point, bool pitch = true);
    void patrol(double delta);
    bool clip_loops() const;
    double clip_duration(const std::string& name) const;

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    void read_record();
    void build_boxes();
    void make_emitters();
    engine::Vec3 player_position() const;
    void step_rules(double delta);
    void step_lunge(double delta);
    void step_return(double delta);
    void advance_clip(double delta);
    void align_boxes();
    void update_effects();
    void play_cue(int sound_id);

    engine::WeakRef<engine::Node> player_;
    engine::WeakRef<OriginalCinematicActor> visual_;
    std::vector<engine::WeakRef<engine::AudioPlayer3D>> players_;
    engine::WeakRef<OriginalSpriteEmitter> breath_;
    engine::WeakRef<OriginalSpriteEmitter> charge_;
    engine::WeakRef<OriginalSpriteEmitter> ripples_;
    std::vector<std::pair<int, engine::Vec3>> boxes_;   // shape index and the centre it was made at
    bool set_up_ = false;
};

}  // namespace woolbane
