#pragma once
// OriginalSheepCarry: the wolf's walk while it carries a sheep over its head. It walks slower, cannot
// run or jump twice, jumps lower after a crouch, and plays the carry clips, alternating an ordinary
// and a tired idle while it stands. The carried sheep owns one from the end of its lift to its
// put-down, and the wolf's chain gives it every physics step of the carry. A plain object: it finds
// the wolf as the carried object's carrier in every step.
//
// The jump cycle:  GROUND -> JUMP_START (crouch) -> ASCEND -> FALL -> LAND -> GROUND;
//                  walking off a ledge goes from GROUND to FALL.
#include <string>

#include "contracts/carry_walk.h"

namespace engine { class Node; }

namespace woolbane {

class TovikController;

class OriginalSheepCarry : public CarryWalk {
public:
    enum class Phase { GROUND, JUMP_START, ASCEND, FALL, LAND };

    static constexpr float JUMP_HEIGHT = 1.3f;
    static constexpr double JUMP_DURATION = 1163.0 / 4096.0;
    static constexpr float WALK_SPEED = 4.5f, SNEAK_SPEED = 2.0f;
    static constexpr float WALK_ACCELERATION = 20.0f, SNEAK_ACCELERATION = 8.0f;
    static constexpr float WALK_DECAY = 15.0f, SNEAK_DECAY = 4.0f;
    static constexpr float MOVING_SQUARED = 0.01f;
    static constexpr float TURN_RATE = 16.0f;
    static constexpr float FALL_GRAVITY = 29.0f;
    static constexpr float TERMINAL_VELOCITY = 20.0f;
    static constexpr int IDLE_LOOPS_MIN = 3, IDLE_LOOPS_MAX = 5;
    static constexpr int TIRED_LOOPS_MIN = 1, TIRED_LOOPS_MAX = 2;
    static constexpr const char* ELASTIC_GROUP = "elastic_controllers";
    static constexpr const char* IDLE = "sheep_carry_idle";
    static constexpr const char* TIRED = "sheep_carry_tired";
    static constexpr const char* WALK = "sheep_carry_walk";
    static constexpr const char* SNEAK = "sheep_carry_sneak";
    static constexpr const char* JUMP_START_CLIP = "sheep_carry_jump_start";
    static constexpr const char* JUMP_CLIP = "sheep_carry_jump";
    static constexpr const char* APEX = "sheep_carry_apex";
    static constexpr const char* FALL_CLIP = "sheep_carry_fall";
    static constexpr const char* LAND_MOVE = "sheep_carry_land_move";
    static constexpr const char* LAND_IDLE = "sheep_carry_land_idle";
    static constexpr const char* SHEEP_RUN = "run2";
    static constexpr const char* SHEEP_HELD = "stand8";

    // Moves `carried`'s carrier for one physics step; nothing when it has none.
    void step(engine::Node& carried, double delta) override;

    Phase phase() const { return phase_; }
    const std::string& clip() const { return clip_; }
    bool tired() const { return tired_; }

private:
    void advance_phase(TovikController& wolf, bool on_floor, bool moving, double delta);
    void select_clip(TovikController& wolf, const std::string& clip);
    void fire_cues(TovikController& wolf, double delta);
    void alternate_idle(TovikController& wolf, bool moving, bool sneaking);
    void move(TovikController& wolf, double delta);

    Phase phase_ = Phase::GROUND;
    double phase_time_ = 0.0;
    std::string clip_;
    double clip_time_ = 0.0;
    int idle_loops_ = 0;
    bool tired_ = false;
    bool was_moving_ = false;
};

}  // namespace woolbane
