// Level 01's guard fetches strays: a sheep lured out of the flock's corner across the front of the
// plateau or down the ramp (where Dulo looks) is run after, picked up and carried back to the flock,
// and so is the wolf in the sheep costume. The flock's own corner behind the goal is never watched
// for strays, and the goal with it, so a sheep the wolf sets down there stays; the drop point lies
// on open plateau ground between the flock and the goal, on the guard's route round the goal.
#include "tools/demo_content/level01_sheep_recovery.h"

#include "tools/demo_content/demo_shapes.h"

namespace demo {

namespace {

using engine::Vec3;

constexpr float FLOOR = -1.0f, TOP = 6.0f;
// (x, z) corners. Catchable: the ramp and the plateau's front, which the guard faces.
constexpr float CATCH_X0 = 3.0f, CATCH_X1 = 11.5f, CATCH_Z0 = 4.0f, CATCH_Z1 = 19.5f;
// Never fetched from: the goal and the flock's corner behind it.
constexpr float FLOCK_X0 = 12.0f, FLOCK_X1 = 19.5f, FLOCK_Z0 = 9.5f, FLOCK_Z1 = 19.5f;
// The drop point: the box's centre, (12.5, 1.5, 17) on the plateau, clear of the flock and the goal.
constexpr Vec3 DROP_LOWER{12.0f, 1.0f, 16.5f}, DROP_UPPER{13.0f, 2.0f, 17.5f};

}  // namespace

void add_level01_recovery_zones(nlohmann::json& rules) {
    rules["catchable"] = nlohmann::json::array({raw_box(Vec3(CATCH_X0, FLOOR, CATCH_Z0), Vec3(CATCH_X1, TOP, CATCH_Z1))});
    rules["no_catch"] = nlohmann::json::array({raw_box(Vec3(FLOCK_X0, FLOOR, FLOCK_Z0), Vec3(FLOCK_X1, TOP, FLOCK_Z1))});
    rules["put_sheep"] = nlohmann::json::array({raw_box(DROP_LOWER, DROP_UPPER)});
}

}  // namespace demo
