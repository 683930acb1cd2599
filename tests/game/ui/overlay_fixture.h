/*
 * Gives each overlay test a content root and a user folder of its own, and a scene tree that can
 * be started over and over. SetUp() fills and mounts the folders and overrides global engine
 * state; launch() then builds the tree, and helpers such as help() and consent() go through the
 * menu_ it sets, so a test must launch before it uses them. The folders outlast a launch while the
 * tree does not, which is how a test stores something in one start and reads it in the next.
 * TearDown() puts the globals back.
 */
#pragma once
// The first-start overlays' tests: a content root with the packaged font, a per-user folder of the
// test's own, LanguageMenu as the singleton the bridge makes, a scene with (or without) a stand-in
// wolf, and stand-in touch controls. The display is not headless unless a test says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/input.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_tree.h"
#include "game/levels/wolf_contract_stub.h"
#include "contracts/touch_controls.h"
#include "text/game_localization.h"
#include "text/language_settings.h"
#include "shell/language_menu.h"
#include "support/test_paths.h"
#include "shell/first_run_help.h"
#include "shell/optional_statistics.h"
#include "shell/plain_screen.h"
#include "game/singleton_bridge.h"

namespace woolbane::overlay_test {

// A file that cannot be opened reads as an empty string, so a test that must tell missing from
// empty asks user_file_exists().
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_file(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary and closes at the end of the statement, so the text can be read
    // back as soon as this returns.
    std::ofstream(path, std::ios::binary) << text;
}

class FakeWolf : public engine::Node, public WolfContractStub {
public:
    FakeWolf() : engine::Node("Player") { add_to_group(FirstRunHelp::PLAYER_GROUP); }
};

class FakeTouchControls : public engine::Node, public TouchControls {
public:
    FakeTouchControls() : engine::Node(TouchControls::NODE_NAME) {}
    bool enabled() const override { return on; }
    void release_all() override { ++releases; }
    bool on = false;
    int releases = 0;
};

class OverlayTest : public ::testing::Test {
public:   // the tests' case tables reach in through the fixture
    void SetUp() override {
        write_file(content_.file(PlainScreen::FONT_PATH),
                   read_file(testing_support::source_dir() + "/" + PlainScreen::FONT_PATH));
        write_file(content_.file("config/project.json"), "{}");
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        engine::UserData::set_root_for_tests(user_.path());
        engine::PlatformOverrides display;
        display.headless = false;
        engine::Platform::override_for_tests(display);
        GameLocalization::reset_for_tests();
    }
    void TearDown() override {
        // First, while the content root and user folder that its nodes may still use are in place.
        tree_.reset();
        engine::ResourceFS::shutdown();
        engine::UserData::set_root_for_tests("");
        engine::Platform::clear_overrides_for_tests();
        GameLocalization::reset_for_tests();
    }

    // A launch: LanguageMenu with its overlays, and a scene holding a wolf when asked.
    // A start of the game: language.cfg is read afresh.
    void launch(bool with_wolf = true) {
        LanguageSettings::forget();
        tree_.reset();
        // These pointed into the tree just destroyed. Clearing touch_ also makes touch_controls()
        // build a new node for this launch.
        wolf_ = nullptr;
        touch_ = nullptr;
        tree_ = std::make_unique<engine::SceneTree>();
        menu_ = dynamic_cast<LanguageMenu*>(tree_->add_singleton(SingletonBridge::create(LanguageMenu::NODE_NAME)));
        ASSERT_NE(menu_, nullptr);
        auto scene = std::make_unique<engine::Node>("Level");
        if (with_wolf) wolf_ = static_cast<FakeWolf*>(scene->add_child(std::make_unique<FakeWolf>()));
        tree_->set_current_scene(std::move(scene));
    }
    FakeTouchControls& touch_controls() {
        if (!touch_) touch_ = static_cast<FakeTouchControls*>(tree_->add_singleton(std::make_unique<FakeTouchControls>()));
        return *touch_;
    }
    void frames(int n = 1) { tree_->run_frames(n); }
    void press(engine::Key key) {
        // Down and up go in together with no frame between them, so no frame sees the key held.
        engine::InputEventKey down(key, true);
        tree_->service<engine::Input>().parse_input_event(down);
        engine::InputEventKey up(key, false);
        tree_->service<engine::Input>().parse_input_event(up);
    }

    FirstRunHelp& help() { return *menu_->help(); }
    OptionalStatistics& consent() { return *menu_->statistics(); }
    engine::MouseMode mouse() { return tree_->service<engine::Input>().mouse_mode(); }
    std::string user_file(const std::string& name) const { return read_file(user_.file(name)); }
    void write_user_file(const std::string& name, const std::string& text) { write_file(user_.file(name), text); }
    bool user_file_exists(const std::string& name) const { return std::filesystem::exists(user_.file(name)); }

    testing_support::TempDir content_;
    testing_support::TempDir user_;
    std::unique_ptr<engine::SceneTree> tree_;
    LanguageMenu* menu_ = nullptr;
    FakeWolf* wolf_ = nullptr;
    FakeTouchControls* touch_ = nullptr;
};

}  // namespace woolbane::overlay_test
