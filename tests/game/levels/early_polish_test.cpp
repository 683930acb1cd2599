// The early polish of the level-01 build: birds, ambient sounds and cacti from early_polish.json, with
// fakes for the ambient kinds and the real solid bodies the cacti take.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/level_classes.h"
#include "game/level_collision_classes.h"
#include "levels/original_early_polish.h"
#include "level_build_fixture.h"

namespace woolbane::level_test {
namespace {

// Each test builds a copy of level lvl_t1 with its own early_polish.json, then looks at the nodes,
// the records handed on and the log. The fake factories from SetUp note the records they are given
// in made_, in build order, so a test can tell which entries got through and what was added to
// them. Cacti hang on bodies built from solid_boxes.json, which is why build_with supplies that
// file along with the polish.
class EarlyPolishTest : public LevelBuildFixture {
protected:
    void SetUp() override {
        LevelBuildFixture::SetUp();
        register_level_collision_objects();
        register_level_ground_objects();
        using R = LevelObjectRegistry;
        // The fake model keeps the scene path it was asked for as metadata, so a test can read it
        // back later.
        R::set_model_actor_factory([](const std::string& worn) {
            auto model = std::make_unique<Logged>();
            model->set_meta("model_scene", worn);
            return model;
        });
        // These factories write to the fixture through this, so they may run only while it is
        // alive. They also check that the player is already in the level when the polish objects
        // are built.
        for (const char* kind : {R::AMBIENT_BIRD, R::AMBIENT_SOUND, OriginalEarlyPolish::CACTUS}) {
            R::register_record_object(kind, [kind, this](LevelRoot& level, const json& record) {
                made_.push_back({kind, record});
                EXPECT_EQ(level.player_node(), level.level_node().find_child("Player"));
                return std::make_unique<Logged>();
            });
        }
    }
    // Cactus_9 is the one cactus body described here, so a cactus entry with res 9 finds its place
    // and one with res 10 does not. An empty optional is the case of an absent file.
    ImportedLevel* build_with(const std::optional<std::string>& polish) {
        return build_copy("lvl_t1", {{"early_polish.json", polish},
                                     {"solid_boxes.json", R"([{"class_name": "Cactus", "res": 9, "position": [4, 0, 4], "boxes": []}])"}},
                          false);
    }
    std::vector<std::pair<std::string, json>> made_;
};

TEST_F(EarlyPolishTest, BirdsSoundsAndCactiFromTheirRecords) {
    engine::LogCapture log;
    ImportedLevel* level = build_with(R"({
        "birds": [{"res": 1, "route": [1, 2]}, {"res": "one"}],
        "ambient": [{"res": 2, "sound_id": 5, "pos": [1, 2, 3]}, {"res": 3, "sound_id": 6, "pos": [0, 0, 0]}, {"res": 4, "pos": [0, 0, 0]}],
        "sounds": {"5": "assets/audio/sfx/wind.wav"},
        "cacti": [{"res": 9, "directory": "assets/models/cactus", "rot_deg": [0, 90, 0]},
                  {"res": 10, "directory": "assets/models/cactus", "rot_deg": [0, 0, 0]}]})");
    ASSERT_FALSE(level->build_failed());
    // The polish runs last: its objects follow the goals.
    const auto names = child_names(*level);
    // Guards the end() - 3 below. The cactus is not among these names because it hangs under its
    // collision body.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"Bird_1", "AmbientSound_2", "AmbientSound_3"}));
    // The number in a warning counts from zero within its own list: [1] is the bird whose res is a
    // string, [2] the sound without a sound_id.
    for (const char* warning : {"early_polish.json: bad field [1].res", "early_polish.json: bad field [2].sound_id",
                                "no solid body Cactus_10"}) {
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, warning)) << warning;
    }
    // Four of the seven entries are built: bird 1, sounds 2 and 3, and cactus 9. One bad entry
    // does not stop those after it.
    ASSERT_EQ(made_.size(), 4u);
    EXPECT_EQ(made_[0].second, (json{{"res", 1}, {"route", {1, 2}}}));
    EXPECT_EQ(made_[1].second["sound_path"], "assets/audio/sfx/wind.wav");
    EXPECT_EQ(made_[2].second["sound_path"], "");   // no sound of its id
    // The record's z changes sign on the way into the scene: 3 becomes -3.
    expect_near(level->get_node_as<Node3D>("AmbientSound_2")->global_position(), Vec3(1, 2, -3));

    // The cactus: its model under its solid body, turned by degrees, still; the behaviour beside it.
    EXPECT_EQ(made_[3].first, OriginalEarlyPolish::CACTUS);
    Node* body = level->find_child("OriginalObjectCollisions")->find_child("Cactus_9");
    ASSERT_TRUE(body);
    auto* model = dynamic_cast<Node3D*>(body->find_child("Model"));
    ASSERT_TRUE(model);
    EXPECT_EQ(engine::variant_string(*model->get_meta("model_scene")), "assets/models/cactus/worn");
    EXPECT_FALSE(model->is_processing());
    // The turn about y changes sign too, so 90 degrees in the record is minus a quarter turn here.
    expect_near(model->rotation(), Vec3(0, -engine::PI / 2, 0), 1e-5f);
    EXPECT_EQ(body->child_count(), 2);
}

TEST_F(EarlyPolishTest, MissingKeysAndBrokenFiles) {
    struct Case {
        const char* name;
        std::optional<std::string> content;
        size_t made;
        const char* warning;   // "" for none
    };
    // In the second case sound id 1 has no sounds table to look in, yet the sound is still made,
    // hence 2.
    const Case cases[] = {
        {"absent", std::nullopt, 0, ""},
        {"birds and sounds only", R"({"birds": [{"res": 1}], "ambient": [{"res": 2, "sound_id": 1, "pos": [0, 0, 0]}], "cacti": []})", 2, ""},
        {"not JSON", "{\"birds\": [", 0, "Early polish skipped"},
        {"a list", "[]", 0, "Early polish skipped"},
        {"birds of the wrong kind", R"({"birds": {"res": 1}, "sounds": 3})", 0, "bad field birds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_copy();
        // Without this the two objects of the second case would still be counted in the third.
        made_.clear();
        engine::LogCapture log;
        ImportedLevel* level = build_with(c.content);
        ASSERT_FALSE(level->build_failed());
        EXPECT_EQ(made_.size(), c.made);
        if (*c.warning) {
            EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.warning));
        }
        // Broken content costs a warning and the objects concerned, never an error or a failed
        // build.
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    }
}

}  // namespace
}  // namespace woolbane::level_test
