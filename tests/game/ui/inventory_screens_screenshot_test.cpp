// Renders the open item wheel (dynamite twice, a flute and the empty hand) and the action prompt of a
// dynamite stick lying beside the wolf through OpenGL (SDL offscreen) over a striped backdrop, and
// compares the picture with the stored one: every channel of at least 99.5 % of the pixels within 8
// of it. Skipped when no 3.3 core context can be made. WOOLBANE_UPDATE_GOLDEN=1 rewrites the stored
// picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "game/inventory/inventory_fixture.h"
#include "support/golden_picture.h"
#include "support/screen_layers_shot.h"

namespace inventory_test {
namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 480;
constexpr int CHANNEL_TOLERANCE = 8;
constexpr double MIN_MATCHING = 0.995;

using InventoryScreens = InventoryWorld;

TEST_F(InventoryScreens, TheOpenWheelAndThePromptMatchTheStoredPicture) {
    std::filesystem::copy(testing_support::source_dir() + "/shaders", content_.path() + "/shaders",
                          std::filesystem::copy_options::recursive);
    auto window = engine::Window::create("inventory screens", WIDTH, HEIGHT, false);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 core context here";
    auto renderer = engine::GlRenderer::create();
    if (!renderer) GTEST_SKIP() << "no usable GL renderer here";
    tree.service<engine::RenderService>().set_window_size({WIDTH, HEIGHT});

    auto* backdrop = scene->add_new_child<engine::CanvasLayer>("Backdrop");
    backdrop->set_layer(0);
    backdrop->add_new_child<engine::CanvasItem>("Stripes")->set_draw_callback([](engine::Canvas& c) {
        for (int i = 0; i < 8; ++i)
            c.draw_rect(engine::Rect2(0, 60.0f * float(i), WIDTH, 60),
                        engine::Color(0.2f + 0.08f * float(i), 0.55f, 0.3f + 0.05f * float(i), 1));
    });
    for (const char* id : {"stick 1", "stick 2"}) ASSERT_TRUE(inventory->add_item({id, DYNAMITE, "Dinamita", "", true}, nullptr, false));
    ASSERT_TRUE(inventory->add_item({"flute", FLUTE, "Flauta", "", true}, nullptr, false));
    inventory->state.select_class(DYNAMITE);
    inventory->set_wheel_open(true);   // as the staged pick-up shows a new item
    GameItem* stick = place_item("lying", DYNAMITE, wolf->global_position() + Vec3(0.5f, 0, 0));
    stick->set_icon_path("assets/ui/inventory/icon_2.png");
    steps(31);   // the wheel open, the prompt still

    auto shot = testing_support::shoot_screen_layers(*renderer, tree, WIDTH, HEIGHT);
    ASSERT_TRUE(shot);

    const std::string golden_path = testing_support::fixture("ui/inventory_screens.png");
    if (testing_support::golden_update_requested()) {
        ASSERT_TRUE(shot->save_png(golden_path));
        GTEST_SKIP() << "stored picture rewritten";
    }
    const auto ratio = testing_support::golden_matching_share(*shot, golden_path, CHANNEL_TOLERANCE);
    ASSERT_TRUE(ratio) << golden_path;
    if (*ratio < MIN_MATCHING) shot->save_png(content_.path() + "/../woolbane_inventory_screens_test.png");
    EXPECT_GE(*ratio, MIN_MATCHING);
}

}  // namespace
}  // namespace inventory_test
