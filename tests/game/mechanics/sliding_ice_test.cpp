// The sliding ice block with the real wolf and real pressure buttons: where the rebound ends (on a
// button just behind it on its line, else 0.54 m back), the rebound that happens once, the block on
// one rail that keeps its line and is restored onto it, the push by the wolf, and its riders.
#include <cmath>
#include <optional>

#include "mechanics/original_pressure_button.h"
#include "mechanics/original_sliding_ice.h"
#include "seesaw_fixture.h"

namespace wolf_test {
namespace {

using woolbane::OriginalPressureButton;
using woolbane::OriginalSlidingIce;

// A 1 m block standing on its origin.
json ice_record(json props = {{"0x4", 1}}, json zones = json::array()) {
    return {{"res", 79}, {"boxes", json::array({raw_box(Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 1, 0.5f))})},
            {"props", std::move(props)}, {"zones", std::move(zones)}};
}
json ice_button_record(int64_t mode = 0) {
    return {{"res", 24}, {"boxes", json::array({raw_box(Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0.4f, 0.5f))})}, {"props", {{"0x8", mode}}}};
}

class Ice : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
    }
    OriginalSlidingIce* add_ice(Vec3 at, const json& record = ice_record()) {
        auto made = std::make_unique<OriginalSlidingIce>();
        made->apply_settings({{"definition", record}});
        auto* ice = static_cast<OriginalSlidingIce*>(scene->add_child(std::move(made)));
        ice->set_global_position(at);
        steps(1);   // home taken where it was placed
        return ice;
    }
    // A button whose plate is at `at` (its height kept after it settled on the floor).
    OriginalPressureButton* add_button(Vec3 at, int64_t mode = 0) {
        auto made = std::make_unique<OriginalPressureButton>();
        made->apply_settings({{"definition", ice_button_record(mode)}});
        auto* button = static_cast<OriginalPressureButton*>(scene->add_child(std::move(made)));
        button->set_global_position(at);
        steps(1);
        button->set_global_position(at);
        return button;
    }
    // Slides the block along +x into the wall; where it was when it knocked, and where it stopped.
    struct Run {
        std::optional<Vec3> knock;
        Vec3 rest{0.0f};
    };
    Run slide(OriginalSlidingIce& ice, int limit = 240) {
        Run run;
        EXPECT_TRUE(ice.start_slide(Vec3(1, 0, 0)));
        for (int i = 0; i < limit && ice.speed > 0.0f; ++i) {
            steps(1);
            if (ice.bounced && !run.knock) run.knock = ice.global_position();
        }
        run.rest = ice.global_position();
        return run;
    }
};

// The wall's face is at x = 4; the block's centre touches it near x = 3.5.
constexpr float WALL_FACE = 4.0f;
constexpr float CONTACT_X = WALL_FACE - 0.5f;

TEST_F(Ice, TheReboundEndsOnAButtonJustBehindTheBlockOnItsLineElse054mBack) {
    struct Case {
        const char* what;
        float along, lateral, height;   // the button from the block's centre at the knock, and above the floor
        int64_t mode;
        bool counts;
    };
    const Case cases[] = {
        {"a button 0.9 m behind", 0.9f, 0.0f, 0.0f, 0, true},
        {"0.9 m behind and 0.35 m aside", 0.9f, 0.35f, 0.0f, 0, true},
        {"1.2 m behind", 1.2f, 0.0f, 0.0f, 0, true},
        {"0.3 m behind", 0.3f, 0.0f, 0.0f, 0, false},
        {"1.3 m behind", 1.3f, 0.0f, 0.0f, 0, false},
        {"more than 0.4 m aside", 0.9f, 0.45f, 0.0f, 0, false},
        {"disabled", 0.9f, 0.0f, 0.0f, OriginalPressureButton::DISABLED_MODE, false},
        {"more than 0.5 m above the underside", 0.9f, 0.0f, 0.55f, 0, false},
        {"no button", 0.0f, 0.0f, 0.0f, -1, false},
    };
    add_box(Vec3(WALL_FACE + 0.5f, 1, 0), Vec3(0.5f, 1, 3), "Wall");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OriginalSlidingIce* ice = add_ice(Vec3(0, 0.01f, 0));
        OriginalPressureButton* button =
            c.mode < 0 ? nullptr : add_button(Vec3(CONTACT_X - c.along, c.height, c.lateral), c.mode);
        const Run run = slide(*ice);
        ASSERT_TRUE(run.knock) << run.rest.x << " " << run.rest.y;
        EXPECT_NEAR(run.knock->x, CONTACT_X, 0.05f);
        EXPECT_EQ(ice->speed, 0.0f);
        if (c.counts) EXPECT_NEAR(run.rest.x, button->global_position().x, 0.002f);
        else EXPECT_NEAR(run.knock->x - run.rest.x, OriginalSlidingIce::DEFAULT_REBOUND_DISTANCE, 0.002f);
        if (button && c.counts && c.height == 0.0f) {
            steps(1);
            EXPECT_TRUE(button->pressed) << "the block rests on the plate and presses it";
        }
        ice->queue_free();
        if (button) button->queue_free();
        steps(1);
    }
}

TEST_F(Ice, TheReboundHappensOnceASecondObstacleStopsTheBlockAtOnce) {
    // A zone whose far end turns the block back and whose near end lies 0.3 m behind that.
    const json zone = raw_box(Vec3(1.7f, -1, -2), Vec3(2.3f, 2, 2));
    OriginalSlidingIce* ice = add_ice(Vec3(2.0f, 0.01f, 0), ice_record({{"0x4", 1}}, json::array({zone})));
    const Run run = slide(*ice);
    ASSERT_TRUE(run.knock);
    EXPECT_TRUE(ice->bounced);
    EXPECT_EQ(ice->speed, 0.0f);
    EXPECT_GE(run.rest.x, 1.7f);
    EXPECT_LT(run.knock->x - run.rest.x, 0.6f - 0.05f) << "it stopped at the zone's other end, short of a full rebound";
    steps(10);
    EXPECT_EQ(ice->global_position(), run.rest);
}

