// SpringArm: the camera stops in front of walls on the arm's collision mask and nowhere else.
#include <gtest/gtest.h>

#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/render/camera.h"
#include "engine/render/spring_arm.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

TEST(SpringArmTest, ChildStopsAtTheFirstWallOnTheMask) {
    SceneTree tree;
    auto root = std::make_unique<Node3D>("Level");
    Node3D* level = root.get();
    tree.set_current_scene(std::move(root));
    // A wall 0.5 m thick whose near face is 3 m behind the pivot (along +z), on layer 2.
    auto* wall = level->add_new_child<StaticBody>("Wall");
    wall->add_shape(Shape::box(Vec3(5, 5, 0.25f)));
    wall->set_position(Vec3(0, 1, 3.25f));
    wall->set_collision_layer(2);

    auto* arm = level->add_new_child<SpringArm>("Arm");
    arm->set_position(Vec3(0, 1, 0));
    arm->set_length(6.0f);
    arm->set_probe_radius(0.2f);
    arm->set_margin(0.0f);
    auto* cam = arm->add_new_child<Camera>("Camera");

    struct Case { uint32_t mask; bool negative; float expected; };
    const Case cases[] = {
        {1, false, 6.0f},        // the wall is not on the mask: full length
        {3, false, 2.8f},        // sphere of 0.2 m touches the face at 3 m
        {2, true, 6.0f},         // cast along -z: nothing there
    };
    for (const Case& c : cases) {
        arm->set_collision_mask(c.mask);
        arm->set_toward_negative_z(c.negative);
        arm->update_arm();
        EXPECT_NEAR(arm->hit_length(), c.expected, 0.05f) << c.mask << (c.negative ? " -z" : " +z");
        EXPECT_NEAR(cam->position().z, c.negative ? -c.expected : c.expected, 0.05f);
    }
    arm->set_collision_mask(2);
    arm->set_toward_negative_z(false);
    arm->add_excluded_object(wall);
    arm->update_arm();
    EXPECT_NEAR(arm->hit_length(), 6.0f, 1e-4f);
}
