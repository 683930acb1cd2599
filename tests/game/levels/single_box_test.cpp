// The single-box tests of the tutorial's progress: one raw box and a world point, checked against
// the guard's list test on a one-box list, and the box's centre.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "actors/original_dulo.h"
#include "data/tutorial_progress.h"

namespace woolbane {
namespace {

using engine::Vec3;
using nlohmann::json;

// The corners go in exactly as given, with no sorting, so a caller can also build an inverted box.
// Values are raw units, before scaling and mirroring.
json box(Vec3 min, Vec3 max) { return {{"min", {min.x, min.y, min.z}}, {"max", {max.x, max.y, max.z}}}; }

TEST(SingleBoxTest, PointsAgainstOneBoxAgreeWithTheListTest) {
    // Raw (-100, -300, -250)..(200, 50, 150) is the world box (-1, -0.5, -1.5)..(2, 3, 2.5).
    const json raw = box({-100, -300, -250}, {200, 50, 150});
    // json::array makes this a one-element list explicitly, where plain braces around a single
    // json value could be taken as a copy of it.
    const json list = json::array({raw});
    struct Case {
        const char* what;
        Vec3 point;
        bool inside, inside_xz;
    };
    // Raw y and z change sign as they scale by 1/100, so raw min z -250 becomes the upper world z
    // 2.5. Faces count as inside. The last point tells mirrored from unmirrored: z = -2 would fit
    // in -2.5..1.5, but not in the real -1.5..2.5.
    const Case cases[] = {
        {"centre", {0.5f, 1.25f, 0.5f}, true, true},
        {"on the lower corner", {-1.0f, -0.5f, -1.5f}, true, true},
        {"on the upper corner", {2.0f, 3.0f, 2.5f}, true, true},
        {"on the top face", {0.0f, 3.0f, 0.0f}, true, true},
        {"on the x face", {2.0f, 0.0f, 0.0f}, true, true},
        {"just above", {0.0f, 3.01f, 0.0f}, false, true},
        {"far above", {0.0f, 500.0f, 0.0f}, false, true},
        {"far below", {0.0f, -500.0f, 0.0f}, false, true},
        {"beside on x", {2.01f, 1.0f, 0.0f}, false, false},
        {"beyond on z", {0.0f, 1.0f, 2.51f}, false, false},
        {"on the raw z's side (not mirrored)", {0.0f, 1.0f, -2.0f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TutorialProgress::contains(raw, c.point), c.inside);
        EXPECT_EQ(TutorialProgress::contains_xz(raw, c.point), c.inside_xz);
        // The flag picks the list test's mode: true also checks height, false looks at x and z
        // alone.
        EXPECT_EQ(TutorialProgress::contains(raw, c.point), OriginalDulo::contains(c.point, list, true));
        EXPECT_EQ(TutorialProgress::contains_xz(raw, c.point), OriginalDulo::contains(c.point, list, false));
    }
    const auto centre = TutorialProgress::center(raw);
    ASSERT_TRUE(centre);
    // Midpoint of the world corners, e.g. y = (-0.5 + 3) / 2 = 1.25.
    EXPECT_NEAR(centre->x, 0.5f, 1e-6f);
    EXPECT_NEAR(centre->y, 1.25f, 1e-6f);
    EXPECT_NEAR(centre->z, 0.5f, 1e-6f);
    EXPECT_TRUE(TutorialProgress::contains(raw, *centre));
}

TEST(SingleBoxTest, MalformedBoxesHoldNothingAndHaveNoCentre) {
    const Vec3 origin{0.0f};
    // In the last three, reading the bad or absent number as 0 would give a box with the origin on
    // its corner, so a lenient reader would fail here.
    const json bad[] = {json(), json::array(), json::object(), json{{"min", {0, 0}}, {"max", {1, 1, 1}}},
                        json{{"min", {0, 0, 0}}, {"max", {"a", 1, 1}}}, json{{"max", {1, 1, 1}}}};
    for (const json& b : bad) {
        SCOPED_TRACE(b.dump());
        EXPECT_FALSE(TutorialProgress::contains(b, origin));
        EXPECT_FALSE(TutorialProgress::contains_xz(b, origin));
        EXPECT_FALSE(TutorialProgress::center(b));
    }
    // min above max: a box that holds no point, though it has a centre.
    const json inverted = box({100, 100, 100}, {-100, -100, -100});
    EXPECT_FALSE(TutorialProgress::contains(inverted, origin));
    EXPECT_FALSE(TutorialProgress::contains_xz(inverted, origin));
    EXPECT_TRUE(TutorialProgress::center(inverted));
}

}  // namespace
}  // namespace woolbane
