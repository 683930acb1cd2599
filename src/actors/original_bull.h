#pragma once
// OriginalBull: a bull that sleeps or stands in its paddock. The wolf wakes it by coming close, by
// noisy steps in its activation area, by loud noises or through the leaf heaps it guards; it charges
// at a wolf in its paddock, aiming afresh now and then, kills it on contact, skids when it runs into
// something, goes home when the wolf leaves, is stunned by an explosion until the next respawn, and
// may follow a wolf that hangs on an elastic band over the edge, falling to its end. The level build
// makes one for every entity of class 43, with its record of wildlife.json.
//
// [SECTION] construction     the model, its boxes, sounds and dust, the groups, grounding
// [SECTION] outside calls    noises, leaves, blasts, the respawn reset
// [SECTION] states           the state change, the physics step and each state's rule, the frame update
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "contracts/blast_target.h"
#include "contracts/bull_contract.h"
#include "actors/bull_record.h"
#include "contracts/loud_noise_receiver.h"
#include "actors/original_grounded_actor.h"
#include "engine/core/math.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalSpriteEmitter;
class WolfContract;

class OriginalBull : public OriginalGroundedActor, public BullContract, public LoudNoiseReceiver, public BlastTarget {
public:
    static constexpr const char* TYPE_NAME = "OriginalBull";
    static constexpr int CLASS_ID = 43;
    static constexpr const char* PLAYER_NODE = "Player";
    static constexpr const char* DATA_FILE = "wildlife.json";
    // --- sounds ---
    static constexpr const char* CHARGE_LOOP = "253";
    static constexpr const char* ESCAPE_LOOP = "202";
    static constexpr float SOUND_MAX_DISTANCE = 45.0f;
    // --- clips ---
    static constexpr const char* SLEEP_CLIP = "sleep1";
    static constexpr const char* STAND_CLIP = "stand1";
    static constexpr const char* WAKE_CLIP = "up1a";
    static constexpr const char* RUN_CLIP = "run2";
    static constexpr const char* SKID_CLIP = "brake1b";
    static constexpr const char* HIT_CLIP = "hit1";
    static constexpr const char* RECOVER_CLIP = "stand2";
    static constexpr const char* FALL_CLIP = "fall";
    static constexpr const char* STUN_CLIP = "strike2";
    // --- dust ---
    static constexpr double DUST_LIFE = 2.0;
    static constexpr double DUST_PERIOD = 0.125;
    static constexpr float DUST_RISE_SPEED = 0.6f;
    static constexpr float DUST_SPREAD = 0.5f;
    static constexpr float DUST_SIZE_START = 0.8f;
    static constexpr float DUST_SIZE_END = 1.8f;
    static constexpr float DUST_HEIGHT = 0.25f;
    static constexpr int DUST_SPRITES = 16;
    // --- motion ---
    static constexpr float FLOOR_PRESS = 2.5f;             // m/s down while on the floor
    static constexpr float ESCAPE_FALL_SPEED = 10.0f;      // m/s down over the edge...
    static constexpr float ESCAPE_SLOWDOWN = 4.0f;         // ...and the run's speed divided by this
    static constexpr float RETARGET_REACH = 1.0f;          // horizontal: the aiming point is reached
    static constexpr float HOME_REACH = 0.25f;             // horizontal
    static constexpr float MOTION_SQUARED = 0.01f;         // a motion that turns the bull
    static constexpr float STALL_SQUARED = 0.0001f;        // moved less than 1 cm in a step
    static constexpr double STALL_SECONDS = 0.3;           // a charge stalled this long skids
    static constexpr double MIN_CLIP_SPEED = 0.01;

    enum class State { ASLEEP, WAKING, IDLE, CHARGE, SKID, HIT, RETURN_HOME, STUNNED, ESCAPE };

    OriginalBull();
    ~OriginalBull() override;
    const char* type_name() const override { return TYPE_NAME; }
    // "definition" (the record) and "sounds" (sound id as text -> sound file) besides the grounded
    // actor's settings; `visual_scene` is the model shown when the record is unusable.
    void apply_settings(const nlohmann::json& settings) override;

    // --- fields ---
    std::map<std::string, std::string> sounds;
    BullRecord record;                // `definition`, checked when the bull is attached
    State state = State::ASLEEP;
    double state_time = 0.0;
    std::string clip = SLEEP_CLIP;
    double clip_time = -0.001;
    double clip_speed = 1.0;
    engine::Vec3 home{0.0f};
    float home_yaw = 0.0f;
    bool grounded = false;            // home taken
    engine::Vec3 charge_target{0.0f};
    double stalled_time = 0.0;
    bool escaped = false;             // gone for the rest of the level

    engine::AudioPlayer3D* sound() const;          // the clips' sounds
    engine::AudioPlayer3D* charge_sound() const;   // the charge and escape loops
    OriginalSpriteEmitter* dust() const;
    WolfContract* player() const;

    // [SECTION] outside calls
    void wake_from_noise() override;
    bool query_moved() const override;
    void on_loud_noise(const engine::Vec3& origin, float radius, int source_class = -1) override;
    void on_blast(const engine::Vec3& origin) override;
    void reset_to_home();

    // [SECTION] states
    // The one way to change state.
    void set_state(State next, const std::string& clip_name);
    // What the rules test.
    bool player_dead() const;
    bool player_noisy() const;
    bool in_paddock(const engine::Vec3& point) const;
    // The wolf hangs over the void beyond the paddock on an elastic band: the bull may follow it.
    bool runoff() const;

protected:
    void on_enter_tree() override;
    void settle_on_ground() override;
    void physics_process(double delta) override;
    void process(double delta) override;

private:
    std::string data_source() const;
    void read_record();
    void build_shapes();
    engine::Vec3 player_position() const;
    // Each returns false when the step ends at once (the bull went over the edge).
    bool step_state(engine::Vec3& motion, double delta);
    bool step_charge(engine::Vec3& motion, double delta);
    void step_return(engine::Vec3& motion);
    void step_escape(double delta);
    void escape_for_good();
    bool clip_loops() const;
    void play_cue(int sound_id);

    engine::WeakRef<engine::Node> player_;
    engine::WeakRef<engine::AudioPlayer3D> sound_;
    engine::WeakRef<engine::AudioPlayer3D> charge_sound_;
    engine::WeakRef<OriginalSpriteEmitter> dust_;
    bool set_up_ = false;
    bool warned_escape_ = false;
};

}  // namespace woolbane
