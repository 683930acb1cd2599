// A player's evening in demo level 01, through the real pause menu, the real level snapshot and the
// game's own scene changes, with key presses only for the menu: the wolf takes the checkpoint on the
// path, saves it into slot 2, plays on (a lettuce in the paw, a sheep carried off, the rocks broken),
// loads slot 2 and stands at the checkpoint with the world as it was saved; then restarts the level
// and finds it fresh; then leaves it for the studio, which remembers the level's snapshot; and a win
// keeps the snapshot in the autosave to resume from. The same evening, keys only, follows the recorded
// route of tests/fixtures/replay/level01_pause.jsonl.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_service.h"
#include "engine/input/input.h"
#include "engine/input/input_event_key.h"
#include "engine/input/input_script.h"
#include "actors/original_sheep.h"
#include "contracts/inventory_contract.h"
#include "flow/imported_checkpoint_save.h"
#include "flow/original_checkpoint_manager.h"
#include "flow/original_level_goal.h"
#include "game/levels/demo_pause_fixture.h"
#include "items/dynamite_item.h"
#include "items/lettuce_item.h"
#include "items/original_breakable_rocks.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "shell/original_pause_menu.h"
#include "support/test_paths.h"

namespace woolbane {
namespace {

using P = PauseMenuPages;
using engine::Key;
using nlohmann::json;

constexpr float NEAR_METRES = 0.5f;
constexpr int CHECKPOINT_FRAME_LIMIT = 240;
constexpr int WIN_FRAME_LIMIT = 600;
constexpr int PICKUP_FRAME_LIMIT = 120;

class DemoPauseWalkthrough : public demo_test::DemoPausedLevel01 {
protected:

    OriginalPauseMenu* menu() const { return pause_menu(); }
    OriginalCheckpointManager* checkpoints() const {
        return level_->get_node_as<OriginalCheckpointManager>(OriginalCheckpointManager::NODE_NAME);
    }
    ImportedCheckpointSave* snapshot_node() const {
        return level_->get_node_as<ImportedCheckpointSave>(ImportedCheckpointSave::NODE_NAME);
    }


    // The wolf stands in the checkpoint on the path until the manager takes it and the end-of-frame
    // capture has run.
    void take_path_checkpoint() {
        OriginalCheckpointManager* manager = checkpoints();
        ASSERT_NE(manager, nullptr);
        ASSERT_GE(manager->entries.size(), 2u);
        spot_ = manager->destination_point(*manager->entries[1].wolf);
        for (int i = 0; i < CHECKPOINT_FRAME_LIMIT && manager->current_index != 1; ++i) {
            wolf_->set_global_position(spot_);
            tree_.run_frames(1);
        }
        ASSERT_EQ(manager->current_index, 1);
        tree_.run_frames(1);
        ASSERT_EQ(snapshot_node()->snapshot()["checkpoint"]["index"], 1);
    }

    // After the scene change the game asked for: the new level, entered.
    void follow_scene_change(const engine::Node* before) {
        tree_.run_frames(1);
        ASSERT_NE(tree_.current_scene(), before);
        level_ = dynamic_cast<ImportedLevel*>(tree_.current_scene());
        ASSERT_NE(level_, nullptr) << current_scene_path();
        ASSERT_FALSE(level_->build_failed()) << level_->build_error();
        wolf_ = level_->get_node_as<TovikController>("Player");
        ASSERT_NE(wolf_, nullptr);
        ASSERT_NE(snapshot_node(), nullptr);
    }
    void play_entry() {
        for (int i = 0; i < ENTRY_FRAME_LIMIT && !entry_done(); ++i) tree_.run_frames(1);
        ASSERT_TRUE(entry_done());
    }

    // The world lists as the level shows them now, for comparing with a saved record.
    json world_now() {
        snapshot_node()->capture_checkpoint();
        return snapshot_node()->snapshot()["world"];
    }

