// The level entry's pair as the camera catalogue plans it: which director and movies the plan finds
// under a level root, and what the pair answers and does through them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cinematics/catalogue_entry_intro.h"
#include "contracts/level_director_contract.h"
#include "cinematics/original_camera_catalog.h"
#include "cinematics/original_sequence.h"
#include "engine/scene/node.h"
#include "levels/imported_level.h"

namespace woolbane {
namespace {

using nlohmann::json;

// A director that owns the movies it is given and records what it is asked to start.
class FakeDirector : public engine::Node, public LevelDirectorContract {
public:
    explicit FakeDirector(std::string name) : engine::Node(std::move(name)) {}
    // The new movie is owned as a child, and the map keeps a plain pointer to it under id. The
    // path is what ties a movie to a catalogue record. A repeated id would replace the earlier map
    // entry while both movies stay children.
    OriginalSequence* add_movie(int id, const std::string& path) {
        auto* movie = add_new_child<OriginalSequence>("Movie" + std::to_string(id));
        movie->sequence_path = path;
        movies_[id] = movie;
        return movie;
    }
    bool intro_finished() const override { return finished; }
    void set_intro_finished(bool f) override { finished = f; }
    std::map<int, engine::Node*> movies() const override { return movies_; }
    bool has_active_movie() const override { return busy; }
    // Accepts every request and keeps its id as text, so a test can check which movie was asked
    // for. A start does not change busy; tests set that by hand.
    bool start_movie(const std::string& cine_id) override {
        started.push_back(cine_id);
        return true;
    }
    json capture_progress() const override { return json::object(); }
    void restore_progress(const json&) override {}

    bool finished = false;
    bool busy = false;
    std::vector<std::string> started;

private:
    std::map<int, engine::Node*> movies_;
};

// Serves both as the plan's key in the catalogue and as the level root's folder; the two must
// match for the plan to be found.
const char* LEVEL = "assets/levels/lvl_09";

json movie_record(const char* source, int cine_id) {
    return {{"source", source}, {"kind", "intro_cinematic"}, {"return_transition", "iris"}, {"cine_id", cine_id}};
}

class CatalogueEntryIntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The plan names its movies by record key, and each record gives the file: opening leads
        // to a/sequence.json and closing to b/sequence.json.
        OriginalCameraCatalog::load_from(
            json{{"entries", {{LEVEL, {{"director", "Lessons"}, {"first", "opening"}, {"last", "closing"}}}}},
                 {"sequences",
                  {{"opening", movie_record("assets/cinematics/a/sequence.json", 4)},
                   {"closing", movie_record("assets/cinematics/b/sequence.json", 5)}}}},
            "test catalogue");
        root.asset_directory = LEVEL;
    }
    // The catalogue outlives the fixture, so the test data has to be dropped before another test
    // reads it.
    void TearDown() override { OriginalCameraCatalog::reset(); }
    FakeDirector* add_director(const char* name = "Lessons") {
        return static_cast<FakeDirector*>(root.add_child(std::make_unique<FakeDirector>(name)));
    }

    ImportedLevel root;   // never attached: only its folder and children are read
};

TEST_F(CatalogueEntryIntroTest, ThePlansDirectorAndMoviesMakeThePair) {
    FakeDirector* director = add_director();
    director->add_movie(1, "assets/cinematics/other/sequence.json");
    // The movie ids 7 and 8 differ from the records' cine ids 4 and 5, and movie 1 plays an
    // unrelated file, so the pair has to be found by path.
    director->add_movie(7, "assets/cinematics/a/sequence.json");
    OriginalSequence* last = director->add_movie(8, "assets/cinematics/b/sequence.json");
    auto pair = CatalogueEntryIntro::instance().intro_for(root);
    ASSERT_NE(pair, nullptr);
    EXPECT_FALSE(pair->intro_finished());
    EXPECT_FALSE(pair->last_played());
    EXPECT_FALSE(pair->director_busy());
    // The first movie starts by the catalogue's cine id of its record.
    EXPECT_TRUE(pair->start_first());
    EXPECT_EQ(director->started, std::vector<std::string>{"4"});
    // The pair already exists when these values change, so its answers must come from the director
    // and the movie at the time of each call.
    director->finished = true;
    director->busy = true;
    last->set_played(true);
    EXPECT_TRUE(pair->intro_finished());
    EXPECT_TRUE(pair->director_busy());
    EXPECT_TRUE(pair->last_played());
    // The end of the last movie reaches the entry once.
    engine::Node owner;
    int ends = 0;
    pair->on_last_finished(&owner, [&] { ++ends; });
    last->finished.emit(true);
    // The second emission must not be counted; the first one is, although its flag is true.
    last->finished.emit(false);
    EXPECT_EQ(ends, 1);
}

TEST_F(CatalogueEntryIntroTest, AnythingMissingOnTheWayGivesNoPair) {
    struct Case {
        const char* what;
        const char* directory;
        const char* director;
        const char* first_path;
        const char* last_path;
    };
    // Each case breaks one link and leaves the rest as in the working setup, so a null result has
    // a single cause.
    const Case cases[] = {
        {"a level the catalogue has no plan for", "assets/levels/lvl_03", "Lessons", "assets/cinematics/a/sequence.json",
         "assets/cinematics/b/sequence.json"},
        {"no director of the plan's name", LEVEL, "OtherLessons", "assets/cinematics/a/sequence.json",
         "assets/cinematics/b/sequence.json"},
        {"no movie plays the first record's file", LEVEL, "Lessons", "assets/cinematics/c/sequence.json",
         "assets/cinematics/b/sequence.json"},
        {"no movie plays the last record's file", LEVEL, "Lessons", "assets/cinematics/a/sequence.json",
         "assets/cinematics/c/sequence.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (root.child_count() > 0) root.remove_child(root.child(0));
        // The previous case's director and movies are gone by now; a leftover Lessons node could
        // otherwise satisfy the case that expects none.
        root.asset_directory = c.directory;
        FakeDirector* director = add_director(c.director);
        director->add_movie(1, c.first_path);
        director->add_movie(2, c.last_path);
        EXPECT_EQ(CatalogueEntryIntro::instance().intro_for(root), nullptr);
    }
    // A plan whose records the catalogue lacks.
    OriginalCameraCatalog::load_from(json{{"entries", {{LEVEL, {{"first", "opening"}, {"last", "closing"}}}}}}, "bare");
    while (root.child_count() > 0) root.remove_child(root.child(0));
    root.asset_directory = LEVEL;
    // The plan names no director, so the default name gets the lookup past that step. It then has
    // to stop at the records opening and closing, which this catalogue does not hold.
    add_director(OriginalCameraCatalog::DEFAULT_DIRECTOR)->add_movie(1, "assets/cinematics/a/sequence.json");
    EXPECT_EQ(CatalogueEntryIntro::instance().intro_for(root), nullptr);
}

}  // namespace
}  // namespace woolbane
