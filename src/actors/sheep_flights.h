#pragma once
// SheepFlights: what boards and moving supports do with a sheep. A seesaw board bears the sheep (it
// sets its height every step), launches it along an arc or tips it off when it tilts far enough; a
// raft or a sliding ice block carries it along and the sheep only keeps near its centre. On a board
// or a raft the sheep's body stops following moving floors, and gets its own setting back when it
// leaves. A class of static operations on the sheep.
#include <vector>

#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

class OriginalSheep;

class SheepFlights {
public:
    SheepFlights() = delete;

    static constexpr float BOARD_MARGIN = 0.35f;        // the board must cover the sheep this far
    static constexpr float BOARD_HEIGHT = 0.6f;         // above or below the board's top
    static constexpr float BOARD_LIFT = 0.002f;
    static constexpr float HOP_HEIGHT = 3.0f;           // a stomp's hop straight up
    static constexpr float CLEAR_OF_BOARD = 0.25f;      // the exception with the board ends this high
    static constexpr double FLIGHT_TIME = 1.024;
    static constexpr double SLIDE_START = 0.5;
    static constexpr float SLIDE_RATE = 15.0f;
    static constexpr float SLIDE_MAX = 14.0f;

    // Every physics step: keeps or drops the board under the sheep.
    static void support_upkeep(OriginalSheep& sheep);
    static void rest_on_seesaw(OriginalSheep& sheep, engine::Node& board);
    static void launch(OriginalSheep& sheep, engine::Node& board, const std::vector<engine::Vec3>& points, bool rock_impact);
    static void step_launch(OriginalSheep& sheep, double delta);
    static void clear_launch(OriginalSheep& sheep);
    // True when the slide moved the sheep this step.
    static bool step_slide(OriginalSheep& sheep, double delta);
    static void keep_stationary(OriginalSheep& sheep, const engine::Vec3& previous);
    static void restore_board_floor(OriginalSheep& sheep);
    // After a move that landed: every board touched hears how fast the sheep came down.
    static void report_landings(OriginalSheep& sheep, float downward_speed);

    static void set_moving_anchor(OriginalSheep& sheep, engine::Node& support, float radius);
    static void clear_moving_anchor(OriginalSheep& sheep);
};

}  // namespace woolbane
