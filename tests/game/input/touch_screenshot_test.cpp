// Draws the touch controls in play (jump held, the stick pushed up and to the right, sneak latched)
// through OpenGL (SDL offscreen) over a plain backdrop and compares the picture with the stored one:
// every channel of at least 99.5 % of the pixels within 8 of it. The icons are small pictures made
// here, with transparent margins that the controls cut away. Skipped when no 3.3 core context can be
// made. WOOLBANE_UPDATE_GOLDEN=1 rewrites the stored picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/io/resource_fs.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/window.h"
#include "support/golden_picture.h"
#include "support/screen_layers_shot.h"
#include "support/test_paths.h"
#include "touch_fixture.h"

namespace touch_test {
namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 360;
constexpr int CHANNEL_TOLERANCE = 8;
constexpr double MIN_MATCHING = 0.995;

// A 32 x 32 icon: a filled shape in the middle 16 x 16, transparent around it.
engine::Image icon(uint32_t rgba, bool diamond) {
    engine::Image image(32, 32, 0);
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            if (!diamond || std::abs(x - 16) + std::abs(y - 16) <= 8) image.set_pixel(x, y, rgba);
    return image;
}

TEST_F(TouchWorld, TheControlsInPlayMatchTheStoredPicture) {
    testing_support::TempDir content;
    const std::filesystem::path root(content.path());
    std::filesystem::copy(testing_support::source_dir() + "/shaders", root / "shaders",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(root / "assets/ui/mobile");
    std::filesystem::create_directories(root / "assets/ui/inventory");
    ASSERT_TRUE(icon(0xffd040ffu, false).save_png((root / "assets/ui/mobile/interact_hand.png").string()));
    ASSERT_TRUE(icon(0x60c0ffffu, true).save_png((root / "assets/ui/mobile/jump.png").string()));
    ASSERT_TRUE(icon(0xff6060ffu, true).save_png((root / "assets/ui/mobile/run.png").string()));
    ASSERT_TRUE(icon(0x80ff80ffu, false).save_png((root / "assets/ui/mobile/sneak.png").string()));
    ASSERT_TRUE(icon(0xffffffffu, true).save_png((root / "assets/ui/inventory/cloud_0.png").string()));
    ASSERT_TRUE(ResourceFS::init(content.path()));

    auto window = Window::create("touch controls", WIDTH, HEIGHT, false);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 core context here";
    auto renderer = GlRenderer::create();
    if (!renderer) GTEST_SKIP() << "no usable GL renderer here";

    tree.service<RenderService>().set_window_size({WIDTH, HEIGHT});
    auto* backdrop = scene->add_new_child<CanvasLayer>("Backdrop");
    backdrop->set_layer(0);
    backdrop->add_new_child<CanvasItem>("Sky")->set_draw_callback([](Canvas& c) {
        c.draw_rect(Rect2(0, 0, WIDTH, HEIGHT), Color(0.35f, 0.55f, 0.3f, 1));
        c.draw_rect(Rect2(0, 0, WIDTH, HEIGHT * 0.45f), Color(0.45f, 0.65f, 0.9f, 1));
    });
    steps(1);
    touch(0, at(TouchLayout::JUMP));
    touch(1, stick());
    drag(1, stick_at(glm::normalize(Vec2(1, -1)), 0.7f));
    touch(2, at(TouchLayout::SNEAK));
    lift(2);

    auto shot = testing_support::shoot_screen_layers(*renderer, tree, WIDTH, HEIGHT);
    ASSERT_TRUE(shot);

    const std::string golden_path = testing_support::fixture("ui/touch_controls.png");
    if (testing_support::golden_update_requested()) {
        ASSERT_TRUE(shot->save_png(golden_path));
        GTEST_SKIP() << "stored picture rewritten";
    }
    const auto ratio = testing_support::golden_matching_share(*shot, golden_path, CHANNEL_TOLERANCE);
    ASSERT_TRUE(ratio) << golden_path;
    if (*ratio < MIN_MATCHING) shot->save_png(content.path() + "/../woolbane_touch_controls_test.png");
    EXPECT_GE(*ratio, MIN_MATCHING);
}

}  // namespace
}  // namespace touch_test