TEST_F(Ice, ABlockOnTheXRailKeepsItsLineAndIsRestoredOntoIt) {
    add_box(Vec3(WALL_FACE + 0.5f, 1, 0), Vec3(0.5f, 1, 3), "Wall");
    OriginalSlidingIce* ice = add_ice(Vec3(0, 0.01f, 0.25f));
    const Vec3 home = ice->home;
    EXPECT_TRUE(ice->fixed_rail());
    EXPECT_FALSE(ice->start_slide(Vec3(0, 0, 1)));
    EXPECT_FALSE(ice->start_slide(Vec3(0.7f, 0, 0.7f)));
    ASSERT_TRUE(ice->start_slide(Vec3(1, 0, 0)));
    for (int i = 0; i < 120 && ice->speed > 0.0f; ++i) {
        steps(1);
        ASSERT_EQ(ice->global_position().z, home.z);
        ASSERT_EQ(ice->global_position().y, home.y);
    }
    EXPECT_GT(ice->global_position().x, 2.5f);

    const json saved = ice->capture_world_state();
    ice->restore_world_state({{"position", {1.5, 0.7, 3.0}}});
    EXPECT_EQ(ice->global_position(), Vec3(1.5f, home.y, home.z));
    ice->restore_world_state(saved);
    EXPECT_NEAR(ice->global_position().x, saved["position"][0].get<float>(), 1e-5f);
    for (const json& bad : {json{{"position", {1e6, 0, 0}}}, json{{"position", "here"}}, json::object()}) {
        ice->restore_world_state(bad);
        EXPECT_EQ(ice->global_position(), home) << bad.dump();
    }
}

TEST_F(Ice, ASavedPlaceOutsideTheZonesGoesHome) {
    const json zone = raw_box(Vec3(-1, -1, -1), Vec3(3, 2, 1));
    OriginalSlidingIce* ice = add_ice(Vec3(0, 0.01f, 0), ice_record({{"0x4", 1}, {"0x8", 1}}, json::array({zone})));
    EXPECT_FALSE(ice->fixed_rail());
    ice->restore_world_state({{"position", {2.0, 0.01, 0.5}}});
    EXPECT_EQ(ice->global_position(), Vec3(2.0f, 0.01f, 0.5f));
    ice->restore_world_state({{"position", {5.0, 0.01, 0.0}}});
    EXPECT_EQ(ice->global_position(), ice->home);
}

TEST_F(Ice, TheWolfPushesAlongTheAllowedAxisOnly) {
    add_wolf(Vec3(-1.5f, 0.01f, 0), test_clips(0.3f, {{"ice_push_start", 0.2f}, {"ice_push_end", 0.2f}}), false);
    OriginalSlidingIce* ice = add_ice(Vec3(0, 0.01f, 0));
    steps(5);
    ASSERT_TRUE(ice->can_interact(*wolf));
    ASSERT_TRUE(ice->interact(*wolf));
    EXPECT_EQ(ice->speed, 0.0f) << "the block waits for the wolf's push";
    for (int i = 0; i < 40 && ice->speed == 0.0f; ++i) steps(1);
    EXPECT_EQ(ice->speed, OriginalSlidingIce::SLIDE_SPEED);
    EXPECT_EQ(ice->direction, Vec3(1, 0, 0));
    EXPECT_FALSE(ice->can_interact(*wolf)) << "no push while it moves";

    // From its z side the same block refuses.
    OriginalSlidingIce* other = add_ice(Vec3(-20, 0.01f, 0));
    wolf->set_global_position(Vec3(-20, 0.01f, -1.5f));
    steps(40);
    ASSERT_TRUE(other->can_interact(*wolf));
    EXPECT_FALSE(other->interact(*wolf));
}

TEST_F(Ice, TheWolfRidesOnceAndGetsItsFloorLayersBack) {
    add_wolf(Vec3(0, 1.02f, 0));
    const uint32_t own_layers = wolf->platform_floor_layers;
    OriginalSlidingIce* ice = add_ice(Vec3(0, 0.01f, 0), ice_record({{"0x4", 1}, {"0x8", 1}}));
    steps(10);
    ASSERT_TRUE(ice->is_rider(*wolf));
    ASSERT_TRUE(ice->start_slide(Vec3(0, 0, 1)));
    const Vec3 ice_before = ice->global_position(), wolf_before = wolf->global_position();
    steps(6);
    EXPECT_EQ(wolf->platform_floor_layers, 0u);
    const float moved = ice->global_position().z - ice_before.z;
    EXPECT_GT(moved, 0.5f);
    EXPECT_NEAR(wolf->global_position().z - wolf_before.z, moved, 0.02f) << "carried by the block alone";

    wolf->set_global_position(wolf->global_position() + Vec3(4, 0, 0));   // steps off
    steps(2);
    EXPECT_EQ(wolf->platform_floor_layers, own_layers);

    // A respawn while it rides leaves no rider with its layers off.
    ice->reset_cube();
    wolf->set_global_position(ice->global_position() + Vec3(0, 1.01f, 0));
    steps(3);
    ASSERT_EQ(wolf->platform_floor_layers, 0u);
    wolf->respawned().emit();
    EXPECT_EQ(wolf->platform_floor_layers, own_layers);
    EXPECT_TRUE(ice->saved_riders.empty());
    EXPECT_EQ(ice->global_position(), ice->home);
}

}  // namespace
}  // namespace wolf_test
