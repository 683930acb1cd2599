// Level movies and the level's cinematics director against a stand-in wolf: the level objects a movie
// stands in for, a movie without a camera track, where the wolf ends, the voice-led clock (also with a
// voice that cannot be loaded), and the director's movies, triggers, starts and checkpoint progress.
#include "game/cinematics/sequence_fixture.h"

#include "cinematics/imported_level_cinematics.h"
#include "cinematics/original_level_sequence.h"
#include "cinematics/original_framing.h"
#include "cinematics/sequence_camera_return.h"

namespace woolbane::sequence_test {
namespace {

using engine::Vec3;

constexpr double FRAME = 1.0 / 60.0;

class LevelMovieTest : public SequenceTest {
protected:
    void SetUp() override {
        SequenceTest::SetUp();
        holder = level->add_new_child<engine::Node>("Holder");
    }
    // A level movie of `path` under the holder beside the level's objects, bound to the wolf.
    OriginalLevelSequence* add_level_movie(const std::string& path) {
        auto made = std::make_unique<OriginalLevelSequence>("LevelMovie");
        made->sequence_path = path;
        auto* movie = static_cast<OriginalLevelSequence*>(holder->add_child(std::move(made)));
        movie->bind_player(wolf);
        movie->finished.connect([this](bool skipped) { finishes.push_back(skipped); });
        return movie;
    }
    engine::Node3D* add_object(int64_t resource, const Vec3& at) {
        auto* object = level->add_new_child<engine::Node3D>("Object_" + std::to_string(resource));
        object->set_meta("original_resource", resource);
        object->set_position(at);
        return object;
    }
    engine::Node* holder = nullptr;
};

// The platform "3:4" stands for level object 40 and slides 2 m along x; no camera track.
json prop_movie() {
    json file = movie_file();
    file["tracks"].erase(0);
    file["actors"]["3:4"]["resource"] = 40;
    file["tracks"].push_back(json::parse(R"({"selector": 3, "index": 4, "records": [
        {"opcode": 1, "keys": [{"time": 0, "mode": 0, "value": [200, 0, 0]}]}]})"));
    return file;
}

TEST_F(LevelMovieTest, AMovieStandsInForItsLevelObjectAndKeepsTheViewWithoutACameraTrack) {
    write_sequence("seq/prop.json", prop_movie());
    engine::Node3D* object = add_object(40, Vec3(5, 0, 5));
    add_object(41, Vec3(0, 0, 0));   // no actor names it
    OriginalLevelSequence* movie = add_level_movie("seq/prop.json");
    ASSERT_EQ(movie->world_actors.size(), 1u);
    EXPECT_EQ(movie->world_actors.at("3:4").get(), object);

    ASSERT_TRUE(movie->start_sequence());
    EXPECT_EQ(current_camera(), wolf_camera);
    EXPECT_FALSE(movie->framing()->visible());
    EXPECT_FALSE(object->visible());
    EXPECT_FALSE(hud->visible());
    EXPECT_TRUE(wolf->locked);
    seconds(4.1);
    ASSERT_EQ(finishes, std::vector<bool>{false});
    EXPECT_TRUE(object->visible());
    EXPECT_TRUE(hud->visible());
    EXPECT_FALSE(wolf->locked);
    EXPECT_NEAR(glm::length(object->global_position() - movie->actor("3:4")->global_position()), 0.0f, 1e-4f);
    EXPECT_GT(glm::length(object->global_position() - Vec3(5, 0, 5)), 1.0f);
    EXPECT_EQ(current_camera(), wolf_camera);
}

TEST_F(LevelMovieTest, OnlyAnActorOfModelZeroPlacesTheWolfAndTheStateMayBeKept) {
    struct Case {
        const char* name;
        bool model_key;   // the wolf's actor has "model": 0, else no "model" key
        bool preserve;
        Vec3 wolf_at;
        WolfState state;
    };
    const Case cases[] = {
        {"model 0", true, false, Vec3(1, 2, -3), WolfState::IDLE},
        {"no model key", false, false, Vec3(7, 0, 7), WolfState::IDLE},
        {"state kept", true, true, Vec3(1, 2, -3), WolfState::PIT_FALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json file = movie_file();
        if (!c.model_key) file["actors"]["2:52"].erase("model");
        write_sequence("seq/wolf.json", file);
        wolf->set_position(Vec3(7, 0, 7));
        wolf->state = WolfState::IDLE;
        OriginalLevelSequence* movie = add_level_movie("seq/wolf.json");
        movie->preserve_player_state = c.preserve;
        ASSERT_TRUE(movie->start_sequence());
        wolf->state = WolfState::PIT_FALL;
        movie->finish_sequence(false);
        EXPECT_NEAR(glm::length(wolf->global_position() - c.wolf_at), 0.0f, 1e-3f);
        EXPECT_EQ(wolf->state, c.state);
        movie->queue_free();
        seconds(FRAME);
    }
}

TEST_F(LevelMovieTest, TheClockFollowsTheVoiceAndAVoiceThatCannotLoadCountsAsEnded) {
    struct Case {
        const char* name;
        const char* voice;
        double duration;
        double not_done_at;   // seconds after the start: still playing
        double done_by;       // finished
    };
    // hello.wav lasts 1.5 s.
    const Case cases[] = {
        {"voice longer than the file", "voices/es/hello.wav", 1.0, 1.45, 1.55},
        {"voice shorter than the file", "voices/es/hello.wav", 2.0, 1.95, 2.05},
        {"voice that cannot load", "voices/missing.wav", 1.0, 0.95, 1.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finishes.clear();
        json file = movie_file();
        file["duration"] = c.duration;
        file["voice_path"] = c.voice;
        write_sequence("seq/voice.json", file);
        OriginalLevelSequence* movie = add_level_movie("seq/voice.json");
        ASSERT_TRUE(movie->start_sequence());
        // The clock after the first frame that runs with the voice ended.
        double clock_after_voice = -1.0;
        for (int frame = 0; frame < int(c.not_done_at * 60.0); ++frame) {
            const bool ended = movie->voice_completed();
            seconds(FRAME);
            if (ended && clock_after_voice < 0.0) clock_after_voice = movie->elapsed();
        }
        EXPECT_TRUE(finishes.empty());
        EXPECT_TRUE(movie->playing());
        seconds(c.done_by - c.not_done_at);
        EXPECT_EQ(finishes, std::vector<bool>{false});
        EXPECT_FALSE(wolf->locked);
        if (std::string(c.name) == "voice shorter than the file") {
            // At the voice's end the clock jumps to its length plus the frame.
            EXPECT_NEAR(clock_after_voice, 1.5 + FRAME, 1e-3);
        }
        movie->queue_free();
        seconds(FRAME);
    }
}

TEST_F(LevelMovieTest, PlayedToItsEndTheViewBlendsBackAndSkippedItCuts) {
    json file = movie_file();
    file["return_blend_seconds"] = 1.5;
    write_sequence("seq/blend.json", file);
    for (const bool skipped : {true, false}) {
        SCOPED_TRACE(skipped ? "skipped" : "played to its end");
        OriginalLevelSequence* movie = add_level_movie("seq/blend.json");
        ASSERT_TRUE(movie->start_sequence());
        seconds(1.0);
        movie->finish_sequence(skipped);
        auto* blend = dynamic_cast<SequenceCameraReturn*>(current_camera());
        if (skipped) {
            EXPECT_EQ(current_camera(), wolf_camera);
        } else {
            ASSERT_NE(blend, nullptr);
            EXPECT_EQ(blend->parent(), level);
            seconds(1.0);
            EXPECT_EQ(current_camera(), blend);   // still blending at 1 s
            seconds(0.6);
            EXPECT_EQ(current_camera(), wolf_camera);
        }
        movie->queue_free();
        seconds(FRAME);
    }
}

TEST_F(LevelMovieTest, TheSubtitleLineFollowsTheVoiceAndClosesAtTheEnd) {
    json file = movie_file();
    file["duration"] = 1.0;
    file["voice_path"] = "voices/es/hello.wav";
    file["text"] = "$10$Hola$5$lobo";
    write_sequence("seq/said.json", file);
    OriginalLevelSequence* movie = add_level_movie("seq/said.json");
    ASSERT_TRUE(movie->start_sequence());
    OriginalLevelDialogue* line = movie->dialogue();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pages, (std::vector<std::string>{"Hola", "lobo"}));
    EXPECT_EQ(line->voice.get(), movie->voice_player());
    EXPECT_FALSE(line->automatic);
    ASSERT_NE(line->card(), nullptr);
    EXPECT_TRUE(line->card()->visible());
    seconds(1.6);
    ASSERT_EQ(finishes, std::vector<bool>{false});
    EXPECT_FALSE(line->card()->visible());
}

// The director over a level folder "lvl" of the test's content root.
class DirectorTest : public LevelMovieTest {
protected:
    static constexpr const char* EVERYWHERE = R"({"min": [-100000, -100000, -100000], "max": [100000, 100000, 100000]})";
    static constexpr const char* NOWHERE = R"({"min": [90000, 90000, 90000], "max": [99000, 99000, 99000]})";

    void write_level(const std::string& level_id, const std::vector<int>& ids, const json& triggers) {
        json sequences = json::array();
        for (int id : ids) {
            sequences.push_back({{"cine_id", id}});
            json file = movie_file();
            file["duration"] = 1.0;
            write_sequence("lvl/cinematics/sequence_" + std::to_string(id) + ".json", file);
        }
        write_file(root_.file("lvl/data/import_audit.json"), json{{"level", level_id}, {"sequences", sequences}}.dump());
        write_file(root_.file("lvl/data/cinematic_triggers.json"), triggers.dump());
    }
    ImportedLevelCinematics* add_director() {
        auto made = std::make_unique<ImportedLevelCinematics>();
        made->base_directory = "lvl";
        return static_cast<ImportedLevelCinematics*>(level->add_child(std::move(made)));
    }
    static json trigger(int id, const char* box) { return {{"cine_id", id}, {"activation", json::array({json::parse(box)})}}; }
};

TEST_F(DirectorTest, MoviesOfTheAuditAndTheFirstTriggerThatHoldsTheWolf) {
    write_level("lvl_02", {0, 2, 5, 6, 1, 4},
                json::array({trigger(3, EVERYWHERE), trigger(7, NOWHERE), trigger(6, EVERYWHERE), trigger(5, EVERYWHERE)}));
    ImportedLevelCinematics* director = add_director();
    // The tutorial's ids are skipped; outside level 03, ids 1 and 4 are ordinary movies.
    std::vector<int> ids;
    for (const auto& [id, node] : director->movies()) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 5, 6}));
    EXPECT_EQ(director->movie_ids(), (std::vector<std::string>{"1", "2", "4", "5", "6"}));
    EXPECT_TRUE(director->level_movies().at(6)->allow_skip);

    seconds(0.2);   // the level settles first
    EXPECT_EQ(director->active_movie(), nullptr);
    seconds(0.1);
    // Only the earlier of the two triggers holding the wolf is tried.
    ASSERT_EQ(director->active_movie(), director->level_movies().at(6));
    EXPECT_TRUE(director->movie_playing("6"));
    EXPECT_FALSE(director->start_movie("5"));   // one movie at a time
    int frames = 0;
    while (director->active_movie() == director->level_movies().at(6) && frames++ < 120) seconds(FRAME);
    EXPECT_FALSE(director->has_active_movie());
    EXPECT_TRUE(director->movie_played("6"));
    // Movie 5 follows on the next frame, once the wolf is free.
    seconds(FRAME);
    EXPECT_EQ(director->active_movie(), director->level_movies().at(5));
    seconds(1.1);
    EXPECT_FALSE(director->intro_finished());
    EXPECT_EQ(director->capture_progress(), json::parse(R"({"played": [5, 6], "intro_finished": false})"));

    // Refusals: unknown ids, a played movie, a locked wolf; then the intro.
    EXPECT_FALSE(director->start_movie("9"));
    EXPECT_FALSE(director->start_movie("x"));
    EXPECT_FALSE(director->start_movie("5"));
    wolf->locked = true;
    EXPECT_FALSE(director->start_movie("2"));
    wolf->locked = false;
    ASSERT_TRUE(director->start_movie("2"));
    seconds(1.1);
    EXPECT_TRUE(director->intro_finished());
    EXPECT_FALSE(director->start_rock_movie(1, *wolf));   // not a rock movie here
}

