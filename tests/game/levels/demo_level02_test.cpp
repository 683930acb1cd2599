// The second demo level as the game builds it, with every registered kind: it builds from its data
// without a warning, its wolf slides down the slope its data names and leaves prints in its snow.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/app/platform_modules.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/register_game_classes.h"
#include "levels/entry_controller.h"
#include "levels/game_space.h"
#include "levels/imported_level.h"
#include "levels/level_object_registry.h"
#include "levels/original_slope_zones.h"
#include "levels/original_snow_effects.h"
#include "localization/game_localization.h"
#include "player/tovik_controller.h"
#include "support/test_paths.h"

namespace woolbane {
namespace {

class DemoLevel02Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
        engine::UserData::set_root_for_tests(user_.path());
        GameLocalization::reset_for_tests();
        // As the game does: the model scenes that objects load themselves use the same registry.
        engine::ClassRegistry& classes = engine::ClassRegistry::instance();
        engine::register_module_classes(classes);
        register_game_classes(classes);
        auto scene = engine::SceneLoader::load("scenes/levels/Level02", &classes);
        ASSERT_NE(scene, nullptr);
        level_ = dynamic_cast<ImportedLevel*>(scene.get());
        ASSERT_NE(level_, nullptr);
        tree_.set_fixed_step(true);
        tree_.set_current_scene(std::move(scene));
        ASSERT_FALSE(level_->build_failed()) << level_->build_error();
        wolf_ = level_->get_node_as<TovikController>("Player");
        ASSERT_NE(wolf_, nullptr);
        // The level opens with the iris, and the wolf stands still until it has opened.
        for (int i = 0; i < 120 && !entry_done(); ++i) tree_.run_frames(1);
        ASSERT_TRUE(entry_done());
    }
    bool entry_done() const {
        const auto* entry = level_->get_node_as<EntryController>(EntryController::NODE_NAME);
        return entry && entry->stage() == EntryController::Stage::DONE;
    }
    void TearDown() override { GameLocalization::reset_for_tests(); }

    nlohmann::json data(const char* file) {
        return *engine::JsonAccess::read_resource(level_->data_path(file));
    }

    engine::LogCapture log_;
    testing_support::TempDir user_;
    LevelObjectRegistry::Scope keep_registrations_;
    engine::SceneTree tree_;
    ImportedLevel* level_ = nullptr;
    TovikController* wolf_ = nullptr;
};

TEST_F(DemoLevel02Test, BuildsFromItsDataAlone) {
    EXPECT_TRUE(log_.contains(engine::LogLevel::Info, "[lvl_02] Native foundation: "));
    for (const auto& line : log_.lines()) EXPECT_LT(int(line.level), int(engine::LogLevel::Warning)) << line.text;
    for (const char* node : {"SlopeZones", "IceAccess", "SnowEffects", "StartPassageBoundary", "CameraVisualCollision",
                             "PlayerBoundaries", "OriginalObjectCollisions", "Rock_49"}) {
        EXPECT_TRUE(level_->find_child(node)) << node;
    }
    // Its own track, looping where the catalog says.
    const auto catalog = *engine::JsonAccess::read_resource("assets/audio/music/catalog.json");
    auto* music = level_->get_node_as<engine::AudioPlayer>("BGMPlayer");
    ASSERT_TRUE(music->stream());
    bool found = false;
    for (const auto& track : catalog["tracks"]) {
        if (std::find(track["levels"].begin(), track["levels"].end(), 2) != track["levels"].end()) {
            EXPECT_EQ(music->stream()->loop_begin(), track["start_sample"].get<int64_t>());
            EXPECT_EQ(music->stream()->loop_end(), track["end_sample"].get<int64_t>());
            found = true;
            break;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(music->stream()->loop_mode(), engine::AudioStream::LoopMode::Forward);
}

TEST_F(DemoLevel02Test, TheWolfSlidesDownTheSlopeAndWalksItsPrintsIntoTheSnow) {
    // Walking away from the start leaves prints.
    auto* snow = level_->get_node_as<OriginalSnowEffects>("SnowEffects");
    engine::InputScript walk;
    walk.press(tree_.service<engine::Input>().physics_steps_done() + 10, "move_forward");
    tree_.service<engine::Input>().set_replay(std::move(walk));
    tree_.run_frames(90);
    EXPECT_GE(snow->prints().size(), 3u);
    tree_.service<engine::Input>().release_all();
    tree_.run_frames(30);

    // Put down at the upper end of the slide box, the wolf slides.
    const auto box = GameSpace::original_box(data("slopes.json")["slide_boxes"][0]);
    ASSERT_TRUE(box);
    const engine::Vec3 top((box->upper.x + box->lower.x) * 0.5f + (box->upper.x - box->lower.x) * 0.4f, box->upper.y,
                           (box->upper.z + box->lower.z) * 0.5f);
    const auto ground = level_->world()->ext<engine::PhysicsWorld>().intersect_ray(top, top - engine::Vec3(0, 20, 0), 1);
    ASSERT_TRUE(ground);
    wolf_->set_position(ground->point + engine::Vec3(0, 0.05f, 0));
    auto* slopes = level_->get_node_as<OriginalSlopeZones>("SlopeZones");
    int slid = 0;
    for (int i = 0; i < 60; ++i) {
        tree_.run_frames(1);
        slid += wolf_->current_state() == WolfState::SLOPE_SLIDE;
    }
    EXPECT_GT(slid, 20);
    EXPECT_LT(wolf_->global_position().y, ground->point.y - 0.5f);   // down the slope
    // It ends on the valley floor.
    tree_.run_frames(120);
    EXPECT_FALSE(slopes->active);
    EXPECT_NE(wolf_->current_state(), WolfState::SLOPE_SLIDE);
}

}  // namespace
}  // namespace woolbane
