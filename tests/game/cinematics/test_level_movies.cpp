// Level movies and the level's cinematics director against a stand-in wolf: the level objects a movie
// stands in for, a movie without a camera track, where the wolf ends, the voice-led clock (also with a
// voice that cannot be loaded), the director's movies, triggers, starts and checkpoint progress, and
// level 03's rock movie with the real pushable rock and delivery box.
#include "game/cinematics/sequence_fixture.h"

#include "cinematics/imported_level_cinematics.h"
#include "cinematics/original_level_sequence.h"
#include "cinematics/original_rock_sequence.h"
#include "mechanics/original_delivery_box.h"
#include "mechanics/original_pushable_rock.h"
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

TEST_F(LevelMovieTest, InAnotherLanguageTheSubtitleLineStartsAgainInThatLanguage) {
    write_file(root_.file(GameLocalization::MANIFEST_PATH), R"({
        "languages": {"es": {"name": "Español"}, "en": {"name": "English"}},
        "fallback": "es",
        "files": {"seq/said.json": {"en": "seq/said_en.json"}}
    })");
    json file = movie_file();
    file["duration"] = 2.0;
    file["text"] = "$10$Hola$10$lobo";
    write_sequence("seq/said.json", file);
    file["text"] = "$10$Hello$10$wolf";
    write_sequence("seq/said_en.json", file);
    GameLocalization::reset_for_tests();
    OriginalLevelSequence* movie = add_level_movie("seq/said.json");
    ASSERT_TRUE(movie->start_sequence());
    seconds(1.2);
    ASSERT_TRUE(GameLocalization::select("en", false));
    movie->reload_localization();
    OriginalLevelDialogue* line = movie->dialogue();
    EXPECT_EQ(line->pages, (std::vector<std::string>{"Hello", "wolf"}));
    EXPECT_EQ(line->current_page, 0) << "from its start";
    ASSERT_NE(line->card(), nullptr);
    EXPECT_TRUE(line->card()->visible());
    EXPECT_TRUE(movie->playing());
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
    // The rolling-rock movies of level 03 are made too, but only their rock starts them.
    EXPECT_EQ(director->movie_ids(), (std::vector<std::string>{"1", "2", "4", "5"}));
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

// Level 03's rock movie 1 with the real pushable rock and a real sealed delivery box: the rock's actor
// "1:55" rolls 4 m along x in a second and carries the box's actor "1:56" along.
class RockMovieTest : public DirectorTest {
protected:
    static constexpr int64_t ROCK_RES = 49, BOX_RES = 63;

    void SetUp() override {
        DirectorTest::SetUp();
        write_level("lvl_03", {2, 1, 4}, json::array());
        json file = movie_file();
        file["duration"] = 1.0;
        file["actors"]["1:55"] = {{"directory", "static_crate"}, {"name", "MovieRock"}, {"resource", ROCK_RES}};
        file["actors"]["1:56"] = {{"directory", "static_crate"}, {"name", "MovieBox"}, {"resource", BOX_RES}};
        file["tracks"].push_back(json::parse(R"({"selector": 1, "index": 55, "records": [
            {"opcode": 1, "keys": [{"time": 0, "mode": 2, "value": [0, -70, 0]}, {"time": 1, "mode": 0, "value": [400, -70, 0]}]}]})"));
        file["tracks"].push_back(json::parse(R"({"selector": 1, "index": 56, "records": [
            {"opcode": 1, "keys": [{"time": 0, "mode": 2, "value": [0, -200, 0]}, {"time": 1, "mode": 0, "value": [300, -200, 0]}]}]})"));
        write_sequence("lvl/cinematics/sequence_1.json", file);
        auto made_rock = std::make_unique<OriginalPushableRock>();
        made_rock->apply_settings({{"definition", json::parse(R"({"res": 49, "box": {"min": [-70, -70, -70], "max": [70, 70, 70]},
            "props": {"0x8": 1, "0x24": 1}, "cine_camera_box": [{"min": [-500, -500, -500], "max": [500, 500, 500]}]})")}});
        made_rock->set_meta("original_resource", ROCK_RES);
        rock = static_cast<OriginalPushableRock*>(level->add_child(std::move(made_rock)));
        rock->set_position(Vec3(0, 0.7f, 0));
        auto made_box = std::make_unique<OriginalDeliveryBox>();
        made_box->held_for_rock = true;
        made_box->set_meta("original_resource", BOX_RES);
        box = static_cast<OriginalDeliveryBox*>(level->add_child(std::move(made_box)));
        box->set_position(Vec3(0, 2.0f, 0));
        box->set_state(OriginalDeliveryBox::SEALED);
        director = add_director();
    }
    OriginalRockSequence* rock_movie(int id) const { return dynamic_cast<OriginalRockSequence*>(director->level_movies().at(id)); }

    OriginalPushableRock* rock = nullptr;
    OriginalDeliveryBox* box = nullptr;
    ImportedLevelCinematics* director = nullptr;
};

