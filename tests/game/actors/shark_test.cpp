// The shark in a pool with the real wolf and the real level environment: where it hunts and where it
// does not, the states it bites from, one bite a respawn, the lunge's end against a rock or in open
// water and the swim back, and routes and lunges that give no direction.
#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/original_shark.h"
#include "effects/original_sprite_emitter.h"
#include "engine/render/image.h"
#include "engine/render/image_texture.h"
#include "../player/water_fixture.h"

namespace wolf_test {
namespace {

using nlohmann::json;
using woolbane::OriginalShark;
using SharkState = woolbane::OriginalShark::State;
using woolbane::OriginalSpriteEmitter;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A pool 40 m across (top y = 0, bottom y = -10) over a floor, with a rock rising out of it at x = 12;
// the shark hunts in the middle 30 m.
class Shark : public WaterWorld {
protected:
    void SetUp() override {
        WaterWorld::SetUp();
        add_box(Vec3(0, -10.5f, 0), Vec3(30, 0.5f, 30), "PoolFloor");
        add_box(Vec3(12, -4.5f, 0), Vec3(1, 5, 1), "Rock");   // top at y = 0.5
        add_wolf(Vec3(12, 0.51f, 0));
        add_environment({water_box(Vec3(-20, -10, -20), Vec3(20, 0, 20))});
        steps(5);
    }
    json record(std::vector<Vec3> route_world = {}, float patrol_speed = 0.0f, float blend = 2.0f) {
        json route = json::array();
        for (const Vec3& p : route_world) route.push_back({p.x * 100, 0, -p.z * 100});
        return {{"res", 5}, {"directory", ""}, {"route", route},
                {"boxes", json::array({raw_box(Vec3(-0.5f, -0.5f, -1), Vec3(0.5f, 0.5f, 1)),
                                       json{{"min", {0, 0, 0}}, {"max", {900, 900, 900}}, {"flags", 1}}})},
                {"zones", json::array({raw_box(Vec3(-15, -10, -15), Vec3(15, 5, 15))})},
                {"detection_distance", 10}, {"detect_height", 5}, {"bite_distance", 1.5}, {"aim_seconds", 0.1},
                {"lunge_speed", 12}, {"patrol_speed", patrol_speed}, {"corner_entry_distance", 1},
                {"corner_blend_distance", blend}};
    }
    OriginalShark* add_shark(Vec3 at, json definition) {
        auto made = std::make_unique<OriginalShark>();
        made->apply_settings(json{{"definition", std::move(definition)}});
        made->set_position(at);
        shark = static_cast<OriginalShark*>(scene->add_child(std::move(made)));
        steps(1);
        EXPECT_TRUE(shark->initialized);
        return shark;
    }
    // The wolf in the water at `at`, floating still.
    void wolf_swims_at(Vec3 at) {
        swimming_at(at);
        wolf->set_global_position(at);
        wolf->velocity = Vec3(0.0f);
    }
    OriginalShark* shark = nullptr;
};

TEST_F(Shark, ItHuntsOnlyASwimmingWolfInsideItsZones) {
    struct Case {
        const char* label;
        Vec3 wolf;
        bool swimming;
        bool hunts;
    };
    for (const Case c : {Case{"in the zone", Vec3(5, -3, 0), true, true}, Case{"outside the zones", Vec3(17, -3, 0), true, false},
                         Case{"on the rock", Vec3(12, 0.51f, 0), false, false}}) {
        SCOPED_TRACE(c.label);
        if (shark) shark->queue_free();
        swim().leave(*wolf);
        if (c.swimming) wolf_swims_at(c.wolf);
        else wolf->set_global_position(c.wolf);
        add_shark(Vec3(9, -3, 0), record());
        ASSERT_LT(glm::length(c.wolf - shark->global_position()), 10.0f);
        bool hunted = false;
        for (int i = 0; i < 90; ++i) {
            steps(1);
            hunted = hunted || shark->state != SharkState::PATROL;
        }
        EXPECT_EQ(hunted, c.hunts);
        EXPECT_EQ(wolf->current_state() == WolfState::DULO_DEATH, c.hunts);   // the lunge reaches it
    }
}

TEST_F(Shark, ASwimmingWolfInReachIsBittenAtOnceButNotFromTheAttackStates) {
    struct Case {
        SharkState state;
        bool bites;
    };
    for (const Case c : {Case{SharkState::PATROL, true}, Case{SharkState::FACE, true}, Case{SharkState::AIM, true},
                         Case{SharkState::MISS, true}, Case{SharkState::BRAKE, true}, Case{SharkState::RETURN, true},
                         Case{SharkState::LOOK, true}, Case{SharkState::HIT, false}, Case{SharkState::WIND_UP, false},
                         Case{SharkState::BITE, false}}) {
        SCOPED_TRACE(int(c.state));
        if (shark) shark->queue_free();
        wolf->respawn_at_checkpoint();
        wolf->restart_fade_remaining = 0.0f;
        steps(1);
        wolf_swims_at(Vec3(-12, -3, 0));   // in the zone, out of sight
        add_shark(Vec3(0, -3, 0), record());
        shark->state = c.state;
        shark->lunge_from = shark->lunge_to = shark->global_position();
        wolf->set_global_position(Vec3(0, -3, 1));
        steps(1);
        EXPECT_EQ(shark->bite_accepted, c.bites);
        EXPECT_EQ(wolf->current_state() == WolfState::DULO_DEATH, c.bites);
        if (c.bites) {
            EXPECT_EQ(wolf->death_animation_override, "shark_death");
        }
    }
}

TEST_F(Shark, OneBiteUntilTheNextRespawn) {
    wolf_swims_at(Vec3(-12, -3, 0));
    json definition = record();
    definition["detection_distance"] = 0.5;   // in reach but never seen: only the reach bites
    add_shark(Vec3(0, -3, 0), definition);
    shark->bite_accepted = true;
    wolf->set_global_position(Vec3(0, -3, 1));
    steps(30);
    EXPECT_FALSE(wolf->is_dying());
    for (auto* e : {shark->breath(), shark->charge(), shark->ripples()}) ASSERT_NE(e, nullptr);
    wolf->respawned().emit();
    EXPECT_FALSE(shark->bite_accepted);
    steps(1);
    EXPECT_TRUE(wolf->is_dying());
}

TEST_F(Shark, ALungeEndsInHitOrMissAndTheSharkSwimsBackToWhereItBegan) {
    struct Case {
        const char* label;
        bool rock;
        SharkState end;
    };
    for (const Case c : {Case{"into a rock", true, SharkState::HIT}, Case{"in open water", false, SharkState::MISS}}) {
        SCOPED_TRACE(c.label);
        if (shark) shark->queue_free();
        swim().leave(*wolf);
        StaticBody* rock = c.rock ? add_box(Vec3(-3, -3, 0), Vec3(0.5f, 2, 2), "Boulder") : nullptr;
        wolf_swims_at(Vec3(-6, -3, 0));
        add_shark(Vec3(0, -3, 0), record());
        int t = 0;
        while (shark->state != SharkState::LUNGE && t++ < 120) steps(1);
        ASSERT_EQ(shark->state, SharkState::LUNGE);
        const Vec3 from = shark->lunge_from;
        // The wolf swims off, out of reach of the line, but stays in the zone.
        wolf->set_global_position(Vec3(0, -3, 9));
        bool ended = false;
        for (t = 0; t < 120 && shark->state == SharkState::LUNGE; ++t) steps(1);
        ended = shark->state == c.end;
        EXPECT_TRUE(ended) << int(shark->state);
        for (t = 0; t < 240 && shark->state != SharkState::PATROL; ++t) steps(1);
        EXPECT_EQ(shark->state, SharkState::PATROL);
        EXPECT_NEAR(glm::length(shark->global_position() - from), 0.0f, 0.01f);
        EXPECT_FALSE(wolf->is_dying());
        if (rock) rock->queue_free();
        steps(1);
    }
}

TEST_F(Shark, RoutesAndLungesWithoutADirectionLeaveTheSharkStill) {
    wolf->set_global_position(Vec3(12, 0.51f, 0));   // on the rock: no hunt
    // A route of one point where the shark already is.
    add_shark(Vec3(2, -3, 2), record({Vec3(2, 0, 2)}, 2.0f));
    steps(30);
    EXPECT_TRUE(finite(shark->global_position()));
    EXPECT_NEAR(glm::length(shark->global_position() - Vec3(2, -3, 2)), 0.0f, 1e-3f);
    EXPECT_TRUE(finite(shark->rotation()));
    // A lunge whose end is its start ends at once and swims back nowhere.
    shark->set_state(SharkState::LUNGE);
    shark->lunge_from = shark->lunge_to = shark->global_position();
    shark->lunge_velocity = Vec3(0.0f);
    for (int i = 0; i < 10 && shark->state != SharkState::PATROL; ++i) steps(1);
    EXPECT_EQ(shark->state, SharkState::PATROL);
    EXPECT_TRUE(finite(shark->global_position()));
    // A turn blended over no distance ends the step it starts.
    shark->queue_free();
    add_shark(Vec3(0, -3, -4), record({Vec3(4, 0, -4), Vec3(4, 0, 4), Vec3(-4, 0, 4), Vec3(-4, 0, -4)}, 2.0f, 0.0f));
    bool blended_past = false;
    for (int i = 0; i < 240; ++i) {
        steps(1);
        blended_past = blended_past || shark->corner_distance >= 0.0f;
        ASSERT_TRUE(finite(shark->global_position()));
    }
    EXPECT_FALSE(blended_past);
    EXPECT_GE(shark->waypoint, 1u);
}


TEST_F(Shark, WatchingOverItsCaveItStopsForASwimmingWolfAndPatrolsOnWhenItLeaves) {
    json definition = record({Vec3(-10, 0, 10), Vec3(10, 0, 10)}, 2.0f);
    definition["watch_over_cave"] = true;
    definition["detection_distance"] = 0.5;   // it watches but does not hunt
    wolf->set_global_position(Vec3(12, 0.51f, 0));
    add_shark(Vec3(0, -3, -5), definition);
    steps(10);
    ASSERT_EQ(shark->state, SharkState::PATROL);
    ASSERT_EQ(shark->waypoint, 0u);
    wolf_swims_at(Vec3(6, -3, -5));
    steps(2);
    EXPECT_EQ(shark->state, SharkState::FACE);
    const Vec3 stopped = shark->global_position();
    steps(30);
    EXPECT_NEAR(glm::length(shark->global_position() - stopped), 0.0f, 1e-4f);
    const Vec3 to_wolf = wolf->global_position() - stopped;
    EXPECT_NEAR(shark->rotation().y, std::atan2(to_wolf.x, to_wolf.z), 1e-3f);   // facing the wolf, level
    EXPECT_NEAR(shark->rotation().x, 0.0f, 1e-5f);
    // Out of the water, onto the rock: on toward the first point.
    swim().leave(*wolf);
    wolf->set_global_position(Vec3(12, 0.51f, 0));
    wolf->set_state(WolfState::IDLE);
    steps(3);
    EXPECT_EQ(shark->state, SharkState::PATROL);
    steps(30);
    EXPECT_GT(glm::length(shark->global_position() - stopped), 0.5f);
}

TEST_F(Shark, TheTurnAtAPatrolPointBeginsBeforeItAndIsSpreadOverTheBlendDistance) {
    wolf->set_global_position(Vec3(12, 0.51f, 0));   // on the rock: no hunt
    // Along +x to (4, 0), then along +z: the turn is a quarter to the left of the leg's bearing.
    add_shark(Vec3(-4, -3, 0), record({Vec3(4, 0, 0), Vec3(4, 0, 8), Vec3(-4, 0, 8), Vec3(-4, 0, 0)}, 2.0f, 2.0f));
    const float leg_in = std::atan2(1.0f, 0.0f), leg_out = 0.0f;
    bool began = false;
    float began_at = 0.0f, travelled = 0.0f, half_yaw = 0.0f;
    Vec3 last = shark->global_position();
    for (int i = 0; i < 600 && !(began && shark->corner_distance < 0.0f); ++i) {
        steps(1);
        const Vec3 here = shark->global_position();
        if (!began && shark->corner_distance >= 0.0f) {
            began = true;
            began_at = glm::length(Vec3(4, -3, 0) - here);
        }
        if (began) {
            travelled += glm::length(here - last);
            if (half_yaw == 0.0f && travelled >= 1.0f) half_yaw = shark->rotation().y;
        }
        last = here;
    }
    ASSERT_TRUE(began);
    EXPECT_NEAR(began_at, 1.0f, 2.0f * 2.0f / 60.0f + 1e-3f);     // a metre before the point
    EXPECT_NEAR(travelled, 2.0f, 2.0f * 2.0f / 60.0f + 1e-3f);    // over two metres of travel
    EXPECT_NEAR(half_yaw, 0.5f * (leg_in + leg_out), 0.1f);       // halfway round halfway through
    EXPECT_NEAR(shark->rotation().y, leg_out, 0.1f);
}

TEST_F(Shark, BubblesStayUnderTheSurfaceAndRipplesShowOnlyWhileTheSharkSwimsNearIt) {
    struct Case {
        float depth;
        bool breath;
        bool ripples;
    };
    wolf->set_global_position(Vec3(12, 0.51f, 0));   // on the rock: no hunt
    for (const Case c : {Case{2.5f, true, false}, Case{1.0f, false, true}, Case{0.1f, false, true}}) {
        SCOPED_TRACE(c.depth);
        if (shark) shark->queue_free();
        add_shark(Vec3(0, -c.depth, 0), record());
        for (OriginalSpriteEmitter* e : {shark->breath(), shark->charge(), shark->ripples()})
            e->configure_textures({ImageTexture::create(Image(4, 4, 0xffffffffu))}, 8);
        bool breathed = false, rippled = false;
        for (int i = 0; i < 240; ++i) {
            steps(1);
            breathed = breathed || shark->breath()->emitting;
            rippled = rippled || shark->ripples()->emitting;
            for (const OriginalSpriteEmitter::Particle& p : shark->breath()->particles)
                if (!shark->breath()->is_free(p)) {
                    ASSERT_LE(p.world_position.y, 0.0f + 0.03f);
                }
            // (A ripple emitted in this frame's update takes its fade at the next physics step.)
            for (const OriginalSpriteEmitter::Particle& p : shark->ripples()->particles)
                if (!shark->ripples()->is_free(p) && p.age > 2 * DT) {
                    ASSERT_NEAR(p.sprite->modulate().a, std::clamp(1.0 - p.age / shark->ripples()->life, 0.0, 1.0), 0.02);
                }
        }
        EXPECT_EQ(breathed, c.breath);
        EXPECT_EQ(rippled, c.ripples);
        EXPECT_FALSE(shark->charge()->emitting);   // only while winding up and lunging
    }
}

}  // namespace
}  // namespace wolf_test
