// The follow camera against scenery right behind the wolf: the arm stops so short that the eye would
// sit in the wolf's own body, so the eye swings up over the wolf's head instead, always clear of the
// wolf's capsule, never inside the scenery, and still looking at the wolf; with room again it goes
// back to the arm's own place.
#include "wolf_fixture.h"

#include <vector>

#include "engine/physics/physics_world.h"
#include "player/tovik_camera_clearance.h"

namespace wolf_test {
namespace {

using woolbane::TovikCameraClearance;

constexpr uint32_t CAMERA_MASK = 3;   // world solids and camera-only collision, as the wolf's scene sets
constexpr float CLEARANCE_ARM_LENGTH = 4.0f;    // the arm points along +z, the camera looks back along -z

struct Box {
    Vec3 centre, half;
    uint32_t layer = 1;
};

struct SceneryCase {
    const char* what;
    std::vector<Box> boxes;
    bool lifted;
};

class WolfCameraClearanceTest : public WolfWorld {
protected:
    SpringArm* pivot() { return wolf->camera_pivot(); }
    Vec3 eye() { return wolf->camera()->global_position(); }
    float body_distance() {
        return TovikCameraClearance::distance_to_capsule(eye(), wolf->global_position(), wolf->capsule_radius(),
                                                         wolf->capsule_height());
    }
};

TEST_F(WolfCameraClearanceTest, SceneryCloseBehindTheWolfLiftsTheEyeOverItsHeadInsteadOfIntoIt) {
    const SceneryCase cases[] = {
        {"nothing behind", {}, false},
        // A wall 0.4 m behind: the arm alone would leave the eye 0.2 m from the pivot, in the wolf.
        {"a wall close behind", {{Vec3(0, 1.5f, 0.55f), Vec3(3, 1.5f, 0.1f)}}, true},
        // A thin post on the camera-only layer, which the wolf walks through but the eye must not.
        {"a thin post close behind", {{Vec3(0, 1.5f, 0.5f), Vec3(0.06f, 1.5f, 0.06f), 2}}, true},
        // A fence close behind and an overhang above it: the eye goes up between them.
        {"a fence under an overhang", {{Vec3(0, 0.6f, 0.6f), Vec3(3, 0.6f, 0.1f)}, {Vec3(0, 3.2f, 2.0f), Vec3(3, 0.1f, 2.0f)}},
         true},
    };
    for (const SceneryCase& c : cases) {
        SCOPED_TRACE(c.what);
        tree.set_current_scene(nullptr);
        auto root = std::make_unique<Node3D>("Level");
        scene = root.get();
        tree.set_current_scene(std::move(root));
        add_floor();
        for (const Box& box : c.boxes) add_box(box.centre, box.half, "Scenery")->set_collision_layer(box.layer);
        add_wolf();
        pivot()->set_collision_mask(CAMERA_MASK);
        pivot()->set_length(CLEARANCE_ARM_LENGTH);
        steps(3);

        const Vec3 from = pivot()->global_position();
        EXPECT_GE(body_distance(), TovikCameraClearance::BODY_CLEARANCE - 1e-3f);
        EXPECT_GE(glm::distance(eye(), from), TovikCameraClearance::MIN_EYE_DISTANCE - 1e-3f);
        // Nothing of the scenery lies between the wolf and the eye, and the eye is not inside any of it.
        PhysicsWorld& physics = wolf->world()->ext<PhysicsWorld>();
        EXPECT_FALSE(physics.intersect_ray(from, eye(), CAMERA_MASK, {wolf}));
        EXPECT_FALSE(physics.cast_shape(*Shape::sphere(0.1f), Transform(Basis(1.0f), eye()), Vec3(0, 1e-3f, 0), CAMERA_MASK,
                                        {wolf})
                         .hit);
        // The camera looks at the pivot.
        const Vec3 forward = -wolf->camera()->global_transform().basis[2];
        EXPECT_GT(glm::dot(glm::normalize(forward), glm::normalize(from - eye())), 0.999f);
        if (c.lifted) {
            EXPECT_GT(eye().y, from.y + 0.5f);
        } else {
            EXPECT_NEAR(glm::distance(eye(), from), CLEARANCE_ARM_LENGTH, 1e-3f);
        }
    }
}

TEST_F(WolfCameraClearanceTest, WithRoomAgainTheEyeGoesBackToTheArmsOwnPlace) {
    add_floor();
    StaticBody* wall = add_box(Vec3(0, 1.5f, 0.55f), Vec3(3, 1.5f, 0.1f), "Wall");
    add_wolf();
    pivot()->set_collision_mask(CAMERA_MASK);
    pivot()->set_length(CLEARANCE_ARM_LENGTH);
    steps(3);
    ASSERT_GT(eye().y, pivot()->global_position().y + 0.5f);

    wall->queue_free();
    steps(3);
    EXPECT_NEAR(glm::distance(eye(), pivot()->global_position()), CLEARANCE_ARM_LENGTH, 1e-3f);
    const Transform local = wolf->camera()->transform();
    EXPECT_NEAR(glm::length(local.basis[0] - Vec3(1, 0, 0)) + glm::length(local.basis[1] - Vec3(0, 1, 0)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace wolf_test
