// The sequence player against a stand-in wolf: what a start takes and refuses, the frame, skipping,
// what the end gives back (also when things it saved are gone), the sound pool and the language change.
#include <optional>

#include "game/cinematics/sequence_fixture.h"

#include <algorithm>
#include <chrono>

#include "models/original_cinematic_actor.h"
#include "cinematics/original_framing.h"
#include "engine/core/log.h"

namespace woolbane::sequence_test {
namespace {

using engine::Vec3;

TEST_F(SequenceTest, AStartTakesTheWolfOutOfPlayAndPosesTheFirstFrame) {
    OriginalSequence* movie = add_movie();
    ASSERT_NE(movie->data(), nullptr);
    EXPECT_EQ(movie->camera()->name(), "OriginalCinematicCamera");
    EXPECT_EQ(movie->framing_layer()->layer(), 30);
    EXPECT_FALSE(movie->framing()->visible());
    ASSERT_EQ(movie->actors().size(), 3u);
    EXPECT_FALSE(static_cast<OriginalCinematicActor*>(movie->actor("2:52"))->movie_shown);

    ASSERT_TRUE(movie->start_sequence());
    EXPECT_TRUE(movie->playing());
    EXPECT_TRUE(movie->played());
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(wolf->locked);
    EXPECT_FALSE(wolf->visible());
    EXPECT_FALSE(wolf->is_physics_processing());
    EXPECT_EQ(wolf->interrupts, 1);
    EXPECT_EQ(wolf->holds, 1);
    EXPECT_FALSE(wheel->visible());
    EXPECT_FALSE(hud->visible());
    EXPECT_FALSE(duck->visible());
    EXPECT_EQ(current_camera(), movie->camera());
    EXPECT_TRUE(movie->framing()->visible());
    EXPECT_NEAR(movie->camera()->fov(), 53.1301f, 1e-3);
    // A track without visibility records shows its actor; the platform is hidden until 1 s.
    EXPECT_TRUE(static_cast<OriginalCinematicActor*>(movie->actor("2:52"))->movie_shown);
    EXPECT_FALSE(static_cast<OriginalCinematicActor*>(movie->actor("3:4"))->movie_shown);
    // The cue at 0 s sounded at the start, at the actor.
    ASSERT_EQ(movie->sound_pool().slots().size(), 1u);
    const SequenceSoundPool::Slot& slot = movie->sound_pool().slots()[0];
    EXPECT_EQ(slot.id, 62);
    EXPECT_EQ(slot.actor, "2:52");
    EXPECT_TRUE(slot.player->is_playing());
    EXPECT_NEAR(slot.player->global_position().x, 1.0f, 1e-5);
}

TEST_F(SequenceTest, ARefusedStartChangesNothing) {
    json broken = movie_file();
    broken["duration"] = "long";
    write_sequence("seq/broken.json", broken);
    struct Case {
        const char* what;
        const char* path;
        bool bind;
        float fade;
        WolfState state;
    };
    const Case cases[] = {
        {"no wolf bound", "seq/movie.json", false, 0.0f, WolfState::IDLE},
        {"the restart fade runs", "seq/movie.json", true, 0.5f, WolfState::IDLE},
        {"the wolf falls into a pit", "seq/movie.json", true, 0.0f, WolfState::PIT_FALL},
        {"a file without a usable duration", "seq/broken.json", true, 0.0f, WolfState::IDLE},
    };
    for (const Case& c : cases) {
        OriginalSequence* movie = add_movie(c.path, c.bind);
        wolf->fade = c.fade;
        wolf->state = c.state;
        EXPECT_FALSE(movie->start_sequence()) << c.what;
        EXPECT_FALSE(movie->playing() || movie->played()) << c.what;
        EXPECT_FALSE(wolf->locked) << c.what;
        EXPECT_TRUE(wolf->visible() && wheel->visible() && hud->visible() && duck->visible()) << c.what;
        EXPECT_TRUE(wolf->is_physics_processing()) << c.what;
        EXPECT_EQ(wolf->interrupts, 0) << c.what;
        EXPECT_EQ(current_camera(), wolf_camera) << c.what;
        EXPECT_FALSE(movie->framing()->visible()) << c.what;
        EXPECT_EQ(starts, 0) << c.what;
        level->remove_child(movie);
    }
    // Playing, and played without a replay.
    wolf->fade = 0.0f;
    wolf->state = WolfState::IDLE;
    OriginalSequence* movie = add_movie();
    ASSERT_TRUE(movie->start_sequence());
    EXPECT_FALSE(movie->start_sequence(true));
    movie->finish_sequence(false);
    EXPECT_FALSE(movie->start_sequence());
    EXPECT_FALSE(wolf->locked);
    EXPECT_TRUE(movie->start_sequence(true));
}

TEST_F(SequenceTest, TheEndPutsTheWolfWhereItsActorEndsAndGivesBackWhatTheStartHid) {
    OriginalSequence* movie = add_movie();
    wolf->state = WolfState::WALK;
    ASSERT_TRUE(movie->start_sequence());
    seconds(2.0);
    EXPECT_TRUE(movie->playing());
    EXPECT_NEAR(movie->camera()->global_position().x, 2.0f, 1e-3);
    EXPECT_TRUE(static_cast<OriginalCinematicActor*>(movie->actor("3:4"))->movie_shown);
    seconds(2.05);
    ASSERT_EQ(finishes, std::vector<bool>{false});
    EXPECT_FALSE(movie->playing());
    EXPECT_DOUBLE_EQ(movie->elapsed(), 4.0);

    EXPECT_NEAR(glm::length(wolf->global_position() - Vec3(1, 2, -3)), 0.0f, 1e-5);
    EXPECT_NEAR(wolf->skeleton, -engine::PI / 2, 1e-4);
    EXPECT_EQ(wolf->safe, wolf->global_position());
    EXPECT_EQ(wolf->state, WolfState::IDLE);
    EXPECT_FALSE(wolf->locked);
    EXPECT_TRUE(wolf->visible() && wheel->visible() && hud->visible());
    EXPECT_TRUE(wolf->is_physics_processing());
    EXPECT_EQ(current_camera(), wolf_camera);
    EXPECT_FALSE(movie->framing()->visible());
    // The duck's actor takes its place: the duck stays hidden where the actor stands.
    EXPECT_FALSE(duck->visible());
    EXPECT_NEAR(duck->global_position().x, 5.0f, 1e-5);
    auto* duck_actor = static_cast<OriginalCinematicActor*>(movie->actor("2:56"));
    EXPECT_TRUE(duck_actor->movie_shown);
    EXPECT_EQ(duck_actor->idle_clip, "stand1");
    // The platform keeps its end visibility; the wolf's stand-in is hidden again.
    EXPECT_EQ(movie->persistent_platforms, (std::map<std::string, bool>{{"3:4", true}}));
    EXPECT_TRUE(static_cast<OriginalCinematicActor*>(movie->actor("3:4"))->movie_shown);
    EXPECT_FALSE(static_cast<OriginalCinematicActor*>(movie->actor("2:52"))->movie_shown);
    for (const auto& slot : movie->sound_pool().slots()) EXPECT_FALSE(slot.player->is_playing());
    // No return transition was asked for.
    EXPECT_FALSE(wolf->iris);
}

TEST_F(SequenceTest, WithoutTheWolfsActorTheWolfReturnsAndTheIrisCloses) {
    json file = movie_file();
    file["tracks"].erase(1);   // no "2:52" track
    file.erase("actors");
    write_sequence("seq/iris.json", file);
    OriginalSequence* movie = add_movie("seq/iris.json");
    EXPECT_EQ(movie->return_transition, "iris");   // from the catalogue
    EXPECT_EQ(movie->camera_kind, "intro_cinematic");
    ASSERT_TRUE(movie->start_sequence());
    wolf->set_position({50, 50, 50});
    movie->finish_sequence(true);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_EQ(wolf->global_position(), Vec3(7, 0, 7));
    EXPECT_FALSE(duck->visible());   // it stays hidden, though no actor took its place
    EXPECT_EQ(duck->global_position(), Vec3(0.0f));   // and stays where it was
    EXPECT_TRUE(wolf->iris);
    EXPECT_FLOAT_EQ(wolf->fade_amount, 1.0f);
    EXPECT_FLOAT_EQ(wolf->fade, 1.0f);
    // A finished movie does nothing when finished again.
    movie->finish_sequence(false);
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(SequenceTest, WhatTheStartSavedIsSkippedWhenItIsGone) {
    OriginalSequence* movie = add_movie();
    auto* other = level->add_new_child<engine::Camera>("OtherCamera");
    other->make_current();
    ASSERT_TRUE(movie->start_sequence());
    other->queue_free();
    hud->queue_free();
    wheel->queue_free();
    duck->queue_free();
    seconds(0.5);
    movie->finish_sequence(false);
    // The camera that was current is gone: the wolf's own camera takes the view.
    EXPECT_EQ(current_camera(), wolf_camera);
    EXPECT_FALSE(wolf->locked);
    EXPECT_TRUE(wolf->visible());
}

TEST_F(SequenceTest, FinishedComesLastAndItsListenerMayStartAgainOrFreeTheMovie) {
    OriginalSequence* movie = add_movie();
    int heard = 0;
    bool restarted = false;
    movie->finished.connect([&](bool) {
        if (++heard > 1) return;
        EXPECT_FALSE(movie->playing());
        EXPECT_FALSE(wolf->locked);
        EXPECT_TRUE(hud->visible());
        EXPECT_FALSE(movie->framing()->visible());
        restarted = movie->start_sequence(true);
    });
    ASSERT_TRUE(movie->start_sequence());
    movie->finish_sequence(false);
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(movie->playing());
    EXPECT_TRUE(wolf->locked);
    movie->finish_sequence(false);
    EXPECT_FALSE(wolf->locked);

    OriginalSequence* second = add_movie();
    const engine::WeakRef<OriginalSequence> kept(second);
    second->finished.connect([&](bool) { second->queue_free(); });
    ASSERT_TRUE(second->start_sequence());
    second->finish_sequence(false);
    seconds(0.1);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(wolf->locked);
    EXPECT_EQ(current_camera(), wolf_camera);
}

class SkipTest : public SequenceTest {
protected:
    void configure(OriginalSequence& movie) override {
        movie.allow_skip = allow;
        movie.skip_input_delay = 1.0;
    }
    bool allow = true;
};

TEST_F(SkipTest, APressSkipsOnlyAfterTheDelayAndOnlyOnce) {
    OriginalSequence* movie = add_movie();
    ASSERT_TRUE(movie->start_sequence());
    seconds(0.5);
    press(engine::Key::Escape);
    EXPECT_TRUE(movie->playing()) << "a press at 0.5 s";
    seconds(0.5);
    press(engine::Key::E, true);
    EXPECT_TRUE(movie->playing()) << "a key repeat";
    press(engine::Key::E);
    EXPECT_FALSE(movie->playing()) << "a press at 1 s";
    EXPECT_EQ(finishes, std::vector<bool>{true});
    press(engine::Key::Escape);
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(SkipTest, AMovieThatCannotBeSkippedIgnoresPresses) {
    allow = false;
    OriginalSequence* movie = add_movie();
    ASSERT_TRUE(movie->start_sequence());
    seconds(1.5);
    press(engine::Key::Escape);
    press(engine::Key::E);
    EXPECT_TRUE(movie->playing());
}

TEST_F(SequenceTest, AMovieWithATriggerStartsByItselfOnceTheWolfStandsInside) {
    json file = movie_file();
    // World x 2..4, y 0..2, z -4..-2.
    file["trigger"] = {{"min", {200, -200, 200}}, {"max", {400, 0, 400}}};
    write_sequence("seq/trigger.json", file);
    OriginalSequence* movie = add_movie("seq/trigger.json");
    EXPECT_TRUE(movie->inside_trigger({2, 0, -4}));
    EXPECT_FALSE(movie->inside_trigger({1.9f, 1, -3}));
    seconds(0.1);
    EXPECT_FALSE(movie->playing());
    wolf->set_position({3, 1, -3});
    wolf->tutorial_locked = true;
    seconds(0.1);
    EXPECT_FALSE(movie->playing());
    wolf->tutorial_locked = false;
    seconds(0.1);
    EXPECT_TRUE(movie->playing());
    movie->finish_sequence(false);
    wolf->set_position({3, 1, -3});
    seconds(0.1);
    EXPECT_FALSE(movie->playing()) << "a played movie does not start again by itself";
}

TEST_F(SequenceTest, TheSoundPoolDropsRepeatsAndStealsRoundRobin) {
    auto* owner = level->add_new_child<engine::Node3D>("Owner");
    SequenceSoundPool pool(*owner);
    EXPECT_TRUE(pool.play("2:1", 5, "sounds/cue.wav", {1, 0, 0}));
    EXPECT_FALSE(pool.play("2:1", 5, "sounds/cue.wav", {1, 0, 0})) << "the same sound for the same actor";
    EXPECT_TRUE(pool.play("2:2", 5, "sounds/cue.wav", {2, 0, 0})) << "the same sound for another actor";
    for (int id = 10; id < 16; ++id) EXPECT_TRUE(pool.play("2:1", id, "sounds/cue.wav", {}));
    ASSERT_EQ(pool.slots().size(), 8u);
    EXPECT_EQ(pool.slots()[0].player->max_distance(), 50.0f);
    // The ninth and tenth take the players at the cursor, in turn.
    EXPECT_TRUE(pool.play("2:3", 20, "sounds/cue.wav", {}));
    EXPECT_TRUE(pool.play("2:3", 21, "sounds/cue.wav", {}));
    ASSERT_EQ(pool.slots().size(), 8u);
    EXPECT_EQ(pool.slots()[0].id, 20);
    EXPECT_EQ(pool.slots()[1].id, 21);
    EXPECT_EQ(pool.slots()[2].id, 10);
    // Once the sounds are over, the last idle player is used again.
    seconds(0.7);
    EXPECT_TRUE(pool.play("2:4", 30, "sounds/cue.wav", {}));
    EXPECT_EQ(pool.slots().size(), 8u);
    EXPECT_EQ(pool.slots()[7].id, 30);
}

TEST_F(SequenceTest, AVoiceLengthensTheMovieAndResumesInAnotherLanguage) {
    write_file(root_.file(GameLocalization::MANIFEST_PATH), R"({
        "languages": {"es": {"name": "Español", "voices": {"7": "voices/es/hello.wav"}},
                      "en": {"name": "English", "voices": {"7": "voices/en/hello.wav"}}},
        "fallback": "es",
        "files": {"seq/voiced.json": {"en": "seq/voiced_en.json"}}
    })");
    json file = movie_file();
    file["duration"] = 1.0;
    file["voice_path"] = "voices/es/hello.wav";   // 1.5 s
    write_sequence("seq/voiced.json", file);
    json english = movie_file();
    english["duration"] = 1.0;   // no voice of its own: the English voice of the same name, 0.5 s
    write_sequence("seq/voiced_en.json", english);
    GameLocalization::reset_for_tests();

    OriginalSequence* movie = add_movie("seq/voiced.json");
    // "started" comes before the voice: its listeners hear the movie begin, not the voice under way.
    std::optional<bool> voice_at_start;
    double duration_at_start = 0.0;
    movie->started.connect([&] {
        voice_at_start = movie->voice_player()->is_playing();
        duration_at_start = movie->data()->duration;
    });
    ASSERT_TRUE(movie->start_sequence());
    EXPECT_EQ(voice_at_start, std::optional<bool>(false));
    EXPECT_DOUBLE_EQ(duration_at_start, 1.0);
    EXPECT_NEAR(movie->data()->duration, 1.5, 1e-3);
    seconds(1.2);
    ASSERT_TRUE(movie->voice_player()->is_playing());
    ASSERT_TRUE(GameLocalization::select("en", false));
    movie->reload_localization();
    EXPECT_EQ(movie->data()->voice_path, "voices/en/hello.wav");
    // Resumed no later than 0.01 s before the shorter voice's end.
    EXPECT_NEAR(movie->voice_player()->playback_position(), 0.49, 1e-3);
    EXPECT_TRUE(movie->voice_player()->is_playing());
    EXPECT_TRUE(movie->playing());
    // The English movie is shorter than where the clock stands: it ends on the next frame, its
    // clock held where it was rather than run back.
    seconds(1.0 / 60.0);
    EXPECT_EQ(finishes, std::vector<bool>{false});
    EXPECT_NEAR(movie->elapsed(), 1.2, 1e-3);
}

TEST_F(SequenceTest, SwitchingTakesAnotherFileOnlyBetweenMovies) {
    json other = movie_file();
    other["duration"] = 2.0;
    write_sequence("seq/iris.json", other);
    OriginalSequence* movie = add_movie();
    ASSERT_TRUE(movie->start_sequence());
    movie->switch_sequence("seq/iris.json");
    EXPECT_EQ(movie->sequence_path, "seq/movie.json");
    movie->finish_sequence(false);
    movie->switch_sequence("seq/iris.json");
    EXPECT_EQ(movie->sequence_path, "seq/iris.json");
    EXPECT_DOUBLE_EQ(movie->data()->duration, 2.0);
    EXPECT_EQ(movie->return_transition, "iris");   // it was automatic: it follows the new descriptor
    EXPECT_EQ(movie->actors().size(), 3u);
}

}  // namespace
}  // namespace woolbane::sequence_test

namespace woolbane::sequence_test {
namespace {

// A small file that asks for millions of sound events (every track of the wolf's actor plays its
// 2 s clip with two cues from 0 s to the end of an hour-long movie, 3,601 events a track) is
// refused whole, at once, with one warning; the same file with 18 tracks (64,818 events) plays.
TEST_F(SequenceTest, AFileAskingForTooManySoundEventsIsRefusedAtOnce) {
    const auto many_tracks = [](int count) {
        json file = movie_file();
        file["duration"] = 3600.0;
        json track = {{"selector", 2}, {"index", 52}, {"records", json::array({{{"opcode", 3}, {"keys", json::array({{{"time", 0}, {"mode", 0}, {"value", {1}}}})}}})}};
        file["tracks"] = json::array();
        for (int i = 0; i < count; ++i) file["tracks"].push_back(track);
        return file;
    };
    write_sequence("seq/flood.json", many_tracks(2000));
    write_sequence("seq/busy.json", many_tracks(18));
    EXPECT_LT(std::filesystem::file_size(root_.file("seq/flood.json")), 200'000u);

    engine::LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    OriginalSequence* flood = add_movie("seq/flood.json");
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    EXPECT_EQ(flood->data(), nullptr);
    EXPECT_TRUE(flood->sound_events().empty());
    EXPECT_FALSE(flood->start_sequence());
    const auto refusals = std::count_if(log.lines().begin(), log.lines().end(), [](const engine::LogCapture::Line& l) {
        return l.text.find("seq/flood.json") != std::string::npos;
    });
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "seq/flood.json: the clips of its tracks ask for more than 65536 sound events; the movie cannot play"));

    flood->queue_free();
    tree_->run_frames(1);
    OriginalSequence* busy = add_movie("seq/busy.json");
    EXPECT_EQ(busy->sound_events().size(), 18u * 3601u);
    EXPECT_TRUE(busy->start_sequence());
}

}  // namespace
}  // namespace woolbane::sequence_test
