// The window-filling view: its own world at the window's size, drawn each frame and shown across its
// layer; and the notice that a frame has been drawn.
#include <gtest/gtest.h>

#include "engine/canvas/render_module.h"
#include "engine/canvas/screen_view.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_service.h"
#include "engine/render/sub_view.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

TEST(ScreenViewTest, ItsSceneDrawsInItsOwnWorldAtTheWindowSizeEveryFrame) {
    AppOptions options;
    options.headless = true;
    options.window_width = 800;
    options.window_height = 450;
    SceneTree tree;
    RenderModule module(options);
    ASSERT_TRUE(module.init(tree, options));
    auto level = std::make_unique<Node3D>("Level");
    level->add_new_child<Camera>("LevelCam");
    tree.set_current_scene(std::move(level));

    auto* screen = tree.root()->add_new_child<ScreenView>("Overlay");
    screen->set_layer(250);
    auto* inner = screen->view()->add_new_child<Node3D>("Wheel");
    inner->add_new_child<Camera>("WheelCam");
    EXPECT_NE(inner->world(), tree.main_world());
    EXPECT_EQ(screen->view()->size(), glm::ivec2(800, 450));

    auto* null = dynamic_cast<NullRenderer*>(module.renderer());
    ASSERT_TRUE(null);
    null->set_recording(true);
    int drawn = 0;
    tree.service<RenderService>().frame_drawn.connect([&] { ++drawn; });
    for (int frame = 0; frame < 2; ++frame) {
        tree.advance_fixed();
        module.present(tree);
    }
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(tree.service<RenderService>().frames_drawn(), 2u);
    // The frame's views: the view's own world from its camera, then the main world from the level's.
    ASSERT_EQ(null->views().size(), 2u);
    EXPECT_EQ(null->views()[0].camera, "WheelCam");
    EXPECT_EQ(null->views()[0].size, glm::ivec2(800, 450));
    EXPECT_EQ(null->views()[1].camera, "LevelCam");
    // The picture covers the whole window on the view's layer.
    const DrawnLayer* shown = nullptr;
    for (const auto& l : module.last_layers())
        if (l.layer == 250) shown = &l;
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->commands.size(), 1u);
    EXPECT_EQ(shown->commands[0].rect, Rect2(0, 0, 800, 450));
    EXPECT_EQ(shown->commands[0].texture, screen->view()->texture());
}
