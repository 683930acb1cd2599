// The demo levels as the game builds them, with every registered kind. Level 01: one sheep of the
// pen sleeps in its own model and snores now and then. Level 02: it builds from its data without a
// warning, its wolf slides down the slope its data names, also with a sheep held high in the carry's
// own slide, and leaves prints in its snow; the bull in its paddock wakes, charges, skids into its
// fence and goes back to sleep; in its pools the wolf swims and walks out, a piranha bites it a second
// after it swims in, and the shark lunges at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/original_bull.h"
#include "actors/original_dulo.h"
#include "actors/original_grounded_actor.h"
#include "contracts/climb_zone_contract.h"
#include "contracts/cover_rock_contract.h"
#include "contracts/pickup_contract.h"
#include "actors/original_flock.h"
#include "actors/original_sheep.h"
#include "actors/original_shark.h"
#include "mechanics/original_hidden_rock.h"
#include "mechanics/original_delivery_box.h"
#include "mechanics/original_mailbox.h"
#include "cinematics/imported_level_cinematics.h"
#include "cinematics/original_rock_sequence.h"
#include "cinematics/sequence_camera_return.h"
#include "mechanics/original_pushable_rock.h"
#include "mechanics/original_seesaw.h"
#include "models/original_cinematic_actor.h"
#include "engine/app/platform_modules.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/physics/physics_world.h"
#include "engine/render/spring_arm.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/register_game_classes.h"
#include "flow/entry_controller.h"
#include "flow/original_checkpoint_manager.h"
#include "data/game_space.h"
#include "levels/imported_level.h"
#include "data/level_object_registry.h"
#include "levels/original_slope_zones.h"
#include "levels/original_snow_effects.h"
#include "effects/original_sprite_emitter.h"
#include "models/legacy_skin_renderer.h"
#include "mechanics/original_level_environment.h"
#include "contracts/fall_zone_contract.h"
#include "mechanics/original_breakable_ground.h"
#include "mechanics/original_buried_mines.h"
#include "mechanics/original_falling_gate.h"
#include "mechanics/original_pressure_button.h"
#include "mechanics/original_sliding_ice.h"
#include "player/original_water_motion.h"
#include "text/game_localization.h"
#include "engine/render/camera.h"
#include "engine/render/spring_arm.h"
#include "player/tovik_camera_clearance.h"
#include "player/tovik_controller.h"
#include "player/inventory_component.h"
#include "items/dynamite_item.h"
#include "items/flute_item.h"
#include "items/mine_detector_item.h"
#include "items/original_defusable_mine.h"
#include "items/original_mine_panel.h"
#include "items/original_detector_gauge.h"
#include "items/rocket_item.h"
#include "items/umbrella_item.h"
#include "inventory/original_inventory_wheel.h"
#include "items/original_world_note.h"
#include "text/original_text_box.h"
#include "mechanics/original_bridge.h"
#include "mechanics/original_leaf_zone.h"
#include "mechanics/original_telescope.h"
#include "mechanics/original_time_keeper.h"
#include "save/original_progress.h"
#include "items/original_breakable_rocks.h"
#include "items/original_elastic_controller.h"
#include "items/original_elastic_item.h"
#include "items/original_elastic_tree.h"
#include "support/test_paths.h"

