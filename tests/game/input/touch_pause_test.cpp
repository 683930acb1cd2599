// The touch controls' pause button works the same pause menu as Escape: it opens the menu over the
// real wolf, and in the menu's context it goes back and closes it again.
#include <gtest/gtest.h>

#include "game/input/touch_fixture.h"
#include "shell/original_pause_menu.h"

namespace touch_test {
namespace {

class TouchPauseWorld : public TouchWorld {
protected:
    void SetUp() override {
        TouchWorld::SetUp();
        menu = scene->add_new_child<woolbane::OriginalPauseMenu>();
        steps(1);
    }
    woolbane::OriginalPauseMenu* menu = nullptr;
};

TEST_F(TouchPauseWorld, ThePauseButtonOpensAndClosesTheSameMenuAsEscape) {
    tap_button(TouchLayout::PAUSE);
    EXPECT_TRUE(menu->opened());
    EXPECT_TRUE(tree.paused());
    EXPECT_EQ(menu->page(), woolbane::PauseMenuPages::ROOT);
    steps(1);
    EXPECT_EQ(controls->context(), MobileControls::MENU);
    // On another page the button goes back to the root page, then closes the menu.
    menu->show_page(woolbane::PauseMenuPages::OPTIONS);
    tap_button(TouchLayout::PAUSE);
    EXPECT_EQ(menu->page(), woolbane::PauseMenuPages::ROOT);
    tap_button(TouchLayout::PAUSE);
    EXPECT_FALSE(menu->opened());
    EXPECT_FALSE(tree.paused());
}

}  // namespace
}  // namespace touch_test
