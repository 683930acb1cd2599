// The wolf's rock cover behind a real cover rock: the entry angles, the ways out and the re-entry
// delay, who sees the hidden wolf, a blocked slide, what forbids cover, and the contact offset.
#include <cmath>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/cover_rock_contract.h"
#include "engine/core/log.h"
#include "mechanics/original_hidden_rock.h"
#include "player/original_rock_cover.h"
#include "wolf_fixture.h"

namespace wolf_test {
namespace {

using woolbane::OriginalRockCover;
using woolbane::OriginalHiddenRock;

// The gap works out to 20 * 0.01 = 0.2 m, so a wolf standing 0.1 m from the box is within reach.
// With 512 units for 45 degrees, a full turn is 4096 units.
OriginalRockCover::Rules cover_rules() {
    OriginalRockCover::Rules r;
    r.gap_units = 20;
    r.scale = 0.01;                   // 0.2 m
    r.toward_side_angle_units = 512;  // 45 degrees
    return r;
}

// Used both as the clip's length and as the entry's run_data duration, and again to time the
// blocked slide, so these must change together. At 1/60 s it is 24 steps.
constexpr float ENTER_SECONDS = 0.4f;

// A rock 2 m wide and 1.5 m high at the origin; the wolf stands on its +z side, 0.1 m from its box.
class WolfCover : public WolfWorld {
protected:
    // Several tests call TearDown and SetUp again for each case, so everything a case can change
    // has to be rebuilt here, including the two raw pointers.
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
        auto made = std::make_unique<OriginalHiddenRock>();
        made->apply_settings({{"definition", {{"res", 7}, {"boxes", {raw_box(Vec3(-1, 0, -1), Vec3(1, 1.5f, 1))}}}}});
        // The model: the box's four upright sides.
        std::vector<Vec3> sides;
        for (const Vec3& n : {Vec3(0, 0, 1), Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(-1, 0, 0)}) {
            // The normal turned a quarter turn about y. It has length 1, which is also the box's
            // half width, so n - across and n + across are the side's bottom corners: (0, 0, 1)
            // gives (-1, 0, 1) and (1, 0, 1).
            const Vec3 across(n.z, 0, -n.x);
            const Vec3 a = n - across, b = n + across, c = b + Vec3(0, 1.5f, 0), d = a + Vec3(0, 1.5f, 0);
            sides.insert(sides.end(), {a, b, c, a, c, d});
        }
        made->set_surface_triangles(sides);
        // The scene owns the rock from here on; the member is a borrowed pointer that lasts only
        // as long as the scene keeps the node.
        rock = static_cast<OriginalHiddenRock*>(scene->add_child(std::move(made)));
        // The z is the face at 1.0, the 0.35 m the body takes up, and the 0.1 m gap: 1.45 in all.
        // The extra 0.01 in y lets the wolf drop onto the floor during the settling steps.
        add_wolf(Vec3(0, 0.01f, 1.0f + 0.35f + 0.1f), test_clips(0.3f, {{"cover_enter", ENTER_SECONDS}, {"cover_hidden", 2.0f}}));
        wolf->run_data.animations["cover_enter"].duration = ENTER_SECONDS;
        wolf->rock_cover = std::make_unique<OriginalRockCover>(cover_rules());
        // The cast holds because the line above has just stored this very type; a test that
        // replaced wolf->rock_cover would leave this pointer dangling.
        cover = static_cast<OriginalRockCover*>(wolf->rock_cover.get());
        cover->set_torso_vertices({});
        // sneak_with never releases its keys, so a case that reruns SetUp could otherwise start
        // with sneak still held.
        input().release_all();
        steps(30);
        ASSERT_EQ(wolf->current_state(), WolfState::IDLE);
    }
    // Presses at step 0 and leaves the keys down; play only starts the script, and the caller has
    // to advance the world for it to take effect.
    void sneak_with(const char* move = nullptr) {
        InputScript s;
        s.press(0, "sneak");
        if (move) s.press(0, move);
        play(s);
    }
    void hide() {
        sneak_with();
        // Sixty steps are a full second, well over the 0.4 s slide. A failed ASSERT leaves only
        // this helper, so the calling test still runs on.
        ASSERT_GT(steps_until(WolfState::COVER_HIDDEN, 60), 0);
    }
    OriginalHiddenRock* rock = nullptr;
    OriginalRockCover* cover = nullptr;
};

// The wolf faces the rock along -z, so the cases lie at 0, 90 and 180 degrees from it against a
// limit of 45. Standing still has no direction to measure and must enter.
TEST_F(WolfCover, EntersWhenSneakingTowardTheRockWithinTheLimitOrStandingStill) {
    struct Case {
        const char* name;
        const char* move;   // nullptr: standing still
        bool enters;
    };
    const Case cases[] = {
        {"toward the rock", "move_forward", true},
        {"sideways, wider than the limit", "move_left", false},
        {"away from the rock", "move_backward", false},
        {"standing still beside it", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        sneak_with(c.move);
        // Four steps are enough to enter but far short of the 24 the slide takes, so the state is
        // still COVER_ENTER and not yet COVER_HIDDEN.
        steps(4);
        EXPECT_EQ(cover->active(), c.enters);
        EXPECT_EQ(wolf->current_state() == WolfState::COVER_ENTER, c.enters);
    }
}

TEST_F(WolfCover, TheSlideEndsHiddenAtTheAnchorWithItsBackToTheRock) {
    hide();
    const Vec3 anchor = cover->anchor();
    EXPECT_NEAR(wolf->global_position().x, anchor.x, 0.03f);
    EXPECT_NEAR(wolf->global_position().z, anchor.z, 0.03f);
    // The anchor is computed, so its tolerance is much tighter than the 3 cm allowed for the wolf
    // itself. Starting at 1.45, the wolf slides 0.09 m less safe_margin toward the rock.
    EXPECT_NEAR(anchor.z, 1.0f + 0.35f + wolf->safe_margin + 0.01f, 1e-4f);
    EXPECT_EQ(cover->face_normal(), Vec3(0, 0, 1));
    EXPECT_NEAR(wolf->skeleton_yaw(), 0.0f, 1e-4f) << "facing along the face normal, away from the rock";
}

TEST_F(WolfCover, EachWayOutLeavesAndBlocksCoverForAMoment) {
    struct Case {
        const char* name;
        std::function<void()> act;
        WolfState after;
    };
    const Case cases[] = {
        {"sneak released", [this] { InputScript s; s.release(0, "sneak"); play(s); }, WolfState::IDLE},
        {"jump", [this] { InputScript s; s.press(0, "jump").release(1, "jump"); play(s); }, WolfState::SNEAK},
        {"run", [this] { InputScript s; s.press(0, "run").release(1, "run"); play(s); }, WolfState::SNEAK},
        {"moving away", [this] { InputScript s; s.press(0, "move_backward"); play(s); }, WolfState::SNEAK},
        {"an interruption", [this] { wolf->interrupt_actions(); }, WolfState::SNEAK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        hide();
        c.act();
        steps(1);
        EXPECT_FALSE(cover->active());
        EXPECT_NE(wolf->current_state(), WolfState::COVER_HIDDEN);
        // The countdown may already have lost the step in which cover ended, hence a tolerance of
        // one DT.
        EXPECT_NEAR(cover->reentry_delay(), OriginalRockCover::REENTRY_DELAY, DT + 1e-6);
        if (c.after == WolfState::IDLE) {
            EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
        }
    }
    // Still sneaking beside the rock: no cover for 0.15 s, then cover again.
    TearDown();
    SetUp();
    hide();
    wolf->interrupt_actions();
    int again = steps_until(WolfState::COVER_ENTER, 30);
    // The 0.15 s delay is about 9 steps at 1/60 s, so entry is expected after roughly 8 to 11. The
    // slack covers the truncation to int and the steps spent leaving and entering.
    EXPECT_GE(again, int(OriginalRockCover::REENTRY_DELAY / DT) - 1);
    EXPECT_LE(again, int(OriginalRockCover::REENTRY_DELAY / DT) + 2);
}

TEST_F(WolfCover, AnEyeOnTheWolfsSideSeesItAndOneBeyondTheRockDoesNot) {
    // Both eyes are 1 m up, below the rock's 1.5 m top. Only the side of the rock differs: the
    // wolf's side at z = 6, the far side at z = -6.
    const Vec3 near_eye(0, 1.0f, 6.0f), far_eye(0.5f, 1.0f, -6.0f);
    // The rock already stands between this eye and the wolf, yet the answer is false: hiding
    // depends on being in cover, not on the rock merely being in the way.
    EXPECT_FALSE(wolf->hidden_from_observer(far_eye)) << "not in cover yet";
    sneak_with();
    steps(2);
    ASSERT_EQ(wolf->current_state(), WolfState::COVER_ENTER);
    EXPECT_TRUE(wolf->hidden_from_observer(far_eye));
    EXPECT_FALSE(wolf->hidden_from_observer(near_eye));
    ASSERT_GT(steps_until(WolfState::COVER_HIDDEN, 60), 0);
    EXPECT_TRUE(wolf->hidden_from_observer(far_eye));
    EXPECT_FALSE(wolf->hidden_from_observer(near_eye));
    // On the rock's own plane the eye is not beyond it.
    EXPECT_FALSE(wolf->hidden_from_observer(Vec3(5.0f, 1.0f, 0.0f)));
}

TEST_F(WolfCover, NoCoverWithACostumeABushACarriedSheepOrARocket) {
    const std::pair<const char*, std::function<void(TovikController&, Node&)>> cases[] = {
        {"costume", [](TovikController& w, Node&) { w.item_costume = "sheep"; }},
        {"bush", [](TovikController& w, Node& n) { w.active_bush = &n; }},
        {"sheep", [](TovikController& w, Node& n) { w.carried_sheep = &n; }},
        {"rocket", [](TovikController& w, Node& n) { w.active_rocket = &n; }},
    };
    for (const auto& [name, give] : cases) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        Node* thing = scene->add_new_child<Node>("Thing");
        // Given before sneak is pressed, so there is no step in which the wolf could enter cover
        // without it. A plain Node is enough, since the pointer being set is what counts.
        give(*wolf, *thing);
        sneak_with();
        steps(10);
        EXPECT_FALSE(cover->active());
    }
}

// A rock whose anchor lies past a post: the slide is blocked short of it.
class FarAnchorRock : public Node3D, public woolbane::CoverRockContract {
public:
    using Node3D::Node3D;
    bool accepts(const woolbane::WolfBody&, float) const override { return true; }
    Vec3 side_normal(const Vec3&) const override { return {0, 0, 1}; }
    // Measured from wherever the wolf is when asked: 1.5 m along +x, sideways to the face normal,
    // so that the post can stand in the path.
    Vec3 cover_anchor(const woolbane::WolfBody& w, const Vec3&) const override {
        return w.body().global_position() + Vec3(1.5f, 0, 0);
    }
    std::optional<Vec3> visual_face_point(const Vec3&, float) const override { return std::nullopt; }
    bool hides_from(const woolbane::WolfBody&, const Vec3&, const Vec3&) const override { return true; }
    Vec3 cover_position() const override { return global_position(); }

protected:
    // The test passes the wolf no pointer to this rock; membership of the contract's group is what
    // makes it discoverable.
    void on_enter_tree() override { add_to_group(GROUP); }
};

TEST_F(WolfCover, ABlockedSlideThatEndsShortOfTheAnchorLeavesCover) {
    // The fixture's rock has to go, or it could be picked instead of the new one. queue_free is
    // deferred, so a step must pass, and the rock member must not be used afterwards.
    rock->queue_free();
    steps(1);
    scene->add_child(std::make_unique<FarAnchorRock>("Rock"));
    // The second vector holds half extents, so the post spans 0.7 to 0.9 m along x. A body
    // reaching 0.35 m stops after about 0.35 m of the 1.5 m slide.
    add_box(wolf->global_position() + Vec3(0.8f, 0.75f, 0), Vec3(0.1f, 0.75f, 1.0f), "Post");
    sneak_with();
    steps(2);
    ASSERT_EQ(wolf->current_state(), WolfState::COVER_ENTER);
    // Outlasts the whole slide, so cover is judged on where the wolf ended up and not on a slide
    // still running.
    steps(int(ENTER_SECONDS / DT) + 2);
    EXPECT_FALSE(cover->active());
    EXPECT_EQ(wolf->current_state(), WolfState::SNEAK);
    EXPECT_GT(cover->reentry_delay(), 0.0);
}

TEST_F(WolfCover, TheContactOffsetPressesTheBackToTheFaceAndLeavingRestoresTheSkeleton) {
    Node3D* skeleton = wolf->skeleton();
    const Vec3 home = skeleton->position();
    // One torso point 0.3 m behind the skeleton's origin (toward the rock once the wolf faces +z).
    cover->set_torso_vertices({{2, Vec3(0, 0.8f, -0.3f)}, {3, Vec3(0, 0.8f, 0.2f)}});
    hide();
    steps(2);
    // Takes the torso point from skeleton space to the world by hand, so the check follows the
    // drawn back and not the wolf's body position.
    const Vec3 back = skeleton->global_position() + skeleton->global_transform().basis * Vec3(0, 0.8f, -0.3f);
    EXPECT_NEAR(back.z, 1.0f + OriginalRockCover::CONTACT_GAP, 1e-3f) << "the back touches the rock's face";
    // Shows that the skeleton really was shifted; without this the restore check below would pass
    // even if no offset had been applied.
    EXPECT_GT(glm::length(skeleton->position() - home), 0.01f);
    wolf->interrupt_actions();
    // No step runs in between and the comparison is exact: the interruption itself must put the
    // stored position back, not ease toward it.
    EXPECT_EQ(skeleton->position(), home);
}

TEST(RockCoverRules, AMissingOrMalformedRulesFileGivesTheDefaults) {
    ASSERT_TRUE(ResourceFS::init(testing_support::fixture("player")));
    const OriginalRockCover::Rules defaults;
    struct Case {
        const char* path;
        double gap_units;
    };
    const Case cases[] = {
        {"cover_rules/missing.json", defaults.gap_units},
        {"cover_rules/not_a_number.json", defaults.gap_units},
        {"cover_rules/negative.json", defaults.gap_units},
        {"cover_rules/good.json", 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        const OriginalRockCover::Rules r = OriginalRockCover::read_rules(c.path);
        EXPECT_DOUBLE_EQ(r.gap_units, c.gap_units);
        // Tells the cases apart by value, so the good file's 30 must stay different from the
        // default gap. A warning is then expected exactly when the defaults are.
        const bool defaulted = c.gap_units == defaults.gap_units;
        EXPECT_EQ(log.count(LogLevel::Warning) > 0, defaulted);
        if (defaulted) {
            // A bad file must not leave a mixture: the other two rules have to be the defaults as
            // well.
            EXPECT_DOUBLE_EQ(r.scale, defaults.scale);
            EXPECT_DOUBLE_EQ(r.toward_side_angle_units, defaults.toward_side_angle_units);
        }
    }
    EXPECT_TRUE(OriginalRockCover::read_torso_vertices("cover_rules/missing.json").empty());
}

}  // namespace
}  // namespace wolf_test