namespace woolbane {
namespace {

class DemoLevelTest : public ::testing::Test {
protected:
    // Builds the level and lets its entry (its intro, then the iris) play out.
    void load(const char* scene_path) {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
        engine::UserData::set_root_for_tests(user_.path());
        GameLocalization::reset_for_tests();
        engine::Rng::set_global_seed(engine::Rng::DEFAULT_SEED);   // the creatures seed their own streams from it
        // As the game does: the model scenes that objects load themselves use the same registry.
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
        // The level opens with its intro or the iris, and the wolf stands still until it has opened.
        for (int i = 0; i < ENTRY_FRAMES && !entry_done(); ++i) tree_.run_frames(1);
        ASSERT_TRUE(entry_done());
    }
    static constexpr int ENTRY_FRAMES = 900;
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

class DemoLevel01Test : public DemoLevelTest {
protected:
    void SetUp() override { load("scenes/levels/Level01"); }
};

class DemoLevel02Test : public DemoLevelTest {
protected:
    void SetUp() override { load("scenes/levels/Level02"); }
    // The wolf put down at the upper end of the slide box, on the ground.
    void put_wolf_atop_the_slope() {
        const auto box = GameSpace::original_box(data("slopes.json")["slide_boxes"][0]);
        ASSERT_TRUE(box);
        const engine::Vec3 top((box->upper.x + box->lower.x) * 0.5f + (box->upper.x - box->lower.x) * 0.4f,
                               box->upper.y, (box->upper.z + box->lower.z) * 0.5f);
        const auto ground =
            level_->world()->ext<engine::PhysicsWorld>().intersect_ray(top, top - engine::Vec3(0, 20, 0), 1);
        ASSERT_TRUE(ground);
        slope_top_ = ground->point;
        wolf_->set_position(slope_top_ + engine::Vec3(0, 0.05f, 0));
    }
    engine::Vec3 slope_top_{0.0f};
};

std::vector<OriginalSheep*> sheep_of(engine::Node& level) {
    std::vector<OriginalSheep*> out;
    for (engine::Node* node : level.tree()->group_members(SheepItemReceiver::GROUP))
        if (auto* sheep = dynamic_cast<OriginalSheep*>(node)) out.push_back(sheep);
    return out;
}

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
    put_wolf_atop_the_slope();
    auto* slopes = level_->get_node_as<OriginalSlopeZones>("SlopeZones");
    int slid = 0;
    for (int i = 0; i < 60; ++i) {
        tree_.run_frames(1);
        slid += wolf_->current_state() == WolfState::SLOPE_SLIDE;
    }
    EXPECT_GT(slid, 20);
    EXPECT_LT(wolf_->global_position().y, slope_top_.y - 0.5f);   // down the slope
    // It ends on the valley floor.
    tree_.run_frames(120);
    EXPECT_FALSE(slopes->active);
    EXPECT_NE(wolf_->current_state(), WolfState::SLOPE_SLIDE);
}

TEST_F(DemoLevel02Test, CarryingASheepTheWolfSlidesDownInTheCarrysOwnSlide) {
    std::vector<OriginalSheep*> sheep = sheep_of(*level_);
    ASSERT_FALSE(sheep.empty());
    OriginalSheep* carried = sheep.front();
    carried->set_global_position(wolf_->global_position() + wolf_->item_facing() * 0.8f);
    ASSERT_TRUE(carried->interact(*wolf_));
    tree_.run_frames(90);
    ASSERT_EQ(carried->carried_by(), wolf_);
    put_wolf_atop_the_slope();
    int slid = 0;
    for (int i = 0; i < 60; ++i) {
        tree_.run_frames(1);
        if (wolf_->current_state() != WolfState::SLOPE_SLIDE) continue;
        ++slid;
        EXPECT_EQ(wolf_->current_clip(), "sheep_carry_slide");
    }
    EXPECT_GT(slid, 20);
    EXPECT_EQ(carried->carried_by(), wolf_);
}

TEST_F(DemoLevel01Test, OneSheepOfThePenSleepsAndSnores) {
    std::vector<OriginalSheep*> sleepers;
    for (OriginalSheep* sheep : sheep_of(*level_))
        if (sheep->sleepy) sleepers.push_back(sheep);
    ASSERT_EQ(sleepers.size(), 1u);
    OriginalSheep* sleeper = sleepers.front();
    const OriginalFlock* flock = sleeper->flock_node();
    ASSERT_TRUE(flock && flock->guard.get());
    const OriginalDulo& guard = *flock->guard.get();
    EXPECT_TRUE(OriginalDulo::contains(sleeper->home, guard.rules.orange));
    // Lying in its own model, which has the sleep clip.
    const OriginalCinematicActor* lying = sleeper->sleeping_visual();
    ASSERT_NE(lying, nullptr);
    EXPECT_TRUE(lying->is_visible_in_tree());
    EXPECT_FALSE(sleeper->visual()->is_visible_in_tree());
    EXPECT_EQ(lying->idle_clip, OriginalSheep::SLEEP_CLIP);
    EXPECT_NE(lying->rig().clip(OriginalSheep::SLEEP_CLIP), nullptr);
    // Its snore, the level's sound 274, starts within a minute; it never walks meanwhile.
    const std::string snore = guard.sounds.at(std::to_string(OriginalSheep::SLEEP_SOUND));
    const engine::Vec3 home = sleeper->global_position();
    bool snored = false;
    for (int i = 0; i < 60 * 60 && !snored; ++i) {
        tree_.run_frames(1);
        const engine::AudioPlayer3D* voice = sleeper->sheep_audio();
        snored = voice->is_playing() && voice->stream() && voice->stream()->path() == snore;
    }
    EXPECT_TRUE(snored);
    EXPECT_LT(glm::length(sleeper->global_position() - home), 1e-3f);
}

// A sheep taken out of the pen and the wolf in the first checkpoint: after the quiet time the
// checkpoint moves that sheep's respawn point to its own box, and the sheep goes back there, not to
// the pen, when the wolf respawns.
TEST_F(DemoLevel01Test, TheFirstCheckpointTakesTheSheepAwayFromThePen) {
    auto* manager = level_->get_node_as<OriginalCheckpointManager>(OriginalCheckpointManager::NODE_NAME);
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(manager->entries.empty());
    const OriginalCheckpointManager::Entry& first = manager->entries.front();
    ASSERT_TRUE(first.sheep.has_value());
    std::vector<OriginalSheep*> flock = sheep_of(*level_);
    ASSERT_FALSE(flock.empty());
    OriginalSheep* taken = nullptr;
    for (OriginalSheep* sheep : flock)
        if (!sheep->sleepy) taken = sheep;
    ASSERT_NE(taken, nullptr);
    const engine::Vec3 spot = manager->destination_point(*first.sheep);
    // Both put inside the entry's trigger, a metre apart.
    const engine::Vec3 wolf_at = manager->destination_point(*first.wolf);
    wolf_->set_global_position(wolf_at + engine::Vec3(0, 0.05f, 0));
    taken->set_global_position(spot + engine::Vec3(0, 0.05f, 0));
    ASSERT_EQ(manager->entry_at(taken->global_position(), OriginalCheckpointManager::Destination::SHEEP), 0);
    tree_.run_frames(int(OriginalCheckpointManager::QUIET_SECONDS * 60.0) + 30);
    ASSERT_TRUE(taken->respawn_position.has_value()) << "the checkpoint did not take the sheep";
    EXPECT_LT(glm::length(*taken->respawn_position - spot), 0.05f);
    taken->set_global_position(engine::Vec3(0, 50, 0));
    wolf_->respawn_at_checkpoint();
    tree_.run_frames(2);
    EXPECT_LT(std::hypot(taken->global_position().x - spot.x, taken->global_position().z - spot.z), 0.3f);
}

// The bull of the level's class-43 entity, made from its wildlife record: asleep at home in its
// paddock, woken by the wolf walking in through the gate; a charge at a wolf just outside the fence
// stalls at the fence and skids, and once the wolf is clear of the paddock it goes home to sleep.
TEST_F(DemoLevel02Test, TheBullWakesChargesSkidsAtItsFenceAndGoesBackToSleep) {
    using BullState = OriginalBull::State;
    auto* bull = level_->get_node_as<OriginalBull>("Bull_140");
    ASSERT_NE(bull, nullptr);
    tree_.run_frames(2);
    ASSERT_TRUE(bull->grounded);
    EXPECT_EQ(bull->state, BullState::ASLEEP);
    EXPECT_DOUBLE_EQ(bull->record.charge_speed, 7.0);
    EXPECT_TRUE(bull->in_paddock(bull->home));
    EXPECT_FALSE(bull->in_paddock(wolf_->global_position()));

    // Walking right from the start goes in through the gate.
    auto& input = tree_.service<engine::Input>();
    engine::InputScript walk;
    walk.press(input.physics_steps_done() + 1, "move_right");
    input.set_replay(std::move(walk));
    int frames = 0;
    while (bull->state == BullState::ASLEEP && frames < 600) {
        tree_.run_frames(1);
        ++frames;
    }
    input.release_all();
    ASSERT_EQ(bull->state, BullState::WAKING);
    EXPECT_TRUE(bull->in_paddock(wolf_->global_position()));

    // Just outside the fence's side with the gate, beside the gate, where the paddock reaches.
    const float fence_x = -7.0f;
    const engine::Vec3 outside(fence_x + 1.0f, wolf_->global_position().y, -9.5f);
    wolf_->set_global_position(outside);
    tree_.run_frames(10);
    wolf_->set_global_position(outside);
    ASSERT_TRUE(bull->in_paddock(outside));
    bool skidded = false;
    for (int i = 0; i < 60 * 8 && !skidded; ++i) {
        tree_.run_frames(1);
        wolf_->set_global_position(outside);
        skidded = bull->state == BullState::SKID;
        ASSERT_NE(bull->state, BullState::HIT);
        ASSERT_LT(bull->global_position().x, fence_x);   // the fence holds it in
    }
    EXPECT_TRUE(skidded);

    // Clear of the paddock: home, and asleep again.
    wolf_->set_global_position(outside + engine::Vec3(6.0f, 0, 0));
    for (int i = 0; i < 60 * 10 && bull->state != BullState::ASLEEP; ++i) tree_.run_frames(1);
    EXPECT_EQ(bull->state, BullState::ASLEEP);
    EXPECT_NEAR(bull->global_position().x, bull->home.x, 1e-4f);
    EXPECT_NEAR(bull->global_position().z, bull->home.z, 1e-4f);
}


TEST_F(DemoLevel02Test, TheWolfSwimsAcrossTheShallowPoolAndWalksOutOnTheFarBank) {
    auto* environment = level_->get_node_as<OriginalLevelEnvironment>("LevelEnvironment");
    ASSERT_NE(environment, nullptr);
    ASSERT_EQ(environment->water.size(), 6u);   // three pools, the icy pool, the raft pool and the frozen river
    wolf_->set_global_position(engine::Vec3(6.5f, 0.05f, -12.5f));
    wolf_->set_skeleton_yaw(0.0f);
    tree_.run_frames(5);
    auto& input = tree_.service<engine::Input>();
    engine::InputScript walk;
    walk.press(input.physics_steps_done() + 1, "move_forward");
    input.set_replay(std::move(walk));
    // In the pool's middle, where the floor lies under the swim line, it swims; on the far bank, up
    // out of the water, it walks again.
    bool swam_in_the_middle = false;
    for (int i = 0; i < 60 * 10 && wolf_->global_position().z < -7.5f; ++i) {
        tree_.run_frames(1);
        const float z = wolf_->global_position().z;
        if (z > -10.5f && z < -9.5f) swam_in_the_middle = swam_in_the_middle || wolf_->current_state() == WolfState::SWIM;
    }
    input.release_all();
    EXPECT_TRUE(swam_in_the_middle);
    EXPECT_GT(wolf_->global_position().z, -7.5f);
    EXPECT_NE(wolf_->current_state(), WolfState::SWIM);
    EXPECT_FALSE(wolf_->is_dying());
}

// Behind the hill: the wolf takes the checkpoint before the icy pool, jumps in, turns to ice once its
// plunge is over, drifts on the diagonal current, and the iris brings it back to the checkpoint.
TEST_F(DemoLevel02Test, TheWolfThatJumpsIntoTheIcyPoolFreezesDriftsAndIsBroughtBackToTheCheckpoint) {
    const engine::Vec3 checkpoint(2.0f, 0.05f, 16.0f);
    wolf_->set_global_position(checkpoint);
    tree_.run_frames(90);
    ASSERT_TRUE(wolf_->checkpoint_position);
    EXPECT_NEAR(glm::length(*wolf_->checkpoint_position - engine::Vec3(2.0f, 0.0f, 16.0f)), 0.0f, 0.1f);
    auto* water = dynamic_cast<OriginalWaterMotion*>(wolf_->water_motion.get());
    ASSERT_NE(water, nullptr);
    // Off the bank and down into the middle of the pool.
    wolf_->set_global_position(engine::Vec3(6.5f, 0.8f, 16.0f));
    wolf_->velocity = engine::Vec3(0, -6.0f, 0);
    wolf_->set_state(WolfState::FALL);
    int steps = 0;
    while (!water->sinking && steps < 120) {
        tree_.run_frames(1);
        ++steps;
    }
    ASSERT_TRUE(water->sinking);
    while (water->sinking && steps < 240) {
        EXPECT_FALSE(water->frozen.frozen);
        tree_.run_frames(1);
        ++steps;
    }
    tree_.run_frames(2);
    ASSERT_EQ(wolf_->current_state(), WolfState::FROZEN_FLOAT);
    auto* block = dynamic_cast<OriginalCinematicActor*>(wolf_->find_child("FrozenWaterBlock"));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->visible());
    tree_.run_frames(30);
    // The block sits on the wolf's body root.
    const auto root = wolf_->joint_world_transform(TovikController::BODY_ROOT_JOINT);
    ASSERT_TRUE(root);
    EXPECT_LT(glm::length(block->global_position() - root->origin), 1e-3f);
    const engine::Vec3 from = wolf_->global_position();
    tree_.run_frames(60);
    const engine::Vec3 drift = wolf_->global_position() - from;
    EXPECT_NEAR(drift.x, 1.42f, 0.05f);
    EXPECT_NEAR(drift.z, 1.42f, 0.05f);
    // Nobody fishes it out: the iris shuts and the wolf is back at the checkpoint, fading in.
    int respawns = 0;
    wolf_->respawned().connect(wolf_, [&] { ++respawns; });
    for (int i = 0; i < 60 * 22 && respawns == 0; ++i) tree_.run_frames(1);
    ASSERT_EQ(respawns, 1);
    EXPECT_NEAR(water->frozen.frozen_time, 0.0, 1e-9);
    EXPECT_EQ(wolf_->current_state(), WolfState::IDLE);
    EXPECT_LT(glm::length(wolf_->global_position() - engine::Vec3(2.0f, 0.0f, 16.0f)), 0.2f);
    EXPECT_GT(wolf_->restart_fade_remaining, 0.9f);
    EXPECT_FALSE(block->visible());
}

// Set down on a shore as a frozen river's crane would: the demo's shore block closes round the wolf,
// rattles while it hammers, bursts with its crack and stays where it burst while the wolf shivers.
TEST_F(DemoLevel02Test, OnTheShoreTheDemosShoreBlockBurstsAndTheWolfShiversFree) {
    wolf_->set_global_position(engine::Vec3(2.0f, 0.05f, 16.0f));
    tree_.run_frames(30);
    auto* water = dynamic_cast<OriginalWaterMotion*>(wolf_->water_motion.get());
    ASSERT_NE(water, nullptr);
    log_.clear();
    water->begin_shore(*wolf_);
    tree_.run_frames(1);
    auto* block = dynamic_cast<OriginalCinematicActor*>(wolf_->find_child("FrozenShoreBlock"));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->visible());
    const auto* burst = block->rig().clip("freeze6");
    ASSERT_NE(burst, nullptr);
    auto& input = tree_.service<engine::Input>();
    engine::InputScript hammering;
    const uint64_t now = input.physics_steps_done();
    for (int i = 0; i <= 10; ++i) hammering.press(now + 1 + uint64_t(i) * 6, "action").release(now + 4 + uint64_t(i) * 6, "action");
    input.set_replay(std::move(hammering));
    int steps = 0;
    while (water->frozen.shore_phase != OriginalFrozenWater::ShorePhase::BREAK && steps < 600) {
        tree_.run_frames(1);
        ++steps;
    }
    ASSERT_EQ(water->frozen.shore_phase, OriginalFrozenWater::ShorePhase::BREAK);
    while (water->frozen.shore_phase == OriginalFrozenWater::ShorePhase::BREAK && steps < 900) {
        tree_.run_frames(1);
        ++steps;
    }
    ASSERT_EQ(water->frozen.shore_phase, OriginalFrozenWater::ShorePhase::SHIVER);
    // Left behind in the world: the wolf may move under it, the burst block stays.
    const engine::Vec3 left_at = block->global_position();
    wolf_->set_global_position(wolf_->global_position() + engine::Vec3(0.5f, 0, 0));
    tree_.run_frames(1);
    ASSERT_TRUE(block->visible());   // the burst outlasts the wolf's break
    EXPECT_LT(glm::length(block->global_position() - left_at), 1e-4f);
    tree_.run_frames(int(burst->duration * 60.0) + 1);
    EXPECT_FALSE(block->visible());
    while (water->frozen.shore_phase != OriginalFrozenWater::ShorePhase::NONE && steps < 1500) {
        tree_.run_frames(1);
        ++steps;
    }
    EXPECT_EQ(wolf_->current_state(), WolfState::IDLE);
    // Everything the shore needs is in the demo's content.
    EXPECT_FALSE(log_.contains(engine::LogLevel::Warning, "Frozen water"));
}

