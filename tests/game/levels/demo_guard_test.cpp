// Level 01's guard with the real wolf, sheep, flute and dynamite: a stray sheep on the ramp is fetched
// and carried back beside the flock, the flute draws the guard after the wolf, a blast blackens the
// guard and its alert portrait, and a stick set beside it also puts it on alert.
#include <gtest/gtest.h>

#include "game/levels/demo_level_fixture.h"

#include <nlohmann/json.hpp>

#include "actors/original_dulo.h"
#include "actors/original_dulo_indicator.h"
#include "actors/original_dulo_sheep_recovery.h"
#include "actors/original_sheep.h"
#include "contracts/blast_target.h"
#include "effects/original_burnt_tint.h"
#include "engine/app/platform_modules.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/render/shader_material.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "flow/entry_controller.h"
#include "game/register_game_classes.h"
#include "data/level_object_registry.h"
#include "items/dynamite_item.h"
#include "items/flute_item.h"
#include "levels/imported_level.h"
#include "models/legacy_skin_renderer.h"
#include "models/original_cinematic_actor.h"
#include "player/inventory_component.h"
#include "player/tovik_controller.h"
#include "support/test_paths.h"
#include "text/game_localization.h"

namespace woolbane {
namespace {

using engine::Vec3;
using S = OriginalDulo::State;

class DemoGuard : public demo_test::DemoLevelWorld {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level01"));
        guard_ = level_->get_node_as<OriginalDulo>("Dulo_100");
        ASSERT_NE(guard_, nullptr);
    }
    static float tint_of(const OriginalCinematicActor* model) {
        if (!model || !model->legacy_skin || model->legacy_skin->materials.empty()) return -1.0f;
        const auto* value = model->legacy_skin->materials.front()->shader_parameter(OriginalBurntTint::AMOUNT_PARAMETER);
        return value && std::holds_alternative<float>(*value) ? std::get<float>(*value) : 0.0f;
    }

