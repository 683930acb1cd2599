// The path follower's whole-number pace: a 500-unit segment at speed 8, a zero-length segment, a
// step of no time, the reported positions around a change of segment, a long step on a short segment
// that passes 32 bits, and a path too short to walk.
#include <gtest/gtest.h>

#include "data/original_path_follower.h"

namespace {

using woolbane::OriginalPathFollower;
using Result = OriginalPathFollower::Result;
using engine::Vec3;

TEST(PathFollower, FiveHundredUnitsAtSpeedEightEndOnTheFortiethStepOfSixteenMilliseconds) {
    OriginalPathFollower f;
    f.start({Vec3(0), Vec3(500, 0, 0)}, 8.0);
    EXPECT_EQ(f.speed, 800);
    EXPECT_EQ(f.rate, 6710);   // 4194304 / 625 ms
    for (int i = 1; i < 40; ++i) {
        ASSERT_EQ(f.step(16), Result::ON_SEGMENT) << i;
        EXPECT_EQ(f.fraction, 104 * i);
    }
    EXPECT_EQ(f.step(16), Result::END);
    EXPECT_EQ(f.rate, 0);
    // The position lags the advance: the last point on the way, short of the end.
    EXPECT_FLOAT_EQ(f.position.x, 500.0f * float(104 * 39) / 4096.0f);
    EXPECT_LT(f.position.x, 500.0f);
}

TEST(PathFollower, AZeroLengthSegmentTakesOneStepAndNoTimeAdvancesNothing) {
    OriginalPathFollower f;
    f.start({Vec3(10, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 100)}, 1.0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.step(0), Result::ON_SEGMENT);
    EXPECT_EQ(f.fraction, 0);
    EXPECT_EQ(f.step(1), Result::NEXT_SEGMENT);
    EXPECT_EQ(f.from_index, 1);
    EXPECT_EQ(f.to_index, 2);
    EXPECT_EQ(f.fraction, 0);   // the overshoot is dropped
}

TEST(PathFollower, TheReportedPositionStaysOnTheFinishedSegmentUntilTheNextStep) {
    OriginalPathFollower f;
    f.start({Vec3(0), Vec3(100, 0, 0), Vec3(100, 0, 100)}, 1.0);   // 1000 ms a segment
    EXPECT_NEAR(f.heading, -std::atan2(-100.0f, 0.0f), 1e-6f);
    EXPECT_EQ(f.step(600), Result::ON_SEGMENT);
    EXPECT_EQ(f.step(600), Result::NEXT_SEGMENT);
    EXPECT_LT(f.position.x, 100.0f);
    EXPECT_FLOAT_EQ(f.position.z, 0.0f);
    EXPECT_NEAR(f.heading, -std::atan2(0.0f, -100.0f), 1e-6f);
    EXPECT_EQ(f.step(16), Result::ON_SEGMENT);
    EXPECT_EQ(f.position, Vec3(100, 0, 0));
}

TEST(PathFollower, ALongStepOnAShortSegmentIsCountedInSixtyFourBits) {
    OriginalPathFollower f;
    f.start({Vec3(0), Vec3(0), Vec3(1, 0, 0)}, 8.0);   // the first segment's rate is 4194304
    ASSERT_EQ(f.rate, 4194304);
    EXPECT_EQ(f.step(1000), Result::NEXT_SEGMENT);   // 4194304 × 1000 passes 2^31
}

TEST(PathFollower, APathOfFewerThanTwoPointsEndsAtOnce) {
    OriginalPathFollower one;
    one.start({Vec3(3, 4, 5)}, 8.0);
    EXPECT_EQ(one.step(16), Result::END);
    EXPECT_EQ(one.position, Vec3(3, 4, 5));
    OriginalPathFollower none;
    none.start({}, 8.0);
    EXPECT_EQ(none.step(16), Result::END);
    EXPECT_EQ(none.position, Vec3(0));
    // Started again on a real path, it walks it.
    one.start({Vec3(0), Vec3(500, 0, 0)}, 8.0);
    EXPECT_EQ(one.step(16), Result::ON_SEGMENT);
}

}  // namespace
