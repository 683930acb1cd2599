// The wolf's clip record, its sneak steps, its idle variations and the pool of cue sound players.
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "player/step_rules.h"
#include "player/tovik_run_data.h"
#include "wolf_fixture.h"

namespace wolf_test {
namespace {

using woolbane::StepRules;
using woolbane::TovikRunData;

TEST(TovikRunData, FilesMergeInOrderAndBadFilesAreLeftOutWhole) {
    ASSERT_TRUE(ResourceFS::init(testing_support::fixture("player")));
    LogCapture log;
    const TovikRunData data = TovikRunData::assemble();
    // A later file overrides a clip of the same name.
    ASSERT_NE(data.clip("jump"), nullptr);
    EXPECT_DOUBLE_EQ(data.clip("jump")->duration, 0.45);
    ASSERT_NE(data.clip("run_stop"), nullptr);
    ASSERT_EQ(data.clip("run_stop")->sound_cues.size(), 1u);
    EXPECT_EQ(data.clip("run_stop")->sound_cues[0].sound_id, 264);
    ASSERT_NE(data.sound(264), nullptr);
    // The cover file has one bad clip: none of it is merged, and the warning names the file and field.
    EXPECT_EQ(data.clip("cover_enter"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "tovik_cover_data.json"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "cover_hidden.duration"));
    // The water sounds come only with the water clips.
    EXPECT_EQ(data.sound(90), nullptr);
    // Bull death cues get the level's sounds where those files exist.
    ASSERT_NE(data.sound(77), nullptr);
    EXPECT_EQ(data.sound(77)->path, "assets/levels/lvl_04/audio/77.wav");
    EXPECT_EQ(data.sound(78), nullptr);
}

TEST(TovikRunData, RejectsOutOfRangeNumbers) {
    TovikRunData data;
    LogCapture log;
    for (const char* text : {R"({"a": {"duration": -1}})", R"({"a": {"duration": 1e9}})",
                             R"({"a": {"duration": 1, "sound_cues": [{"time": 0, "sound_id": 1.5}]}})",
                             R"({"a": {"duration": 1, "sound_cues": [{"time": 0, "sound_id": 1e12}]}})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(data.merge_clips(nlohmann::json::parse(text), "test.json"));
    }
    EXPECT_TRUE(data.animations.empty());
    EXPECT_FALSE(data.merge_sounds(nlohmann::json::parse(R"({"x1": {"path": "a.wav"}})"), "test.json"));
    EXPECT_TRUE(data.merge_sounds(nlohmann::json::parse(R"({"12": {"path": "a.wav", "loop": true}})"), "test.json"));
    EXPECT_TRUE(data.sound(12)->loop);
}

TEST(StepRules, EightSneakStepsRiseInPitchAndFade) {
    struct Case {
        int count;
        float pitch;
        int volume_255;
    };
    const Case cases[] = {{0, 0.5f, 255}, {1, 0.5625f, 223}, {4, 0.75f, 127}, {7, 0.9375f, 31}};
    for (const Case& c : cases) {
        auto step = StepRules::sneak_step(c.count);
        ASSERT_TRUE(step);
        EXPECT_FLOAT_EQ(step->pitch, c.pitch);
        EXPECT_FLOAT_EQ(step->volume, c.volume_255 / 255.0f);
    }
    EXPECT_FALSE(StepRules::sneak_step(8));
    EXPECT_FALSE(StepRules::sneak_step(-1));
    EXPECT_FLOAT_EQ(StepRules::step_interval(0.0f), 0.001f);
    EXPECT_FLOAT_EQ(StepRules::step_interval(1.6f), 0.8f);
}

class WolfIdle : public WolfWorld {};

TEST_F(WolfIdle, IdleLoopsBeforeAVariantAndComesBack) {
    add_floor();
    add_wolf();
    steps(40);   // lands and stands
    ASSERT_EQ(wolf->current_state(), WolfState::IDLE);
    ASSERT_EQ(wolf->current_clip(), "idle");
    const int loops = wolf->original_idle.loops_remaining;
    const double elapsed = wolf->original_idle.elapsed;
    ASSERT_GE(loops, 3);
    ASSERT_LE(loops, 5);
    // "idle" (2 s) plays loops + 1 times, then a variant starts.
    int step = 0;
    while (wolf->current_clip() == "idle" && step < 60 * 20) {
        steps(1);
        ++step;
    }
    EXPECT_NEAR(step * DT, 2.0 * (loops + 1) - elapsed, 2 * DT);
    const std::string variant = wolf->current_clip();
    EXPECT_EQ(variant.rfind("idle_stand", 0), 0u) << variant;
    // The variant returns to "idle" in time.
    int back = 0;
    while (wolf->current_clip() != "idle" && back < 60 * 20) {
        steps(1);
        ++back;
    }
    EXPECT_LT(back, 60 * 16);
    EXPECT_EQ(wolf->current_clip(), "idle");
}

TEST_F(WolfIdle, JumpShowsItsPhasesThenFalls) {
    add_floor();
    add_wolf();
    steps(5);
    InputScript s;
    s.press(0, "jump").release(1, "jump");
    play(s);
    steps(1);
    EXPECT_EQ(wolf->current_clip(), "jump_start");
    EXPECT_EQ(wolf->jump_animation.phase, "start");
    steps(13);   // past jump_start's 0.2 s
    EXPECT_EQ(wolf->current_clip(), "jump");
    steps(8);    // the rise is over
    EXPECT_EQ(wolf->current_state(), WolfState::FALL);
    EXPECT_EQ(wolf->current_clip(), "jump_apex");
    steps(16);
    EXPECT_EQ(wolf->current_clip(), "fall");
}

// Cue sounds share a pool of character players: a sound still playing is never started twice, a new
// player is made only when none is free, and only a catch's cues fade with the camera's distance.
TEST_F(WolfIdle, CueSoundsShareThePoolWithoutDoubling) {
    add_floor();
    add_wolf();
    steps(5);
    const std::string short_cue = "assets/levels/lvl_04/audio/77.wav";
    const std::string long_cue = "assets/audio/cue_long.wav";
    const auto& pool = wolf->sounds.cue_pool();
    {
        LogCapture log;
        wolf->play_animation_sfx(long_cue);
        wolf->play_animation_sfx(short_cue);
        wolf->play_animation_sfx(long_cue);   // still sounding: dropped
        wolf->play_animation_sfx("assets/audio/missing.wav");
        ASSERT_EQ(pool.size(), 2u);
        EXPECT_NE(pool[0]->name(), pool[1]->name());
        EXPECT_FALSE(log.contains(LogLevel::Warning, "already used"));
    }
    EXPECT_FALSE(pool[0]->native_falloff);
    EXPECT_EQ(pool[0]->attenuation(), AudioPlayer3D::Attenuation::InverseDistance);
    EXPECT_FLOAT_EQ(pool[0]->max_distance(), 30.0f);
    EXPECT_FLOAT_EQ(pool[0]->source_volume_db, -2.0f);

    // The state's clip cues at time 0 fire on entry; only DULO_DEATH hears them with the falloff.
    wolf->run_data.sounds["500"] = TovikRunData::Sound{long_cue, false};
    struct Case {
        WolfState state;
        const char* clip;
        bool falloff;
    };
    for (const Case c : {Case{WolfState::DULO_DEATH, "dulo_death", true}, Case{WolfState::BLAST_DEATH, "blast_death", false},
                         Case{WolfState::RUN_CRASH, "run_crash", false}}) {
        SCOPED_TRACE(c.clip);
        steps(60);   // every earlier cue has finished
        for (const auto& p : pool) ASSERT_FALSE(p->is_playing());
        wolf->run_data.animations[c.clip] = TovikRunData::Clip{1.0, {woolbane::SoundCue{0.0, 500}}};
        wolf->set_state(c.state);
        int playing = 0;
        for (const auto& p : pool) {
            if (!p->is_playing()) continue;
            ++playing;
            EXPECT_EQ(p->native_falloff, c.falloff);
        }
        EXPECT_EQ(playing, 1);
        EXPECT_EQ(pool.size(), 2u);   // a free player is reused
        wolf->respawn_at_checkpoint();
    }
}

}  // namespace
}  // namespace wolf_test

namespace wolf_test {
namespace {

// The wolf's own cue rule: every cycle a span touches in a looping clip, no cut-off at a one-shot
// clip's end, and a zero-length clip that never loops forever.
TEST(WolfCueRule, FiresOncePerCycleTheSpanTouches) {
    using woolbane::SoundCue;
    using woolbane::TovikController;
    const std::vector<SoundCue> cues{SoundCue{0.0, 1}, SoundCue{0.05, 2}};
    struct Case {
        double previous, time, duration;
        bool looping;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {-0.001, 0.0, 0.1, false, {1}},            // a fresh clip fires its time-0 cue
        {0.0, 0.04, 0.1, false, {}},
        {0.04, 0.06, 0.1, false, {2}},
        {0.06, 0.2, 0.1, false, {}},              // a one-shot clip has one cycle
        {0.09, 0.11, 0.1, true, {1}},              // across a cycle's end: the next cycle's time 0
        {0.04, 0.26, 0.1, true, {2, 1, 2, 1, 2}},  // a long span crosses several cycles
        {0.2, 0.2, 0.1, true, {}},                 // no time passed
        {0.0, 0.5, 0.0, true, {2}},                // zero length: one cycle, no endless loop
        {0.5, 0.7, 0.3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.previous << " -> " << c.time << " / " << c.duration);
        EXPECT_EQ(TovikController::cues_in(cues, c.previous, c.time, c.duration, c.looping), c.expected);
    }
    // A clip far shorter than the span is examined for a bounded number of cycles.
    const size_t fired = TovikController::cues_in(cues, 0.0, 1.0, 1e-9, true).size();
    EXPECT_GT(fired, 0u);
    EXPECT_LE(fired, size_t(2 * TovikController::MAX_CUE_CYCLES));
    // A cue timed past a one-shot clip's length still fires when the state's time reaches it.
    EXPECT_EQ(TovikController::cues_in({SoundCue{1.2, 7}}, 1.1, 1.25, 1.0, false), std::vector<int>{7});
}

}  // namespace
}  // namespace wolf_test
