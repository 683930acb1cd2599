// The guard's routing on a small world with a floor, a wall, a ledge, routes and sheep stand-ins:
// straight moves, plans through the route graph, ledges, the detour round sheep (also one carried by
// the wolf), walking away from a sheep, and the stall that blocks a node.
#include "actors/guard_navigator.h"

#include "actors/world_guard_physics.h"
#include "guard_fixture.h"

namespace guard_test {
namespace {

using woolbane::GuardNavigator;
using woolbane::WorldGuardPhysics;

float plan_distance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class GuardNavigation : public GuardWorld {
protected:
    void SetUp() override {
        GuardWorld::SetUp();
        add_box(Vec3(0, 1.5f, 5), Vec3(3, 1.5f, 0.2f), "Wall");      // x -3..3 at z 5, 3 m high
        add_box(Vec3(12, 0.75f, 0), Vec3(2, 0.75f, 2), "Ledge");     // top 1.5 m, x 10..14, z -2..2
        add_wolf(Vec3(30, 0, 30));
        auto body = std::make_unique<engine::CharacterBody>("Guard");
        body->set_capsule(0.45f, 1.8f);
        walker = static_cast<engine::CharacterBody*>(level->add_child(std::move(body)));
        physics = std::make_unique<WorldGuardPhysics>(*walker, engine::WeakRef<engine::Node>(wolf));
        nav = std::make_unique<GuardNavigator>(physics.get());
        nav->set_authorized(everywhere());
        steps(1);
    }
    // A route round the wall's left end.
    void add_wall_route() {
        nav->build_graph({{Vec3(-500, 0, 0), Vec3(-500, 0, -1000), Vec3(0, 0, -1000)}});
    }
    void plan(const Vec3& from, const Vec3& to) {
        walker->set_global_position(from);
        nav->route(from, to, woolbane::DuloFlockNavigation::sheep_positions(*walker));
    }

    engine::CharacterBody* walker = nullptr;
    std::unique_ptr<WorldGuardPhysics> physics;
    std::unique_ptr<GuardNavigator> nav;
};

TEST_F(GuardNavigation, RoutesThatShareAPointMeetInOneNode) {
    // The second route's first point has the same whole raw x and z as the first route's last (another
    // height); the third point of the first route repeats its second.
    nav->build_graph({{Vec3(0, 0, 0), Vec3(100.4f, 0, 0), Vec3(100.9f, -50, 0)},
                      {Vec3(100.2f, -300, 0.7f), Vec3(100, 0, 200)}});
    ASSERT_EQ(nav->graph.size(), 3);
    EXPECT_NEAR(nav->graph.position(1).y, 0.0f, 1e-6f);   // the height of its first occurrence
    EXPECT_TRUE(nav->graph.connected(0, 1));
    EXPECT_TRUE(nav->graph.connected(1, 2));
    EXPECT_FALSE(nav->graph.connected(1, 1));
    EXPECT_FALSE(nav->graph.connected(0, 2));
}

TEST_F(GuardNavigation, AClearWayIsWalkedStraightEvenWithRoutes) {
    add_wall_route();
    plan(Vec3(0, 0, 0), Vec3(0, 0, 3));
    ASSERT_EQ(nav->path.size(), 1u);
    EXPECT_EQ(nav->path[0], Vec3(0, 0, 3));
    EXPECT_DOUBLE_EQ(nav->repath, GuardNavigator::REPATH_SECONDS);
    // Outside the authorized ground, too: a straight way needs no node.
    nav->set_authorized(json::array({box(Vec3(-1, -1, -1), Vec3(1, 2, 1))}));
    plan(Vec3(0, 0, 0), Vec3(0, 0, 3));
    EXPECT_EQ(nav->path.size(), 1u);
}

TEST_F(GuardNavigation, AWallIsPassedThroughTheRouteGraph) {
    plan(Vec3(0, 0, 0), Vec3(0, 0, 8));
    EXPECT_TRUE(nav->path.empty()) << "no routes: the guard stands";
    add_wall_route();
    plan(Vec3(0, 0, 0), Vec3(0, 0, 8));
    ASSERT_EQ(nav->path.size(), 4u);
    EXPECT_EQ(nav->path[0], Vec3(-5, 0, 0));
    EXPECT_EQ(nav->path[1], Vec3(-5, 0, 10));
    EXPECT_EQ(nav->path[2], Vec3(0, 0, 10));
    EXPECT_EQ(nav->path[3], Vec3(0, 0, 8));
    // Nodes outside the authorized ground are never used.
    nav->set_authorized(json::array({box(Vec3(-6, -1, -1), Vec3(1, 2, 9))}));
    plan(Vec3(0, 0, 0), Vec3(0, 0, 8));
    EXPECT_TRUE(nav->path.size() <= 1u);
}

TEST_F(GuardNavigation, ALedgeTopIsReachedOnlyThroughTheGraph) {
    const Vec3 top(12, 1.5f, 0);
    EXPECT_FALSE(nav->clear_move(Vec3(6, 0, 0), top));
    plan(Vec3(6, 0, 0), top);
    EXPECT_TRUE(nav->path.empty());
    // The wall's route gives a nearest node but no way up: the path stops at that node.
    add_wall_route();
    plan(Vec3(6, 0, 0), top);
    EXPECT_TRUE(nav->path.empty() || nav->path.back() != top);
    // A route that climbs the ledge takes the guard up.
    nav->build_graph({{Vec3(600, 0, 0), Vec3(1200, -150, 0)}});
    plan(Vec3(6, 0, 0), top);
    ASSERT_FALSE(nav->path.empty());
    EXPECT_EQ(nav->path.back(), top);
}

TEST_F(GuardNavigation, SheepInTheWayAreWalkedRound) {
    const Vec3 from(0, 0, -10), to(0, 0, -2);
    FakeSheep* sheep = add_sheep(Vec3(30, 0, 30));
    struct Case {
        const char* name;
        Vec3 at;
        bool detour;
        std::function<void(FakeSheep&)> setup;
    };
    const Case cases[] = {
        {"on the line", Vec3(0, 0, -6), true, {}},
        {"1.0 m from the line", Vec3(1.0f, 0, -6), true, {}},
        {"1.2 m from the line", Vec3(1.2f, 0, -6), false, {}},
        {"2 m below", Vec3(0, -2, -6), false, {}},
        {"at the destination", Vec3(0.2f, 0, -2), false, {}},
        {"carried by the wolf", Vec3(0, 0, -6), true, [this](FakeSheep& s) { s.carrier = wolf; }},
        {"lifted, shape disabled", Vec3(0, 0, -6), false, [](FakeSheep& s) { s.set_shape_disabled(0, true); }},
        {"off every layer", Vec3(0, 0, -6), false, [](FakeSheep& s) { s.set_collision_layer(0); }},
        {"hidden", Vec3(0, 0, -6), false, [](FakeSheep& s) { s.set_visible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheep->carrier = nullptr;
        sheep->set_shape_disabled(0, false);
        sheep->set_collision_layer(1);
        sheep->set_visible(true);
        sheep->set_global_position(c.at);
        if (c.setup) c.setup(*sheep);
        plan(from, to);
        // A carried sheep is no obstacle: the case expects the straight way.
        const bool expect_detour = c.detour && !sheep->carrier;
        ASSERT_FALSE(nav->path.empty());
        EXPECT_EQ(nav->path.back(), to);
        if (!expect_detour) {
            EXPECT_EQ(nav->path.size(), 1u);
            continue;
        }
        ASSERT_GE(nav->path.size(), 2u);
        EXPECT_NEAR(plan_distance(nav->path[0], c.at), woolbane::DuloFlockNavigation::WAYPOINT_RADIUS, 1e-4f);
        for (size_t i = 0; i + 1 < nav->path.size(); ++i)
            EXPECT_GE(plan_distance(nav->path[i], c.at), woolbane::DuloFlockNavigation::CLEARANCE);
    }
}

TEST_F(GuardNavigation, AGuardTooCloseToASheepMayOnlyWalkAway) {
    using woolbane::DuloFlockNavigation;
    const std::vector<Vec3> sheep{Vec3(0, 0, 0)};
    const Vec3 start(0.8f, 0, 0);
    EXPECT_TRUE(DuloFlockNavigation::clear_segment(start, Vec3(5, 0, 0), sheep));     // straight away
    EXPECT_TRUE(DuloFlockNavigation::clear_segment(start, Vec3(3, 0, 2), sheep));     // away at an angle
    EXPECT_TRUE(DuloFlockNavigation::clear_segment(start, Vec3(0.8f, 0, 5), sheep));  // sideways, not nearer
    EXPECT_FALSE(DuloFlockNavigation::clear_segment(Vec3(0.8f, 0, -2), Vec3(0.8f, 0, 2), sheep));   // past it
    EXPECT_FALSE(DuloFlockNavigation::clear_segment(start, Vec3(-0.8f, 0, 5), sheep));   // round its front
    EXPECT_FALSE(DuloFlockNavigation::clear_segment(start, Vec3(-5, 0, 0), sheep));   // through it
    // A candidate point is its own segment: only far enough from every sheep.
    EXPECT_TRUE(DuloFlockNavigation::clear_segment(Vec3(1.1f, 0, 0), Vec3(1.1f, 0, 0), sheep));
    EXPECT_FALSE(DuloFlockNavigation::clear_segment(Vec3(1.0f, 0, 0), Vec3(1.0f, 0, 0), sheep));
    // Through the navigator: a guard standing beside a sheep walks away without a detour.
    add_sheep(Vec3(0, 0, -10));
    plan(Vec3(0.8f, 0, -10), Vec3(6, 0, -10));
    EXPECT_EQ(nav->path.size(), 1u);
}

TEST_F(GuardNavigation, AStalledGuardBlocksTheNodeAheadAndPlansThroughTheGraph) {
    // Routes round both ends of the wall, meeting behind it.
    nav->build_graph({{Vec3(-500, 0, 0), Vec3(-500, 0, -1000), Vec3(0, 0, -1000)},
                      {Vec3(500, 0, 0), Vec3(500, 0, -1000), Vec3(0, 0, -1000)}});
    const Vec3 at(0, 0, 0), target(0, 0, 8);
    plan(at, target);
    ASSERT_EQ(nav->path.size(), 4u);
    // A quarter of a second without progress while moving.
    for (int i = 0; i < 20 && !nav->force_nodes; ++i) nav->check_stall(at, DT);
    ASSERT_TRUE(nav->force_nodes);
    ASSERT_EQ(nav->blocked_nodes.size(), 1u);
    EXPECT_EQ(nav->blocked_nodes.begin()->first, 0);   // the node nearest to the first waypoint
    EXPECT_DOUBLE_EQ(nav->blocked_nodes.begin()->second, GuardNavigator::BLOCK_SECONDS);
    EXPECT_TRUE(nav->needs_plan(target));
    // The forced plan goes through the graph even though the straight way to (0, 0, 3) is clear, and
    // leaves out the blocked node.
    plan(at, Vec3(0, 0, 3));
    EXPECT_FALSE(nav->force_nodes);
    ASSERT_EQ(nav->path.size(), 2u);
    EXPECT_EQ(nav->path.front(), Vec3(5, 0, 0));
    // Blocked nodes count down and are freed; the next plan may go straight again.
    nav->count_down(GuardNavigator::BLOCK_SECONDS);
    EXPECT_TRUE(nav->blocked_nodes.empty());
    plan(at, Vec3(0, 0, 3));
    EXPECT_EQ(nav->path.size(), 1u);
}

TEST_F(GuardNavigation, AStallWithoutRouteNodesForcesAnEmptyPlanThenAFreshOne) {
    plan(Vec3(0, 0, 0), Vec3(0, 0, 3));
    for (int i = 0; i < 30 && !nav->force_nodes; ++i) nav->check_stall(Vec3(0, 0, 0), DT);
    ASSERT_TRUE(nav->force_nodes);
    EXPECT_TRUE(nav->blocked_nodes.empty());
    // The forced plan has no nodes to go through: the guard stands...
    plan(Vec3(0, 0, 0), Vec3(0, 0, 3));
    EXPECT_TRUE(nav->path.empty());
    EXPECT_FALSE(nav->needs_plan(Vec3(0, 0, 3)));
    // ...and plans afresh, straight again, once the re-plan time is out.
    nav->count_down(GuardNavigator::REPATH_SECONDS);
    ASSERT_TRUE(nav->needs_plan(Vec3(0, 0, 3)));
    plan(Vec3(0, 0, 0), Vec3(0, 0, 3));
    EXPECT_EQ(nav->path.size(), 1u);
}

TEST_F(GuardNavigation, PlansAreRenewedWhenDueOrWhenTheTargetMoves) {
    plan(Vec3(0, 0, 0), Vec3(0, 0, 3));
    EXPECT_FALSE(nav->needs_plan(Vec3(0, 0, 6)));   // the timer has not run out
    nav->count_down(GuardNavigator::REPATH_SECONDS);
    EXPECT_FALSE(nav->needs_plan(Vec3(0, 0, 3.9f)));
    EXPECT_TRUE(nav->needs_plan(Vec3(0, 0, 4.1f)));
    nav->path.clear();
    EXPECT_TRUE(nav->needs_plan(Vec3(0, 0, 3)));
    // Passed waypoints are dropped, the last is kept.
    nav->path = {Vec3(0, 0, 0.3f), Vec3(0, 0, 2), Vec3(0, 0, 3)};
    nav->drop_passed(Vec3(0, 0, 0));
    EXPECT_EQ(nav->path.size(), 2u);
    nav->path = {Vec3(0, 0, 0.1f)};
    nav->drop_passed(Vec3(0, 0, 0));
    EXPECT_EQ(nav->path.size(), 1u);
}

}  // namespace
}  // namespace guard_test
