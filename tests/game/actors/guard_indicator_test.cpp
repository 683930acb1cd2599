// The guard's alert portrait: its colours, its place on the screen, and when it shows.
#include "actors/original_dulo_indicator.h"
#include "guard_fixture.h"

namespace guard_test {
namespace {

using woolbane::OriginalDuloIndicator;

TEST(GuardIndicatorLayout, ColoursAreUnpackedAndTheIndexClamped) {
    struct Case {
        int index;
        int red, green, blue;
    };
    // Indices below 0 take the first colour and those above 2 the last: -3 reads like 0, and 9
    // like 2. The byte values are divided by 255 before comparing, so 160 is expected as about
    // 0.627.
    const Case cases[] = {{-3, 42, 112, 31}, {0, 42, 112, 31}, {1, 160, 80, 15}, {2, 240, 16, 0}, {9, 240, 16, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const engine::Color got = OriginalDuloIndicator::source_color(c.index);
        EXPECT_FLOAT_EQ(got.r, c.red / 255.0f);
        EXPECT_FLOAT_EQ(got.g, c.green / 255.0f);
        EXPECT_FLOAT_EQ(got.b, c.blue / 255.0f);
        EXPECT_FLOAT_EQ(got.a, 1.0f);
    }
}

TEST(GuardIndicatorLayout, ThePortraitSitsInTheUpperRightCorner) {
    const engine::Rect2 full_hd = OriginalDuloIndicator::portrait_rect(engine::Vec2(1920, 1080));
    EXPECT_FLOAT_EQ(full_hd.size.x, 315.0f);
    EXPECT_FLOAT_EQ(full_hd.size.y, 180.0f);
    // Position plus size puts the right edge at 1522.5 + 315 = 1837.5, which leaves 82.5 of the
    // 1920 width free.
    EXPECT_FLOAT_EQ(full_hd.position.x, 1522.5f);
    EXPECT_FLOAT_EQ(full_hd.position.y, 90.0f);
}

class GuardIndicator : public GuardWorld {};

TEST_F(GuardIndicator, ItShowsWhileTheGuardIsAlertAndTheWolfFreeAndTurnsWithTheGuardsLook) {
    add_wolf(Vec3(30, 0, 0));
    json rules = watching_rules();
    rules["orange"] = json::array();
    add_guard(Vec3(0, 0, 0), 0.0f, rules);
    OriginalDuloIndicator* shown = guard->indicator();
    // A null indicator ends the test here, before the dereferences below.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->layer(), OriginalDuloIndicator::LAYER);
    steps(1);
    // Level 0 already counts as alert: the portrait shows at 0, while a knocked-out guard drops to
    // -1.
    EXPECT_EQ(guard->alert_level, 0);
    EXPECT_TRUE(shown->shown());
    ASSERT_NE(shown->portrait(), nullptr);
    EXPECT_NEAR(shown->portrait()->rotation().y, guard->relative_angle, 1e-5f);
    wolf->locked = true;   // a movie, a grab
    steps(1);
    EXPECT_FALSE(shown->shown());
    // The lock is lifted before the crush, so that only the knockout can keep the portrait hidden
    // in the last check.
    wolf->locked = false;
    guard->on_rock_crush(nullptr);   // knocked out: no alert
    steps(1);
    EXPECT_FALSE(shown->shown());
}

}  // namespace
}  // namespace guard_test
