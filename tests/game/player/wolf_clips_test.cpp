// The wolf's clip record, its sneak steps and its idle variations.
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

}  // namespace
}  // namespace wolf_test