    engine::LogCapture log_;
    LevelObjectRegistry::Scope keep_registrations_;
    OriginalDulo* guard_ = nullptr;
};

TEST_F(DemoGuard, AStrayOnTheRampIsCarriedBackBesideTheFlock) {
    auto* recovery = dynamic_cast<OriginalDuloSheepRecovery*>(guard_->sheep_recovery.get());
    ASSERT_NE(recovery, nullptr);
    ASSERT_TRUE(recovery->supported());
    auto* sheep = level_->get_node_as<OriginalSheep>("Sheep_104");
    ASSERT_NE(sheep, nullptr);
    // Lured down to the front of the plateau, in front of the guard, where it keeps ambling.
    sheep->set_global_position(Vec3(8.5f, sheep->global_position().y, 9.0f));
    for (int i = 0; i < 60 * 10 && !recovery->active(); ++i) {
        sheep->set_global_position(sheep->global_position() + Vec3(0.0f, 0.0f, 0.003f));
        tree_.run_frames(1);
    }
    ASSERT_TRUE(recovery->active());
    bool carried = false;
    for (int i = 0; i < 60 * 30 && recovery->active(); ++i) {
        tree_.run_frames(1);
        carried = carried || !recovery->carried.empty();
    }
    EXPECT_TRUE(carried);
    EXPECT_FALSE(recovery->active());
    EXPECT_FALSE(sheep->dulo_recovery_owner.get());
    const Vec3 drop = recovery->drop_point() + OriginalDuloSheepRecovery::DROP_OFFSETS[0];
    EXPECT_LT(OriginalDulo::horizontal_distance(sheep->global_position(), drop), 0.3f);
    EXPECT_NEAR(sheep->global_position().y, drop.y, 0.3f);
    // The guard goes back home to stand guard again.
    for (int i = 0; i < 60 * 20 && guard_->state != S::GUARD; ++i) tree_.run_frames(1);
    EXPECT_EQ(guard_->state, S::GUARD);
}

TEST_F(DemoGuard, TheFluteDrawsTheGuardAfterTheWolfAndABlastBlackensIt) {
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    auto* flute = level_->get_node_as<FluteItem>("Flute_106");
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(flute, nullptr);
    ASSERT_TRUE(inventory->add_item(flute->record(), flute, true));
    flute->set_owning_inventory(inventory);
    tree_.run_frames(2);
    // Behind the guard's back, 2.8 m off: within the tune's reach, out of its sight.
    const Vec3 home = guard_->global_position();
    wolf_->set_global_position(home + Vec3(2.8f, 0.1f, 0.0f));
    wolf_->velocity = Vec3(0.0f);
    tree_.run_frames(10);
    ASSERT_EQ(guard_->state, S::GUARD);
    ASSERT_TRUE(flute->use_item(*wolf_).success);
    tree_.run_frames(3);
    EXPECT_EQ(guard_->state, S::HYPNOTIZED);
    tree_.run_frames(120);
    EXPECT_GT(guard_->global_position().x, home.x + 0.5f);   // it walked after the tune
    EXPECT_EQ(guard_->clip, "hypnos2");                        // and sways where it stopped
    // A blast beside it: the guard and its portrait turn black, and it carries on.
    dynamic_cast<BlastTarget*>(guard_)->on_blast(guard_->global_position() + Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(tint_of(guard_->visual()), 1.0f);
    ASSERT_NE(guard_->indicator(), nullptr);
    EXPECT_FLOAT_EQ(tint_of(guard_->indicator()->portrait()), 1.0f);
    wolf_->respawn_at_checkpoint();
    tree_.run_frames(2);
    EXPECT_FLOAT_EQ(tint_of(guard_->visual()), 0.0f);
    EXPECT_FLOAT_EQ(tint_of(guard_->indicator()->portrait()), 0.0f);
}

TEST_F(DemoGuard, AStickSetBesideTheGuardBlackensItAndPutsItOnAlert) {
    auto* stick = level_->get_node_as<DynamiteItem>("Dynamite_104");
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    ASSERT_NE(stick, nullptr);
    ASSERT_NE(inventory, nullptr);
    wolf_->set_global_position(stick->home_position() + Vec3(0.6f, 0.05f, 0));
    tree_.run_frames(20);
    ASSERT_TRUE(stick->collect(*inventory));
    for (int i = 0; i < 240 && !inventory->has_item(stick->item_id()); ++i) tree_.run_frames(1);
    tree_.run_frames(60);
    inventory->state.select_class(DynamiteItem::CLASS_ID);
    inventory->equip_world_item(inventory->selected_record());
    ASSERT_EQ(stick->holder(), wolf_);
    // Behind the guard's back, standing still, and set down there.
    wolf_->set_global_position(guard_->global_position() + Vec3(2.0f, 0.1f, 0.0f));
    wolf_->velocity = Vec3(0.0f);
    tree_.run_frames(20);
    ASSERT_EQ(guard_->state, S::GUARD);
    ASSERT_TRUE(inventory->use_selected());
    for (int i = 0; i < 120 && stick->state() != DynamiteItem::State::Lit; ++i) tree_.run_frames(1);
    ASSERT_EQ(stick->state(), DynamiteItem::State::Lit);
    // The wolf runs off, out of the guard's watch, before the bang.
    wolf_->set_global_position(Vec3(0.0f, 0.1f, -14.0f));
    wolf_->velocity = Vec3(0.0f);
    for (int i = 0; i < 60 * 6 && stick->state() == DynamiteItem::State::Lit; ++i) tree_.run_frames(1);
    ASSERT_EQ(stick->state(), DynamiteItem::State::Explosion);
    EXPECT_TRUE(guard_->burnt);
    EXPECT_FLOAT_EQ(tint_of(guard_->visual()), 1.0f);
    EXPECT_TRUE(guard_->forced_alert);
    EXPECT_EQ(guard_->state, S::GUARD);   // not stunned, still guarding
}

}  // namespace
}  // namespace woolbane
