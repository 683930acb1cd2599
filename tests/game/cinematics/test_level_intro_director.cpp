// The intro director: the movies of a level's entry plan, starting them, and the chain to the last.
#include "game/cinematics/sequence_fixture.h"

#include "cinematics/level_intro_director.h"

namespace woolbane::sequence_test {
namespace {

// Writes two one-second movies and a catalog that chains them, then lets each test pick an entry
// plan by its level directory.
class IntroDirectorTest : public SequenceTest {
protected:
    // The base set-up comes first, since it provides the content root and the level used here.
    void SetUp() override {
        SequenceTest::SetUp();
        json first = movie_file();
        first["duration"] = 1.0;
        write_sequence("seq/first.json", first);
        write_sequence("seq/second.json", first);
        // Three plans over the same two movies: one runs from first to second, one ends on the
        // movie it starts with, and one starts with a name that no sequence has.
        write_file(root_.file(OriginalCameraCatalog::PATH), R"({
            "sequences": {
                "first": {"source": "seq/first.json", "kind": "intro_cinematic", "return_transition": "none",
                          "next": "second", "cine_id": 2},
                "second": {"source": "seq/second.json", "kind": "intro_cinematic", "return_transition": "iris",
                           "cine_id": 5}
            },
            "entries": {"levels/test": {"first": "first", "last": "second"},
                        "levels/alone": {"first": "first", "last": "first"},
                        "levels/broken": {"first": "nothing", "last": "second"}}
        })");
        // Comes after the write, so that the catalog is read from this file and not kept from an
        // earlier test.
        OriginalCameraCatalog::reset();
    }
    LevelIntroDirector* add_director(const std::string& directory) {
        auto director = std::make_unique<LevelIntroDirector>();
        // Set before the director joins the level, as its movies are looked up right after that.
        director->level_directory = directory;
        return static_cast<LevelIntroDirector*>(level->add_child(std::move(director)));
    }
};

TEST_F(IntroDirectorTest, ItHoldsThePlansChainAndPlaysItToTheLast) {
    LevelIntroDirector* director = add_director("levels/test");
    EXPECT_EQ(director->name(), "QuilloLessons");
    const auto movies = director->movies();
    ASSERT_EQ(movies.size(), 2u);
    // Movies are keyed by their cine_id, 2 and 5, not by their place in the chain.
    auto* first = dynamic_cast<OriginalSequence*>(movies.at(2));
    auto* second = dynamic_cast<OriginalSequence*>(movies.at(5));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->sequence_path, "seq/first.json");
    EXPECT_EQ(second->sequence_path, "seq/second.json");
    EXPECT_TRUE(first->allow_skip);

    // The whole text must be a number: reading only the leading digits would start movie 5.
    EXPECT_FALSE(director->start_movie("5x"));
    EXPECT_FALSE(director->start_movie("7"));
    ASSERT_TRUE(director->start_movie("2"));
    EXPECT_TRUE(director->has_active_movie());
    EXPECT_FALSE(director->start_movie("5")) << "one movie at a time";
    seconds(1.1);
    // The first handed on to the second, which is now playing.
    EXPECT_FALSE(director->intro_finished());
    EXPECT_TRUE(second->playing());
    EXPECT_EQ(director->active_movie(), second);
    // The second movie began about 0.1 s before this step, so 1.1 s more takes it past its
    // one-second end.
    seconds(1.1);
    EXPECT_TRUE(director->intro_finished());
    EXPECT_FALSE(director->has_active_movie());
    EXPECT_TRUE(wolf->iris) << "the last movie hands back through the iris";
    EXPECT_FALSE(director->start_movie("2")) << "a played movie does not play again";
}

TEST_F(IntroDirectorTest, ARefusalLeavesNoActiveMovie) {
    LevelIntroDirector* director = add_director("levels/alone");
    // The first movie names a next one in the catalog, but the plan's last movie ends the chain,
    // so only one is held.
    ASSERT_EQ(director->movies().size(), 1u);
    wolf->locked = true;   // a presenter holds the wolf
    EXPECT_FALSE(director->start_movie("2"));
    // Freed before the fade is set, so the second refusal has the fade as its only cause.
    wolf->locked = false;
    wolf->fade = 0.5f;     // the movie itself refuses during the fade-in
    EXPECT_FALSE(director->start_movie("2"));
    EXPECT_FALSE(director->has_active_movie());
    wolf->fade = 0.0f;
    // The refused attempts did not mark the movie as played, so it can still start.
    ASSERT_TRUE(director->start_movie("2"));
    seconds(1.1);
    EXPECT_TRUE(director->intro_finished());

    // A plan whose first movie is unknown gives no movies, even though its last one exists; a
    // directory without a plan gives none either.
    EXPECT_TRUE(add_director("levels/broken")->movies().empty());
    EXPECT_TRUE(add_director("levels/none")->movies().empty());
    LevelIntroDirector* restored = add_director("levels/none");
    // This director has no movies, so the finished flag can only come from the restored record.
    restored->restore_progress({{"intro_finished", true}});
    EXPECT_EQ(restored->capture_progress(), json({{"intro_finished", true}}));
}

}  // namespace
}  // namespace woolbane::sequence_test
