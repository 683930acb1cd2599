#pragma once
// DemoPausedLevel01: demo level 01 entered with every real class, the save slots and the progress
// reset, null audio, and the player's hand on the pause menu: keys sent through the engine's input
// and rows chosen the way a player walks to them.
#include <algorithm>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_service.h"
#include "engine/input/input.h"
#include "engine/input/input_event_key.h"
#include "game/levels/demo_level_fixture.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "shell/original_pause_menu.h"

namespace demo_test {

class DemoPausedLevel01 : public DemoLevelWorld {
protected:
    void SetUp() override {
        woolbane::SaveFiles::reset_for_tests();
        woolbane::OriginalProgress::reset_for_tests();
        engine::AudioServer::init(engine::AudioDriver::Null);
        tree_.service<engine::AudioService>();
        ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level01"));
    }
    void TearDown() override {
        woolbane::SaveFiles::reset_for_tests();
        woolbane::OriginalProgress::reset_for_tests();
        DemoLevelWorld::TearDown();
    }

    woolbane::OriginalPauseMenu* pause_menu() const {
        return level_->get_node_as<woolbane::OriginalPauseMenu>("PauseMenu");
    }
    // A key pressed and let go.
    void press(engine::Key key) {
        engine::InputEventKey down(key, true);
        tree_.service<engine::Input>().parse_input_event(down);
        engine::InputEventKey up(key, false);
        tree_.service<engine::Input>().parse_input_event(up);
    }
    // Walks the selection to the row with `action` with Up/Down and takes it with Enter.
    void choose(const std::string& action) {
        woolbane::OriginalPauseMenu* m = pause_menu();
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->opened());
        const auto& actions = m->actions();
        const auto it = std::find(actions.begin(), actions.end(), action);
        ASSERT_NE(it, actions.end()) << action << " on page " << m->page();
        const int target = int(it - actions.begin());
        while (m->selected() != target) press(m->selected() < target ? engine::Key::Down : engine::Key::Up);
        press(engine::Key::Enter);
    }
    // The level's first direct child of type T.
    template <typename T>
    T* first() const {
        for (const auto& child : level_->children())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
    std::string current_scene_path() const {
        return tree_.current_scene() ? engine::SceneLoader::scene_path_of(*tree_.current_scene()) : "";
    }
};

}  // namespace demo_test
