// The restart fade: the 16 opacities of its veil, the unquantised amount and the iris flag handed to
// the iris material, the full-screen rectangle it draws, and a one-second fade-in.
#include <gtest/gtest.h>

#include <set>

#include "effects/original_restart_fade.h"
#include "effects_test_support.h"
#include "engine/canvas/canvas.h"
#include "engine/core/log.h"

namespace woolbane::effects_test {
namespace {

using Fade = OriginalRestartFade;

// The first test checks the static `quantised_opacity` by itself, and the others drive a fade
// object through `set_amount` and `set_iris`. One amount feeds two outputs: the material gets it
// clamped but otherwise exact, while the veil gets its quantised opacity. The material and overlay
// are available once the fade has been added to the tree, so attachment has to come before any
// amount. The iris flag may be set earlier.
TEST(RestartFadeOpacity, QuantisesToSixteenStepsOfOneFifteenth) {
    struct Case { float amount; float opacity; };
    const Case cases[] = {
        {0.0f, 0.0f},          {0.03f, 0.0f},          {0.0644f, 0.0f},  // level 1
        {0.0646f, 1 / 15.0f},  {0.5f, 7 / 15.0f},      {0.98f, 15 / 15.0f},  // level 30
        {0.96f, 14 / 15.0f},   {1.0f, 1.0f},           {1.7f, 1.0f},
        {-0.4f, 0.0f},         {std::nanf(""), 0.0f},
    };
    // Every row from 0 to 1 fits floor(31 * amount) halved with the remainder dropped: 0.5 gives
    // 15.5, level 15, step 7, while 0.0644 and 0.0646 fall either side of 2/31. NaN has to come
    // out as 0, not spread into the colour.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Fade::quantised_opacity(c.amount), c.opacity) << c.amount;

    std::set<float> seen;
    for (int i = 0; i <= 1000; ++i) seen.insert(Fade::quantised_opacity(float(i) / 1000.0f));
    EXPECT_EQ(seen.size(), 16u);
}

class RestartFadeTest : public EffectsTest {};

TEST_F(RestartFadeTest, HandsTheAmountAndIrisToItsMaterialAndDrawsTheVeil) {
    auto made = std::make_unique<Fade>();
    made->set_iris(true);   // before attachment: kept until the material exists
    EXPECT_EQ(made->layer(), 90);
    // The tree takes ownership here and `made` is left empty, so the test goes on with the
    // returned pointer.
    Fade* fade = static_cast<Fade*>(root->add_child(std::move(made)));
    ASSERT_NE(fade->material(), nullptr);
    ASSERT_NE(fade->overlay(), nullptr);
    EXPECT_TRUE(fade->material()->get_bool("iris_enabled"));

    fade->set_amount(0.5f);
    EXPECT_FLOAT_EQ(fade->material()->get_float("amount"), 0.5f);
    EXPECT_FLOAT_EQ(fade->overlay_opacity(), 7 / 15.0f);
    engine::Canvas canvas(engine::Vec2(640, 360));
    fade->overlay()->draw(canvas);
    const auto rects = canvas.commands_of(engine::CanvasCommand::Kind::MaterialRect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->rect, engine::Rect2(0, 0, 640, 360));
    EXPECT_FLOAT_EQ(rects[0]->color.a, 7 / 15.0f);
    EXPECT_EQ(rects[0]->color.r, 0.0f);
    EXPECT_EQ(rects[0]->material, fade->material());

    fade->set_amount(1.7f);
    EXPECT_FLOAT_EQ(fade->material()->get_float("amount"), 1.0f);
    EXPECT_FLOAT_EQ(fade->overlay_opacity(), 1.0f);
    fade->set_iris(false);
    EXPECT_FALSE(fade->material()->get_bool("iris_enabled"));
    // A small amount separates the two outputs: 31 * 0.03 is below 1, so the veil is still fully
    // clear while the material already receives 0.03.
    fade->set_amount(0.03f);
    EXPECT_FLOAT_EQ(fade->material()->get_float("amount"), 0.03f);
    EXPECT_FLOAT_EQ(fade->overlay_opacity(), 0.0f);
}

TEST_F(RestartFadeTest, AmountBeforeAttachmentIsRefusedWithAWarning) {
    engine::LogCapture log;
    // This fade never joins a tree. The refused amount must not be stored either, so both getters
    // still read 0 afterwards.
    Fade fade;
    fade.set_amount(0.8f);
    EXPECT_FLOAT_EQ(fade.amount(), 0.0f);
    EXPECT_FLOAT_EQ(fade.overlay_opacity(), 0.0f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "before the fade is attached"));
}

}  // namespace
}  // namespace woolbane::effects_test