TEST_F(DemoLevel02Test, APiranhaBitesTheWolfASecondAfterItSwimsIntoItsPool) {
    auto* environment = level_->get_node_as<OriginalLevelEnvironment>("LevelEnvironment");
    ASSERT_NE(environment, nullptr);
    ASSERT_EQ(environment->school.fish.size(), 1u);
    auto* piranha = level_->get_node_as<OriginalCinematicActor>("Piranhas_170");
    ASSERT_NE(piranha, nullptr);
    const engine::Vec3 start = piranha->global_position();
    wolf_->set_global_position(engine::Vec3(14.5f, -1.0f, -10.0f));
    int steps = 0;
    while (!wolf_->is_dying() && steps < 180) {
        tree_.run_frames(1);
        ++steps;
    }
    EXPECT_EQ(wolf_->current_state(), WolfState::DULO_DEATH);
    EXPECT_EQ(wolf_->death_animation_override, "piranha_death");
    EXPECT_NEAR(steps / 60.0, 1.0, 0.1);
    EXPECT_NE(piranha->global_position(), start);
}

TEST_F(DemoLevel02Test, ASheepCarriedIntoThePiranhaFreeShallowPoolDrowns) {
    std::vector<OriginalSheep*> sheep = sheep_of(*level_);
    ASSERT_FALSE(sheep.empty());
    OriginalSheep* carried = sheep.front();
    carried->set_global_position(wolf_->global_position() + wolf_->item_facing() * 0.8f);
    ASSERT_TRUE(carried->interact(*wolf_));
    tree_.run_frames(90);
    ASSERT_EQ(carried->carried_by(), wolf_);
    wolf_->set_global_position(engine::Vec3(6.5f, -0.5f, -10.0f));
    for (int i = 0; i < 60 && !carried->dead(); ++i) tree_.run_frames(1);
    EXPECT_TRUE(carried->dead());
    EXPECT_FALSE(wolf_->is_dying());
}

TEST_F(DemoLevel02Test, TheFollowCameraLooksThroughTheWaterSurfaceAtTheSwimmingWolf) {
    wolf_->set_global_position(engine::Vec3(6.5f, -1.0f, -10.0f));
    tree_.run_frames(60);
    ASSERT_EQ(wolf_->current_state(), WolfState::SWIM);
    const engine::SpringArm* pivot = wolf_->camera_pivot();
    ASSERT_NE(pivot, nullptr);
    EXPECT_NEAR(pivot->hit_length(), pivot->length(), 1e-3f);
}

float environment_top(ImportedLevel& level, const engine::Vec3& at) {
    const auto* environment = level.get_node_as<OriginalLevelEnvironment>("LevelEnvironment");
    const auto zone = environment ? environment->water_at(at) : std::nullopt;
    return zone ? zone->top() : 0.0f;
}

// A new player walks up to every item lying in the valley: none of them may lie on a pool's surface,
// where the wolf reaching for it would be swimming (and the piranha or the shark would meet it). Just
// under an item on dry ground there is no water.
TEST_F(DemoLevel02Test, EveryItemLyingInTheValleyIsOnDryGround) {
    const auto* environment = level_->get_node_as<OriginalLevelEnvironment>("LevelEnvironment");
    ASSERT_NE(environment, nullptr);
    int items = 0;
    for (engine::Node* node : tree_.group_members(PickupContract::GROUP)) {
        auto* item = dynamic_cast<engine::Node3D*>(node);
        if (!item) continue;
        ++items;
        EXPECT_FALSE(environment->water_at(item->global_position() - engine::Vec3(0.0f, 0.3f, 0.0f)).has_value())
            << item->name() << " lies in water";
    }
    EXPECT_GE(items, 8);
}

TEST_F(DemoLevel02Test, TheSharkLungesAtTheWolfSwimmingInItsPool) {
    using SharkState = OriginalShark::State;
    auto* shark = level_->get_node_as<OriginalShark>("Shark_180");
    ASSERT_NE(shark, nullptr);
    ASSERT_TRUE(shark->initialized);
    ASSERT_EQ(shark->route.size(), 4u);
    const engine::Vec3 at = shark->global_position();
    wolf_->set_global_position(engine::Vec3(at.x + 5.0f, -1.2f, at.z));
    bool lunged = false;
    for (int i = 0; i < 60 * 6 && !lunged; ++i) {
        tree_.run_frames(1);
        lunged = shark->state == SharkState::LUNGE;
    }
    EXPECT_TRUE(lunged);
    // Its bubbles stay under the water; its skin takes the water's blue while the camera is above it.
    const float surface = environment_top(*level_, shark->global_position());
    for (const OriginalSpriteEmitter* e : {shark->breath(), shark->charge()})
        for (const OriginalSpriteEmitter::Particle& p : e->particles)
            if (!e->is_free(p)) {
                EXPECT_LE(p.world_position.y, surface);
            }
    EXPECT_TRUE(shark->breath()->live_count() > 0 || shark->charge()->live_count() > 0);
    ASSERT_TRUE(shark->visual() && shark->visual()->legacy_skin);
    const float tint = environment_top(*level_, wolf_->camera()->global_position()) != 0.0f ? 0.0f : 0.25f;
    for (const auto& material : shark->visual()->legacy_skin->materials) {
        const auto* amount = material->shader_parameter("original_tint_amount");
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(std::get<float>(*amount), tint);
    }
    for (int i = 0; i < 60 * 3 && !wolf_->is_dying(); ++i) tree_.run_frames(1);
    EXPECT_EQ(wolf_->death_animation_override, "shark_death");
}

// Level 01's cliff: the action key grabs its ivy, the forward key climbs it, and past the ivy's end
// the wolf vaults onto the top.
TEST_F(DemoLevel01Test, TheWolfGrabsTheCliffClimbsItAndVaultsOntoItsTop) {
    std::vector<engine::Node*> zones = level_->tree()->group_members(ClimbZoneContract::GROUP);
    ASSERT_EQ(zones.size(), 2u);
    auto* zone = dynamic_cast<ClimbZoneContract*>(level_->find_child("ClimbZone_0"));
    ASSERT_NE(zone, nullptr);
    ASSERT_FALSE(zone->clamp_top());
    const engine::Aabb box = zone->bounds();
    wolf_->set_global_position(engine::Vec3(box.center().x, 0.05f, box.center().z));
    tree_.run_frames(20);
    engine::Input& input = tree_.service<engine::Input>();
    engine::InputScript climb;
    const uint64_t now = input.physics_steps_done();
    climb.press(now + 10, "move_forward");
    input.set_replay(std::move(climb));
    // What the action key does: the inventory acts on its target, the zone the wolf stands in.
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(inventory->interaction_target(), level_->find_child("ClimbZone_0"));
    inventory->interact_or_use();
    bool climbed = false;
    for (int i = 0; i < 60 * 4 && wolf_->current_state() != WolfState::LAND; ++i) {
        tree_.run_frames(1);
        climbed = climbed || wolf_->current_state() == WolfState::CLIMB;
    }
    input.release_all();
    EXPECT_TRUE(climbed);
    ASSERT_EQ(wolf_->current_state(), WolfState::LAND);
    EXPECT_GT(wolf_->global_position().y, box.end().y) << "on the cliff's top";
    EXPECT_GT(wolf_->global_position().z, box.end().z);
}

