#pragma once
// SeesawRider: what a seesaw board asks of a body its manager hands it besides the wolf (a sheep, a
// rock, a sealed delivery box): what it is, whether boards ignore it now, where it stands and how it
// moves, how fast it last touched down, and what the board does with it when it bears or throws it.
// The body node derives from it; the board finds it with dynamic_cast on the manager's list.
#include <vector>

#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

class SeesawRider {
public:
    // The level's pushable rocks (snowballs included) and its delivery boxes, which the level's
    // seesaw manager hands its boards together with the level's sheep.
    static constexpr const char* ROCKS_GROUP = "pushable_rocks";
    static constexpr const char* BOXES_GROUP = "seesaw_boxes";

    enum class Kind { SHEEP, ROCK, BOX };

    virtual ~SeesawRider() = default;
    virtual Kind seesaw_kind() const = 0;
    // Boards ignore the body now: a carried, dead or flying sheep, a flying rock, a hidden or unsealed box.
    virtual bool ignored_by_seesaws() const = 0;
    // The body flies now along a launch arc (a sheep's seesaw arc, a rock's arc): a launch camera that
    // tracks it holds until it lands.
    virtual bool in_seesaw_flight() const { return false; }
    virtual engine::Vec3 seesaw_position() const = 0;
    virtual engine::Vec3 seesaw_velocity() const = 0;
    virtual bool seesaw_on_floor() const = 0;
    // The height of its feet: a sheep's origin, a rock's or a box's lowest point.
    virtual float feet_height() const = 0;
    // The downward speed of a touchdown in this physics step, else 0; the board reads it and zeroes it.
    virtual float landed_speed() const { return 0.0f; }
    virtual void clear_landed_speed() {}
    // The board bears it this step: a sheep or a pushable rock keeps the board as its support, a
    // tutorial rock is set with its lowest point on the board's top, a box with its origin there.
    virtual void rest_on_seesaw(engine::Node& board) = 0;
    // A sheep thrown by the board itself along `points` (three raw points of the side's trajectory).
    virtual void launch_from_seesaw(engine::Node& board, const std::vector<engine::Vec3>& points, bool rock_impact) {}
    // A rock thrown by the manager along `points`.
    virtual void launch(const std::vector<engine::Vec3>& points) {}
};

}  // namespace woolbane
