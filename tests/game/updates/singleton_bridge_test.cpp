// The singleton bridge: behaviours chosen by node name from the compiled-in table, inert bridges for
// any other name, and the four singletons of a start in their fixed order.
#include <gtest/gtest.h>

#include "game/game_singletons.h"
#include "touch/mobile_controls.h"
#include "contracts/touch_controls.h"
#include "shell/language_menu.h"
#include "shell/first_run_help.h"
#include "shell/level_loading.h"
#include "shell/optional_statistics.h"
#include "update_test_support.h"
#include "game/singleton_bridge.h"

namespace woolbane::update_test {
namespace {

TEST(SingletonBridge, ANameInTheTableGetsItsBehaviourAndAnyOtherStaysInert) {
    const std::unique_ptr<engine::Node> menu = SingletonBridge::create(LanguageMenu::NODE_NAME);
    EXPECT_NE(dynamic_cast<LanguageMenu*>(menu.get()), nullptr);
    EXPECT_EQ(menu->name(), LanguageMenu::NODE_NAME);
    const std::unique_ptr<engine::Node> touch = SingletonBridge::create(TouchControls::NODE_NAME);
    EXPECT_NE(dynamic_cast<MobileControls*>(touch.get()), nullptr);
    EXPECT_EQ(touch->name(), TouchControls::NODE_NAME);
    const std::unique_ptr<engine::Node> loading = SingletonBridge::create(LoadingScreen::NODE_NAME);
    EXPECT_NE(dynamic_cast<LevelLoading*>(loading.get()), nullptr);
    EXPECT_EQ(loading->name(), LoadingScreen::NODE_NAME);
    // Any other name stays inert.
    for (const char* name : {"Unknown"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<engine::Node> node = SingletonBridge::create(name);
        EXPECT_EQ(node->name(), name);
        EXPECT_EQ(node->type_name(), std::string(SingletonBridge::TYPE_NAME));
        EXPECT_EQ(dynamic_cast<TouchControls*>(node.get()), nullptr);
    }
}

using SingletonStartTest = UpdateTest;

TEST_F(SingletonStartTest, AStartMakesTheSingletonsInOrderTheUpdateServiceFirst) {
    tree_ = std::make_unique<engine::SceneTree>();
    for (std::unique_ptr<engine::Node>& node : create_game_singletons()) tree_->add_singleton(std::move(node));
    std::vector<std::string> names;
    for (const auto& child : tree_->root()->children()) names.push_back(child->name());
    EXPECT_EQ(names, (std::vector<std::string>{"ContentUpdates", "LanguageMenu", "LevelLoading", "MobileControls", "SaveNotice"}));
    // Off on a desktop without a touch screen or "--touch-controls".
    ASSERT_NE(TouchControls::find(*tree_), nullptr);
    EXPECT_FALSE(TouchControls::enabled_in(*tree_));
    // LanguageMenu makes the consent first, then the help.
    engine::Node* menu = tree_->singleton(LanguageMenu::NODE_NAME);
    ASSERT_EQ(menu->child_count(), 2);
    EXPECT_NE(dynamic_cast<OptionalStatistics*>(menu->child(0)), nullptr);
    EXPECT_NE(dynamic_cast<FirstRunHelp*>(menu->child(1)), nullptr);
}

}  // namespace
}  // namespace woolbane::update_test
