// The hops of a sheep's hooves: once for each occurrence of a hop cue that the clip time passes (a
// cue at 0 from the second loop on), never from a sheep that is lost, asleep, held by the guard or
// hidden, and the guard's hop or the default one. The fixture rig's "walk3" (0.45 s) has a hop at 0,
// its "walk1" (0.5 s) hops at 0 and at 0.25 s.
#include <functional>
#include <string>
#include <vector>

#include "actors/sheep_animation_audio.h"
#include "audio/original_character_audio.h"
#include "models/original_cinematic_actor.h"
#include "engine/audio/audio_stream.h"
#include "sheep_fixture.h"

namespace guard_test {
namespace {

using woolbane::SheepAnimationAudio;

constexpr const char* GUARD_HOP = "assets/audio/sheep_hop.wav";
constexpr int FRAMES = 110;   // 1.83 s: the last frame is clear of any hop of the two clips

TEST(SheepHopCue, TheLatestOccurrenceSoundsWhenItFallsInTheFramesWindow) {
    struct Case {
        const char* name;
        double cue, duration, window_start, time;
        bool due;
    };
    const std::vector<Case> cases = {
        {"a cue at 0 on the first loop", 0.0, 0.45, 0.0, 0.02, false},
        {"a cue at 0 on the second loop", 0.0, 0.45, 0.44, 0.46, true},
        {"a cue inside the window", 0.25, 0.5, 0.24, 0.26, true},
        {"a cue right at the clip time", 0.25, 0.5, 0.24, 0.25, true},
        {"a cue right at the window start", 0.25, 0.5, 0.25, 0.27, false},
        {"a cue three loops on", 0.25, 0.5, 1.74, 1.76, true},
        {"a window between two occurrences", 0.25, 0.5, 0.3, 0.7, false},
        {"a cue not yet reached", 0.25, 0.5, 0.0, 0.1, false},
        {"a long frame over two occurrences sounds once", 0.25, 0.5, 0.2, 0.8, true},
        {"a clip without a duration", 0.0, 0.0, 0.0, 1.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheepAnimationAudio::cue_due(c.cue, c.duration, c.window_start, c.time), c.due) << c.name;
}

class SheepHops : public SheepWorld {
protected:
    // A pen sheep frozen in place by the wolf's staged action, so that only the clip set here plays.
    OriginalSheep* frozen_sheep(const json& settings = json::object()) {
        add_pen_guard();
        guard->sounds["62"] = GUARD_HOP;
        OriginalSheep* s = add_real_sheep(Vec3(0, 0, 0), settings);
        add_flock();
        steps(2);
        wolf->locked = true;
        return s;
    }
    static void play(OriginalSheep& sheep, const std::string& clip) {
        sheep.restart_clip(clip);
        sheep.set_clip_speed(1.0);
    }
    // The hops of `frames` frames: the voice is silenced after each frame, so every hop starts anew.
    int count_hops(OriginalSheep& sheep, int frames) {
        woolbane::OriginalCharacterAudio* voice = sheep.animation_audio()->voice();
        int hops = 0;
        for (int i = 0; i < frames; ++i) {
            steps(1);
            if (!voice->is_playing()) continue;
            ++hops;
            voice->stop();
        }
        return hops;
    }
};

TEST_F(SheepHops, AWalkingSheepHopsOnceForEachCueItsClipPasses) {
    OriginalSheep* sheep = frozen_sheep();
    play(*sheep, "walk3");
    EXPECT_EQ(count_hops(*sheep, FRAMES), 4);   // 0.45, 0.9, 1.35 and 1.8 s; not at 0
    play(*sheep, "walk1");
    EXPECT_EQ(count_hops(*sheep, FRAMES), 7);   // every 0.25 s from 0.25 s
    EXPECT_EQ(sheep->animation_audio()->voice()->stream()->path(), GUARD_HOP);
    // Restarting the same clip counts from its start again.
    play(*sheep, "walk3");
    EXPECT_EQ(count_hops(*sheep, 30), 1);
    play(*sheep, "walk3");
    EXPECT_EQ(count_hops(*sheep, 30), 1);
    // A clip without hop cues is silent.
    play(*sheep, "stand1");
    EXPECT_EQ(count_hops(*sheep, FRAMES), 0);
}

TEST_F(SheepHops, ASheepThatIsLostAsleepHeldOrHiddenMakesNoHop) {
    struct Case {
        const char* name;
        json settings;
        std::function<void(OriginalSheep&)> make_quiet;
    };
    const std::vector<Case> cases = {
        {"lost", json::object(), [](OriginalSheep& s) { s.lose("burn"); }},
        {"asleep", {{"definition", {{"props", {{"0x0", 1}}}}}},
         [](OriginalSheep& s) { s.visual()->set_visible(true); }},   // only its sleep silences it
        {"held by the guard", json::object(),
         [this](OriginalSheep& s) { s.dulo_recovery_owner = engine::WeakRef<engine::Node>(guard); }},
        {"hidden", json::object(), [](OriginalSheep& s) { s.visual()->set_visible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OriginalSheep* sheep = frozen_sheep(c.settings);
        c.make_quiet(*sheep);
        play(*sheep, "walk1");
        EXPECT_EQ(count_hops(*sheep, FRAMES), 0);
    }
}

TEST_F(SheepHops, ASheepWithoutAGuardsHopHopsWithTheDefaultOne) {
    struct Case {
        const char* name;
        bool flock;
        std::string bank_entry;
    };
    const std::vector<Case> cases = {
        {"no flock", false, GUARD_HOP}, {"a bank without a hop", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        add_pen_guard();
        if (c.bank_entry.empty()) guard->sounds.erase("62");
        else guard->sounds["62"] = c.bank_entry;
        OriginalSheep* sheep = add_real_sheep(Vec3(0, 0, 0));
        if (c.flock) add_flock();
        steps(2);
        wolf->locked = true;
        play(*sheep, "walk3");
        EXPECT_EQ(count_hops(*sheep, 30), 1);
        EXPECT_EQ(sheep->animation_audio()->voice()->stream()->path(), SheepAnimationAudio::DEFAULT_HOP);
    }
}

}  // namespace
}  // namespace guard_test
