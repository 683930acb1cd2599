// The pause menu and the level snapshot together in demo level 01, as a player uses them: after the
// first checkpoint the game is saved into slot 2; the level moves on; loading slot 2 reloads the
// level and puts the wolf, what it carried and the level's objects back as they were saved.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_service.h"
#include "engine/input/input.h"
#include "engine/input/input_event_key.h"
#include "contracts/inventory_contract.h"
#include "flow/imported_checkpoint_save.h"
#include "flow/original_checkpoint_manager.h"
#include "game/levels/demo_pause_fixture.h"
#include "items/dynamite_item.h"
#include "items/original_breakable_rocks.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "shell/original_pause_menu.h"

namespace woolbane {
namespace {

using P = PauseMenuPages;
using engine::Key;
using nlohmann::json;

class DemoPauseCheckpoint : public demo_test::DemoPausedLevel01 {
protected:
    OriginalPauseMenu* menu() const { return pause_menu(); }
    // The lookup goes through level_ on every call, so after the load it finds the new level's
    // manager once level_ has been reassigned.
    OriginalCheckpointManager* checkpoints() const {
        return level_->get_node_as<OriginalCheckpointManager>(OriginalCheckpointManager::NODE_NAME);
    }
};

TEST_F(DemoPauseCheckpoint, ASaveIntoSlot2AfterTheFirstCheckpointLoadsBackAfterMovingOn) {
    OriginalCheckpointManager* manager = checkpoints();
    ASSERT_NE(manager, nullptr);
    // Entry 1 is used below, so at least two entries must exist before it is indexed.
    ASSERT_GE(manager->entries.size(), 2u);
    auto* dynamite = first<DynamiteItem>();
    auto* rocks = first<OriginalBreakableRocks>();
    InventoryContract* inventory = wolf_->companions().inventory();
    ASSERT_TRUE(dynamite && rocks && inventory);
    // The id is copied into a string because the item belongs to the level that the load replaces,
    // and the inventory check at the end still needs it.
    const std::string dynamite_id = dynamite->item_id();
    ASSERT_TRUE(dynamite->collect(*inventory));
    const engine::Vec3 spot = manager->destination_point(*manager->entries[1].wolf);
    // The wolf is put back on the spot before each frame, so nothing that moves it during a frame
    // can carry it away before the manager reacts. The limit of 240 frames turns a checkpoint that
    // never triggers into a failed assertion instead of an endless loop.
    for (int i = 0; i < 240 && manager->current_index != 1; ++i) {
        wolf_->set_global_position(spot);
        tree_.run_frames(1);
    }
    ASSERT_EQ(manager->current_index, 1);
    tree_.run_frames(1);

    press(Key::Escape);
    choose(P::SAVE);
    choose(std::string(P::SLOT_PREFIX) + "2");
    const json saved = SaveFiles::read_slot(2);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved["level"], "lvl_01");
    EXPECT_EQ(saved["checkpoint"]["index"], 1);
    EXPECT_EQ(saved["world"]["rocks"][0]["broken"], false);
    press(Key::Escape);
    press(Key::Escape);
    ASSERT_FALSE(menu()->opened());

    // Moving on: the rocks break and the wolf walks off.
    rocks->restore_saved_state(true);
    // The offset of 5 on both x and z is about 7.07 units, far beyond the 0.5 tolerance used after
    // the load, so the final position check can't pass just because the wolf stayed near the spot.
    wolf_->set_global_position(spot + engine::Vec3(5.0f, 0.0f, 5.0f));
    tree_.run_frames(10);

    press(Key::Escape);
    choose(P::LOAD);
    choose(std::string(P::SLOT_PREFIX) + "2");
    ASSERT_EQ(menu()->page(), P::CHOICE);
    // Kept only to compare addresses; it is not dereferenced after the load.
    const engine::Node* before = tree_.current_scene();
    choose(P::CONTINUE_SLOT);
    tree_.run_frames(1);
    ASSERT_NE(tree_.current_scene(), before);
    // The fixture's pointers still refer to the replaced scene, so level_ and then wolf_ must be
    // renewed before checkpoints() or any wolf check runs.
    level_ = dynamic_cast<ImportedLevel*>(tree_.current_scene());
    ASSERT_NE(level_, nullptr);
    wolf_ = level_->get_node_as<TovikController>("Player");
    ASSERT_NE(wolf_, nullptr);
    for (int i = 0; i < ENTRY_FRAME_LIMIT && !entry_done(); ++i) tree_.run_frames(1);

    EXPECT_TRUE(SaveFiles::pending.empty());
    EXPECT_FALSE(tree_.paused());
    EXPECT_EQ(checkpoints()->current_index, 1);
    EXPECT_LT(glm::distance(wolf_->global_position(), spot), 0.5f);
    EXPECT_TRUE(wolf_->companions().inventory()->has_item(dynamite_id));
    // The earlier rocks pointer belongs to the old level, so the object is looked up afresh.
    auto* rocks_again = first<OriginalBreakableRocks>();
    ASSERT_NE(rocks_again, nullptr);
    EXPECT_FALSE(rocks_again->broken());
    const auto* save = level_->get_node_as<ImportedCheckpointSave>(ImportedCheckpointSave::NODE_NAME);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->snapshot()["checkpoint"]["index"], 1);
}

}  // namespace
}  // namespace woolbane
