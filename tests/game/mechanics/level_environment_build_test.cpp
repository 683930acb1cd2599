// The level environment as the data-driven level build makes it, with the game's own registrations:
// it reads environment.json beside the level's other data, drops a bad water record with a warning,
// sets the piranha inside the water swimming and leaves the one outside it where it stands, says once
// that the level's boards are not built, and attaches the level's texture scroller.
#include <gtest/gtest.h>

#include "../levels/level_build_fixture.h"
#include "data/level_object_registry.h"
#include "engine/core/log.h"
#include "engine/scene/class_registry.h"
#include "game/cinematics_classes.h"
#include "game/effects_classes.h"
#include "game/mechanics_classes.h"
#include "mechanics/original_level_environment.h"
#include "models/original_cinematic_actor.h"

namespace woolbane::level_test {
namespace {

TEST_F(LevelBuildFixture, TheEnvironmentTakesTheLevelsWaterPiranhasAndScroller) {
    engine::ClassRegistry classes;
    register_cinematics_classes(classes);   // the plain model actors
    register_effects_classes(classes);      // the texture scroller
    register_mechanics_classes(classes);    // the environment
    engine::LogCapture log;
    // World water from (0, -3, -5) to (5, 0, 0); one piranha in it, one on dry land.
    ImportedLevel* level = build_copy(
        "lvl_t2",
        {{"environment.json",
          R"({"water": [{"min": [0, 0, 0], "max": [500, 300, 500]}, {"min": [0, 0], "max": [1, 1, 1]}],
              "seesaw": {"res": 9}})"},
         {"texture_scroll.json", "[]"},
         {"entities.json",
          R"([{"class_id": 117, "class_name": "Piranhas", "model_res": 11, "res": 60, "pos": [2, -1, 2], "rot": [0, 0, 0]},
              {"class_id": 117, "class_name": "Piranhas", "model_res": 11, "res": 61, "pos": [10, 0, -10], "rot": [0, 0, 0]}])"}},
        true);
    ASSERT_FALSE(level->build_failed()) << level->build_error();
    auto* environment = level->get_node_as<OriginalLevelEnvironment>("LevelEnvironment");
    ASSERT_NE(environment, nullptr);
    ASSERT_EQ(environment->water.size(), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "environment.json: water[1]"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "environment.json: seesaws"));
    EXPECT_TRUE(environment->water_at(engine::Vec3(2, -1, -2)).has_value());
    ASSERT_EQ(environment->school.fish.size(), 1u);
    auto* swimmer = level->get_node_as<OriginalCinematicActor>("Piranhas_60");
    auto* ashore = level->get_node_as<OriginalCinematicActor>("Piranhas_61");
    ASSERT_TRUE(swimmer && ashore);
    EXPECT_EQ(environment->school.fish[0].visual.get(), swimmer);
    EXPECT_NEAR(swimmer->global_position().y, 0.0f, 1e-5f);   // at the water's top
    const engine::Vec3 still = ashore->global_position();
    tree_->run_frames(30);
    EXPECT_EQ(ashore->global_position(), still);
    EXPECT_NE(level->find_child(LevelObjectRegistry::TEXTURE_SCROLL), nullptr);
    EXPECT_EQ(environment->audio_folder, "assets/levels/lvl_t2/audio");
}

}  // namespace
}  // namespace woolbane::level_test