    engine::Vec3 spot_{0.0f};
};

void expect_same_world(const json& now, const json& saved) {
    for (const char* list : {"items", "sheep", "mailboxes", "rocks", "pushables", "weighted_platforms", "gates",
                             "rafts", "mobile_platforms"}) {
        const json& a = now.contains(list) ? now.at(list) : json::array();
        const json& b = saved.contains(list) ? saved.at(list) : json::array();
        ASSERT_EQ(a.size(), b.size()) << list;
        for (size_t i = 0; i < a.size(); ++i)
            for (auto it = b[i].begin(); it != b[i].end(); ++it) {
                if (it.value().is_array() && it.value().size() == 3 && it.value()[0].is_number()) {
                    for (int axis = 0; axis < 3; ++axis)
                        EXPECT_NEAR(a[i][it.key()][axis].get<double>(), it.value()[axis].get<double>(), 1e-3)
                            << list << "[" << i << "]." << it.key();
                } else {
                    EXPECT_EQ(a[i][it.key()], it.value()) << list << "[" << i << "]." << it.key();
                }
            }
    }
}

TEST_F(DemoPauseWalkthrough, SaveAfterTheCheckpointPlayOnLoadRestartAndLeave) {
    // Before the path: a dynamite in the paw, which the checkpoint then keeps.
    auto* dynamite = first<DynamiteItem>();
    auto* lettuce = first<LettuceItem>();
    auto* rocks = first<OriginalBreakableRocks>();
    auto* sheep = first<OriginalSheep>();
    InventoryContract* inventory = wolf_->companions().inventory();
    ASSERT_TRUE(dynamite && lettuce && rocks && sheep && inventory);
    const std::string dynamite_id = dynamite->item_id();
    const std::string lettuce_id = lettuce->item_id();
    const std::string sheep_name = sheep->name();
    ASSERT_TRUE(dynamite->collect(*inventory));
    ASSERT_NO_FATAL_FAILURE(take_path_checkpoint());
    const json at_checkpoint = snapshot_node()->snapshot();

    // Esc, Guardar, slot 2: the empty slot is written at once with the checkpoint's snapshot.
    press(Key::Escape);
    ASSERT_TRUE(menu()->opened());
    ASSERT_EQ(menu()->page(), P::ROOT);
    choose(P::SAVE);
    choose(std::string(P::SLOT_PREFIX) + "2");
    EXPECT_EQ(menu()->page(), P::SAVE);
    EXPECT_EQ(menu()->message(), OriginalPauseMenu::LEVEL_SAVED_MESSAGE);
    const json saved = SaveFiles::read_slot(2);
    ASSERT_TRUE(SaveFiles::valid(saved)) << saved.dump();
    EXPECT_EQ(saved["level"], "lvl_01");
    EXPECT_EQ(saved["checkpoint"]["index"], 1);
    EXPECT_EQ(saved["world"], at_checkpoint["world"]);
    EXPECT_EQ(saved["inventory"], at_checkpoint["inventory"]);
    press(Key::Escape);   // back to the root page
    press(Key::Escape);   // and out
    ASSERT_FALSE(menu()->opened());
    ASSERT_FALSE(tree_.paused());

    // Playing on: a lettuce in the paw, the rocks broken, the sheep carried off, the wolf far away.
    ASSERT_TRUE(lettuce->collect(*inventory));
    for (int i = 0; i < PICKUP_FRAME_LIMIT && !inventory->has_item(lettuce_id); ++i) tree_.run_frames(1);
    rocks->restore_saved_state(true);
    const engine::Vec3 away = spot_ + engine::Vec3(5.0f, 0.0f, 5.0f);
    sheep->set_global_position(away);
    wolf_->set_global_position(away);
    tree_.run_frames(10);
    ASSERT_TRUE(inventory->has_item(lettuce_id));
    ASSERT_GT(glm::distance(sheep->global_position(), sheep->reset_position()), 1.0f);

    // Esc, Cargar, slot 2, "Continuar desde checkpoint": the record is handed over and the scene reloads.
    press(Key::Escape);
    choose(P::LOAD);
    choose(std::string(P::SLOT_PREFIX) + "2");
    ASSERT_EQ(menu()->page(), P::CHOICE);
    EXPECT_EQ(menu()->title(), SaveFiles::slot_description(saved));
    const engine::Node* loaded_from = tree_.current_scene();
    choose(P::CONTINUE_SLOT);
    EXPECT_EQ(SaveFiles::pending, saved);
    ASSERT_NO_FATAL_FAILURE(follow_scene_change(loaded_from));
    EXPECT_EQ(current_scene_path(), "scenes/levels/Level01");
    // The new snapshot takes the record in its first frame.
    EXPECT_TRUE(SaveFiles::pending.empty());
    EXPECT_EQ(snapshot_node()->snapshot(), saved);
    ASSERT_NO_FATAL_FAILURE(play_entry());
    EXPECT_FALSE(tree_.paused());
    EXPECT_EQ(checkpoints()->current_index, 1);
    EXPECT_LT(glm::distance(wolf_->global_position(), spot_), NEAR_METRES);
    inventory = wolf_->companions().inventory();
    ASSERT_NE(inventory, nullptr);
    EXPECT_TRUE(inventory->has_item(dynamite_id));
    EXPECT_FALSE(inventory->has_item(lettuce_id));
    auto* lettuce_again = first<LettuceItem>();
    ASSERT_NE(lettuce_again, nullptr);
    EXPECT_TRUE(lettuce_again->available());
    EXPECT_FALSE(first<OriginalBreakableRocks>()->broken());
    auto* sheep_again = level_->get_node_as<OriginalSheep>(sheep_name);
    ASSERT_NE(sheep_again, nullptr);
    EXPECT_LT(glm::distance(sheep_again->global_position(), sheep_again->reset_position()), NEAR_METRES);
    expect_same_world(world_now(), saved["world"]);

    // Esc, "Reiniciar nivel", Sí: a restart request, then a fresh level whose start snapshot is index -1.
    press(Key::Escape);
    choose(P::RESTART);
    ASSERT_EQ(menu()->page(), P::CONFIRM);
    EXPECT_EQ(menu()->selected(), 0);   // "No" first
    const engine::Node* restarted_from = tree_.current_scene();
    choose(P::CONFIRMED);
    EXPECT_EQ(SaveFiles::pending, SaveFiles::restart_request());
    ASSERT_NO_FATAL_FAILURE(follow_scene_change(restarted_from));
    EXPECT_TRUE(SaveFiles::pending.empty());
    EXPECT_EQ(snapshot_node()->snapshot()["checkpoint"]["index"], -1);
    EXPECT_TRUE(snapshot_node()->snapshot()["inventory"].empty());
    ASSERT_NO_FATAL_FAILURE(play_entry());
    EXPECT_LT(checkpoints()->current_index, 1);
    EXPECT_FALSE(wolf_->companions().inventory()->has_item(dynamite_id));
    EXPECT_FALSE(first<OriginalBreakableRocks>()->broken());
    EXPECT_GT(glm::distance(wolf_->global_position(), spot_), 2.0f);

    // The checkpoint again, then Esc, "Salir del nivel", Sí: the studio, remembering the level's snapshot.
    ASSERT_NO_FATAL_FAILURE(take_path_checkpoint());
    const json left_at = snapshot_node()->snapshot();
    press(Key::Escape);
    choose(P::EXIT_LEVEL);
    const engine::Node* left_from = tree_.current_scene();
    choose(P::CONFIRMED);
    tree_.run_frames(1);
    ASSERT_NE(tree_.current_scene(), left_from);
    EXPECT_EQ(current_scene_path(), SaveFiles::STUDIO_SCENE);
    EXPECT_FALSE(tree_.paused());
    const json& resume = SaveFiles::resume_checkpoint;
    ASSERT_TRUE(SaveFiles::valid(resume)) << resume.dump();
    EXPECT_EQ(resume["level"], "lvl_01");
    EXPECT_EQ(resume["checkpoint"], left_at["checkpoint"]);
    EXPECT_EQ(resume["world"], left_at["world"]);
    EXPECT_EQ(resume["inventory"], left_at["inventory"]);
}

TEST_F(DemoPauseWalkthrough, AWinAfterTheCheckpointKeepsTheSnapshotInTheAutosave) {
    ASSERT_NO_FATAL_FAILURE(take_path_checkpoint());
    auto* rocks = first<OriginalBreakableRocks>();
    auto* goal = first<OriginalLevelGoal>();
    OriginalSheep* sheep = nullptr;
    for (const auto& child : level_->children())
        if (auto* s = dynamic_cast<OriginalSheep*>(child.get()); s && !s->dead() && s->is_in_group("sheep_targets"))
            sheep = s;
    ASSERT_TRUE(rocks && goal && sheep);
    rocks->restore_saved_state(true);
    // The wolf in the goal's box with a living sheep beside it.
    const engine::Vec3 centre = (goal->bounds.lower + goal->bounds.upper) * 0.5f;
    const engine::Vec3 inside(centre.x, goal->bounds.lower.y + 0.6f, centre.z);
    // The win changes to the studio at the end of its frame, taking the level with it.
    const engine::Node* won_from = tree_.current_scene();
    for (int i = 0; i < WIN_FRAME_LIMIT && tree_.current_scene() == won_from; ++i) {
        wolf_->set_global_position(inside);
        sheep->set_global_position(inside + engine::Vec3(0.3f, 0.0f, 0.0f));
        tree_.run_frames(1);
    }
    EXPECT_EQ(current_scene_path(), SaveFiles::STUDIO_SCENE);

    const json autosave = SaveFiles::read_slot(SaveFiles::AUTO_SLOT);
    ASSERT_TRUE(SaveFiles::valid(autosave)) << autosave.dump();
    EXPECT_EQ(autosave["level"], "studio");
    EXPECT_EQ(autosave["progress"]["completed_levels"]["lvl_01"], true);
    const json& resume = autosave["resume_checkpoint"];
    ASSERT_TRUE(SaveFiles::valid(resume)) << resume.dump();
    EXPECT_EQ(resume["level"], "lvl_01");
    EXPECT_EQ(resume["checkpoint"]["index"], 1);
    EXPECT_EQ(resume["world"]["rocks"][0]["broken"], true);
    EXPECT_FALSE(resume["world"]["sheep"].empty());
    // Leaving for the studio remembers the same snapshot.
    EXPECT_EQ(SaveFiles::resume_checkpoint["level"], "lvl_01");
    EXPECT_EQ(SaveFiles::resume_checkpoint["world"], resume["world"]);
}

// Keys only, as tests/fixtures/replay/level01_pause.jsonl plays it in the game: up the path into the
// checkpoint there, Escape, "Guardar", slot 2; off toward the pond; Escape, "Cargar", slot 2,
// "Continuar desde checkpoint"; then Escape, "Reiniciar nivel", "Sí".
TEST_F(DemoPauseWalkthrough, TheRecordedEveningOfSavingLoadingAndRestarting) {
    constexpr const char* ROUTE = "replay/level01_pause.jsonl";
    constexpr uint64_t PLAY_STEP = 278;       // the intro skipped and the iris open
    constexpr uint64_t SAVED_STEP = 680;      // slot 2 written
    constexpr uint64_t LOADED_STEP = 1004;    // Enter on "Continuar desde checkpoint"
    constexpr uint64_t RESTARTED_STEP = 1334; // Enter on "Sí"
    constexpr int AFTER_ROUTE_FRAMES = 30;
    auto recorded = engine::InputScript::load(testing_support::fixture(ROUTE));
    ASSERT_TRUE(recorded.has_value());
    engine::Input& input = tree_.service<engine::Input>();
    const uint64_t now = input.physics_steps_done() + 1;
    engine::InputScript shifted;
    for (engine::InputScript::Entry entry : recorded->entries()) {
        if (entry.step < PLAY_STEP) continue;
        entry.step = entry.step - PLAY_STEP + now;
        shifted.add(entry);
    }
    const uint64_t last = shifted.last_step();
    input.set_replay(std::move(shifted));
    auto route_step = [&] { return input.physics_steps_done() + PLAY_STEP - now; };
    OriginalCheckpointManager* manager = checkpoints();
    const engine::Vec3 checkpoint = manager->destination_point(*manager->entries[0].wolf);

    int changes = 0;
    json saved;
    float wolf_off_before_load = 0.0f;
    float wolf_off_after_load = -1.0f;
    json start_snapshot;
    bool pending_left = false;
    while (input.physics_steps_done() < last + AFTER_ROUTE_FRAMES) {
        const engine::Node* before = tree_.current_scene();
        if (route_step() == LOADED_STEP - 1) wolf_off_before_load = glm::distance(wolf_->global_position(), checkpoint);
        tree_.run_frames(1);
        if (saved.empty() && route_step() >= SAVED_STEP) saved = SaveFiles::read_slot(2);
        if (tree_.current_scene() != before) {
            ASSERT_NO_FATAL_FAILURE(follow_scene_change(before));
            ++changes;
            pending_left = pending_left || !SaveFiles::pending.empty();
            if (changes == 2) start_snapshot = snapshot_node()->snapshot();
        }
        if (changes == 1 && route_step() == RESTARTED_STEP - 1)
            wolf_off_after_load = glm::distance(wolf_->global_position(), checkpoint);
    }
    ASSERT_TRUE(SaveFiles::valid(saved)) << saved.dump();
    EXPECT_EQ(saved["checkpoint"]["index"], 0);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(pending_left);
    EXPECT_GT(wolf_off_before_load, 2.0f);
    EXPECT_GE(wolf_off_after_load, 0.0f);
    EXPECT_LT(wolf_off_after_load, NEAR_METRES);
    EXPECT_EQ(start_snapshot["checkpoint"]["index"], -1);
    EXPECT_FALSE(tree_.paused());
}

// The key that takes "Continuar" or "Continuar desde checkpoint" is the menu's: the wolf neither jumps
// on Space nor acts on E as the game runs again, here or in the level the load brings.
TEST_F(DemoPauseWalkthrough, TheKeyThatLeavesTheMenuDoesNotActInTheGame) {
    struct Case {
        Key key;
        bool reload;
    };
    for (const Case c : {Case{Key::Space, false}, Case{Key::E, false}, Case{Key::Enter, false},
                         Case{Key::Space, true}}) {
        SCOPED_TRACE(int(c.key));
        if (c.reload) {
            ASSERT_EQ(SaveFiles::write_slot(1, snapshot_node()->snapshot()), SaveError::OK);
            press(Key::Escape);
            choose(P::LOAD);
            choose(std::string(P::SLOT_PREFIX) + "1");
            ASSERT_EQ(menu()->page(), P::CHOICE);
            ASSERT_EQ(menu()->actions()[menu()->selected()], P::CONTINUE_SLOT);
        } else {
            press(Key::Escape);
            ASSERT_EQ(menu()->actions()[menu()->selected()], P::RESUME);
        }
        const engine::Node* before = tree_.current_scene();
        const size_t carried = wolf_->companions().inventory()->records().size();
        press(c.key);
        ASSERT_FALSE(menu()->opened());
        if (c.reload) {
            ASSERT_NO_FATAL_FAILURE(follow_scene_change(before));
        }
        const float ground = wolf_->global_position().y;
        float top = ground;
        for (int i = 0; i < 40; ++i) {
            tree_.run_frames(1);
            top = std::max(top, wolf_->global_position().y);
        }
        EXPECT_LT(top - ground, 0.1f);
        EXPECT_EQ(wolf_->companions().inventory()->records().size(), carried);
    }
}

}  // namespace
}  // namespace woolbane
