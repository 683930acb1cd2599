// The controls help: when it opens by itself, what opening and closing take and give back, what
// closing remembers in language.cfg, and which text it shows.
#include "overlay_fixture.h"

#include "engine/canvas/widget_screen.h"
#include "engine/canvas/wrapped_label.h"
#include "engine/render/render_service.h"

namespace woolbane::overlay_test {
namespace {

using HelpTest = OverlayTest;

// Every row after the first adds one hindrance to a launch that would otherwise open the help, so
// a failure points to the condition that was not respected.
TEST_F(HelpTest, ItOpensByItselfOnlyOnceTheWolfIsThePlayersAndNothingElseIsUp) {
    // What the launch itself reads, such as the platform override and language.cfg, has to be in
    // place beforehand. Locks, the pause and the consent need the running tree, so they are set
    // afterwards.
    struct Case {
        const char* what;
        std::function<void(HelpTest&)> before_launch;
        std::function<void(HelpTest&)> after_launch;
        bool with_wolf = true;
    };
    // An empty lambda and not an empty std::function, because calling the latter throws.
    const auto none = [](HelpTest&) {};
    const Case cases[] = {
        {"nothing in the way", none, none},
        {"no wolf (the start gate or the language wheel)", none, none, false},
        {"a movie or presenter holds the wolf", none, [](HelpTest& t) { t.wolf_->locked = true; }},
        {"a lesson holds the wolf", none, [](HelpTest& t) { t.wolf_->tutorial_locked = true; }},
        {"the game is paused", none, [](HelpTest& t) { t.tree_->set_paused(true); }},
        {"the consent is up", none, [](HelpTest& t) { t.consent().open_preferences(); }},
        {"the start gate is still there",
         none, [](HelpTest& t) { t.tree_->root()->add_new_child<engine::Node>("Gate")->add_to_group(TouchControls::SUSPENDING_GROUP); }},
        {"a headless display",
         [](HelpTest&) {
             engine::PlatformOverrides headless;
             headless.headless = true;
             engine::Platform::override_for_tests(headless);
         },
         none},
        {"the controls were seen at an earlier launch",
         [](HelpTest& t) { t.write_user_file("language.cfg", "[onboarding]\ncontrols_seen=true\n"); }, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before_launch(*this);
        launch(c.with_wolf);
        c.after_launch(*this);
        frames(3);
        // Only the first row may open the help, and it is recognised by its address, so it has to
        // stay first.
        const bool expected = &c == &cases[0];
        EXPECT_EQ(help().is_open(), expected);
        if (expected) {
            // Once closed it stays closed for the rest of the launch, though nothing is in the way.
            help().close_help();
            frames(3);
            EXPECT_FALSE(help().is_open());
        }
        // The headless override outlives a launch. Left in place, it would keep the help shut in
        // the next case and hide the reason that case is about.
        engine::Platform::override_for_tests([] {
            engine::PlatformOverrides display;
            display.headless = false;
            return display;
        }());
        // Closing the help in the first case writes controls_seen=true. With that file left
        // behind, the later cases would stay shut for the wrong reason.
        std::filesystem::remove(user_.file("language.cfg"));
    }
}

TEST_F(HelpTest, OpeningHoldsTheGameAndClosingGivesBackThePauseTheMouseAndTheGroup) {
    // Marked as seen, the help does not open by itself, so the opening below is the work of the H
    // key.
    write_user_file("language.cfg", "[onboarding]\ncontrols_seen=true\n");
    launch();
    // The mouse starts captured so that giving it back can be told from leaving it visible.
    tree_->service<engine::Input>().set_mouse_mode(engine::MouseMode::Captured);
    press(engine::Key::H);
    ASSERT_TRUE(help().is_open());
    EXPECT_TRUE(tree_->paused());
    EXPECT_EQ(mouse(), engine::MouseMode::Visible);
    // While open, the help is itself the one member of the suspending group, and closing takes it
    // out again.
    EXPECT_EQ(tree_->group_members(TouchControls::SUSPENDING_GROUP), std::vector<engine::Node*>{&help()});
    EXPECT_TRUE(help().close_button()->has_focus());
    // The panel over the whole window, the close button tall enough for a thumb.
    frames(1);
    EXPECT_GE(help().close_button()->rect().size.y, FirstRunHelp::CLOSE_MIN_HEIGHT);

    press(engine::Key::Enter);   // the focused close button
    EXPECT_FALSE(help().is_open());
    EXPECT_FALSE(tree_->paused());
    EXPECT_EQ(mouse(), engine::MouseMode::Captured);
    EXPECT_TRUE(tree_->group_members(TouchControls::SUSPENDING_GROUP).empty());

    // H toggles, also from a paused game, which it gives back paused.
    tree_->set_paused(true);
    // Closing restores the pause state found on opening instead of simply unpausing, so a game
    // that was paused before stays paused.
    press(engine::Key::H);
    EXPECT_TRUE(help().is_open());
    press(engine::Key::H);
    EXPECT_FALSE(help().is_open());
    EXPECT_TRUE(tree_->paused());

    // H does nothing while the consent is up, and without a wolf.
    consent().open_preferences();
    press(engine::Key::H);
    EXPECT_FALSE(help().is_open());
    // Answers the consent, so that the last press tests the missing wolf alone.
    consent().set_consent(false);
    wolf_->queue_free();
    // queue_free only marks the wolf for deletion; the frame lets it actually go.
    frames(1);
    press(engine::Key::H);
    EXPECT_FALSE(help().is_open());
}

// Counts the jumps the game beneath would see at its physics steps.
class JumpProbe : public engine::Node {
public:
    JumpProbe() : engine::Node("JumpProbe") {}
    int jumps = 0;

protected:
    // The bool adds 0 or 1 at each physics step, so the count is the number of steps that saw a
    // fresh press.
    void physics_process(double) override { jumps += tree()->service<engine::Input>().is_action_just_pressed("jump"); }
};

// The key that presses the close button is still a fresh press when the game resumes. If it got
// through, closing with Space would also make the wolf jump.
TEST_F(HelpTest, TheKeyThatClosesTheHelpDoesNotActInTheGame) {
    write_user_file("language.cfg", "[onboarding]\ncontrols_seen=true\n");
    launch();
    auto* probe = tree_->current_scene()->add_new_child<JumpProbe>();
    for (const engine::Key key : {engine::Key::Space, engine::Key::Enter}) {
        SCOPED_TRACE(int(key));
        press(engine::Key::H);
        ASSERT_TRUE(help().is_open());
        press(key);   // the focused close button
        ASSERT_FALSE(help().is_open());
        // The frames give the resumed game physics steps in which a leaked press would be counted.
        frames(3);
        EXPECT_EQ(probe->jumps, 0);
    }
    // A jump pressed once the help is closed counts again.
    press(engine::Key::Space);
    frames(1);
    // The probe does count a normal jump, so the zeros above are not just a probe that never ran.
    EXPECT_EQ(probe->jumps, 1);
}

TEST_F(HelpTest, ClosingRemembersTheControlsWereSeenAndKeepsTheRestOfTheFile) {
    // One byte over the limit for settings files, so it is the size that makes the file
    // unreadable.
    const std::string too_large(engine::DataLimits::SETTINGS_BYTES + 1, '#');
    struct Case {
        const char* what;
        std::optional<std::string> before;
        std::string after;            // the file after closing
        bool opens_at_next_launch;
    };
    // The expected texts are compared whole. A new section goes at the end after a blank line, an
    // existing false is changed in place rather than added a second time, and the oversized file
    // keeps every byte.
    const Case cases[] = {
        {"no file", std::nullopt, "[onboarding]\ncontrols_seen=true\n", false},
        {"other settings", "[camera]\nassists=true\n\n[language]\nlocale=\"it\"\n",
         "[camera]\nassists=true\n\n[language]\nlocale=\"it\"\n\n[onboarding]\ncontrols_seen=true\n", false},
        {"seen set false", "[onboarding]\ncontrols_seen=false\n", "[onboarding]\ncontrols_seen=true\n", false},
        // A file that exists but cannot be read is left as it is, lest its other settings be lost.
        {"a file that cannot be read", too_large, too_large, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(user_.file("language.cfg"));
        if (c.before) write_user_file("language.cfg", *c.before);
        launch();
        frames(1);
        ASSERT_TRUE(help().is_open());
        help().close_help();
        // Closing counts as seen for this launch even when the file could not be updated.
        EXPECT_TRUE(help().acknowledged());
        EXPECT_EQ(user_file("language.cfg"), c.after);
        // The second launch reads the file left by the first. Where nothing could be recorded, the
        // help opens again.
        launch();
        frames(2);
        EXPECT_EQ(help().is_open(), c.opens_at_next_launch);
    }
}

TEST_F(HelpTest, TheTouchControlsGetTheTouchTextAndLetGoOfWhatTheyHold) {
    write_user_file("language.cfg", "[onboarding]\ncontrols_seen=true\n");
    launch();
    GameLocalization::ensure();
    const FirstRunHelp::Texts spanish = FirstRunHelp::texts_for("es");
    touch_controls().on = false;
    help().open_help();
    // The texts are compared with the Spanish set, so the test depends on the game's language
    // being Spanish here.
    EXPECT_EQ(help().shown_body(), spanish.keyboard);
    help().close_help();

    touch_controls().on = true;
    help().open_help();
    EXPECT_EQ(help().shown_body(), spanish.touch);
    EXPECT_NE(help().shown_body().find("?: ayuda · Globo: idioma · Ⅱ: pausa"), std::string::npos);
    // The first opening had the touch controls off, so the release happens on every opening,
    // whichever text is shown.
    EXPECT_EQ(touch_controls().releases, 2);   // once per opening
}

// The body's top edge and the button's bottom edge are checked against the window, which together
// bound the column. In small windows the text has to shrink, while the close button keeps its
// minimum height.
TEST_F(HelpTest, TheWholeColumnAndItsCloseButtonFitEveryWindow) {
    struct Case {
        const char* what;
        glm::ivec2 window;
        bool touch;
        bool full_size;   // the texts at their own sizes
    };
    const Case cases[] = {
        {"a 1280 x 720 window", {1280, 720}, false, true},
        {"a 640 x 360 window", {640, 360}, false, false},
        {"a 640 x 360 window with the touch text", {640, 360}, true, false},
        {"a 568 x 320 phone held sideways", {568, 320}, true, false},
    };
    write_user_file("language.cfg", "[onboarding]\ncontrols_seen=true\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch();
        // The window is sized before the help opens, and one frame runs before any rectangle is
        // read, so the layout measured is the one for this window.
        tree_->service<engine::RenderService>().set_window_size(c.window);
        touch_controls().on = c.touch;
        help().open_help();
        frames(1);
        const engine::Button* close = help().close_button();
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->has_focus());
        EXPECT_GE(close->rect().size.y, FirstRunHelp::CLOSE_MIN_HEIGHT);
        EXPECT_GE(close->rect().position.y, 0.0f);
        EXPECT_LE(close->rect().position.y + close->rect().size.y, float(c.window.y));
        // This pointer is used again after the window is resized, so the dialog must adjust its
        // existing label. Rebuilding the label would leave the pointer dangling.
        const auto* body = dynamic_cast<const engine::WrappedLabel*>(help().dialog()->find_descendant("Body"));
        ASSERT_NE(body, nullptr);
        EXPECT_GE(body->rect().position.y, 0.0f);
        if (c.full_size) EXPECT_EQ(body->font_size(), FirstRunHelp::BODY_SIZE);
        else EXPECT_LT(body->font_size(), FirstRunHelp::BODY_SIZE);
        // Made taller again, the texts go back to their own sizes.
        tree_->service<engine::RenderService>().set_window_size({1280, 720});
        frames(1);
        EXPECT_EQ(body->font_size(), FirstRunHelp::BODY_SIZE);
        help().close_help();
    }
}

TEST(HelpTexts, EachLanguageHasItsLinesAndAnyOtherGetsEnglish) {
    for (const char* language : {"es", "en", "it", "pt_BR"}) {
        SCOPED_TRACE(language);
        const FirstRunHelp::Texts t = FirstRunHelp::texts_for(language);
        // Counting the line breaks catches a translation that lacks a line the others have: 8 in
        // each keyboard text and 7 in each touch text.
        EXPECT_EQ(std::count(t.keyboard.begin(), t.keyboard.end(), '\n'), 8);
        EXPECT_EQ(std::count(t.touch.begin(), t.touch.end(), '\n'), 7);
    }
    EXPECT_EQ(FirstRunHelp::texts_for("it").title, "COMANDI");
    EXPECT_EQ(FirstRunHelp::texts_for("pt_BR").close, "Fechar ajuda");
    // An unknown language and an empty name both fall back to the English texts instead of giving
    // empty ones.
    for (const char* other : {"de", "", "EN"}) {
        const FirstRunHelp::Texts t = FirstRunHelp::texts_for(other);
        EXPECT_EQ(t.title, "CONTROLS");
        EXPECT_EQ(t.keyboard, FirstRunHelp::texts_for("en").keyboard);
    }
}

}  // namespace
}  // namespace woolbane::overlay_test
