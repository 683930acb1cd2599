// The shared zone-box test: a world point against a list of raw boxes, with and without height.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "actors/original_dulo.h"
#include "data/game_space.h"

namespace woolbane {
namespace {

using engine::Vec3;
using nlohmann::json;

json box(Vec3 min, Vec3 max) { return {{"min", {min.x, min.y, min.z}}, {"max", {max.x, max.y, max.z}}}; }

TEST(ZoneBoxTest, PointsAgainstOneBoxWithAndWithoutHeight) {
    // Raw (0, -200, -100)..(100, 0, 0) is the world box (0, 0, 0)..(1, 2, 1).
    const json boxes = json::array({box({0, -200, -100}, {100, 0, 0})});
    struct Case {
        Vec3 point;
        bool with_height, without_height;
    };
    const Case cases[] = {
        {{0.5f, 1.0f, 0.5f}, true, true},
        {{0.5f, 2.0f, 1.0f}, true, true},       // on a face
        {{0.0f, 0.0f, 0.0f}, true, true},       // on a corner
        {{1.0f, 2.0f, 1.0f}, true, true},       // the opposite corner
        {{0.5f, 2.01f, 1.0f}, false, true},     // just above
        {{0.5f, 1000.0f, 0.5f}, false, true},   // far above
        {{0.5f, -1000.0f, 0.5f}, false, true},  // far below
        {{1.01f, 1.0f, 0.5f}, false, false},    // beside
        {{0.5f, 1.0f, -0.01f}, false, false},   // behind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << ", " << c.point.z);
        EXPECT_EQ(OriginalDulo::contains(c.point, boxes), c.with_height);
        EXPECT_EQ(OriginalDulo::contains(c.point, boxes, false), c.without_height);
    }
}

TEST(ZoneBoxTest, ConvertedRawCornersLieOnTheBoundary) {
    const Vec3 min{-37.5f, -12.25f, 8.0f}, max{140.0f, 60.0f, 99.5f};
    const json boxes = json::array({box(min, max)});
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 raw{corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z};
        EXPECT_TRUE(OriginalDulo::contains(GameSpace::original_point(raw), boxes)) << corner;
    }
}

TEST(ZoneBoxTest, EmptyInvertedAndMalformedListsHoldNothing) {
    const Vec3 origin{0.0f};
    EXPECT_FALSE(OriginalDulo::contains(origin, json::array()));
    EXPECT_FALSE(OriginalDulo::contains(origin, json::array(), false));
    EXPECT_FALSE(OriginalDulo::contains(origin, json()));
    EXPECT_FALSE(OriginalDulo::contains(origin, json::object()));
    // min above max on x: no point, whatever the height flag says.
    const json inverted = json::array({box({100, -100, -100}, {-100, 100, 100})});
    EXPECT_FALSE(OriginalDulo::contains(origin, inverted));
    EXPECT_FALSE(OriginalDulo::contains(origin, inverted, false));
    // min above max on y only: with height false the y axis does not matter.
    const json flat = json::array({box({-100, 100, -100}, {100, -100, 100})});
    EXPECT_FALSE(OriginalDulo::contains(origin, flat));
    EXPECT_TRUE(OriginalDulo::contains(origin, flat, false));
    // A broken record is skipped; the next one still answers.
    const json mixed = json::array({json{{"min", "x"}}, 7, box({-100, -100, -100}, {100, 100, 100})});
    EXPECT_TRUE(OriginalDulo::contains(origin, mixed));
}

TEST(ZoneBoxTest, AnyOverlappingRecordHoldsThePoint) {
    const json boxes = json::array({box({0, -100, -100}, {100, 0, 0}), box({50, -100, -200}, {200, 0, -50})});
    EXPECT_TRUE(OriginalDulo::contains({0.25f, 0.5f, 0.25f}, boxes));   // first only
    EXPECT_TRUE(OriginalDulo::contains({1.75f, 0.5f, 1.75f}, boxes));   // second only
    EXPECT_TRUE(OriginalDulo::contains({0.75f, 0.5f, 0.75f}, boxes));   // both
    EXPECT_FALSE(OriginalDulo::contains({0.25f, 0.5f, 1.75f}, boxes));  // neither
}

}  // namespace
}  // namespace woolbane
