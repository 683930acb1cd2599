// The on-screen box: in view, at the edge, just outside, behind the camera, hidden, and without a
// camera at all.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/render/visible_on_screen_notifier.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

TEST(VisibleOnScreenNotifierTest, ABoxIsOnScreenWhileAnyOfItTouchesTheCurrentView) {
    SceneTree tree;
    auto root = std::make_unique<Node3D>("Root");
    Node3D* r = root.get();
    tree.set_current_scene(std::move(root));
    auto* box = r->add_new_child<VisibleOnScreenNotifier>("Box");
    box->aabb = Aabb(Vec3(-0.5f), Vec3(1.0f));   // a 1 m cube
    EXPECT_FALSE(box->is_on_screen());   // no camera: nothing is seen

    auto* cam = r->add_new_child<Camera>("Cam");
    tree.main_world()->ext<RenderScene>().set_viewport_size(Vec2(1280, 720));
    // A 90-degree view: d metres ahead its top edge is d metres above the axis and its side edge 1.78 d
    // out; the cube's far face is 10.5 m ahead.
    cam->set_fov(90.0f);
    cam->set_position(Vec3(0, 0, 10));
    cam->look_at(Vec3(0));
    struct Case { Vec3 at; bool on_screen; };
    const Case cases[] = {
        {Vec3(0), true},
        {Vec3(0, 10.9f, 0), true},      // its lower edge still under the top edge
        {Vec3(0, 11.1f, 0), false},     // wholly above it
        {Vec3(19.1f, 0, 0), true},
        {Vec3(19.3f, 0, 0), false},
        {Vec3(0, 0, 20), false},        // behind the camera
    };
    for (const Case& c : cases) {
        box->set_position(c.at);
        EXPECT_EQ(box->is_on_screen(), c.on_screen) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    box->set_position(Vec3(0));
    r->set_visible(false);
    EXPECT_FALSE(box->is_on_screen());   // a hidden box is not shown
}