// Level 02's cover rock is the real one: its record's box, standing on the ground, and the face the
// wolf's back presses on is its model's own surface, inside the box and near its side.
TEST_F(DemoLevel02Test, TheCoverRockStandsOnTheGroundWithItsModelsFace) {
    std::vector<engine::Node*> rocks = level_->tree()->group_members(CoverRockContract::GROUP);
    ASSERT_EQ(rocks.size(), 1u);
    auto* rock = dynamic_cast<woolbane::OriginalHiddenRock*>(rocks[0]);
    ASSERT_NE(rock, nullptr);
    ASSERT_TRUE(rock->has_box());
    EXPECT_EQ(rock->shape_count(), 1);
    const engine::Vec3 at = rock->global_position();
    const auto ground = level_->world()->ext<engine::PhysicsWorld>().intersect_ray(at + engine::Vec3(0, 2, 0), at - engine::Vec3(0, 4, 0), 1,
                                                                                   {rock});
    ASSERT_TRUE(ground.has_value());
    EXPECT_NEAR(at.y, ground->point.y + 0.001f - rock->box().position.y, 1e-3f);
    const auto face = rock->visual_face_point(engine::Vec3(0, 0, -1), at.y + 0.5f);
    ASSERT_TRUE(face.has_value());
    EXPECT_LE(face->z, at.z + rock->box().position.z + 0.1f);
    EXPECT_GE(face->z, at.z + rock->box().position.z - 0.05f);
}

// Level 02's guard and cover rock: sneaking against the rock's near side, the wolf is hidden from
// the guard beyond it and he stays on guard; standing in the open in his view, he comes for it.
TEST_F(DemoLevel02Test, SneakingAgainstTheRockHidesTheWolfFromTheGuard) {
    OriginalDulo* guard = nullptr;
    for (engine::Node* node : level_->tree()->group_members(OriginalGroundedActor::GROUNDED_GROUP))
        if (auto* dulo = dynamic_cast<OriginalDulo*>(node)) guard = dulo;
    ASSERT_NE(guard, nullptr);
    std::vector<engine::Node*> rocks = level_->tree()->group_members(CoverRockContract::GROUP);
    ASSERT_EQ(rocks.size(), 1u);
    auto* rock = dynamic_cast<engine::Node3D*>(rocks[0]);
    const engine::Vec3 near_side = rock->global_position() + engine::Vec3(0, 0.05f, -1.05f);
    wolf_->set_global_position(near_side);
    engine::Input& input = tree_.service<engine::Input>();
    engine::InputScript sneak;
    sneak.press(input.physics_steps_done() + 1, "sneak");
    input.set_replay(std::move(sneak));
    for (int i = 0; i < 60 * 4; ++i) {
        tree_.run_frames(1);
        ASSERT_EQ(guard->state, OriginalDulo::State::GUARD) << "seen after " << i << " frames";
    }
    EXPECT_EQ(wolf_->current_state(), WolfState::COVER_HIDDEN);
    EXPECT_TRUE(wolf_->hidden_from_observer(guard->global_position()));

    // Out in the open beside the rock, in his view.
    input.release_all();
    tree_.run_frames(5);
    bool seen = false;
    for (int i = 0; i < 60 * 6 && !seen; ++i) {
        wolf_->set_global_position(rock->global_position() + engine::Vec3(2.5f, 0.05f, 0.5f));
        tree_.run_frames(1);
        seen = guard->state != OriginalDulo::State::GUARD;
    }
    EXPECT_TRUE(seen);
}

// After the slide the wolf walks to the pen and stands against its side fence, the camera turned to
// look past the wolf from the pen's side: the fence stops the arm a few centimetres behind the pivot,
// which would put the eye inside the wolf. The eye rises over the wolf's head instead.
TEST_F(DemoLevel02Test, NearThePensFenceTheCameraStaysOutOfTheWolf) {
    put_wolf_atop_the_slope();
    tree_.run_frames(200);   // down the slide and to rest on the valley floor
    engine::SpringArm* arm = wolf_->camera_pivot();
    ASSERT_NE(arm, nullptr);
    wolf_->set_global_position(engine::Vec3(-7.5f, 0.05f, 6.0f));   // against the pen's side fence (x -8)
    arm->set_rotation(engine::Vec3(-0.35f, -0.5f * 3.14159265f, 0.0f));   // the arm points into the pen
    tree_.run_frames(20);

    ASSERT_LT(arm->hit_length(), 0.5f);   // the fence is right behind the wolf
    const engine::Vec3 eye = wolf_->camera()->global_position();
    const engine::Vec3 from = arm->global_position();
    EXPECT_GE(TovikCameraClearance::distance_to_capsule(eye, wolf_->global_position(), wolf_->capsule_radius(),
                                                        wolf_->capsule_height()),
              TovikCameraClearance::BODY_CLEARANCE - 1e-3f);
    EXPECT_GE(glm::distance(eye, from), TovikCameraClearance::MIN_EYE_DISTANCE - 1e-3f);
    EXPECT_FALSE(level_->world()->ext<engine::PhysicsWorld>().intersect_ray(from, eye, arm->collision_mask(), {wolf_}));
    const engine::Vec3 forward = -wolf_->camera()->global_transform().basis[2];
    EXPECT_GT(glm::dot(glm::normalize(forward), glm::normalize(from - eye)), 0.999f);
}

}  // namespace
}  // namespace woolbane