TEST_F(RockMovieTest, OnlyARockMovieRollsItsRockWhileTheWolfPlaysOnAndItsBoxFallsAtTheEnd) {
    // Ids 1 and 4 are rock movies here, never skipped; the intro is not one and a rock cannot ask for it.
    ASSERT_NE(rock_movie(1), nullptr);
    ASSERT_NE(rock_movie(4), nullptr);
    EXPECT_EQ(rock_movie(2), nullptr);
    EXPECT_FALSE(rock_movie(1)->allow_skip);
    EXPECT_FALSE(director->start_rock_movie(2, *rock));
    EXPECT_FALSE(director->start_rock_movie(9, *rock));
    EXPECT_FALSE(director->start_movie("1")) << "a rock movie without its rock does not start";
    EXPECT_FALSE(director->has_active_movie());

    GameLocalization::camera_assists = false;
    rock->box_delivered = true;
    rock->sound_path = "sounds/cue.wav";
    ASSERT_TRUE(director->start_rock_movie(1, *rock));
    OriginalRockSequence* movie = rock_movie(1);
    EXPECT_EQ(director->active_movie(), movie);
    EXPECT_FALSE(rock->box_delivered);
    EXPECT_FALSE(director->start_rock_movie(1, *rock)) << "one movie at a time";
    // The wolf is the player's at once; the rock and its box are hidden and held by the movie.
    EXPECT_FALSE(wolf->locked);
    EXPECT_TRUE(wolf->visible());
    EXPECT_TRUE(wheel->visible());
    EXPECT_FALSE(movie->framing()->visible());
    EXPECT_TRUE(movie->released_camera);
    EXPECT_EQ(current_camera(), wolf_camera) << "the assists off: the view is the wolf's";
    EXPECT_FALSE(hud->visible());
    EXPECT_FALSE(rock->visible());
    EXPECT_TRUE(rock->movie_active);
    EXPECT_TRUE(box->movie_active);

    seconds(0.5);
    // Meanwhile the wolf walks on.
    wolf->set_position(Vec3(3, 0, 3));
    wolf->state = WolfState::WALK;
    EXPECT_NEAR(glm::length(rock->global_position() - movie->actor("1:55")->global_position()), 0.0f, 1e-4f);
    EXPECT_NEAR(rock->global_position().x, 2.0f, 0.1f);
    EXPECT_NEAR(box->global_position().x, 1.5f, 0.1f);
    EXPECT_EQ(box->state(), OriginalDeliveryBox::SEALED);
    // Its rolling sound loops where the movie's rock is.
    ASSERT_NE(movie->roll_sound(), nullptr);
    EXPECT_TRUE(movie->roll_sound()->is_playing());
    EXPECT_NEAR(glm::length(movie->roll_sound()->global_position() - movie->actor("1:55")->global_position()), 0.0f, 1e-4f);
    // Rolled 2 m along +x with a radius of 0.7 m: its top has turned forward by 2 / 0.7 rad.
    const engine::Vec3 turned = movie->rolling_basis * Vec3(0, 1, 0);
    EXPECT_NEAR(std::atan2(turned.x, turned.y), 2.0f / 0.7f, 0.1f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-4f);

    // Looked at on the frame it ends, before the freed rock falls.
    int frames = 0;
    while (director->has_active_movie() && frames++ < 40) seconds(FRAME);
    EXPECT_FALSE(director->has_active_movie());
    EXPECT_NEAR(glm::length(wolf->global_position() - Vec3(3, 0, 3)), 0.0f, 1e-4f) << "a rock movie never moves the wolf";
    EXPECT_EQ(wolf->state, WolfState::WALK);
    EXPECT_TRUE(rock->visible());
    EXPECT_TRUE(hud->visible());
    EXPECT_FALSE(rock->movie_active);
    EXPECT_NEAR(rock->global_position().x, 4.0f, 0.05f);
    EXPECT_EQ(rock->roll, movie->rolling_basis) << "the rock keeps its rolled orientation";
    EXPECT_FALSE(box->movie_active);
    EXPECT_EQ(box->state(), OriginalDeliveryBox::FALL) << "its box falls";
    EXPECT_FALSE(box->held_for_rock);
    EXPECT_FALSE(movie->roll_sound()->is_playing());
    // It plays again each time the rock reaches its trigger.
    EXPECT_TRUE(director->start_rock_movie(1, *rock));
}

TEST_F(RockMovieTest, WithTheAssistsOnTheMovieKeepsTheViewUntilTheWolfLeavesTheRocksCameraBox) {
    GameLocalization::camera_assists_enabled();   // the settings read first, then the assists on
    GameLocalization::camera_assists = true;
    wolf->set_position(Vec3(1, 0, 1));
    ASSERT_TRUE(director->start_rock_movie(1, *rock));
    OriginalRockSequence* movie = rock_movie(1);
    seconds(0.2);
    EXPECT_FALSE(movie->released_camera);
    EXPECT_EQ(current_camera(), movie->camera());
    wolf->set_position(Vec3(6, 0, 1));   // out of the box (x -5..5)
    seconds(FRAME);
    EXPECT_TRUE(movie->released_camera);
    EXPECT_EQ(current_camera(), wolf_camera);
    seconds(FRAME);
    EXPECT_EQ(current_camera(), wolf_camera);
}

}  // namespace
}  // namespace woolbane::sequence_test
