// The disguises in demo level 01 with the real wolf, guard and sheep: the level builds the sheep
// costume and two bushes; worn, the costume hides the wolf from Dulo where he would see it plainly,
// and its bleat calls the field's stray sheep, which follows; in the bush on his plateau, standing
// still, the wolf is overlooked, walking it is seen. In demo level 02 the ghost costume lying by the
// start is worn in its own model and boos.
#include <gtest/gtest.h>

#include <vector>

#include "actors/original_dulo.h"
#include "actors/original_sheep.h"
#include "engine/app/platform_modules.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "flow/entry_controller.h"
#include "game/register_game_classes.h"
#include "engine/audio/audio_player_3d.h"
#include "items/costume_visual.h"
#include "items/ghost_costume_item.h"
#include "items/sheep_costume_item.h"
#include "levels/imported_level.h"
#include "mechanics/original_bush.h"
#include "player/tovik_controller.h"
#include "support/test_paths.h"
#include "text/game_localization.h"

namespace woolbane {
namespace {

class DemoDisguises : public ::testing::Test {
protected:
    static constexpr int RED_ALERT = 2;
    void SetUp() override { load("scenes/levels/Level01"); }
    void load(const char* scene_path) {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
        engine::UserData::set_root_for_tests(user_.path());
        GameLocalization::reset_for_tests();
        engine::Rng::set_global_seed(engine::Rng::DEFAULT_SEED);
        engine::ClassRegistry& classes = engine::ClassRegistry::instance();
        engine::register_module_classes(classes);
        register_game_classes(classes);
        auto scene = engine::SceneLoader::load(scene_path, &classes);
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
        for (engine::Node* node : tree_.group_members(OriginalBush::GROUP))
            if (auto* bush = dynamic_cast<OriginalBush*>(node)) bushes_.push_back(bush);
        for (engine::Node* node : tree_.group_members("game_items"))
            if (auto* costume = dynamic_cast<SheepCostumeItem*>(node)) costume_ = costume;
            else if (auto* ghost = dynamic_cast<GhostCostumeItem*>(node)) ghost_ = ghost;
        for (const auto& child : level_->children())
            if (auto* guard = dynamic_cast<OriginalDulo*>(child.get())) dulo_ = guard;
    }
    void TearDown() override {
        GameLocalization::reset_for_tests();
        engine::UserData::set_root_for_tests("");
    }
    bool entry_done() const {
        const auto* entry = level_->get_node_as<EntryController>(EntryController::NODE_NAME);
        return entry && entry->stage() == EntryController::Stage::DONE;
    }
    // The frames out of `n` in which Dulo makes the wolf out, or is on red alert after it.
    int detected_over(int n) {
        int seen = 0;
        for (int i = 0; i < n; ++i) {
            tree_.run_frames(1);
            seen += dulo_->can_detect_player() || dulo_->alert_level == RED_ALERT;
        }
        return seen;
    }
    void put_wolf(const engine::Vec3& at) {
        wolf_->set_global_position(at + engine::Vec3(0, 0.05f, 0));
        wolf_->velocity = engine::Vec3(0.0f);
        tree_.run_frames(5);
    }
    void hold(const char* action, bool pressed) {
        engine::Input& input = tree_.service<engine::Input>();
        engine::InputScript script;
        if (pressed) script.press(input.physics_steps_done() + 1, action);
        else script.release(input.physics_steps_done() + 1, action);
        input.set_replay(std::move(script));
        tree_.run_frames(2);
    }

