// Level 02's frozen river in the demo level with the real wolf, the real level environment and the
// real crane model: the wolf jumping into the river freezes, drifts down to the crane and is set down
// on the plateau in front of it, clear of the water, in its shore block.
#include <gtest/gtest.h>

#include "engine/app/platform_modules.h"
#include "engine/core/rng.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "flow/entry_controller.h"
#include "game/register_game_classes.h"
#include "levels/imported_level.h"
#include "mechanics/original_frozen_river.h"
#include "player/original_water_motion.h"
#include "player/tovik_controller.h"
#include "support/test_paths.h"
#include "text/game_localization.h"

namespace woolbane {
namespace {

using engine::Vec3;

class DemoRiver : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
        engine::UserData::set_root_for_tests(user_.path());
        GameLocalization::reset_for_tests();
        engine::Rng::set_global_seed(engine::Rng::DEFAULT_SEED);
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
        for (int i = 0; i < 900 && !entry_done(); ++i) tree_.run_frames(1);
        ASSERT_TRUE(entry_done());
        river_ = level_->get_node_as<OriginalFrozenRiver>(OriginalFrozenRiver::NODE_NAME);
        ASSERT_NE(river_, nullptr);
    }
    void TearDown() override {
        GameLocalization::reset_for_tests();
        engine::UserData::set_root_for_tests("");
    }
    bool entry_done() const {
        const auto* entry = level_->get_node_as<EntryController>(EntryController::NODE_NAME);
        return entry && entry->stage() == EntryController::Stage::DONE;
    }
    OriginalFrozenWater& frozen() { return static_cast<OriginalWaterMotion*>(wolf_->water_motion.get())->frozen; }

    testing_support::TempDir user_;
    engine::SceneTree tree_;
    ImportedLevel* level_ = nullptr;
    TovikController* wolf_ = nullptr;
    OriginalFrozenRiver* river_ = nullptr;
};

TEST_F(DemoRiver, TheWolfJumpingInFreezesDriftsToTheCraneAndIsSetOnThePlateau) {
    ASSERT_TRUE(river_->record.usable) << river_->record.fault;
    ASSERT_NE(river_->crane.get(), nullptr);
    EXPECT_EQ(river_->floes.size(), 3u);
    const Vec3 crane = static_cast<engine::Node3D*>(river_->crane.get())->global_position();

    // The wolf drops into the river's upstream end from above.
    const Vec3 upstream = river_->record.trajectory.front();
    wolf_->set_global_position(Vec3(upstream.x, 4.6f, upstream.z));
    wolf_->velocity = Vec3(0.0f);
    for (int i = 0; i < 180 && !river_->owns(*wolf_); ++i) tree_.run_frames(1);
    ASSERT_TRUE(river_->owns(*wolf_)) << "frozen in the river's water, the wolf is the river's";
    EXPECT_TRUE(frozen().frozen);

    for (int i = 0; i < 1800 && river_->crane_cargo.get() != wolf_; ++i) tree_.run_frames(1);
    ASSERT_EQ(river_->crane_cargo.get(), wolf_) << "the current brings it to the crane";
    for (int i = 0; i < 900 && river_->owns(*wolf_); ++i) tree_.run_frames(1);
    ASSERT_FALSE(river_->owns(*wolf_));
    tree_.run_frames(20);
    const Vec3 at = wolf_->global_position();
    EXPECT_EQ(frozen().shore_phase, OriginalFrozenWater::ShorePhase::GROUND) << "set down, it waits in its shore block";
    EXPECT_NEAR(at.x, crane.x + OriginalFrozenRiver::WOLF_DROP.x, 0.05f);
    EXPECT_NEAR(at.z, crane.z + OriginalFrozenRiver::WOLF_DROP.z, 0.05f);
    EXPECT_FALSE(river_->contains(at)) << "on open ground, not back in the water";
    EXPECT_TRUE(wolf_->is_on_floor());

}

}  // namespace
}  // namespace woolbane
