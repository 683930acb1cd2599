// Camera projections: world to screen and back, behind tests, for a table of views.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

TEST(CameraTest, ProjectionTable) {
    SceneTree tree;
    auto root = std::make_unique<Node3D>("Root");
    Node3D* r = root.get();
    tree.set_current_scene(std::move(root));
    auto* cam = r->add_new_child<Camera>("Cam");
    tree.main_world()->ext<RenderScene>().set_viewport_size(Vec2(1280, 720));

    struct Case { Vec3 eye; Vec3 target; float fov; Vec3 point; Vec2 screen; bool behind; };
    // tan(45 deg / 2) at 10 m: the top edge of a 45-degree view is 4.142 m above the axis.
    const float edge = 10.0f * std::tan(glm::radians(22.5f));
    const Case cases[] = {
        {Vec3(0, 0, 10), Vec3(0), 75.0f, Vec3(0), Vec2(640, 360), false},
        {Vec3(0, 0, 10), Vec3(0), 45.0f, Vec3(0, edge, 0), Vec2(640, 0), false},
        {Vec3(0, 0, 10), Vec3(0), 45.0f, Vec3(-edge * 16.0f / 9.0f, -edge, 0), Vec2(0, 720), false},
        {Vec3(0, 0, 10), Vec3(0), 75.0f, Vec3(0, 0, 20), Vec2(640, 360), true},
        {Vec3(5, 2, 0), Vec3(0, 2, 0), 60.0f, Vec3(0, 2, 0), Vec2(640, 360), false},
        {Vec3(0, 0, 0), Vec3(0, 0, -1), 60.0f, Vec3(0, 0, -0.01f), Vec2(640, 360), true},   // nearer than near
    };
    for (const Case& c : cases) {
        cam->set_position(c.eye);
        cam->look_at(c.target);
        cam->set_fov(c.fov);
        EXPECT_EQ(cam->is_position_behind(c.point), c.behind) << c.point.x << "," << c.point.y << "," << c.point.z;
        if (c.behind) continue;
        Vec2 s = cam->unproject_position(c.point);
        EXPECT_NEAR(s.x, c.screen.x, 0.01f);
        EXPECT_NEAR(s.y, c.screen.y, 0.01f);
        // Back from the screen at the point's depth along the view axis.
        float depth = glm::dot(c.point - c.eye, glm::normalize(c.target - c.eye));
        Vec3 back = cam->project_position(s, depth);
        EXPECT_NEAR(glm::distance(back, c.point), 0.0f, 1e-3f);
        Vec3 ray = cam->project_ray_normal(s);
        EXPECT_NEAR(glm::dot(ray, glm::normalize(c.point - c.eye)), 1.0f, 1e-4f);
    }
}
