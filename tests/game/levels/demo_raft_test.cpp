// Level 02's raft in the demo level with the real wolf, the real level environment and the real fan:
// the pool's current drifts the raft to the bank toward -z, and the wolf riding it drives it back up
// the pool by blowing the level's fan down it.
#include <gtest/gtest.h>

#include "engine/app/platform_modules.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "flow/entry_controller.h"
#include "game/register_game_classes.h"
#include "items/fan_item.h"
#include "levels/imported_level.h"
#include "mechanics/original_raft.h"
#include "player/inventory_component.h"
#include "player/tovik_controller.h"
#include "support/test_paths.h"
#include "text/game_localization.h"

namespace woolbane {
namespace {

using engine::Vec3;

class DemoRaft : public ::testing::Test {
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
        raft_ = by_resource<OriginalRaft>(190);
        ASSERT_NE(raft_, nullptr);
    }
    void TearDown() override {
        GameLocalization::reset_for_tests();
        engine::UserData::set_root_for_tests("");
    }
    bool entry_done() const {
        const auto* entry = level_->get_node_as<EntryController>(EntryController::NODE_NAME);
        return entry && entry->stage() == EntryController::Stage::DONE;
    }
    template <typename T>
    T* by_resource(int64_t res) const {
        for (const auto& child : level_->children()) {
            const engine::Variant* meta = child->get_meta("original_resource");
            if (meta && engine::variant_int(*meta) == res)
                if (auto* found = dynamic_cast<T*>(child.get())) return found;
        }
        return nullptr;
    }

    testing_support::TempDir user_;
    engine::SceneTree tree_;
    ImportedLevel* level_ = nullptr;
    TovikController* wolf_ = nullptr;
    OriginalRaft* raft_ = nullptr;
};

TEST_F(DemoRaft, TheCurrentDriftsItToTheBankAndTheFanDrivesItBackUpThePool) {
    ASSERT_TRUE(raft_->initialized);
    const Vec3 start = raft_->global_position();
    tree_.run_frames(600);
    const Vec3 drifted = raft_->global_position();
    EXPECT_LT(drifted.z, start.z - 1.5f) << "the slow current runs toward -z";
    EXPECT_NEAR(drifted.x, start.x, 0.05f);
    EXPECT_FLOAT_EQ(drifted.y, start.y) << "against the bank it keeps its height";
    tree_.run_frames(60);
    EXPECT_NEAR(raft_->global_position().z, drifted.z, 0.02f) << "held by the bank";

    // The wolf takes the fan from the shore, boards and blows it down the pool.
    auto* fan = level_->get_node_as<FanItem>("Fan_163");
    if (!fan)
        for (const auto& child : level_->children())
            if (auto* f = dynamic_cast<FanItem*>(child.get()); f && f->global_position().x > 10.0f) fan = f;
    ASSERT_NE(fan, nullptr);
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    ASSERT_NE(inventory, nullptr);
    wolf_->set_global_position(fan->home_position() + Vec3(0.6f, 0.05f, 0));
    tree_.run_frames(20);
    ASSERT_TRUE(fan->collect(*inventory));
    for (int i = 0; i < 240 && !inventory->has_item(fan->item_id()); ++i) tree_.run_frames(1);
    tree_.run_frames(60);
    inventory->state.select_class(FanItem::CLASS_ID);
    inventory->equip_world_item(inventory->selected_record());
    ASSERT_EQ(fan->holder(), wolf_);
    wolf_->set_global_position(raft_->global_position() + Vec3(0, 0.05f, 0));
    wolf_->velocity = Vec3(0.0f);
    for (float yaw : {0.0f, engine::PI, engine::PI * 0.5f, -engine::PI * 0.5f}) {
        wolf_->set_skeleton_yaw(yaw);
        if (wolf_->item_facing().z < -0.9f) break;
    }
    ASSERT_LT(wolf_->item_facing().z, -0.9f);
    tree_.run_frames(20);
    ASSERT_TRUE(raft_->is_rider(*wolf_));
    ASSERT_TRUE(fan->use_item(*wolf_).success);
    tree_.run_frames(180);
    EXPECT_GT(raft_->global_position().z, drifted.z + 2.0f) << "driven up the pool against the current";
    EXPECT_TRUE(raft_->is_rider(*wolf_)) << "the wolf rides along";
}

}  // namespace
}  // namespace woolbane