    testing_support::TempDir user_;
    engine::SceneTree tree_;
    ImportedLevel* level_ = nullptr;
    TovikController* wolf_ = nullptr;
    OriginalDulo* dulo_ = nullptr;
    SheepCostumeItem* costume_ = nullptr;
    GhostCostumeItem* ghost_ = nullptr;
    std::vector<OriginalBush*> bushes_;
};

TEST_F(DemoDisguises, TheCostumeHidesTheWolfFromDuloAndItsBleatBringsTheStraySheep) {
    ASSERT_NE(dulo_, nullptr);
    ASSERT_NE(costume_, nullptr);
    ASSERT_EQ(bushes_.size(), 2u);
    costume_->finish_equip(*wolf_);
    ASSERT_EQ(wolf_->costume(), "sheep");
    ASSERT_NE(wolf_->costume_model(), nullptr);

    // In his pen, a few metres in front of him down the ramp.
    const engine::Vec3 front = dulo_->global_position() + engine::Vec3(-2.5f, 0, 0.3f);
    put_wolf(front);
    EXPECT_EQ(detected_over(300), 0);

    // Near the stray sheep of the field, a bleat calls it.
    OriginalSheep* stray = nullptr;
    for (engine::Node* node : tree_.group_members(SheepCallReceiver::GROUP)) {
        auto* sheep = dynamic_cast<OriginalSheep*>(node);
        if (sheep && sheep->global_position().x < -5.0f) stray = sheep;
    }
    ASSERT_NE(stray, nullptr);
    put_wolf(stray->global_position() + engine::Vec3(3.0f, 0, 0));
    EXPECT_TRUE(costume_->use_item(*wolf_).success);
    EXPECT_EQ(stray->call_actor.get(), wolf_);
    const engine::Vec3 start = stray->global_position();
    put_wolf(stray->global_position() + engine::Vec3(5.0f, 0, 0));
    tree_.run_frames(180);
    EXPECT_EQ(stray->call_actor.get(), wolf_);
    EXPECT_GT(stray->global_position().x, start.x + 1.0f) << "it followed the wolf";

    // Out of the costume the same place in front of Dulo is in his sight.
    costume_->store();
    ASSERT_EQ(wolf_->costume(), "");
    put_wolf(front);
    EXPECT_GT(detected_over(300), 0);
}

TEST_F(DemoDisguises, InTheBushOnHisPlateauDuloOverlooksTheStillWolfAndSeesItWalk) {
    ASSERT_NE(dulo_, nullptr);
    ASSERT_EQ(bushes_.size(), 2u);
    OriginalBush* bush = bushes_[0]->home.x > bushes_[1]->home.x ? bushes_[0] : bushes_[1];   // the one in the pen
    put_wolf(bush->global_position() + engine::Vec3(0.6f, 0, 0));
    ASSERT_TRUE(bush->interact(*wolf_));
    tree_.run_frames(120);
    ASSERT_TRUE(bush->worn());
    ASSERT_EQ(wolf_->worn_bush(), bush);
    ASSERT_FALSE(bush->is_rising());
    EXPECT_TRUE(bush->hidden_from_dulo());
    EXPECT_EQ(detected_over(300), 0);
    // Walking about in it, it is seen sooner or later.
    int seen = 0;
    for (const char* way : {"move_forward", "move_backward", "move_forward", "move_backward"}) {
        hold(way, true);
        seen += detected_over(40);
        hold(way, false);
    }
    EXPECT_GT(seen, 0);
}

class DemoLevel02Disguises : public DemoDisguises {
protected:
    void SetUp() override { load("scenes/levels/Level02"); }
};

TEST_F(DemoLevel02Disguises, TheGhostCostumeLyingByTheStartBoos) {
    ASSERT_NE(ghost_, nullptr);
    EXPECT_TRUE(ghost_->available());
    ghost_->finish_equip(*wolf_);
    ASSERT_EQ(wolf_->costume(), "ghost");
    ASSERT_NE(wolf_->costume_model(), nullptr) << "the ghost's own model replaces the wolf's";
    EXPECT_TRUE(ghost_->use_item(*wolf_).success);
    ASSERT_NE(ghost_->sound(), nullptr);
    EXPECT_TRUE(ghost_->sound()->is_playing());
    tree_.run_frames(2);
    EXPECT_EQ(dynamic_cast<CostumeVisual*>(wolf_->costume_model())->current_clip(), "action");
}

}  // namespace
}  // namespace woolbane
