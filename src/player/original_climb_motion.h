#pragma once
// OriginalClimbMotion: the wolf's climb, its WolfTakeovers::climb_motion. The wolf grabs a climb zone
// with the action key, moves over it in four directions by the zone's climbing rules, lets go with the
// action key again (a drop), jumps off backwards with the jump key, and vaults over the top when it
// climbs out of the zone's box at the top. The wolf's chain offers it every physics step; it claims
// the step while the wolf climbs or vaults.
//
// States: FREE (no zone), IDLE / UP / DOWN / LEFT / RIGHT (on the wall, by what the wolf is doing:
// the pose) and TOP_EXIT (the vault). begin() enters IDLE, step() chooses among the wall states,
// release() leaves the wall (to FREE, or to TOP_EXIT for the vault), and the vault step ends in FREE.
#include <optional>
#include <string>

#include "contracts/climb_motion_contract.h"
#include "contracts/wolf_motion_mode.h"
#include "engine/scene/node.h"

namespace woolbane {

class ClimbZoneContract;
class TovikController;

class OriginalClimbMotion : public WolfMotionMode, public ClimbMotionContract {
public:
    enum class State { FREE, IDLE, UP, DOWN, LEFT, RIGHT, TOP_EXIT };

    static constexpr float EXIT_TOLERANCE = 0.08f;        // out of the zone grown by this: over the top
    static constexpr float MOVE_THRESHOLD_SQUARED = 0.001f;
    static constexpr float MOVED_DISTANCE = 0.001f;       // the wolf moved on the wall
    static constexpr float TURN_RATE = 10.0f * 3.14159265358979f;   // fraction of the turn per second
    static constexpr int RELEASE_PROBE_WARMUP = 3;        // two steps without the void test
    static constexpr float DROP_SPEED = 0.1f;             // downward, letting go without a jump
    static constexpr double VAULT_LANDING_AFTER = 0.1;    // seconds before a landing ends the vault
    static constexpr double VAULT_LONGEST = 1.25;
    static constexpr double FRESH_POSE_TIME = -0.001;
    static constexpr const char* LOOP_SOUND = "assets/audio/sfx/climb_40.wav";

    // --- ClimbMotionContract ---
    bool begin(WolfBody& wolf, engine::Node& zone) override;
    void release(WolfBody& wolf, bool jump, bool top = false) override;

    // --- WolfMotionMode ---
    bool step(WolfBody& wolf, double delta) override;
    bool is_active() const override { return climbing() || exit_.has_value(); }
    bool is_climbing() const override { return climbing(); }
    engine::Node* zone() const override { return zone_.get(); }
    void clear() override;

    // A zone is held.
    bool climbing() const { return holding_; }
    bool active() const { return is_active(); }
    State state() const { return state_; }
    float speed() const { return speed_; }
    double elapsed() const { return elapsed_; }
    const std::string& pose() const { return clip_; }
    // The pose of a wall state.
    static const char* pose_of(State state);

private:
    struct ExitMotion {
        engine::Vec3 direction{0.0f};
        double time = 0.0;
    };

    ClimbZoneContract* held_zone() const;
    void climb_step(TovikController& wolf, ClimbZoneContract& zone, double delta);
    void vault_step(TovikController& wolf, double delta);
    void play_pose(TovikController& wolf, const char* clip);
    void advance_pose(TovikController& wolf, double delta);

    TovikController* wolf_ = nullptr;   // the wolf that owns this mode, once it used it
    State state_ = State::FREE;
    bool holding_ = false;
    engine::WeakRef<engine::Node> zone_;
    float speed_ = 0.0f;
    double elapsed_ = 0.0;
    std::string clip_;
    double pose_time_ = 0.0;
    std::optional<ExitMotion> exit_;
};

}  // namespace woolbane
