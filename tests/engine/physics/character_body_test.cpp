// The sliding character body on small worlds: walls, slopes, ledges, landings, moving floors,
// snapping, recovery, teleports and the no-collision mode.
#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class CharacterBodyTest : public PhysicsFixture {};

TEST_F(CharacterBodyTest, WallsSlideOrStopByTheAngleOfApproach) {
    struct Case {
        const char* name;
        float approach_degrees;     // 0 = straight into the wall
        float min_slide_degrees;
        bool slides;
    };
    const Case cases[] = {
        {"glancing blow slides", 45.0f, 15.0f, true},
        {"head-on stops", 5.0f, 15.0f, false},
        {"head-on slides once the rule is off (ice)", 5.0f, 0.0f, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PhysicsFixture::SetUp();
        add_box({0, -0.5f, 0}, {20, 0.5f, 20});
        add_box({2.0f, 1.0f, 0}, {0.25f, 1.0f, 10});   // wall face at x = 1.75
        CharacterBody* c = add_character({0, 0, 0});
        c->wall_min_slide_angle = deg(k.min_slide_degrees);
        settle(c);
        float a = deg(k.approach_degrees);
        Vec3 walk = Vec3(std::cos(a), 0, std::sin(a)) * 6.0f;
        bool touched_wall = false;
        float z_at_touch = 0.0f;
        for (int i = 0; i < 60; ++i) {
            walk_step(c, walk);
            if (c->is_on_wall() && !touched_wall) z_at_touch = c->global_position().z;
            touched_wall = touched_wall || c->is_on_wall();
        }
        Vec3 p = c->global_position();
        EXPECT_TRUE(touched_wall);
        EXPECT_LE(p.x, 1.75f - RADIUS + 1e-3f);            // never inside the wall
        EXPECT_GE(p.x, 1.75f - RADIUS - 0.02f);            // pressed against it
        EXPECT_NEAR(p.y, 0.0f, 0.02f);
        EXPECT_TRUE(c->is_on_floor());
        if (k.slides) {
            EXPECT_GT(p.z - z_at_touch, 0.2f);
        } else {
            EXPECT_LT(p.z - z_at_touch, 0.01f);
        }
        if (c->is_on_wall()) {
            EXPECT_NEAR(c->get_wall_normal().x, -1.0f, 1e-3f);
        }
    }
}

TEST_F(CharacterBodyTest, GentleSlopesAreClimbedAndSteepOnesBlock) {
    struct Case {
        float angle_degrees;
        bool climbs;
    };
    for (Case k : {Case{30.0f, true}, Case{60.0f, false}}) {
        SCOPED_TRACE(k.angle_degrees);
        PhysicsFixture::SetUp();
        add_ramp(deg(k.angle_degrees), 1.0f, 1.5f);
        CharacterBody* c = add_character({0, 0, 0});
        settle(c);
        for (int i = 0; i < 90; ++i) walk_step(c, {6, 0, 0});
        Vec3 p = c->global_position();
        if (k.climbs) {
            EXPECT_NEAR(p.y, 1.5f, 0.02f);                 // up on the plateau
            EXPECT_GT(p.x, 1.0f + 1.5f / std::tan(deg(30)));
            EXPECT_TRUE(c->is_on_floor());
        } else {
            EXPECT_LT(p.y, 0.05f);                         // not lifted by the steep face
            EXPECT_LT(p.x, 1.0f);
            EXPECT_TRUE(c->is_on_wall());
            EXPECT_TRUE(c->is_on_floor());
        }
    }
}

TEST_F(CharacterBodyTest, SnapFollowsASmallStepDownOnlyWithinItsLength) {
    struct Case {
        float snap;
        bool stays_on_floor;
    };
    for (Case k : {Case{CharacterBody::DEFAULT_FLOOR_SNAP_LENGTH, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(k.snap);
        PhysicsFixture::SetUp();
        add_box({-5.0f, -0.5f + 0.05f, 0}, {5, 0.5f, 5});   // upper floor top y = 0.05, edge at x = 0
        add_box({5.0f, -0.5f, 0}, {5, 0.5f, 5});            // lower floor top y = 0
        CharacterBody* c = add_character({-1.0f, 0.05f, 0});
        c->floor_snap_length = k.snap;
        settle(c);
        bool always_on_floor = true;
        for (int i = 0; i < 30; ++i) {
            walk_step(c, {4, 0, 0});
            always_on_floor = always_on_floor && c->is_on_floor();
        }
        EXPECT_EQ(always_on_floor, k.stays_on_floor);
        EXPECT_NEAR(c->global_position().y, 0.0f, 0.01f);
        EXPECT_GT(c->global_position().x, 0.5f);
    }
}

TEST_F(CharacterBodyTest, WalkingOffALedgeFallsAndLandsBelow) {
    add_box({-5.0f, 1.0f, 0}, {5, 1.0f, 5});    // 2 m high block, edge at x = 0
    add_box({0, -0.5f, 0}, {20, 0.5f, 20});     // ground
    CharacterBody* c = add_character({-1.0f, 2.0f, 0});
    settle(c);
    ASSERT_TRUE(c->is_on_floor());
    int airborne_steps = 0;
    for (int i = 0; i < 90; ++i) {
        walk_step(c, {3, 0, 0});
        if (!c->is_on_floor()) ++airborne_steps;
    }
    EXPECT_GT(airborne_steps, 10);                         // a real fall, not a snap
    EXPECT_TRUE(c->is_on_floor());
    EXPECT_NEAR(c->global_position().y, 0.0f, 0.01f);
    EXPECT_EQ(c->velocity.y, 0.0f);
}

TEST_F(CharacterBodyTest, LandingOnABoxReportsTheFloor) {
    add_box({0, -0.5f, 0}, {20, 0.5f, 20});
    StaticBody* crate = add_box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    CharacterBody* c = add_character({0, 4.0f, 0});
    for (int i = 0; i < 60; ++i) walk_step(c, Vec3(0.0f));
    EXPECT_TRUE(c->is_on_floor());
    EXPECT_FALSE(c->is_on_wall());
    EXPECT_EQ(c->get_floor_collider(), crate);
    EXPECT_NEAR(c->get_floor_normal().y, 1.0f, 1e-3f);
    EXPECT_NEAR(c->global_position().y, 1.0f, 0.01f);
    EXPECT_GE(c->global_position().y, 1.0f);              // kept just above the surface
    ASSERT_GT(c->get_slide_collision_count(), 0);
    EXPECT_EQ(c->slide_collisions().back().collider(), crate);
    EXPECT_NEAR(c->slide_collisions().back().collider_position.y, 0.5f, 1e-4f);
}

TEST_F(CharacterBodyTest, CeilingStopsARise) {
    add_box({0, -0.5f, 0}, {20, 0.5f, 20});
    add_box({0, 2.5f, 0}, {5, 0.5f, 5});      // ceiling underside at y = 2
    CharacterBody* c = add_character({0, 0, 0});
    settle(c);
    for (int i = 0; i < 4; ++i) {
        c->velocity = Vec3(0, 30, 0);   // half a metre per step
        c->move_and_slide();
    }
    EXPECT_TRUE(c->is_on_ceiling());
    EXPECT_LE(c->velocity.y, 0.0f);
    EXPECT_LE(c->global_position().y + HEIGHT, 2.0f + 1e-3f);
}

// A platform moved by a node's physics step, like the game's moving platforms.
class Mover : public AnimatableBody {
public:
    Vec3 step_motion{0.0f};
    int steps_left = 0;

protected:
    void physics_process(double) override {
        if (steps_left-- > 0) set_position(position() + step_motion);
    }
};

TEST_F(CharacterBodyTest, MovingPlatformCarriesItsRiderInTheSameStep) {
    struct Case {
        const char* name;
        Vec3 motion;      // per step
        int priority;     // platform moves before (-10) or after (50) the character
    };
    const Case cases[] = {
        {"up, after the rider", {0, 0.05f, 0}, 50},
        {"sideways, after the rider", {0.05f, 0, 0.03f}, 50},
        {"diagonal, before the rider", {0.04f, 0.02f, 0}, -10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PhysicsFixture::SetUp();
        auto platform = std::make_unique<Mover>();
        platform->add_shape(Shape::box({2, 0.25f, 2}));
        platform->set_position({0, 0.75f, 0});        // top at y = 1
        platform->set_physics_process_priority(k.priority);
        Mover* p = add(std::move(platform));
        CharacterBody* c = add_character({0, 1.0f, 0});
        for (int i = 0; i < 20; ++i) {
            walk_step(c, Vec3(0.0f));
            tree.advance_fixed();
        }
        ASSERT_TRUE(c->is_on_floor());
        ASSERT_EQ(c->get_floor_collider(), p);
        Vec3 rider_start = c->global_position();
        Vec3 platform_start = p->global_position();
        const int steps = 30;
        p->step_motion = k.motion;
        p->steps_left = steps;
        for (int i = 0; i < steps; ++i) {
            tree.advance_fixed();          // platforms at priority -10 move here, before the rider...
            walk_step(c, Vec3(0.0f));
            Vec3 offset = (c->global_position() - rider_start) - (p->global_position() - platform_start);
            EXPECT_LT(glm::length(offset), 0.01f) << "step " << i;   // ...or after it: same step either way
            EXPECT_TRUE(c->is_on_floor()) << "step " << i;
        }
        EXPECT_LT(glm::length(p->linear_velocity() - k.motion * 60.0f), 1e-2f);
        EXPECT_LT(glm::length(c->get_platform_velocity() - k.motion * 60.0f), 1e-2f);
    }
}

TEST_F(CharacterBodyTest, TeleportIsNotCarriedByTheOldFloor) {
    auto platform = std::make_unique<AnimatableBody>();
    platform->add_shape(Shape::box({2, 0.25f, 2}));
    platform->set_position({0, 0.75f, 0});
    AnimatableBody* p = add(std::move(platform));
    add_box({10, 0.5f, 0}, {0.25f, 2, 2});            // a wall between here and the teleport target
    CharacterBody* c = add_character({0, 1.0f, 0});
    settle(c);
    ASSERT_EQ(c->get_floor_collider(), p);
    c->set_global_position({20, 5, 0});                // straight through the wall, no sweep
    EXPECT_FALSE(c->is_on_floor());
    p->set_position({0, 3.0f, 0});
    EXPECT_EQ(c->global_position(), Vec3(20, 5, 0));
    // A reset with teleport does not carry the rider either.
    CharacterBody* rider = add_character({0, 3.25f, 0});
    settle(rider);
    ASSERT_EQ(rider->get_floor_collider(), p);
    p->teleport(Transform(Basis(1.0f), Vec3(0, 0.75f, 0)));
    EXPECT_NEAR(rider->global_position().y, 3.25f, 1e-3f);
}

TEST_F(CharacterBodyTest, APlatformOffTheRidersFloorLayersDoesNotCarryIt) {
    auto platform = std::make_unique<AnimatableBody>();
    platform->add_shape(Shape::box({2, 0.25f, 2}));
    platform->set_position({0, 0.75f, 0});
    platform->set_collision_layer(4);
    AnimatableBody* p = add(std::move(platform));
    CharacterBody* c = add_character({0, 1.0f, 0});
    c->set_collision_mask(1 | 4);
    settle(c);
    ASSERT_EQ(c->get_floor_collider(), p);
    c->platform_floor_layers = 1;   // the platform's layer 4 is not among them
    p->set_position({0.5f, 0.75f, 0});
    EXPECT_NEAR(c->global_position().x, 0.0f, 1e-4f);
    c->platform_floor_layers = 1 | 4;
    p->set_position({1.0f, 0.75f, 0});
    EXPECT_NEAR(c->global_position().x, 0.5f, 1e-3f);
}

TEST_F(CharacterBodyTest, RecoversFromStartingInsideABox) {
    struct Case {
        const char* name;
        Vec3 start;           // feet
        Vec3 push_direction;
    };
    // Block from x = 1 .. 3, y = 0 .. 2 standing on the ground.
    const Case cases[] = {
        {"sunk into the ground", {-3, -0.2f, 0}, {0, 1, 0}},
        {"half inside the block's side", {0.8f, 0.0f, 0}, {-1, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PhysicsFixture::SetUp();
        add_box({0, -0.5f, 0}, {20, 0.5f, 20});
        add_box({2, 1, 0}, {1, 1, 2});
        CharacterBody* c = add_character(k.start);
        c->velocity = Vec3(0.0f);
        for (int i = 0; i < 3; ++i) c->move_and_slide();
        Vec3 moved = c->global_position() - k.start;
        EXPECT_GT(glm::dot(moved, k.push_direction), 0.05f);
        auto probe = Shape::capsule(RADIUS - 0.01f, HEIGHT - 0.02f);
        Transform at(Basis(1.0f), c->global_position() + Vec3(0, HEIGHT * 0.5f, 0));
        EXPECT_TRUE(world().intersect_shape(*probe, at, ALL_LAYERS, {c}).empty());
    }
}

TEST_F(CharacterBodyTest, NoCollisionModeMovesStraightThrough) {
    add_box({1, 1, 0}, {0.25f, 2, 2});
    CharacterBody* c = add_character({0, 0, 0});
    c->no_collision = true;
    c->velocity = Vec3(120, 0, 0);     // 2 m in one step, through the wall
    EXPECT_FALSE(c->move_and_slide());
    EXPECT_NEAR(c->global_position().x, 2.0f, 1e-4f);
    EXPECT_EQ(c->get_slide_collision_count(), 0);
}

TEST_F(CharacterBodyTest, CapsuleSizeChangesAreItsOwn) {
    auto shared = Shape::capsule(RADIUS, HEIGHT);
    CharacterBody* a = add_character({0, 0, 0});
    CharacterBody* b = add_character({3, 0, 0});
    a->set_shape(0, shared);
    b->set_shape(0, shared);
    a->set_capsule(0.2f, 2.5f);
    EXPECT_FLOAT_EQ(a->capsule_height(), 2.5f);
    EXPECT_FLOAT_EQ(a->capsule_radius(), 0.2f);
    EXPECT_FLOAT_EQ(b->capsule_height(), HEIGHT);
    EXPECT_FLOAT_EQ(shared->height(), HEIGHT);
    // The collision follows: the new capsule is thinner and taller, the other body is unchanged.
    auto side = world().intersect_ray({-1, 1, 0}, {1, 1, 0});
    ASSERT_TRUE(side);
    EXPECT_EQ(side->collider, a);
    EXPECT_NEAR(side->point.x, -0.2f, 3e-3f);
    auto top = world().intersect_ray({0, 5, 0}, {0, 0, 0});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, HEIGHT * 0.5f + 1.25f, 3e-3f);
    auto other = world().intersect_ray({2, 0.6f, 0}, {4, 0.6f, 0});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->collider, b);
    EXPECT_NEAR(other->point.x, 3.0f - RADIUS, 3e-3f);
}

TEST_F(CharacterBodyTest, MoveAndCollideStopsAtTheFirstContact) {
    StaticBody* wall = add_box({2, 1, 0}, {0.25f, 1, 2});   // face at x = 1.75
    CharacterBody* c = add_character({0, 0.5f, 0});
    auto hit = c->move_and_collide({3, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider(), wall);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(c->global_position().x, 1.75f - RADIUS - PhysicsBody::DEFAULT_SAFE_MARGIN, 2e-3f);
    EXPECT_NEAR(hit->remainder.x + hit->travel.x, 3.0f, 1e-4f);
    EXPECT_NEAR(hit->position.x, 1.75f, 2e-3f);
    // Test-only moves leave the body where it is; a free motion reports nothing.
    Vec3 before = c->global_position();
    EXPECT_TRUE(c->move_and_collide({1, 0, 0}, true));
    EXPECT_EQ(c->global_position(), before);
    EXPECT_FALSE(c->move_and_collide({-1, 0, 0}));
    EXPECT_NEAR(c->global_position().x, before.x - 1.0f, 1e-5f);
}

// A body that stands still asks the same sweep step after step, and is answered from what the last
// one met while nothing it can reach has changed. Each change below must be seen at once: every ask
// after it gets the answer of a body asking there for the first time.
TEST_F(CharacterBodyTest, ARepeatedSweepSeesEveryChangeAroundIt) {
    StaticBody* floor = add_box({0, -0.5f, 0}, {2, 0.5f, 2});   // top at y = 0
    StaticBody* mesh = add_mesh([] {
        std::vector<Vec3> t;
        add_quad(t, {-2, -1, -2}, {-2, -1, 2}, {2, -1, 2}, {2, -1, -2});
        return t;
    }());
    CharacterBody* still = add_character({0, 0.5f, 0});
    const Vec3 down(0, -3, 0);
    auto answer = [](CharacterBody* body, const Vec3& motion) {
        auto hit = body->move_and_collide(motion, true);
        return std::pair<Node*, Vec3>(hit ? hit->collider() : nullptr, hit ? hit->travel : motion);
    };
    bool through_mesh = false;
    // The first ask of a body just placed there, which passes through the still one and which no one
    // meets (its layer is in no mask).
    auto fresh = [&] {
        auto probe = std::make_unique<CharacterBody>("Probe");
        probe->add_shape(Shape::capsule(RADIUS, HEIGHT), Transform(Basis(1.0f), Vec3(0, HEIGHT * 0.5f, 0)));
        probe->set_collision_layer(0);
        probe->set_collision_mask(1);
        probe->set_position(still->global_position());
        CharacterBody* p = add(std::move(probe));
        p->add_collision_exception_with(still);
        if (through_mesh) p->add_collision_exception_with(mesh);
        auto a = answer(p, down);
        scene->remove_child(p);
        return a;
    };
    StaticBody* twin = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<Node*()> collider;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, [&] { return floor; }},
        {"the floor moved down", [&] { floor->set_position({0, -2.5f, 0}); }, [&] { return mesh; }},
        {"the floor grown in place", [&] { floor->shape_entry(0).shape->set_half_extents({2, 2.4f, 2}); },
         [&] { return floor; }},
        {"the floor taken off the mask's layers", [&] { floor->set_collision_layer(2); }, [&] { return mesh; }},
        {"a body under it that it passes through", [&] {
             still->add_collision_exception_with(mesh);
             through_mesh = true;
         }, [] { return nullptr; }},
        {"a new body in the way", [&] { twin = add_box({0, -0.25f, 0}, {1, 0.25f, 1}); }, [&] { return twin; }},
        {"the mesh's triangles raised", [&] {
             still->remove_collision_exception_with(mesh);
             through_mesh = false;
             std::vector<Vec3> t;
             add_quad(t, {-2, 0.2f, -2}, {-2, 0.2f, 2}, {2, 0.2f, 2}, {2, 0.2f, -2});
             mesh->shape_entry(0).shape->set_triangles(std::move(t));
         }, [&] { return mesh; }},
        {"the body in the way gone", [&] { scene->remove_child(twin); }, [] { return nullptr; }},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) answer(still, down);   // remembered by now
        c.change();
        std::vector<std::pair<Node*, Vec3>> got;
        for (int i = 0; i < 3; ++i) got.push_back(answer(still, down));
        const auto expected = fresh();   // last: the probe coming and going is itself a change
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, expected.first) << c.what << ", ask " << i;
            EXPECT_EQ(got[i].second, expected.second) << c.what << ", ask " << i;
        }
        if (Node* named = c.collider()) {
            EXPECT_EQ(expected.first, named) << c.what;
        }
    }
}

}  // namespace
}  // namespace physics_test
