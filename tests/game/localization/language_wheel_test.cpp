// The language wheel: where it starts, how it turns and eases, Quillo's loop, the choice and the way
// on to the studio, and what it does without data or with a language already saved.
#include "wheel_fixture.h"

#include <numbers>

#include "models/original_cinematic_actor.h"
#include "engine/core/log.h"
#include "shell/optional_statistics.h"

namespace woolbane::wheel_test {
namespace {

constexpr double PI = std::numbers::pi;

TEST(LanguageWheelAngles, FacesLieAQuarterTurnApartAndTurnsTakeTheShortWay) {
    EXPECT_DOUBLE_EQ(OriginalLanguageWheel::target_angle(0), -PI / 2);
    EXPECT_DOUBLE_EQ(OriginalLanguageWheel::target_angle(3), PI);
    struct Case {
        double from, to, expected;
    };
    const Case cases[] = {
        {0.0, 0.5, 0.5},
        {0.5, 0.0, -0.5},
        {-0.5, PI, PI + 0.5 - 2 * PI},        // the long way round would be more than half a turn
        {3.0, -3.0, 2 * PI - 6.0},           // across the seam at pi
        {0.0, 5 * PI / 2, PI / 2},           // whole turns fall away
        {-PI / 2, -PI / 2 + 4 * PI, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(OriginalLanguageWheel::shortest_angle(c.from, c.to), c.expected, 1e-9) << c.from << " -> " << c.to;
}

using LanguageWheelTest = WheelTest;

TEST_F(LanguageWheelTest, TheWheelStartsOnTheCurrentLanguageAndEachTurnMovesOneFaceRound) {
    struct Case {
        std::vector<std::string> order;
        const char* current;           // nullptr: no language saved
        int first;
        std::vector<int> turns;
        int last;
    };
    const Case cases[] = {
        {{"es", "en", "it", "pt_BR"}, nullptr, 0, {}, 0},
        {{"es", "en", "it", "pt_BR"}, "it", 2, {1, 1}, 0},        // from the last face +1 leads to the first
        {{"es", "en", "it", "pt_BR"}, "en", 1, {-1, -1, -1}, 2},
        {{"es", "en", "it"}, "pt_BR", 0, {-1}, 2},                // a language missing from the order
        {{"en"}, "en", 0, {1, -1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.order) + (c.current ? c.current : "-"));
        write_source(source(c.order));
        GameLocalization::reset_for_tests();
        if (c.current) {
            GameLocalization::ensure();
            GameLocalization::select(c.current, false);   // current, but not saved: the wheel still asks
        }
        OriginalLanguageWheel* wheel = start_wheel();
        ASSERT_NE(wheel, nullptr);
        ASSERT_TRUE(wheel->asks_for_language());
        EXPECT_EQ(wheel->selected(), c.first);
        for (int t : c.turns) wheel->turn(t);
        EXPECT_EQ(wheel->selected(), c.last);
        EXPECT_EQ(wheel->caption_text().substr(wheel->caption_text().find('\n')), std::string("\n") + OriginalLanguageWheel::CAPTION_HINT);
    }
}

TEST_F(LanguageWheelTest, TheEntryTurnsTheCurrentFaceToTheFrontAndFoldsInTurnsMadeMeanwhile) {
    GameLocalization::ensure();
    GameLocalization::select("en", false);
    OriginalLanguageWheel* wheel = start_wheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_NEAR(wheel->entry_end_angle(), -PUSH_END_X, 1e-6);
    EXPECT_NEAR(wheel->entry_angle_offset(),
                OriginalLanguageWheel::shortest_angle(-PUSH_END_X, OriginalLanguageWheel::target_angle(1)), 1e-9);
    frames(10);
    wheel->turn(1);   // during the entry
    run_seconds(PUSH + 2.0);
    EXPECT_NEAR(OriginalLanguageWheel::shortest_angle(wheel->angle(), OriginalLanguageWheel::target_angle(2)), 0.0, 1e-3);
    wheel->turn(-1);
    run_seconds(2.0);
    EXPECT_NEAR(OriginalLanguageWheel::shortest_angle(wheel->angle(), OriginalLanguageWheel::target_angle(1)), 0.0, 1e-3);
}

TEST_F(LanguageWheelTest, QuilloPlaysHisEntryThenAlternatesHisTwoLoopClips) {
    OriginalLanguageWheel* wheel = start_wheel();
    ASSERT_NE(wheel, nullptr);
    struct Case {
        int frame;   // fixed frames of 1/60 s since the start
        const char* clip;
        double time;
    };
    const Case cases[] = {
        {30, "push", 0.5},
        {72, "push1", 0.2},                     // 1.2 s: 0.2 s past the entry
        {90, "push2", 0.1},                     // 1.5 s: 0.1 s into the second loop clip
        {126, "push1", 0.1},                    // 2.1 s: a whole loop of 1 s later
        {165, "push2", 0.35},
    };
    int at = 0;
    for (const Case& c : cases) {
        frames(c.frame - at);
        at = c.frame;
        EXPECT_EQ(wheel->quillo_clip(), c.clip) << c.frame;
        EXPECT_NEAR(wheel->quillo_time(), c.time, 1e-4) << c.frame;
    }
}

TEST_F(LanguageWheelTest, ActorBoundsFollowThePosedModel) {
    OriginalLanguageWheel* wheel = start_wheel();
    ASSERT_NE(wheel, nullptr);
    OriginalCinematicActor* model = wheel->wheel_actor();
    ASSERT_NE(model, nullptr);
    model->sample_animation("push1", 0.0);   // the rest pose
    engine::Aabb rest = OriginalLanguageWheel::actor_bounds(*model);
    EXPECT_NEAR(rest.position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(rest.end().y, 2.0f, 1e-5f);
    EXPECT_NEAR(rest.size.x, 1.0f, 1e-5f);
    EXPECT_NEAR(rest.size.z, 1.0f, 1e-5f);
    // A quarter turn of joint 1 about x lays its upright triangle over: it no longer reaches 2 m.
    model->skeleton->set_joint_pose_rotation(1, engine::math::basis_to_quat(engine::math::basis_from_axis_angle({1, 0, 0}, PI / 2)));
    model->legacy_skin->update_pose();
    engine::Aabb turned = OriginalLanguageWheel::actor_bounds(*model);
    EXPECT_NEAR(turned.end().y, 1.5f, 1e-4f);
    EXPECT_NEAR(turned.size.z, 1.0f, 1e-4f);
}

TEST_F(LanguageWheelTest, ConfirmingSavesTheLanguageAndGoesOnToTheStudioHalfASecondLater) {
    OriginalLanguageWheel* wheel = start_wheel();
    ASSERT_NE(wheel, nullptr);
    run_seconds(1.0);   // the start reveal has cleared
    EXPECT_FALSE(menu_->transitioning());
    wheel->turn(1);
    ASSERT_TRUE(wheel->confirm());
    EXPECT_FALSE(wheel->confirm());   // once only
    wheel->turn(1);                   // ignored while confirming
    EXPECT_EQ(wheel->selected(), 1);
    EXPECT_NE(saved_settings().find("locale=\"en\""), std::string::npos);
    EXPECT_EQ(GameLocalization::locale, "en");
    frames(25);
    EXPECT_FALSE(menu_->transitioning());
    frames(10);
    EXPECT_TRUE(menu_->transitioning());   // 1 s to black, the studio, two frames, 1 s to clear
    run_seconds(2.2);
    EXPECT_EQ(scene_name(), "Studio");
    EXPECT_FALSE(menu_->transitioning());
    EXPECT_EQ(updater_->confirms, 0);   // the gate confirmed this start when it entered the asking wheel
}

TEST_F(LanguageWheelTest, ALanguageThatCannotBeChosenKeepsTheWheel) {
    write_source(source({"es", "xx"}));
    OriginalLanguageWheel* wheel = start_wheel();
    ASSERT_NE(wheel, nullptr);
    wheel->turn(1);
    EXPECT_FALSE(wheel->confirm());
    EXPECT_FALSE(wheel->confirming());
    wheel->turn(1);
    EXPECT_TRUE(wheel->confirm());
}

TEST_F(LanguageWheelTest, WithoutFacesTheWheelGoesOnToTheStudioSavingNoLanguage) {
    for (const nlohmann::json& data : {source({}), nlohmann::json{{"order", {"es"}}}}) {
        SCOPED_TRACE(data.dump());
        write_source(data);
        engine::LogCapture log;
        OriginalLanguageWheel* wheel = start_wheel();
        ASSERT_NE(wheel, nullptr);
        EXPECT_FALSE(wheel->asks_for_language());
        wheel->turn(1);   // nothing to turn, and no crash
        EXPECT_FALSE(wheel->confirm());
        run_seconds(2.5);
        EXPECT_EQ(scene_name(), "Studio");
        EXPECT_TRUE(log.contains("no wheel data"));
        EXPECT_FALSE(std::filesystem::exists(user_.file("language.cfg")));
    }
}

TEST_F(LanguageWheelTest, WithALanguageSavedTheStartWheelBuildsNothingAndHandsOverToTheStudio) {
    save_language("it");
    OriginalLanguageWheel* wheel = start_wheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->asks_for_language());
    EXPECT_EQ(wheel->wheel_actor(), nullptr);
    frames(1);
    EXPECT_TRUE(menu_->transitioning());
    run_seconds(2.2);
    EXPECT_EQ(scene_name(), "Studio");
    EXPECT_EQ(updater_->confirms, 1);
}

TEST_F(LanguageWheelTest, TheStartWheelRevealsItselfThenAsksForTheStatisticsConsent) {
    OriginalLanguageWheel* wheel = start_wheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(menu_->transitioning());
    EXPECT_FLOAT_EQ(menu_->transition_fade()->amount(), 1.0f);   // black at once
    EXPECT_EQ(menu_->statistics()->dialog(), nullptr);
    run_seconds(1.0);
    EXPECT_FALSE(menu_->transitioning());
    EXPECT_FLOAT_EQ(menu_->transition_fade()->amount(), 0.0f);
    EXPECT_NE(menu_->statistics()->dialog(), nullptr);
    EXPECT_EQ(tree_->service<engine::Input>().mouse_mode(), engine::MouseMode::Visible);
}

}  // namespace
}  // namespace woolbane::wheel_test
