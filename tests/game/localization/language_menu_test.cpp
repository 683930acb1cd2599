// LanguageMenu: faded scene changes (refused during another transition, a scene that does not load),
// the saved start's confirmation, the order in which it tests events, and the language overlay.
#include "wheel_fixture.h"

#include "effects/original_restart_fade.h"
#include "engine/core/log.h"
#include "shell/first_run_help.h"
#include "contracts/loading_screen.h"
#include "shell/optional_statistics.h"

namespace woolbane::wheel_test {
namespace {

// A loading screen stand-in whose target the test sets.
class FakeLoadingScreen : public engine::Node, public LoadingScreen {
public:
    // Takes its node name from the contract, so a lookup by NODE_NAME finds the fake.
    FakeLoadingScreen() : engine::Node(LoadingScreen::NODE_NAME) {}
    bool enter_from_door(const std::string&) override { return false; }
    bool request_touch_continue() override { return false; }
    const std::string& target() const override { return loading; }
    std::string loading;
};

using LanguageMenuTest = WheelTest;

TEST_F(LanguageMenuTest, AFadedChangeDarkensChangesWaitsTwoFramesAndClears) {
    launch();
    // Two flags are needed: entered alone could not tell a callback that reported false from one
    // that never ran.
    bool told = false, entered = false;
    ASSERT_TRUE(menu_->change_scene(LEVEL_SCENE, [&](bool e) { told = true; entered = e; }));
    EXPECT_TRUE(menu_->transitioning());
    // Thirty frames give half darkness, so the full darkening takes about 60 frames, or one
    // second. The half second that follows brings it to 1.0 with the new scene already in place.
    frames(30);
    EXPECT_NEAR(menu_->transition_fade()->amount(), 0.5f, 0.02f);
    EXPECT_EQ(scene_name(), "Level");
    run_seconds(0.5);
    EXPECT_EQ(scene_name(), "LevelFix");
    EXPECT_FLOAT_EQ(menu_->transition_fade()->amount(), 1.0f);
    run_seconds(1.1);
    EXPECT_FALSE(menu_->transitioning());
    EXPECT_FLOAT_EQ(menu_->transition_fade()->amount(), 0.0f);
    EXPECT_TRUE(told);
    EXPECT_TRUE(entered);
}

// The level completion and the doors ask through the faded-change contract, and ask again when refused.
TEST_F(LanguageMenuTest, AChangeDuringATransitionIsRefusedAndLogged) {
    launch();
    FadedSceneChange& faded = *menu_;
    ASSERT_TRUE(menu_->change_scene(LEVEL_SCENE));
    engine::LogCapture log;
    EXPECT_FALSE(faded.change_scene(SaveFiles::STUDIO_SCENE));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "dropped"));
    // 2.2 seconds cover the whole transition: about one second to darken, the change, and about
    // one second to clear.
    run_seconds(2.2);
    EXPECT_EQ(scene_name(), "LevelFix");
    // Asked again once the first change is over, it is taken.
    EXPECT_TRUE(faded.change_scene(SaveFiles::STUDIO_SCENE));
    run_seconds(2.2);
    EXPECT_EQ(scene_name(), "Studio");
}

TEST_F(LanguageMenuTest, ASceneThatDoesNotLoadKeepsTheOldOneAndTheFadeClears) {
    launch();
    engine::LogCapture log;
    // Starts as true so that the false expected below can only come from the callback.
    bool entered = true;
    // The request is accepted even though the scene is missing: true means only that the
    // transition began. The failure to load is reported later, through the callback.
    ASSERT_TRUE(menu_->change_scene("scenes/levels/Missing", [&](bool e) { entered = e; }));
    run_seconds(2.2);
    EXPECT_EQ(scene_name(), "Level");
    EXPECT_FALSE(menu_->transitioning());
    EXPECT_FLOAT_EQ(menu_->transition_fade()->amount(), 0.0f);
    EXPECT_FALSE(entered);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "scenes/levels/Missing"));
}

