#pragma once
// SheepCarrying: how the wolf lifts a sheep, carries it over its head and sets it down again, also at
// the goal. The lift and the drop are staged actions of the wolf with its clips "sheep_lift",
// "sheep_lift_end", "sheep_drop" and "sheep_drop_end"; while the sheep is carried it hangs from the
// wolf's hand joint every frame and the wolf walks by the carry locomotion (OriginalSheepCarry). A
// class of static operations on the sheep.
#include <functional>

#include "engine/core/math.h"

namespace woolbane {

class OriginalSheep;
class WolfBody;

class SheepCarrying {
public:
    SheepCarrying() = delete;

    static constexpr float LIFT_REACH = 1.25f;        // x/z
    static constexpr float LIFT_HEIGHT = 0.8f;        // above or below
    static constexpr float LIFT_ANY_FACING = 0.05f;   // this near, the wolf's facing does not matter
    static constexpr float DROP_FORWARD = 0.85f;
    static constexpr float HAND_DROP = 0.07f;         // the sheep hangs this far below the hand joint
    static constexpr double NO_ROOM_PAUSE = 0.25;
    static constexpr float GOAL_SPOT_LIFT = 0.005f;
    static constexpr float GOAL_GLIDE_START = 0.55f;  // share of "sheep_drop" before the glide to the spot
    static constexpr int ROOT_JOINT = 0;
    static constexpr int HAND_JOINT = 18;
    static constexpr const char* LIFT_CLIP = "sheep_lift";
    static constexpr const char* LIFT_END_CLIP = "sheep_lift_end";
    static constexpr const char* DROP_CLIP = "sheep_drop";
    static constexpr const char* DROP_END_CLIP = "sheep_drop_end";
    static constexpr const char* CARRY_IDLE_CLIP = "sheep_carry_idle";

    static bool can_interact(OriginalSheep& sheep, WolfBody& wolf);
    // The lift when the sheep is free, the drop when this wolf carries it.
    static bool interact(OriginalSheep& sheep, WolfBody& wolf);
    static void move_carrier(OriginalSheep& sheep, double delta);
    // Sets the sheep down in front of its carrier at once; nothing when it is not carried.
    static void drop(OriginalSheep& sheep);
    static bool put_down_at_goal(OriginalSheep& sheep, std::function<void()> done);
    // The carried sheep on the wolf's hand, every frame.
    static void place_carried(OriginalSheep& sheep);

private:
    static bool lift(OriginalSheep& sheep, WolfBody& wolf);
    static bool drop_staged(OriginalSheep& sheep, WolfBody& wolf);
    static void take_up(OriginalSheep& sheep, WolfBody& wolf);
    // The wolf's clip position as a share of its length, in [0, 1], while it plays `clip`; else none.
    static float clip_share(const WolfBody& wolf, const char* clip, bool& playing);
};

}  // namespace woolbane