TEST_F(DirectorTest, ARestoredEmptyRecordMarksOnlyTheIntroAndTheTriggerStartsAgain) {
    write_level("lvl_03", {2, 5, 1, 4}, json::array({trigger(5, EVERYWHERE)}));
    ImportedLevelCinematics* director = add_director();
    // The rolling-rock movies of level 03 are not made as level movies.
    EXPECT_EQ(director->movie_ids(), (std::vector<std::string>{"2", "5"}));
    EXPECT_FALSE(director->start_rock_movie(1, *wolf));
    int restored = 0;
    director->progress_restored().connect([&] { ++restored; });
    director->restore_progress(json::object());
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(director->intro_finished());
    EXPECT_TRUE(director->movie_played("2"));
    EXPECT_FALSE(director->movie_played("5"));
    EXPECT_FALSE(director->start_movie("2"));   // the intro counts as seen
    seconds(0.3);
    EXPECT_EQ(director->active_movie(), director->level_movies().at(5));

    // A record's ids are whole numbers; anything else in the list is passed over.
    ImportedLevelCinematics* again = add_director();
    again->restore_progress(json::parse(R"({"played": [5.0, "2", null]})"));
    EXPECT_TRUE(again->movie_played("5"));
    EXPECT_EQ(again->capture_progress(), json::parse(R"({"played": [2, 5], "intro_finished": true})"));
}

}  // namespace
}  // namespace woolbane::sequence_test