TEST_F(LanguageMenuTest, TheSavedStartConfirmsOnlyAStudioThatBecameCurrent) {
    struct Case {
        const char* what;
        bool studio_exists;
        bool replaced_meanwhile;
        int confirms;
    };
    const Case cases[] = {
        {"the studio is reached", true, false, 1},
        {"the studio does not load", false, false, 0},
        {"another scene took its place", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string studio = content_.file(std::string(SaveFiles::STUDIO_SCENE) + ".scene.json");
        // Removed before the start is requested, so the load fails once the screen is dark. The
        // file is written again at the end of the loop for the next case.
        if (!c.studio_exists) std::filesystem::remove(studio);
        launch();
        ASSERT_TRUE(menu_->enter_saved_startup(SaveFiles::STUDIO_SCENE));
        // Just past the one second of darkening: the studio has been asked for, but the screen has
        // not cleared yet. A scene put in now, directly through the tree, takes the studio's place
        // before the transition ends.
        run_seconds(1.05);
        if (c.replaced_meanwhile) tree_->change_scene(LEVEL_SCENE);
        run_seconds(1.2);
        EXPECT_FALSE(menu_->transitioning());
        // The count is per case: the second case expects 0 right after a case that expects 1, so
        // launch() has to start the updater afresh.
        EXPECT_EQ(updater_->confirms, c.confirms);
        EXPECT_EQ(menu_->statistics()->dialog() != nullptr, c.confirms == 1);
        write_file(studio, R"({"type": "Node", "name": "Studio"})");
    }
}

TEST_F(LanguageMenuTest, EventsAreTestedInTheirOrder) {
    struct Case {
        const char* what;
        std::function<void(WheelTest&)> arrange;
        engine::Key key;
        std::optional<bool> consumed;   // none: whatever the dialog does with it
        bool help_open;
        bool overlay_open;
    };
    // F5 ends in three ways here. When idle with a wolf it is consumed and opens the overlay;
    // during a transition it is consumed with no effect; with a loading target or without a wolf
    // it is passed on unhandled. H is tested before both the transition and the loading check, so
    // it works in either.
    const Case cases[] = {
        {"F5 with a wolf opens the overlay", [](WheelTest&) {}, engine::Key::F5, true, false, true},
        {"the consent's dialog takes everything, H too", [](WheelTest& t) { t.menu_->statistics()->open_if_needed(); },
         engine::Key::H, std::nullopt, false, false},
        {"H toggles the help during a transition", [](WheelTest& t) { t.menu_->change_scene(LEVEL_SCENE); },
         engine::Key::H, true, true, false},
        {"keys do nothing during a transition", [](WheelTest& t) { t.menu_->change_scene(LEVEL_SCENE); },
         engine::Key::F5, true, false, false},
        {"the loading screen's target leaves F5 alone",
         [](WheelTest& t) {
             static_cast<FakeLoadingScreen*>(t.tree_->add_singleton(std::make_unique<FakeLoadingScreen>()))->loading = LEVEL_SCENE;
         },
         engine::Key::F5, false, false, false},
        {"H still toggles while loading",
         [](WheelTest& t) {
             static_cast<FakeLoadingScreen*>(t.tree_->add_singleton(std::make_unique<FakeLoadingScreen>()))->loading = LEVEL_SCENE;
         },
         engine::Key::H, true, true, false},
        {"F5 without a wolf does nothing", [](WheelTest& t) { t.wolf_->queue_free(); t.frames(); }, engine::Key::F5, false,
         false, false},
        {"other keys are left alone", [](WheelTest&) {}, engine::Key::Q, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch_level();
        c.arrange(*this);
        engine::InputEventKey down(c.key, true);
        // Dispatch runs at once and no frame passes before the checks, so the handled flag still
        // belongs to this key and the overlay must exist by the time the call returns.
        tree_->dispatch_input(down);
        // Asks whether an expectation is present, not whether it is true: a case holding false is
        // still compared, and only nullopt skips the check.
        if (c.consumed) {
            EXPECT_EQ(tree_->is_input_handled(), *c.consumed);
        }
        EXPECT_EQ(menu_->help()->is_open(), c.help_open);
        EXPECT_EQ(menu_->overlay() != nullptr, c.overlay_open);
    }
}

TEST_F(LanguageMenuTest, TheOverlayHoldsTheSceneAndGivesBackItsKeysPauseAndMouse) {
    launch_level();
    engine::Node* level = tree_->current_scene();
    // Its two input flags differ, so closing the overlay must restore each flag as it was;
    // switching everything back on would fail the check on reads_input.
    engine::Node* deaf = level->add_child(std::make_unique<engine::Node>("Deaf"));
    deaf->set_reads_input(false);   // reads unhandled input only
    // Freed while the overlay is open, so the restore has to cope with a remembered node that no
    // longer exists.
    engine::Node* doomed = level->add_child(std::make_unique<engine::Node>("Doomed"));
    tree_->service<engine::Input>().set_mouse_mode(engine::MouseMode::Hidden);

    press(engine::Key::F5);
    frames(1);
    ASSERT_NE(menu_->overlay(), nullptr);
    EXPECT_TRUE(tree_->paused());
    for (engine::Node* n : {level, static_cast<engine::Node*>(wolf_), deaf, doomed})
        EXPECT_FALSE(n->reads_input() || n->reads_unhandled_input()) << n->name();
    EXPECT_EQ(menu_->wheel(), nullptr);   // made once the screen is black
    run_seconds(1.0);
    ASSERT_NE(menu_->wheel(), nullptr);
    EXPECT_TRUE(menu_->wheel()->modal);
    run_seconds(1.0);
    EXPECT_FALSE(menu_->transitioning());

    // The node goes away between the muting and the restore, before the key that closes the
    // overlay.
    doomed->queue_free();
    press(engine::Key::Escape);
    frames(1);
    EXPECT_TRUE(menu_->transitioning());
    run_seconds(2.1);
    EXPECT_EQ(menu_->overlay(), nullptr);
    EXPECT_FALSE(menu_->transitioning());
    EXPECT_FALSE(tree_->paused());
    EXPECT_TRUE(level->reads_input() && level->reads_unhandled_input());
    EXPECT_TRUE(wolf_->reads_input() && wolf_->reads_unhandled_input());
    EXPECT_FALSE(deaf->reads_input());
    EXPECT_TRUE(deaf->reads_unhandled_input());
    EXPECT_EQ(tree_->service<engine::Input>().mouse_mode(), engine::MouseMode::Hidden);
}

TEST_F(LanguageMenuTest, KeysInTheOverlayTurnTheWheelOneFaceAndOnlyANewLanguageRefreshesTheScene) {
    struct Case {
        const char* what;
        std::vector<engine::Key> keys;
        const char* locale;
        int reloads;
    };
    // The wheel starts on face 0, the language in use. Two steps right from es reach it, and one
    // step left from face 0 wraps round to the last face, pt_BR. Right then Left returns to es, so
    // confirming it refreshes nothing.
    const Case cases[] = {
        {"Escape before confirming", {engine::Key::Right, engine::Key::Escape}, "es", 0},
        {"F5 before confirming", {engine::Key::D, engine::Key::F5}, "es", 0},
        {"confirming the language in use", {engine::Key::Right, engine::Key::Left, engine::Key::Enter}, "es", 0},
        {"confirming another language", {engine::Key::Right, engine::Key::Right, engine::Key::E}, "it", 1},
        {"turning back past the first face", {engine::Key::A, engine::Key::Space}, "pt_BR", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the file and the fields in memory are cleared, or a choice would leak into the next
        // case: starting from it instead of es, one step left would not reach pt_BR.
        std::filesystem::remove(user_.file("language.cfg"));
        GameLocalization::reset_for_tests();
        launch_level();
        auto* shown = static_cast<Translated*>(tree_->current_scene()->add_child(std::make_unique<Translated>("Sign")));
        // A child of a translated node, to show that the refresh goes deeper than the scene's
        // direct children and reaches each node exactly once.
        auto* nested = static_cast<Translated*>(shown->add_child(std::make_unique<Translated>("Inner")));
        ASSERT_TRUE(menu_->open_for(*wolf_));
        run_seconds(2.1);
        ASSERT_NE(menu_->wheel(), nullptr);
        for (engine::Key k : c.keys) {
            press(k);
            frames(1);
        }
        // -1 means no refresh seen yet, 1 that the screen was fully black in the frame where it
        // was first seen, and 0 that the player could have watched the texts change.
        int refreshed_while_black = -1;
        // Goes frame by frame because the darkness must be sampled when the refresh happens. The
        // limit of 240 frames ends the loop if the overlay never closes.
        for (int i = 0; i < 240 && menu_->overlay(); ++i) {
            frames(1);
            if (refreshed_while_black < 0 && shown->reloads > 0)
                refreshed_while_black = menu_->transition_fade()->amount() >= 1.0f ? 1 : 0;
        }
        run_seconds(1.1);
        EXPECT_EQ(menu_->overlay(), nullptr);
        EXPECT_FALSE(menu_->transitioning());
        EXPECT_EQ(GameLocalization::locale, c.locale);
        EXPECT_EQ(shown->reloads, c.reloads);
        EXPECT_EQ(nested->reloads, c.reloads);
        if (c.reloads) {
            EXPECT_EQ(refreshed_while_black, 1);
        }
    }
}

TEST_F(LanguageMenuTest, TheOverlayOpensOnlyWhenIdle) {
    launch_level();
    ASSERT_TRUE(menu_->change_scene(LEVEL_SCENE));
    EXPECT_FALSE(menu_->open_for(*wolf_));
    run_seconds(2.2);
    // Starts again from a fresh level, since the change just made has replaced the scene that was
    // open.
    launch_level();
    ASSERT_TRUE(menu_->open_for(*wolf_));
    EXPECT_FALSE(menu_->open_for(*wolf_));
    // Keys while it opens do nothing; the wheel turns only once it is up.
    run_seconds(1.5);
    // At 1.5 seconds the wheel exists, because it was made at full black after about one second,
    // but the screen is still clearing. Right is ignored and face 0 stays; 0.6 seconds later the
    // same key moves to face 1.
    ASSERT_NE(menu_->wheel(), nullptr);
    press(engine::Key::Right);
    frames(1);
    EXPECT_EQ(menu_->wheel()->selected(), 0);
    run_seconds(0.6);
    press(engine::Key::Right);
    frames(1);
    EXPECT_EQ(menu_->wheel()->selected(), 1);
}

}  // namespace
}  // namespace woolbane::wheel_test
