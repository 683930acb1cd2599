// Renders a text box, a subtitle line and half-open letterbox bars through OpenGL (SDL offscreen)
// over a striped backdrop, and compares the picture with the stored one: every channel of at least
// 99.5 % of the pixels within 8 of it. Skipped when no 3.3 core context can be made.
// WOOLBANE_UPDATE_GOLDEN=1 rewrites the stored picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "text/original_level_dialogue.h"
#include "text/original_text_box.h"
#include "support/golden_picture.h"
#include "support/screen_layers_shot.h"
#include "ui_fixture.h"

namespace woolbane {
namespace {

constexpr int WIDTH = 512;
constexpr int HEIGHT = 240;
constexpr int CHANNEL_TOLERANCE = 8;
constexpr double MIN_MATCHING = 0.995;

using ui_test::UiTest;

TEST_F(UiTest, TextBoxSubtitlesAndHalfOpenBarsMatchTheStoredPicture) {
    // The screen shaders come from the repository.
    std::filesystem::copy(testing_support::source_dir() + "/shaders", content_.path() + "/shaders",
                          std::filesystem::copy_options::recursive);
    auto window = engine::Window::create("text screens", WIDTH, HEIGHT, false);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 core context here";
    auto renderer = engine::GlRenderer::create();
    if (!renderer) GTEST_SKIP() << "no usable GL renderer here";

    tree->service<engine::RenderService>().set_window_size({WIDTH, HEIGHT});
    auto* backdrop = level->add_new_child<engine::CanvasLayer>("Backdrop");
    backdrop->set_layer(0);
    backdrop->add_new_child<engine::CanvasItem>("Stripes")->set_draw_callback([](engine::Canvas& c) {
        for (int i = 0; i < 8; ++i)
            c.draw_rect(engine::Rect2(0, 30.0f * float(i), WIDTH, 30), engine::Color(0.2f + 0.08f * float(i), 0.5f, 0.8f - 0.06f * float(i), 1));
    });
    auto* notes = level->add_new_child<engine::CanvasLayer>("Notes");
    notes->set_layer(41);
    auto* label = notes->add_new_child<engine::Label>("NoteText");
    label->set_visible(false);
    auto* box = notes->add_new_child<OriginalTextBox>();
    box->text_label = engine::WeakRef<engine::Label>(label);
    label->set_text("A NOTE ON THE WALL\n\nRead it with care: \xC3\xA9 and \xE2\x82\xAC");
    auto* dialogue = level->add_new_child<OriginalLevelDialogue>();
    dialogue->show_line("$30$Subtitles over the bars AAA");
    frames(1, 0.75);   // the bars half open; 'A' in its forward form, 'B'
    ASSERT_DOUBLE_EQ(dialogue->letterbox()->timer_ms, 750.0);

    auto shot = testing_support::shoot_screen_layers(*renderer, *tree, WIDTH, HEIGHT);
    ASSERT_TRUE(shot);

    const std::string golden_path = testing_support::fixture("ui/text_screens.png");
    if (testing_support::golden_update_requested()) {
        ASSERT_TRUE(shot->save_png(golden_path));
        GTEST_SKIP() << "stored picture rewritten";
    }
    const auto ratio = testing_support::golden_matching_share(*shot, golden_path, CHANNEL_TOLERANCE);
    ASSERT_TRUE(ratio) << golden_path;
    if (*ratio < MIN_MATCHING) shot->save_png(content_.path() + "/../woolbane_text_screens_test.png");
    EXPECT_GE(*ratio, MIN_MATCHING);
}

}  // namespace
}  // namespace woolbane
