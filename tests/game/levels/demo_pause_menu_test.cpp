// The pause menu in demo level 01 with every real class: the level build gives it, restarting asks
// the level to start fresh and reloads it, leaving goes straight to the studio (which has its own
// menu), and the options reach the level's texture filtering and music.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_service.h"
#include "engine/input/input.h"
#include "engine/input/input_event_key.h"
#include "contracts/inventory_contract.h"
#include "game/levels/demo_pause_fixture.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "shell/original_pause_menu.h"

namespace woolbane {
namespace {

using P = PauseMenuPages;
using engine::Key;

// The fixture looks the menu up once, in the level that SetUp enters. After a scene change the
// tests go through tree_.current_scene() instead, because menu belongs to the level that was
// replaced.
class DemoPauseMenu : public demo_test::DemoPausedLevel01 {
protected:
    void SetUp() override {
        // A fatal assertion only returns from the function it stands in, so without this wrapper a
        // failed level entry would carry on into pause_menu(), which dereferences level_.
        ASSERT_NO_FATAL_FAILURE(DemoPausedLevel01::SetUp());
        menu = pause_menu();
        ASSERT_NE(menu, nullptr);
    }

    OriginalPauseMenu* menu = nullptr;
};

TEST_F(DemoPauseMenu, EscapePausesTheLevelAndHidesTheActionPromptUntilItCloses) {
    engine::Node* prompt = wolf_->find_child(OriginalPauseMenu::ACTION_PROMPT);
    ASSERT_NE(prompt, nullptr);
    // Both states are read before Escape because resuming has to bring back whatever was there,
    // not a fixed value: a prompt hidden before the pause must stay hidden after it.
    const bool prompt_shown = prompt->visible();
    const bool captured = wolf_->mouse_captured;
    press(Key::Escape);
    EXPECT_TRUE(menu->opened());
    EXPECT_TRUE(tree_.paused());
    EXPECT_FALSE(prompt->visible());
    EXPECT_EQ(tree_.service<engine::Input>().mouse_mode(), engine::MouseMode::Visible);
    // The position is compared exactly, with no tolerance: in a paused tree even thirty frames
    // must not let the wolf settle or slide at all.
    const engine::Vec3 held = wolf_->global_position();
    tree_.run_frames(30);
    EXPECT_EQ(wolf_->global_position(), held);
    choose(P::RESUME);
    EXPECT_FALSE(tree_.paused());
    EXPECT_EQ(prompt->visible(), prompt_shown);
    EXPECT_EQ(wolf_->mouse_captured, captured);
    EXPECT_EQ(tree_.service<engine::Input>().mouse_mode(),
              captured ? engine::MouseMode::Captured : engine::MouseMode::Visible);
}

TEST_F(DemoPauseMenu, EscapeWithTheItemWheelOpenClosesTheWheelAndDoesNotPause) {
    InventoryContract* inventory = wolf_->companions().inventory();
    ASSERT_NE(inventory, nullptr);
    engine::Input& input = tree_.service<engine::Input>();
    // Only the down half of Tab is sent, so the key is still held when Escape arrives; press()
    // would let it go at once.
    engine::InputEventKey tab(Key::Tab, true);
    input.parse_input_event(tab);
    ASSERT_TRUE(inventory->wheel_open());
    press(Key::Escape);
    EXPECT_FALSE(inventory->wheel_open());
    EXPECT_FALSE(menu->opened());
    // Tab is released first, so the second Escape meets neither an open wheel nor a held key and
    // opens the menu.
    engine::InputEventKey tab_up(Key::Tab, false);
    input.parse_input_event(tab_up);
    press(Key::Escape);
    EXPECT_TRUE(menu->opened());
}

TEST_F(DemoPauseMenu, RestartingAsksForAFreshStartAndReloadsTheLevel) {
    press(Key::Escape);
    choose(P::RESTART);
    ASSERT_EQ(menu->page(), P::CONFIRM);
    choose(P::CONFIRMED);
    // The request has to be checked before the next frame, since the scene changes in that frame
    // and the new level takes the pending record, leaving it empty.
    EXPECT_EQ(SaveFiles::pending, SaveFiles::restart_request());
    // The reloaded level has the same scene path, so only a different node address shows that a
    // reload happened. The old pointer is compared and not dereferenced.
    const engine::Node* before = tree_.current_scene();
    tree_.run_frames(1);
    EXPECT_NE(tree_.current_scene(), before);
    EXPECT_EQ(current_scene_path(), "scenes/levels/Level01");
    EXPECT_FALSE(tree_.paused());
    EXPECT_NE(tree_.current_scene()->find_child("PauseMenu"), nullptr);
}

TEST_F(DemoPauseMenu, ContinuingFromASlotOfAnotherLevelChangesToThatLevelWithTheRecordHandedOver) {
    std::ifstream in(testing_support::fixture("save/records/level.json"));
    const nlohmann::json record = nlohmann::json::parse(in);   // level 02, checkpoint 3
    // The slot is filled before the menu opens, with a record of lvl_02 while lvl_01 runs, so the
    // path check below can tell a change of level from a plain reload.
    ASSERT_EQ(SaveFiles::write_slot(2, record), SaveError::OK);
    press(Key::Escape);
    choose(P::LOAD);
    choose("slot_2");
    ASSERT_EQ(menu->page(), P::CHOICE);
    choose(P::CONTINUE_SLOT);
    EXPECT_EQ(SaveFiles::pending["level"], "lvl_02");
    EXPECT_EQ(SaveFiles::pending["checkpoint"]["index"], record["checkpoint"]["index"]);
    tree_.run_frames(1);
    EXPECT_EQ(current_scene_path(), "scenes/levels/Level02");
    EXPECT_FALSE(tree_.paused());
}

TEST_F(DemoPauseMenu, LeavingTheLevelGoesStraightToTheStudioWhichHasItsOwnMenu) {
    press(Key::Escape);
    choose(P::EXIT_LEVEL);
    choose(P::CONFIRMED);
    tree_.run_frames(1);
    EXPECT_EQ(current_scene_path(), SaveFiles::STUDIO_SCENE);
    EXPECT_FALSE(tree_.paused());
    // The studio's menu is a different node from the fixture's menu, so it is looked up afresh in
    // the new scene.
    auto* studio_menu = dynamic_cast<OriginalPauseMenu*>(tree_.current_scene()->find_child("PauseMenu"));
    ASSERT_NE(studio_menu, nullptr);
    EXPECT_TRUE(studio_menu->studio());
    press(Key::Escape);
    EXPECT_TRUE(studio_menu->opened());
    // A count of exactly 1 rules out both a missing row and a doubled one.
    EXPECT_EQ(std::count(studio_menu->actions().begin(), studio_menu->actions().end(), P::LABORATORY), 1);
}

TEST_F(DemoPauseMenu, TheOptionsSwitchTheLevelsTexturesAndMusic) {
    auto* music = dynamic_cast<engine::AudioPlayer*>(level_->find_child(OriginalPauseMenu::MUSIC_PLAYER));
    ASSERT_NE(music, nullptr);
    // The music row is a toggle, so the checks below hold only if the music starts out playing:
    // the first choice stops it and the second starts it again.
    ASSERT_TRUE(music->is_playing());
    press(Key::Escape);
    choose(P::OPTIONS);
    // Choosing an option leaves the menu open on the same page, so the next choose() needs no new
    // Escape.
    choose(P::TEXTURES);
    EXPECT_EQ(level_->texture_profile, 1);
    choose(P::MUSIC);
    EXPECT_FALSE(music->is_playing());
    choose(P::MUSIC);
    EXPECT_TRUE(music->is_playing());
    EXPECT_TRUE(menu->opened());
}

}  // namespace
}  // namespace woolbane