namespace woolbane {
namespace {

// Level 01's heap of rocks in the gap of the wall east of the falls: the wolf takes a stick from the
// way to the pit, sets it down by the heap and stays beside it; the fuse hisses, the blast kills the
// wolf, which comes back at the falls' checkpoint, and a sheep that strayed beside it, and the heap
// crumbles, opening the gap for good;
// three seconds after its explosion the stick lies where it was taken from.
TEST_F(DemoLevel01Test, AStickSetByTheHeapBlowsItOpenAndKillsAWolfTooClose) {
    auto* stick = level_->get_node_as<DynamiteItem>("Dynamite_104");
    auto* heap = level_->get_node_as<OriginalBreakableRocks>("Rocks_120");
    ASSERT_NE(stick, nullptr);
    ASSERT_NE(heap, nullptr);
    auto& space = level_->world()->ext<engine::PhysicsWorld>();
    const engine::Vec3 gap = heap->global_position();
    auto blocked = [&] {
        const auto hit = space.intersect_ray(gap + engine::Vec3(0, 0.8f, -3.0f), gap + engine::Vec3(0, 0.8f, 3.0f), 1);
        return hit.has_value();
    };
    ASSERT_TRUE(heap->has_collision());
    ASSERT_TRUE(blocked());
    const engine::Vec3 home = stick->home_position();

    // Taken up: the staged pick-up flies it into the inventory.
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    ASSERT_NE(inventory, nullptr);
    wolf_->set_global_position(home + engine::Vec3(0.6f, 0.05f, 0));
    tree_.run_frames(20);
    ASSERT_TRUE(stick->can_pickup(*wolf_));
    ASSERT_TRUE(stick->collect(*inventory));
    for (int i = 0; i < 240 && !inventory->has_item(stick->item_id()); ++i) tree_.run_frames(1);
    ASSERT_TRUE(inventory->has_item(stick->item_id()));
    tree_.run_frames(60);
    inventory->state.select_class(DynamiteItem::CLASS_ID);
    inventory->equip_world_item(inventory->selected_record());
    ASSERT_EQ(stick->holder(), wolf_);
    // Held in the paw: at the wolf skin's hand joint.
    tree_.run_frames(2);
    const auto paw = wolf_->joint_world_transform(DynamiteItem::WOLF_HAND_JOINT);
    ASSERT_TRUE(paw.has_value());
    EXPECT_NEAR(glm::length(stick->global_position() - paw->origin), 0.0f, 0.05f);
    const engine::Basis turned = paw->basis * GameSpace::EXPORT_TO_WORLD;
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(glm::length(stick->global_transform().basis[axis] - turned[axis]), 0.0f, 0.05f) << axis;

    // By the heap, on the falls' side of the wall.
    wolf_->set_global_position(gap + engine::Vec3(0, 0.05f, -1.6f));
    tree_.run_frames(20);
    ASSERT_TRUE(inventory->use_selected());
    for (int i = 0; i < 120 && stick->state() != DynamiteItem::State::Lit; ++i) tree_.run_frames(1);
    ASSERT_EQ(stick->state(), DynamiteItem::State::Lit);
    EXPECT_FALSE(inventory->has_item(stick->item_id()));
    auto* sheep = level_->get_node_as<OriginalSheep>("Sheep_101");
    ASSERT_NE(sheep, nullptr);
    sheep->set_global_position(stick->global_position() + engine::Vec3(-2.0f, 0.05f, -0.5f));
    ASSERT_NE(stick->sound(), nullptr);
    EXPECT_TRUE(stick->sound()->is_playing());   // the fuse hisses
    EXPECT_NEAR(stick->fuse_seconds, 5.0, 1e-9);  // the entity's 5000 ms
    for (int i = 0; i < 60 * 6 && stick->state() == DynamiteItem::State::Lit; ++i) tree_.run_frames(1);
    ASSERT_EQ(stick->state(), DynamiteItem::State::Explosion);
    EXPECT_TRUE(heap->broken());
    EXPECT_EQ(wolf_->current_state(), WolfState::BLAST_DEATH);
    EXPECT_TRUE(sheep->dead());

    // The wolf comes back; the heap is gone and stays gone; the stick is home again.
    bool respawned = false;
    wolf_->respawned().connect(heap, [&] { respawned = true; });
    for (int i = 0; i < 60 * 8 && stick->state() != DynamiteItem::State::Idle; ++i) tree_.run_frames(1);
    for (int i = 0; i < 60 * 8 && !respawned; ++i) tree_.run_frames(1);
    EXPECT_TRUE(respawned);
    EXPECT_FALSE(wolf_->is_dying());
    EXPECT_FALSE(heap->has_collision());
    EXPECT_FALSE(blocked());
    EXPECT_TRUE(heap->broken());
    EXPECT_EQ(stick->state(), DynamiteItem::State::Idle);
    EXPECT_TRUE(stick->available());
    EXPECT_NEAR(glm::length(stick->global_position() - home), 0.0f, 1e-3f);
}

// Level 02's stick by the bull's paddock: its bang wakes the bull asleep by the gate, out of the
// blast's reach.
TEST_F(DemoLevel02Test, TheStickByThePaddockWakesTheBullWithItsBang) {
    auto* bull = level_->get_node_as<OriginalBull>("Bull_140");
    auto* stick = level_->get_node_as<DynamiteItem>("Dynamite_150");
    ASSERT_NE(bull, nullptr);
    ASSERT_NE(stick, nullptr);
    tree_.run_frames(2);
    ASSERT_EQ(bull->state, OriginalBull::State::ASLEEP);
    EXPECT_NEAR(stick->fuse_seconds, 4.0, 1e-9);
    stick->ignite(stick->global_position());
    for (int i = 0; i < 60 * 5 && stick->state() == DynamiteItem::State::Lit; ++i) tree_.run_frames(1);
    ASSERT_EQ(stick->state(), DynamiteItem::State::Explosion);
    tree_.run_frames(1);
    EXPECT_EQ(bull->state, OriginalBull::State::WAKING);
}


// ------------------------------------------------------------------------------------------------
// Level 02's elastic band, played as a player would: picked up behind the pen and taken in
// the paw with the wheel, tied at the chasm's edge, the wolf jumps in and is brought back up; strung
// between the two trees before the chasm it flings the wolf across; pulled back and let go it shoots
// the sheep grazing in its path over the chasm.

class DemoLevel02Band : public DemoLevel02Test {
protected:
    // Keys as a player presses them.
    void press(engine::Key key, int hold_frames = 2) {
        engine::InputScript s;
        const uint64_t base = tree_.service<engine::Input>().physics_steps_done() + 1;
        s.key(base, key, true).key(base + uint64_t(hold_frames), key, false);
        tree_.service<engine::Input>().set_replay(std::move(s));
    }
    void hold(engine::Key key) {
        engine::InputScript s;
        s.key(tree_.service<engine::Input>().physics_steps_done() + 1, key, true);
        tree_.service<engine::Input>().set_replay(std::move(s));
    }
    void let_go(engine::Key key) {
        engine::InputScript s;
        s.key(tree_.service<engine::Input>().physics_steps_done() + 1, key, false);
        tree_.service<engine::Input>().set_replay(std::move(s));
    }
    void put(const engine::Vec3& at) {
        wolf_->set_global_position(at);
        wolf_->velocity = engine::Vec3(0.0f);
        tree_.run_frames(10);
    }
    // Turns the view so that "move_forward" walks toward `direction` (horizontal).
    void face_walk(const engine::Vec3& direction) {
        for (float yaw : {0.0f, engine::PI * 0.5f, engine::PI, -engine::PI * 0.5f}) {
            wolf_->set_camera_pivot_yaw(yaw);
            const engine::Vec3 forward = wolf_->movement_camera_basis() * engine::Vec3(0, 0, -1);
            if (glm::dot(forward, direction) > 0.9f) return;
        }
        FAIL() << "no view walks that way";
    }
    OriginalElasticItem* band() { return level_->get_node_as<OriginalElasticItem>("ElasticBand_700"); }
    OriginalElasticTree* tree(int res) { return level_->get_node_as<OriginalElasticTree>("ElasticTree_" + std::to_string(res)); }
    InventoryComponent* inventory() { return dynamic_cast<InventoryComponent*>(wolf_->companions().inventory()); }
    // Picked up with the action key and taken in the paw with the wheel.
    void take_band() {
        put(band()->global_position() + engine::Vec3(0.3f, 0.05f, 0));
        press(engine::Key::E);
        tree_.run_frames(90);
        ASSERT_TRUE(inventory()->has_item(band()->item_id()));
        // The wheel held open, turned (as the turn keys do) until it shows the band, and let go.
        hold(engine::Key::Tab);
        tree_.run_frames(5);
        ASSERT_TRUE(inventory()->wheel_open());
        for (int turns = 0; turns < 3; ++turns) {
            const auto shown = inventory()->selected_record();
            if (shown && shown->id == band()->item_id()) break;
            inventory()->turn(1);
            tree_.run_frames(25);
        }
        let_go(engine::Key::Tab);
        tree_.run_frames(90);
        ASSERT_EQ(band()->holder(), wolf_);
    }
};

TEST_F(DemoLevel02Band, TiedAtTheChasmTheWolfJumpsInAndIsBroughtBackUp) {
    ASSERT_NE(band(), nullptr);
    OriginalElasticController* controller = band()->controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->wolf_node(), wolf_);
    take_band();
    put(engine::Vec3(-12.2f, 0.05f, 12.8f));
    press(engine::Key::E);
    tree_.run_frames(90);
    ASSERT_EQ(controller->mode, OriginalElasticController::Mode::One);
    EXPECT_EQ(controller->tree_a(), tree(711));
    face_walk(engine::Vec3(0, 0, 1));
    hold(engine::Key::W);
    tree_.run_frames(30);
    let_go(engine::Key::W);
    bool returned = false, fell = false;
    for (int i = 0; i < 60 * 6; ++i) {
        tree_.run_frames(1);
        fell = fell || wolf_->global_position().y < -5.0f;
        returned = returned || controller->retract.has_value();
        if (wolf_->is_dying()) break;
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(returned);
    EXPECT_FALSE(wolf_->is_dying());
    EXPECT_TRUE(wolf_->is_on_floor());
    EXPECT_NEAR(wolf_->global_position().y, 0.0f, 0.3f);
    EXPECT_LT(wolf_->global_position().z, 13.0f);
}

TEST_F(DemoLevel02Band, StrungBeforeTheChasmTheBandFlingsTheWolfAcrossAndShootsTheSheep) {
    OriginalElasticController* controller = band()->controller();
    auto* sheep = level_->get_node_as<OriginalSheep>("Sheep_714");
    ASSERT_NE(sheep, nullptr);
    take_band();
    put(tree(712)->global_position() + engine::Vec3(0.4f, 0.05f, -0.2f));
    press(engine::Key::E);
    tree_.run_frames(90);
    ASSERT_EQ(controller->mode, OriginalElasticController::Mode::One);
    put(tree(713)->global_position() + engine::Vec3(-0.4f, 0.05f, -0.2f));
    press(engine::Key::E);
    tree_.run_frames(5);
    ASSERT_EQ(controller->mode, OriginalElasticController::Mode::Strung);

    // Between the band and the chasm, back into the band until it is near its limit, then a jump.
    put(engine::Vec3(-18.3f, 0.05f, 12.3f));
    face_walk(engine::Vec3(0, 0, -1));
    hold(engine::Key::W);
    for (int i = 0; i < 240 && !(controller->engaged && controller->tension > 0.85); ++i) tree_.run_frames(1);
    ASSERT_TRUE(controller->engaged);
    press(engine::Key::Space);
    for (int i = 0; i < 30 && !controller->flight; ++i) tree_.run_frames(1);
    let_go(engine::Key::W);
    ASSERT_TRUE(controller->flight.has_value());
    for (int i = 0; i < 240 && controller->flight; ++i) tree_.run_frames(1);
    tree_.run_frames(60);
    EXPECT_FALSE(wolf_->is_dying());
    EXPECT_GT(wolf_->global_position().z, 17.0f);
    EXPECT_GT(wolf_->global_position().y, -0.5f);

    // Back at the band: hold its middle, pull it back to its limit and let go.
    put(engine::Vec3(-18.2f, 0.05f, 10.6f));
    const engine::Vec3 sheep_before = sheep->global_position();
    ASSERT_LT(glm::length(engine::Vec2(sheep_before.x + 17.5f, sheep_before.z - 12.2f)), 1.0f) << "the sheep wandered off";
    press(engine::Key::E);
    tree_.run_frames(3);
    ASSERT_EQ(controller->mode, OriginalElasticController::Mode::Pulled);
    hold(engine::Key::W);
    for (int i = 0; i < 240 && controller->tension < 0.99; ++i) tree_.run_frames(1);
    let_go(engine::Key::W);
    tree_.run_frames(2);
    press(engine::Key::E);
    bool shot = false;
    for (int i = 0; i < 60; ++i) {
        tree_.run_frames(1);
        shot = shot || (controller->flight && controller->flight->target.get() == sheep);
    }
    EXPECT_TRUE(shot);
    for (int i = 0; i < 240 && controller->flight; ++i) tree_.run_frames(1);
    tree_.run_frames(60);
    EXPECT_FALSE(sheep->dead());
    EXPECT_GT(sheep->global_position().z, 17.0f);
}

// ------------------------------------------------------------------------------------------------
// The props of level 01 and the leaves of level 02, built from the demo data and used with the action
// key as a player would.

// The action key as the wolf's inventory hands it on: to whatever it targets now.
void press_action(InventoryComponent& inventory, engine::Node* expected) {
    ASSERT_EQ(inventory.interaction_target(), expected);
    inventory.interact_or_use();
}

TEST_F(DemoLevel01Test, TheTelescopeOnTheHillShowsTheLensViewAndTheActionKeyEndsIt) {
    auto* telescope = dynamic_cast<OriginalTelescope*>(level_->find_child("Telescope_420"));
    ASSERT_NE(telescope, nullptr);
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    ASSERT_NE(inventory, nullptr);
    wolf_->set_global_position(telescope->global_position() + engine::Vec3(-1.2f, 0.3f, 0.0f));
    tree_.run_frames(30);
    press_action(*inventory, telescope);
    ASSERT_TRUE(telescope->viewing());
    EXPECT_FALSE(telescope->reverse());
    EXPECT_TRUE(telescope->camera()->is_current());
    EXPECT_TRUE(telescope->mask_layer()->visible());
    tree_.run_frames(5);
    engine::Input& input = tree_.service<engine::Input>();
    engine::InputScript close;
    close.press(input.physics_steps_done() + 1, "action").release(input.physics_steps_done() + 3, "action");
    input.set_replay(std::move(close));
    tree_.run_frames(6);
    EXPECT_FALSE(telescope->viewing());
    EXPECT_TRUE(wolf_->follow_camera()->is_current());
}

TEST_F(DemoLevel01Test, TheSecretClockRingsOnceAndTheWheelTellsThePoint) {
    OriginalProgress::reset_for_tests();
    auto* clock = dynamic_cast<OriginalTimeKeeper*>(level_->find_child("TimeKeeper_430"));
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(clock->collision_root(), nullptr) << "its TimeKeeper record";
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    wolf_->set_global_position(clock->global_position() + engine::Vec3(0.9f, 0.1f, 0.0f));
    tree_.run_frames(30);
    press_action(*inventory, clock);
    EXPECT_EQ(clock->state(), OriginalTimeKeeper::State::RINGING);
    EXPECT_EQ(OriginalProgress::bonus_points, 1);
    ASSERT_NE(inventory->wheel(), nullptr);
    EXPECT_EQ(inventory->wheel()->message(), "Reloj secreto · +1 punto de bonificación");
    tree_.run_frames(60 * 4);
    EXPECT_EQ(clock->state(), OriginalTimeKeeper::State::COLLECTED);
    EXPECT_NE(inventory->interaction_target(), clock);
    OriginalProgress::reset_for_tests();
}

TEST_F(DemoLevel01Test, TheNoteBesideTheStartOpensItsTextFromTheNotesFile) {
    auto* note = dynamic_cast<OriginalWorldNote*>(level_->find_child("Note_440"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->shown_text().rfind("Un puente de cuerda", 0), 0u);
    EXPECT_EQ(note->shown_text().back(), '.');
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    wolf_->set_global_position(note->global_position() + engine::Vec3(0.0f, 0.1f, -0.5f));
    tree_.run_frames(30);
    press_action(*inventory, note);
    EXPECT_TRUE(note->opened());
    EXPECT_TRUE(wolf_->tutorial_movement_locked());
    // After a change of language the note reads its own language's file.
    GameLocalization::locale = "en";
    note->reload_localization();
    EXPECT_EQ(note->shown_text().rfind("A rope bridge", 0), 0u);
    EXPECT_EQ(note->text_box()->text_label.get()->text(), note->shown_text());
}

// The wolf carrying a sheep out onto the bridge over the pit: it creaks, holds them, and gives way.
TEST_F(DemoLevel01Test, TheBridgeOverThePitCarriesTheWolfAloneButDropsItWithASheep) {
    auto* near_half = dynamic_cast<OriginalBridge*>(level_->find_child("bridge_410"));
    auto* far_half = dynamic_cast<OriginalBridge*>(level_->find_child("bridge_411"));
    ASSERT_NE(near_half, nullptr);
    ASSERT_NE(far_half, nullptr);
    ASSERT_TRUE(near_half->master());
    EXPECT_EQ(near_half->peer(), far_half);
    const engine::Vec3 middle(9.0f, 0.3f, -14.0f);
    wolf_->set_global_position(middle);
    tree_.run_frames(30);
    EXPECT_NEAR(wolf_->global_position().y, 0.0f, 0.2f) << "the planks hold the wolf up";
    EXPECT_EQ(near_half->state(), OriginalBridge::IDLE);

    // Lift the sheep by the cliff, then stand on the bridge with it.
    auto* sheep = dynamic_cast<OriginalSheep*>(level_->find_child("Sheep_101"));
    ASSERT_NE(sheep, nullptr);
    wolf_->set_global_position(engine::Vec3(-8.0f, 0.1f, -4.0f));
    tree_.run_frames(20);
    sheep->set_global_position(wolf_->global_position() + wolf_->item_facing() * 1.0f);
    tree_.run_frames(2);
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    press_action(*inventory, sheep);
    tree_.run_frames(90);
    ASSERT_EQ(sheep->carried_by(), wolf_);
    wolf_->set_global_position(middle);
    tree_.run_frames(3);
    EXPECT_EQ(near_half->state(), OriginalBridge::CREAK);
    bool held = false;
    for (int i = 0; i < 60 * 15 && near_half->state() == OriginalBridge::CREAK; ++i) {
        tree_.run_frames(1);
        held = held || near_half->frozen();
    }
    EXPECT_TRUE(held);
    EXPECT_EQ(near_half->state(), OriginalBridge::BREAKING);
    EXPECT_EQ(far_half->state(), OriginalBridge::BREAKING);
    EXPECT_TRUE(sheep->dead());
    EXPECT_TRUE(wolf_->is_dying());
}

// Sneaking does not wake the bull, but the leaves at its gate rustle under a sneaking wolf.
TEST_F(DemoLevel02Test, SneakingInThroughTheLeavesAtTheGateWakesTheBull) {
    auto* bull = level_->get_node_as<OriginalBull>("Bull_140");
    auto* heap = dynamic_cast<OriginalLeafZone*>(level_->find_child("LeafZone_160"));
    ASSERT_NE(bull, nullptr);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(int(level_->tree()->group_members("noisy_leaf_zones").size()), 1);
    tree_.run_frames(2);
    ASSERT_EQ(bull->state, OriginalBull::State::ASLEEP);
    wolf_->set_global_position(engine::Vec3(-6.0f, wolf_->global_position().y, -13.25f));
    tree_.run_frames(10);
    engine::Input& input = tree_.service<engine::Input>();
    engine::InputScript sneak;
    sneak.press(input.physics_steps_done() + 1, "sneak").press(input.physics_steps_done() + 1, "move_right");
    input.set_replay(std::move(sneak));
    bool rustled = false;
    for (int i = 0; i < 60 * 4 && bull->state == OriginalBull::State::ASLEEP; ++i) {
        tree_.run_frames(1);
        rustled = rustled || heap->last_noise_maker() == wolf_;
    }
    input.release_all();
    EXPECT_TRUE(rustled);
    EXPECT_EQ(heap->guardian(), bull);
    EXPECT_EQ(bull->state, OriginalBull::State::WAKING);
}


// ------------------------------------------------------------------------------------------------
// The tools that drive the wolf, as the levels build them: level 01's flute by the tower, and level
// 02's flute by the paddock (whose pulses wake the bull across its fence), mine detector, rocket in its flight box and
// umbrella gliding the wolf down beside the hill.

class DemoToolsTest : public DemoLevel02Test {
protected:
    InventoryComponent* inventory() { return dynamic_cast<InventoryComponent*>(wolf_->companions().inventory()); }
    // An item of the level put straight in the wolf's paw.
    template <typename T>
    T* in_paw(const char* name) {
        auto* item = level_->get_node_as<T>(name);
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        EXPECT_TRUE(inventory()->add_item(item->record(), item, true));
        item->set_owning_inventory(inventory());
        tree_.run_frames(2);
        EXPECT_EQ(item->holder(), wolf_);
        return item;
    }
};

TEST_F(DemoLevel01Test, TheFluteByTheTowerIsARealFluteWithItsClips) {
    auto* flute = level_->get_node_as<FluteItem>("Flute_106");
    ASSERT_NE(flute, nullptr);
    ASSERT_NE(flute->original_visual(), nullptr);
    EXPECT_NE(flute->original_visual()->rig().clip(FluteItem::HELD_CLIP), nullptr);
    EXPECT_FALSE(flute->item_label().empty());
}

TEST_F(DemoToolsTest, TheFluteByThePaddockWakesTheBullFromBeyondItsFence) {
    auto* bull = level_->get_node_as<OriginalBull>("Bull_140");
    ASSERT_NE(bull, nullptr);
    FluteItem* flute = in_paw<FluteItem>("Flute_190");
    ASSERT_NE(flute, nullptr);
    EXPECT_EQ(flute->item_label(), "Flauta");
    // Outside the paddock's fence, 5.5 m from the bull: too far for the bull to notice the wolf.
    const engine::Vec3 at = bull->global_position() + engine::Vec3(0.0f, 0.3f, 5.5f);
    wolf_->set_global_position(at);
    wolf_->velocity = engine::Vec3(0.0f);
    tree_.run_frames(10);
    ASSERT_EQ(bull->state, OriginalBull::State::ASLEEP);
    ASSERT_TRUE(flute->use_item(*wolf_).success);
    tree_.run_frames(3);
    EXPECT_EQ(bull->state, OriginalBull::State::WAKING);
}

TEST_F(DemoToolsTest, TheDetectorRocketAndUmbrellaAreRealAndTheUmbrellaGlidesTheWolfDown) {
    auto* detector = level_->get_node_as<MineDetectorItem>("MineDetector_191");
    ASSERT_NE(detector, nullptr);
    ASSERT_NE(detector->gauge(), nullptr);
    EXPECT_TRUE(detector->gauge()->has_pictures());
    auto* rocket = level_->get_node_as<RocketItem>("Rocket_192");
    ASSERT_NE(rocket, nullptr);
    EXPECT_TRUE(rocket->has_flight_bounds);
    EXPECT_TRUE(rocket->contains_flight_point(rocket->global_position()));
    UmbrellaItem* umbrella = in_paw<UmbrellaItem>("Umbrella_193");
    ASSERT_NE(umbrella, nullptr);
    EXPECT_FALSE(umbrella->item_label().empty());
    // Off the plateau's far side, 6 m up: the open umbrella brings the wolf down slowly.
    wolf_->set_global_position(engine::Vec3(12.0f, 8.0f, 17.0f));
    wolf_->velocity = engine::Vec3(0.0f);
    tree_.run_frames(1);
    ASSERT_TRUE(umbrella->use_item(*wolf_).success);
    float fastest = 0.0f;
    for (int i = 0; i < 60 * 4 && !wolf_->is_on_floor(); ++i) {
        tree_.run_frames(1);
        fastest = std::min(fastest, wolf_->velocity.y);
    }
    EXPECT_TRUE(wolf_->is_on_floor());
    EXPECT_GE(fastest, -5.0f - 1e-3f);
    EXPECT_EQ(umbrella->phase(), UmbrellaItem::OPEN);
}

TEST_F(DemoLevel02Test, TwoRealMinesOfThreeAndFourBeatsLieOnTheGroundWithTheirPanels) {
    std::vector<size_t> beats;
    for (engine::Node* node : tree_.group_members(OriginalDefusableMine::GROUP)) {
        auto* mine = dynamic_cast<OriginalDefusableMine*>(node);
        ASSERT_NE(mine, nullptr) << node->name();
        EXPECT_TRUE(mine->ready_world());
        EXPECT_NE(mine->original_visual(), nullptr);
        EXPECT_NE(mine->explosion(), nullptr);
        ASSERT_NE(mine->panel(), nullptr);
        EXPECT_TRUE(mine->panel()->has_pictures());
        EXPECT_EQ(mine->item_label(), "Mina");
        const auto ground = level_->world()->ext<engine::PhysicsWorld>().intersect_ray(
            mine->global_position() + engine::Vec3(0, 1, 0), mine->global_position() - engine::Vec3(0, 1, 0), 1);
        ASSERT_TRUE(ground);
        EXPECT_NEAR(mine->global_position().y, ground->point.y + OriginalDefusableMine::GROUND_LIFT, 1e-3f);
        beats.push_back(mine->pattern().size());
    }
    std::sort(beats.begin(), beats.end());
    EXPECT_EQ(beats, (std::vector<size_t>{3, 4}));
}

// ------------------------------------------------------------------------------------------------
// Level 02's snow hazards and level 01's ditch, as a player meets them: the wolf shoves the ice block
// toward the pen, it cracks the thin ice on its way, knocks the fence and comes back onto the plate,
// which opens the door; the snowball breaks the other sheet; the dynamite blows the crust open; a
// step off the minefield's flagged path blows the wolf up; and the wolf that drops into level 01's
// ditch falls to its death.

TEST_F(DemoLevel02Test, TheShovedBlockCracksTheThinIceKnocksTheFenceAndOpensTheDoorFromThePlate) {
    auto* ice = level_->get_node_as<OriginalSlidingIce>("SlidingIceCube_410");
    auto* sheet = level_->get_node_as<OriginalBreakableGround>("IceGround_411");
    auto* plate = level_->get_node_as<OriginalPressureButton>("SensibleButton_415");
    auto* door = level_->get_node_as<OriginalFallingGate>("FallingGate_416");
    ASSERT_TRUE(ice && sheet && plate && door);
    wolf_->set_global_position(ice->global_position() + engine::Vec3(1.5f, 0.0f, 0.0f));
    wolf_->velocity = engine::Vec3(0.0f);
    tree_.run_frames(20);
    ASSERT_TRUE(ice->can_interact(*wolf_));
    ASSERT_TRUE(ice->interact(*wolf_));
    for (int i = 0; i < 240 && !(ice->bounced && ice->speed == 0.0f); ++i) tree_.run_frames(1);
    EXPECT_TRUE(ice->bounced) << "it knocked the fence";
    EXPECT_EQ(ice->speed, 0.0f);
    EXPECT_TRUE(sheet->breaking || sheet->broken) << "the thin ice gave way under it";
    EXPECT_NEAR(ice->global_position().x, plate->global_position().x, 0.01f);
    EXPECT_NEAR(ice->global_position().z, ice->home.z, 1e-5f);
    tree_.run_frames(90);
    EXPECT_TRUE(plate->pressed);
    EXPECT_TRUE(door->opened);
}

TEST_F(DemoLevel02Test, TheSnowballBreaksTheThinIceAndTheDynamiteTheCrust) {
    auto* ball = level_->get_node_as<engine::Node3D>("Snowball_110");
    auto* sheet = level_->get_node_as<OriginalBreakableGround>("IceGround_412");
    auto* crust = level_->get_node_as<OriginalBreakableGround>("SnowyGround_413");
    auto* stick = level_->get_node_as<DynamiteItem>("Dynamite_150");
    ASSERT_TRUE(ball && sheet && crust && stick);
    ball->set_global_position(sheet->global_position() + engine::Vec3(0, 0.5f, 0));
    tree_.run_frames(30);
    EXPECT_TRUE(sheet->breaking || sheet->broken);
    EXPECT_FALSE(crust->breaking || crust->broken);
    stick->ignite(crust->global_position() + engine::Vec3(0, 0, -1.2f));
    for (int i = 0; i < 60 * 6 && !(crust->breaking || crust->broken); ++i) tree_.run_frames(1);
    EXPECT_TRUE(crust->breaking || crust->broken) << "blown open";
    wolf_->respawned().emit();
    EXPECT_FALSE(crust->breaking || crust->broken) << "whole again after a respawn";
    EXPECT_TRUE(sheet->broken) << "thin ice stays broken";
}

TEST_F(DemoLevel02Test, AStepOffTheMinefieldsFlaggedPathBlowsTheWolfUp) {
    auto* field = level_->get_node_as<OriginalBuriedMines>("GroundMine_414");
    ASSERT_NE(field, nullptr);
    wolf_->set_global_position(engine::Vec3(7.0f, 0.01f, -6.1f));   // on the path between the flags
    wolf_->velocity = engine::Vec3(0.0f);
    tree_.run_frames(30);
    EXPECT_FALSE(field->exploding);
    EXPECT_NE(wolf_->current_state(), WolfState::BLAST_DEATH);
    wolf_->set_global_position(engine::Vec3(7.0f, 0.01f, -7.3f));    // a step beside it
    tree_.run_frames(3);
    EXPECT_TRUE(field->exploding);
    EXPECT_EQ(wolf_->current_state(), WolfState::BLAST_DEATH);
}

TEST_F(DemoLevel01Test, TheWolfDroppingIntoTheDitchFallsToItsDeath) {
    auto* zone = dynamic_cast<FallZoneContract*>(level_->find_child("DitchFall"));
    ASSERT_NE(zone, nullptr);
    const engine::Vec2 lo = zone->minimum(), hi = zone->maximum();
    wolf_->set_global_position(engine::Vec3((lo.x + hi.x) * 0.5f, 0.5f, (lo.y + hi.y) * 0.5f));
    wolf_->velocity = engine::Vec3(0.0f);
    int frames = 0;
    while (frames < 120 && wolf_->current_state() != WolfState::PIT_FALL) {
        tree_.run_frames(1);
        ++frames;
    }
    EXPECT_EQ(wolf_->current_state(), WolfState::PIT_FALL);
    EXPECT_LT(wolf_->global_position().y, zone->fall_height());
}

// ------------------------------------------------------------------------------------------------
// The mailboxes, struck with the action key as a player would: level 01's holds back the third stick
// of dynamite, level 03's drops a sealed box onto the seesaw.

TEST_F(DemoLevel01Test, TheMailboxsStickIsTakenBackByARespawnBeforeTheCheckpointNotAfter) {
    auto* mailbox = level_->get_node_as<OriginalMailbox>("Mailbox_61");
    ASSERT_NE(mailbox, nullptr);
    auto* stick = level_->get_node_as<DynamiteItem>("Dynamite_160");
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(stick->available());
    EXPECT_FALSE(stick->visible());
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    ASSERT_NE(inventory, nullptr);
    auto* manager = level_->get_node_as<OriginalCheckpointManager>(OriginalCheckpointManager::NODE_NAME);
    ASSERT_NE(manager, nullptr);
    // Beside the mailbox, facing it (-x), the action key strikes it; the box drops and opens on the stick.
    auto strike_and_take = [&] {
        wolf_->set_global_position(mailbox->global_position() + engine::Vec3(0.75f, 0.1f, 0.0f));
        wolf_->set_skeleton_yaw(-engine::PI / 2);
        tree_.run_frames(20);
        press_action(*inventory, mailbox);
        tree_.run_frames(60);
        ASSERT_TRUE(mailbox->opened);
        ASSERT_EQ(mailbox->live_boxes().size(), 1u);
        EXPECT_TRUE(mailbox->delivery_camera()->is_current()) << "the shot of the drop";
        tree_.run_frames(60 * 3);
        EXPECT_TRUE(wolf_->follow_camera()->is_current());
        EXPECT_TRUE(mailbox->live_boxes().empty()) << "opened and gone";
        ASSERT_TRUE(stick->available());
        EXPECT_LT(stick->global_position().y - mailbox->global_position().y, 0.2f) << "on the ground";
        wolf_->set_global_position(stick->global_position() + engine::Vec3(0.6f, 0.1f, 0.0f));
        tree_.run_frames(20);
        press_action(*inventory, stick);
        tree_.run_frames(90);
        ASSERT_TRUE(inventory->has_item(stick->item_id()));
    };
    strike_and_take();
    wolf_->respawn_at_checkpoint();
    tree_.run_frames(2);
    EXPECT_FALSE(inventory->has_item(stick->item_id()));
    EXPECT_FALSE(stick->available());
    EXPECT_FALSE(stick->visible());
    EXPECT_FALSE(mailbox->opened);
    // Ordered again, taken again, and then the wolf reaches the first checkpoint: now it keeps the stick.
    strike_and_take();
    wolf_->set_global_position(manager->destination_point(*manager->entries.front().wolf) + engine::Vec3(0, 0.05f, 0));
    tree_.run_frames(int(OriginalCheckpointManager::QUIET_SECONDS * 60.0) + 30);
    EXPECT_TRUE(mailbox->committed);
    wolf_->respawn_at_checkpoint();
    tree_.run_frames(2);
    EXPECT_TRUE(inventory->has_item(stick->item_id()));
    EXPECT_TRUE(mailbox->opened);
}

class DemoLevel03Test : public DemoLevelTest {
protected:
    void SetUp() override { load("scenes/levels/Level03"); }
};

// Level 03 opens on its intro, played by the level's cinematics director through the entry's plan; on
// the way from the start to the mailbox the voiced hint plays once, with its subtitle, locking the
// wolf, and played to its end it blends the view back to the wolf's camera.
TEST_F(DemoLevel03Test, TheLevelOpensOnItsIntroAndTheMailboxHintPlaysOnceOnTheWayToTheMailbox) {
    auto* director = level_->get_node_as<ImportedLevelCinematics>("LevelCinematics");
    ASSERT_NE(director, nullptr);
    EXPECT_TRUE(director->intro_finished());
    EXPECT_TRUE(director->movie_played("2"));
    EXPECT_FALSE(director->movie_played("5"));
    EXPECT_FALSE(wolf_->cinematic_controls_locked());
    OriginalLevelSequence* hint = director->level_movies().at(5);
    wolf_->set_global_position(engine::Vec3(-1.6f, 0.05f, -14.0f));
    tree_.run_frames(2);
    ASSERT_EQ(director->active_movie(), hint);
    EXPECT_TRUE(wolf_->cinematic_controls_locked());
    ASSERT_NE(hint->dialogue()->card(), nullptr);
    EXPECT_TRUE(hint->dialogue()->card()->visible());
    EXPECT_FALSE(hint->voice_completed());
    bool blended = false;
    for (int i = 0; i < 60 * 8 && director->has_active_movie(); ++i) tree_.run_frames(1);
    ASSERT_FALSE(director->has_active_movie());
    tree_.run_frames(1);
    for (const auto& child : level_->children()) blended = blended || dynamic_cast<SequenceCameraReturn*>(child.get());
    EXPECT_TRUE(blended) << "played to its end, the view glides back";
    EXPECT_FALSE(wolf_->cinematic_controls_locked());
    EXPECT_TRUE(director->movie_played("5"));
    tree_.run_frames(60 * 2);
    EXPECT_TRUE(wolf_->follow_camera()->is_current());
    // Once a visit.
    wolf_->set_global_position(engine::Vec3(-1.6f, 0.05f, -13.0f));
    tree_.run_frames(10);
    EXPECT_FALSE(director->has_active_movie());
}

// Tied to the boulder, level 03's mailbox drops its box sealed onto the seesaw's pivot: the boulder's
// box counts as delivered, the lettuce stays shut in, and the box is a load on the board, which tilts
// when the box is moved out along it.
TEST_F(DemoLevel03Test, TheMailboxsSealedBoxLandsOnTheSeesawAndWeighsOnIt) {
    auto* mailbox = level_->get_node_as<OriginalMailbox>("Mailbox_62");
    ASSERT_NE(mailbox, nullptr);
    auto* lettuce = dynamic_cast<PickupContract*>(level_->find_child("Salad_161"));
    ASSERT_NE(lettuce, nullptr);
    // The boulder on the ledge (the level has a second one by the geysers).
    auto* boulder = level_->get_node_as<OriginalPushableRock>("Rock_49");
    ASSERT_NE(boulder, nullptr);
    auto* environment = level_->get_node_as<OriginalLevelEnvironment>(LevelObjectRegistry::LEVEL_ENVIRONMENT);
    ASSERT_NE(environment, nullptr);
    ASSERT_EQ(environment->boards().size(), 1u);
    OriginalSeesaw* board = environment->boards()[0];
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    wolf_->set_global_position(mailbox->global_position() + engine::Vec3(0.75f, 0.1f, 0.0f));
    wolf_->set_skeleton_yaw(-engine::PI / 2);
    tree_.run_frames(20);
    press_action(*inventory, mailbox);
    tree_.run_frames(60 * 4);
    ASSERT_EQ(mailbox->live_boxes().size(), 1u);
    OriginalDeliveryBox* box = mailbox->live_boxes()[0];
    EXPECT_EQ(box->state(), OriginalDeliveryBox::SEALED);
    EXPECT_TRUE(boulder->box_delivered);
    EXPECT_FALSE(lettuce->available());
    EXPECT_NEAR(box->bottom(), board->surface_height(box->global_position()), 0.02f) << "on the board";
    // With the sheep taken off the board, the box at the pivot leaves it level...
    for (OriginalSheep* sheep : sheep_of(*level_)) sheep->set_global_position(engine::Vec3(6.0f, 0.1f, -12.0f));
    tree_.run_frames(60 * 3);
    EXPECT_NEAR(board->tilt, 0.0f, 1.0f) << "at the pivot it does not turn the board";
    // ...and moved out to the near end it weighs that end down, still sealed and on the board.
    box->set_global_position(box->global_position() + engine::Vec3(0, 0, -2.0f));
    tree_.run_frames(60 * 2);
    EXPECT_GT(board->tilt, 5.0f);
    EXPECT_EQ(box->state(), OriginalDeliveryBox::SEALED);
    EXPECT_NEAR(box->bottom(), board->surface_height(box->global_position()), 0.02f);
}

// With its box sealed on the pivot, the seesaw still throws the sheep over the wall when the wolf
// rolls the boulder off the ledge onto the board's near end. After the delivery the boulder at the
// ledge's edge plays rock movie 1 on the way: the wolf keeps its controls, the box is carried down
// off the board and opens, setting the lettuce free, and the boulder, let go over the near end,
// still comes down on it.
TEST_F(DemoLevel03Test, TheSealedBoxOnThePivotDoesNotSpoilTheSeesawsThrow) {
    auto* mailbox = level_->get_node_as<OriginalMailbox>("Mailbox_62");
    ASSERT_NE(mailbox, nullptr);
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    wolf_->set_global_position(mailbox->global_position() + engine::Vec3(0.75f, 0.1f, 0.0f));
    wolf_->set_skeleton_yaw(-engine::PI / 2);
    tree_.run_frames(20);
    press_action(*inventory, mailbox);
    tree_.run_frames(60 * 4);
    ASSERT_EQ(mailbox->live_boxes().size(), 1u);
    ASSERT_EQ(mailbox->live_boxes()[0]->state(), OriginalDeliveryBox::SEALED);
    // The sheep on the seesaw's far end.
    OriginalSheep* thrown = nullptr;
    for (OriginalSheep* sheep : sheep_of(*level_))
        if (std::fabs(sheep->global_position().x) < 1.0f && std::fabs(sheep->global_position().z - 1.6f) < 1.0f) thrown = sheep;
    ASSERT_NE(thrown, nullptr);
    // On the ledge the wolf walks up against the boulder, and the action key held rolls it off the edge.
    wolf_->set_global_position(engine::Vec3(0.0f, 1.7f, -8.5f));
    wolf_->set_skeleton_yaw(0.0f);
    tree_.run_frames(30);
    engine::Input& input = tree_.service<engine::Input>();
    const uint64_t now = input.physics_steps_done();
    engine::InputScript push;
    push.press(now + 1, "move_forward").release(now + 90, "move_forward");
    push.key(now + 110, engine::Key::E, true).key(now + 350, engine::Key::E, false);
    input.set_replay(std::move(push));
    auto* director = level_->get_node_as<ImportedLevelCinematics>("LevelCinematics");
    ASSERT_NE(director, nullptr);
    auto* rock_movie = dynamic_cast<OriginalRockSequence*>(director->level_movies().at(1));
    ASSERT_NE(rock_movie, nullptr);
    auto* lettuce = dynamic_cast<PickupContract*>(level_->find_child("Salad_161"));
    ASSERT_NE(lettuce, nullptr);
    bool rolled = false, locked = false;
    float farthest = thrown->global_position().z;
    for (int i = 0; i < 60 * 7; ++i) {
        tree_.run_frames(1);
        farthest = std::max(farthest, thrown->global_position().z);
        if (director->active_movie() == rock_movie) {
            rolled = true;
            locked = locked || wolf_->cinematic_controls_locked();
        }
    }
    EXPECT_GT(farthest, 6.0f) << "the sheep flew over the wall (z 4.2)";
    EXPECT_GT(thrown->global_position().z, 7.0f) << "and came down in the goal (z 7 to 12)";
    EXPECT_TRUE(rolled) << "the boulder played its rock movie";
    EXPECT_FALSE(locked) << "while the wolf played on";
    EXPECT_FALSE(director->has_active_movie());
    EXPECT_TRUE(mailbox->live_boxes().empty()) << "the box, let fall off the board, opened";
    EXPECT_TRUE(lettuce->available());
}

}  // namespace
}  // namespace woolbane
