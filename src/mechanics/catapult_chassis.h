#pragma once
// CatapultChassis: the catapult's frame as a solid. Every triangle of the model whose three corners are
// bound to the frame's joints (0 up to `last_joint`: the frame and the winding wheel, never the arm) is
// taken in the model's current pose (each corner by its joint's skinning matrix and the model's own
// transform), its winding reversed, into one triangle mesh hit from both faces. The catapult builds it
// once, posed at rest, and holds it in a static body "ChassisCollision" that carries no level class.
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Node;
class StaticBody;
}

namespace woolbane {

class OriginalCinematicActor;

struct CatapultChassis {
    static constexpr const char* BODY_NAME = "ChassisCollision";

    // The frame's triangles in world space, three corners each (order 0, 2, 1 of the model's); empty
    // for a model without a skin or a mesh.
    static std::vector<engine::Vec3> world_triangles(const OriginalCinematicActor& model, int last_joint);
    // The static body holding those triangles, placed under `owner` (null when there are none).
    static std::unique_ptr<engine::StaticBody> make_body(const OriginalCinematicActor& model, int last_joint,
                                                         const engine::Node& owner);
};

}  // namespace woolbane
