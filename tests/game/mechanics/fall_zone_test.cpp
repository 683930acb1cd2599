// The fall zone with the real wolf: what spares it in the pit (a jump, the air of a run, coyote time,
// the jump's grace, rising, the drop margin and the jump's reach) and when it falls; and the wolf
// that drops into a pit in play.
#include <functional>

#include "mechanics/original_fall_zone.h"
#include "seesaw_fixture.h"

namespace wolf_test {
namespace {

using woolbane::OriginalFallZone;

class FallZones : public WolfWorld {
protected:
    // A pit from (-2, -2) to (2, 2) whose fall height is 0.
    OriginalFallZone* add_zone(bool jump_reach = false) {
        auto made = std::make_unique<OriginalFallZone>();
        made->apply_settings({{"minimum", {-2, -2}}, {"maximum", {2, 2}}, {"fall_height", 0.0}, {"use_jump_reach", jump_reach},
                              {"minimum_origin_y", -5.0}});
        made->player = engine::WeakRef<engine::Node>(wolf);
        return static_cast<OriginalFallZone*>(scene->add_child(std::move(made)));
    }
};

TEST_F(FallZones, WhatSparesTheWolfInThePitAndWhenItFalls) {
    add_wolf(Vec3(0, 5, 0));
    struct Case {
        const char* what;
        bool jump_reach;
        std::function<void()> setup;
        bool falls;
    };
    // Each case starts from a wolf dropping at 5 m/s, 0.5 m below the fall height, with no jump.
    const Case cases[] = {
        {"dropping with no jump", false, [] {}, true},
        {"below its jump origin less 1.0 m", false, [this] { wolf->jump_origin_y = 0.6f; }, true},
        {"within 1.0 m of its jump origin", false, [this] { wolf->jump_origin_y = 0.4f; }, false},
        {"jumping", false, [this] { wolf->write_state_quietly(WolfState::JUMP); }, false},
        {"in the air of a run", false, [this] { wolf->write_state_quietly(WolfState::RUN_AIR); }, false},
        {"in coyote time", false, [this] { wolf->coyote_remaining = 0.1f; }, false},
        {"in its jump's grace", false, [this] { wolf->jump_void_grace = 0.2f; }, false},
        {"rising", false, [this] { wolf->velocity.y = 1.0f; }, false},
        {"outside the rectangle", false, [this] { wolf->set_global_position(Vec3(2.5f, -0.5f, 0)); }, false},
        {"above the fall height", false, [this] { wolf->set_global_position(Vec3(0, 0.1f, 0)); }, false},
        {"held by a movie", false, [this] { wolf->set_cinematic_controls_locked(true); }, false},
        {"within a jump's reach of its ground", true, [this] { wolf->last_ground_y = 0.0f; }, false},
        {"beyond a jump's reach of its ground", true, [this] {
             wolf->last_ground_y = 0.0f;
             wolf->set_global_position(Vec3(0, -1.4f, 0));
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OriginalFallZone* zone = add_zone(c.jump_reach);
        wolf->write_state_quietly(WolfState::FALL);
        wolf->set_global_position(Vec3(0, -0.5f, 0));
        wolf->velocity = Vec3(0, -5, 0);
        wolf->jump_origin_y.reset();
        wolf->coyote_remaining = wolf->jump_void_grace = 0.0f;
        wolf->set_cinematic_controls_locked(false);
        c.setup();
        EXPECT_EQ(zone->check_fall(), c.falls);
        EXPECT_EQ(wolf->current_state() == WolfState::PIT_FALL, c.falls);
        EXPECT_FALSE(zone->check_fall()) << "once falling, never again";
        scene->remove_child(zone);
    }
}

TEST_F(FallZones, TheWolfWalkingOffAnEdgeIntoThePitDies) {
    add_floor(50.0f, 2.0f, 50.0f);   // the ground ends at z = 2; the pit, 1.5 m deep, lies before it
    add_box(Vec3(0, -2.0f, -10), Vec3(50, 0.5f, 12), "PitFloor");
    add_wolf(Vec3(0, 0.01f, 4));
    OriginalFallZone* zone = add_zone();
    zone->maximum_ = engine::Vec2(2, 1.9f);
    zone->fall_height_ = -1.0f;
    steps(10);
    InputScript s;
    s.press(0, "move_forward");
    play(s);
    const int n = steps_until(WolfState::PIT_FALL, 300);
    EXPECT_GT(n, 0);
    EXPECT_LT(wolf->global_position().y, -1.0f);
    EXPECT_GT(wolf->global_position().z, 0.0f) << "in the pit, before its floor";
}

}  // namespace
}  // namespace wolf_test
