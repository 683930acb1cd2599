// The sound-cue rule shared by everything that plays clips: previous < cue <= current, a fresh clip
// counting from -0.001 s, once per cycle of a looping clip (also across the end of a cycle), and
// nothing after the end of a clip that does not loop.
#include <gtest/gtest.h>

#include <map>

#include "models/clip_cue_tracker.h"

namespace {

using woolbane::ClipCueTracker;
using woolbane::SoundCue;

TEST(ClipCueRule, FiresWhenThePlayedTimePassesTheCue) {
    struct Case { double cue, previous, current, duration; bool looping, fires; const char* why; };
    const Case cases[] = {
        {0.0, ClipCueTracker::FRESH_CLIP_TIME, 0.0, 1.0, false, true, "a fresh clip fires its cue at 0"},
        {0.0, 0.0, 0.1, 1.0, false, false, "a cue at the previous time has already fired"},
        {0.5, 0.4, 0.5, 1.0, false, true, "a cue at the current time fires"},
        {0.5, 0.5, 0.6, 1.0, false, false, "the previous time is excluded"},
        {0.9, 0.5, 1.4, 1.0, false, true, "a held clip passes its late cue"},
        {1.0, 1.0, 1.5, 1.0, false, false, "nothing fires once the previous time reached the end"},
        {0.2, 1.1, 1.25, 1.0, true, true, "the second cycle fires again"},
        {0.2, 1.25, 1.3, 1.0, true, false, "but only once in it"},
        {0.05, 0.95, 1.1, 1.0, true, true, "a frame crossing the end of a cycle fires the next cycle's cue"},
        {0.0, 0.98, 1.01, 1.0, true, true, "a cue at 0 fires at the start of every cycle"},
        {0.97, 0.95, 1.1, 1.0, true, true, "the end of the old cycle is still covered"},
        {0.2, 0.1, 3.5, 1.0, true, true, "a frame over several cycles fires a cue once"},
        {0.5, 0.6, 0.4, 1.0, true, false, "time going back fires nothing"},
        {0.5, 0.6, 0.6, 1.0, true, false, "no time passed"},
        {0.0, 0.5, 1.5, 0.0, true, false, "a looping clip without length acts as one cycle"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipCueTracker::fires(c.cue, c.previous, c.current, c.duration, c.looping), c.fires) << c.why;
}

TEST(ClipCueTracker, LoopingClipAtSixtyFramesFiresEveryCueOncePerCycle) {
    ClipCueTracker tracker;
    tracker.start("walk", {{0.0, 1}, {0.5, 2}, {0.98, 3}}, 1.0, true);
    std::map<int, int> count;
    for (int frame = 0; frame < 180; ++frame)   // three cycles, 0 s to 2.983 s
        for (int id : tracker.advance(frame / 60.0)) ++count[id];
    EXPECT_EQ(count[1], 3);
    EXPECT_EQ(count[2], 3);
    EXPECT_EQ(count[3], 3);
}

TEST(ClipCueTracker, HeldClipFiresOnceAndRestartingCountsAfresh) {
    woolbane::RigClip land;
    land.duration = 0.3;
    land.sound_cues = {{0.0, 270}, {0.1, 271}};
    ClipCueTracker tracker;
    EXPECT_TRUE(tracker.advance(0.2).empty());   // no clip started yet

    tracker.start("land", land, false);
    EXPECT_EQ(tracker.advance(0.0), std::vector<int>{270});
    EXPECT_EQ(tracker.advance(0.2), std::vector<int>{271});
    EXPECT_TRUE(tracker.advance(5.0).empty());

    tracker.start("land", land, false);
    EXPECT_EQ(tracker.advance(0.5), (std::vector<int>{270, 271}));   // one long frame, list order
    tracker.clear();
    EXPECT_TRUE(tracker.advance(6.0).empty());
}

}  // namespace
