// Queries (rays, shape overlaps, casts), triangle meshes, shape switches, rigid bodies, areas and
// collision exceptions on small worlds.
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/physics/physics_module.h"
#include "engine/scene/class_registry.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Builds a small world for each test, then either queries it directly or steps the tree and
// compares positions, contacts and signals with values worked out by hand. Adding a node hands it
// to the tree and gives back a plain pointer, while `remove_child` returns the owner, so a removed
// node lives on until that owner goes. Ray and shape queries here must see moved bodies, switched
// shapes and new triangles without a step in between. Area signals for moved bodies and rigid body
// motion are checked only after the tree has advanced.
class PhysicsWorldTest : public PhysicsFixture {};

// A single upward-facing triangle pair at y = 0 (normals +y), 4 m across.
std::vector<Vec3> floor_quad(float y = 0.0f) {
    std::vector<Vec3> t;
    // The corners run counter-clockwise seen from above: the edges (0, 0, 4) and (4, 0, 0) have a
    // cross product along +y. Reversing them would turn the face downwards.
    add_quad(t, {-2, y, -2}, {-2, y, 2}, {2, y, 2}, {2, y, -2});
    return t;
}

TEST_F(PhysicsWorldTest, RaysRespectMasksExclusionsAreasAndBothMeshFaces) {
    // Everything is stacked over the origin, so a ray straight down would meet the area at 3.1,
    // then 2.1, 1.2 and 0. The height of the hit therefore shows which obstacles the filters let
    // through.
    StaticBody* ground = add_mesh(floor_quad(0.0f), 1);
    StaticBody* camera_only = add_box({0, 2, 0}, {1, 0.1f, 1}, 2);    // top y = 2.1, bottom 1.9
    StaticBody* prop = add_box({0, 1, 0}, {0.2f, 0.2f, 0.2f}, 1 | 2);  // top y = 1.2
    auto area = std::make_unique<Area>();
    area->add_shape(Shape::box({1, 0.1f, 1}));
    area->set_position({0, 3, 0});
    Area* zone = add(std::move(area));

    struct Case {
        const char* name;
        Vec3 from, to;
        uint32_t mask;
        ExcludeList exclude;
        bool hit_areas;
        Node* expected;
        float y;
        float normal_y;
    };
    // The ray from below runs at x = z = 1 to pass beside the prop, which reaches only 0.2 from
    // the axis. It expects a normal of -1, since a mesh hit from behind reports the normal facing
    // the ray's start.
    const Case cases[] = {
        {"everything", {0, 5, 0}, {0, -1, 0}, ALL_LAYERS, {}, false, camera_only, 2.1f, 1},
        {"areas when asked", {0, 5, 0}, {0, -1, 0}, ALL_LAYERS, {}, true, zone, 3.1f, 1},
        {"world layer only", {0, 5, 0}, {0, -1, 0}, 1, {}, false, prop, 1.2f, 1},
        {"excluded prop", {0, 5, 0}, {0, -1, 0}, 1, {prop}, false, ground, 0.0f, 1},
        {"mesh from below", {1, -3, 1}, {1, 3, 1}, 1, {}, false, ground, 0.0f, -1},
        {"nothing on layer 8", {0, 5, 0}, {0, -1, 0}, 8, {}, false, nullptr, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto hit = world().intersect_ray(k.from, k.to, k.mask, k.exclude, k.hit_areas);
        if (!k.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        // This has to be an ASSERT, because the lines below dereference the hit.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, k.expected);
        EXPECT_NEAR(hit->point.y, k.y, 1e-3f);
        EXPECT_NEAR(hit->normal.y, k.normal_y, 1e-4f);
        EXPECT_EQ(hit->shape, 0);
    }
}

TEST_F(PhysicsWorldTest, CastsAndOverlapsRespectMasksAndExclusions) {
    add_mesh(floor_quad(0.0f), 1);
    StaticBody* boundary = add_box({3, 1, 0}, {0.5f, 1, 2}, 8);    // face at x = 2.5
    StaticBody* rock = add_box({-3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 1);
    auto ball = Shape::sphere(0.5f);

    // Casting right along y = 1: only the wolf's boundary layer stops it.
    Transform start(Basis(1.0f), {0, 1, 0});
    // The boundary is on layer 8 and the mask is 1, so the ball covers the full 4 m. A cast that
    // meets nothing reports a safe fraction of 1.
    ShapeCastResult free_cast = world().cast_shape(*ball, start, {4, 0, 0}, 1);
    EXPECT_FALSE(free_cast.hit);
    EXPECT_FLOAT_EQ(free_cast.safe_fraction, 1.0f);
    ShapeCastResult blocked = world().cast_shape(*ball, start, {4, 0, 0}, 1 | 8);
    ASSERT_TRUE(blocked.hit);
    EXPECT_EQ(blocked.collider, boundary);
    // The ball touches when its centre is one radius before the face, at 2.5 - 0.5 = 2.0, which is
    // half of the 4 m motion.
    EXPECT_NEAR(blocked.unsafe_fraction, 2.0f / 4.0f, 2e-3f);
    // The safe fraction stays short of the touching point, so a shape moved by it is not yet in
    // contact.
    EXPECT_LT(blocked.safe_fraction, blocked.unsafe_fraction);
    // The normal points from the collider back towards the ball, against the motion.
    EXPECT_NEAR(blocked.normal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(world().cast_shape(*ball, start, {4, 0, 0}, 1 | 8, {boundary}).hit);

    // Down onto the mesh; starting inside something gives zero fractions.
    ShapeCastResult down = world().cast_shape(*ball, Transform(Basis(1.0f), {0, 3, 0}), {0, -4, 0}, 1);
    ASSERT_TRUE(down.hit);
    // The centre drops from y = 3 to 0.5 before the ball touches the mesh, which is 2.5 of the 4
    // m.
    EXPECT_NEAR(down.unsafe_fraction, 2.5f / 4.0f, 2e-3f);
    // The ball starts at the rock's own centre and moves up and out of it. Leaving does not count
    // as free motion: the cast still reports the rock, with nothing of the path safe.
    ShapeCastResult inside = world().cast_shape(*ball, Transform(Basis(1.0f), {-3, 0.5f, 0}), {0, 2, 0}, 1);
    EXPECT_TRUE(inside.hit);
    EXPECT_EQ(inside.collider, rock);
    EXPECT_EQ(inside.safe_fraction, 0.0f);

    // Overlaps: order of joining, margin, limit, exclusion and masks.
    auto big = Shape::box({4, 0.6f, 1});
    Transform mid(Basis(1.0f), {0, 0.5f, 0});
    // The box spans x from -4 to 4 and y from -0.1 to 1.1, so it reaches all three bodies.
    // `child(0)` is the mesh, which was added first; the comparison is ordered, so a result sorted
    // by distance would fail.
    EXPECT_EQ(world().intersect_shape(*big, mid, ALL_LAYERS), (std::vector<Node*>{scene->child(0), boundary, rock}));
    // The mask drops the boundary on layer 8 and the exclusion drops the rock, which leaves the
    // mesh alone.
    EXPECT_EQ(world().intersect_shape(*big, mid, 1, {rock}), (std::vector<Node*>{scene->child(0)}));
    EXPECT_EQ(world().intersect_shape(*big, mid, ALL_LAYERS, {}, 0.0f, 1).size(), 1u);
    Transform near_rock(Basis(1.0f), {-3, 1.6f, 0});   // 0.1 above the rock's top
    EXPECT_TRUE(world().intersect_shape(*ball, near_rock, 1).empty());
    // The ball's lowest point is 1.6 - 0.5 = 1.1 and the rock's top is 1.0. A margin of 0.2
    // bridges that gap, where the query without a margin found nothing.
    EXPECT_EQ(world().intersect_shape(*ball, near_rock, 1, {}, 0.2f), (std::vector<Node*>{rock}));
}

TEST_F(PhysicsWorldTest, TriangleMeshesCanBeEmptyOrReplaced) {
    LogCapture log;
    // An empty mesh is a valid shape that only logs a warning, and the warning carries the name
    // given as the third argument so that the level can be found.
    auto mesh = Shape::triangle_mesh({}, {}, "levels/empty.json");
    EXPECT_TRUE(mesh->is_empty());
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("levels/empty.json"));

    auto degenerate = Shape::triangle_mesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});   // zero area
    EXPECT_TRUE(degenerate->is_empty());

    auto body = std::make_unique<StaticBody>();
    // The test keeps its own handle to the shape, so `set_triangles` below changes the collision
    // of a body that is already in the tree.
    body->add_shape(mesh);
    StaticBody* level = add(std::move(body));
    EXPECT_FALSE(world().intersect_ray({0, 5, 0}, {0, -5, 0}));
    // One step runs while the mesh is still empty, so the new triangles must also reach a body
    // that has already been through a step.
    tree.advance_fixed();

    mesh->set_triangles(floor_quad(1.0f));
    auto hit = world().intersect_ray({0, 5, 0}, {0, -5, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, level);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
    // The new floor lies below the old one. A triangle left over at y = 1 would stop the ray first
    // and give the wrong height.
    mesh->set_triangles(floor_quad(-1.0f));
    hit = world().intersect_ray({0, 5, 0}, {0, -5, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, -1.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, DisabledShapesAndRemovedBodiesAreNotHit) {
    auto body = std::make_unique<StaticBody>();
    // Shape 0 is raised by its local transform and has its top at 2.1; shape 1 stays at the body's
    // origin with its top at 0.1. The ray meets shape 0 first as long as it is enabled.
    body->add_shape(Shape::box({1, 0.1f, 1}), Transform(Basis(1.0f), {0, 2, 0}));
    body->add_shape(Shape::box({1, 0.1f, 1}));
    StaticBody* b = add(std::move(body));
    auto hit = world().intersect_ray({0, 5, 0}, {0, -5, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->shape, 0);
    b->set_shape_disabled(0, true);
    hit = world().intersect_ray({0, 5, 0}, {0, -5, 0});
    ASSERT_TRUE(hit);
    // Disabling a shape does not renumber the others, so the lower box is still reported as index
    // 1.
    EXPECT_EQ(hit->shape, 1);
    EXPECT_NEAR(hit->point.y, 0.1f, 1e-4f);
    b->set_shape_disabled(0, false);
    EXPECT_NEAR(world().intersect_ray({0, 5, 0}, {0, -5, 0})->point.y, 2.1f, 1e-4f);
    b->set_position({10, 0, 0});   // moving the body moves its collision
    EXPECT_FALSE(world().intersect_ray({0, 5, 0}, {0, -5, 0}));
    // `removed` keeps the body alive, so the miss at x = 10, where it still stands, comes from
    // leaving the tree and not from being destroyed.
    auto removed = scene->remove_child(b);
    EXPECT_FALSE(world().intersect_ray({10, 5, 0}, {10, -5, 0}));
    EXPECT_TRUE(world().objects().empty());
}

TEST_F(PhysicsWorldTest, RigidBodiesTakeImpulsesFallAndFreeze) {
    add_box({0, -0.5f, 0}, {20, 0.5f, 20});
    auto make = [&](Vec3 at) {
        auto rb = std::make_unique<RigidBody>();
        rb->add_shape(Shape::box({0.25f, 0.25f, 0.25f}));
        rb->set_position(at);
        return add(std::move(rb));
    };
    RigidBody* thrown = make({0, 10, 0});
    // The mass has to be set before the impulse, which is divided by it at once: (4, 10, 0) / 2
    // gives (2, 5, 0), read here before any step.
    thrown->set_mass(2.0f);
    thrown->apply_central_impulse({4, 10, 0});
    EXPECT_LT(glm::length(thrown->linear_velocity() - Vec3(2, 5, 0)), 1e-5f);

    RigidBody* frozen = make({5, 3, 0});
    // The impulse comes while the body is frozen and must leave no velocity behind, neither now
    // nor stored up for the moment it is released.
    frozen->set_freeze(true);
    frozen->apply_central_impulse({0, 50, 0});
    RigidBody* dropped = make({-5, 3, 0});

    tree.run_frames(30);   // half a second of a ballistic throw, still in the air
    float t = 0.5f;
    // This is the closed formula p + v t + g t² / 2. The tolerance below leaves room for the
    // simulation, which adds up the same motion in discrete steps.
    Vec3 expected = Vec3(0, 10, 0) + Vec3(2, 5, 0) * t + 0.5f * Vec3(0, -PhysicsWorld::DEFAULT_GRAVITY, 0) * t * t;
    EXPECT_LT(glm::length(thrown->global_position() - expected), 0.05f);
    EXPECT_EQ(frozen->global_position(), Vec3(5, 3, 0));
    EXPECT_EQ(frozen->linear_velocity(), Vec3(0.0f));

    tree.run_frames(90);
    EXPECT_NEAR(dropped->global_position().y, 0.25f, 0.03f);   // resting on the ground
    // The body still hangs at y = 3. Releasing it must be enough to make it fall, without a push,
    // until it rests with its centre a half extent above the ground.
    frozen->set_freeze(false);
    tree.run_frames(90);
    EXPECT_NEAR(frozen->global_position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsWorldTest, AreasReportEnteringAndLeavingBodiesAndAreas) {
    auto a = std::make_unique<Area>();
    a->add_shape(Shape::box({1, 1, 1}));
    // The mask covers bits 1 and 4, which match the walker's layer and the hidden area's. The
    // ghost lies inside the zone too, but on layer 2.
    a->set_collision_mask(1 | 4);
    Area* zone = add(std::move(a));
    std::vector<std::string> events;
    zone->body_entered.connect([&](Node* n) { events.push_back("+" + n->name()); });
    zone->body_exited.connect([&](Node* n) { events.push_back("-" + n->name()); });
    zone->area_entered.connect([&](Node* n) { events.push_back("+area " + n->name()); });

    CharacterBody* walker = add_character({5, 0, 0});
    walker->set_collision_layer(1);
    StaticBody* ghost = add_box({0, 0, 0}, {0.2f, 0.2f, 0.2f}, 2);   // layer not in the mask
    auto other = std::make_unique<Area>("Hidden");
    other->add_shape(Shape::sphere(0.3f));
    other->set_collision_layer(4);
    // The area overlaps the zone from the start and its layer matches, so this flag alone keeps it
    // from being reported.
    other->monitorable = false;
    Area* hidden = add(std::move(other));
    tree.advance_fixed();
    EXPECT_TRUE(events.empty());

    // Setting the position only moves the body; the zone notices it during the next fixed step.
    walker->set_global_position({0, -0.5f, 0});
    tree.advance_fixed();
    tree.advance_fixed();   // still inside: no second signal
    EXPECT_EQ(events, (std::vector<std::string>{"+Walker"}));
    EXPECT_TRUE(zone->overlaps_body(walker));
    EXPECT_FALSE(zone->overlaps_body(ghost));

    // Turning the flag on counts as entering: the next step reports an area that has been inside
    // all along.
    hidden->monitorable = true;
    tree.advance_fixed();
    EXPECT_EQ(zone->get_overlapping_areas(), (std::vector<Node*>{hidden}));

    walker->set_global_position({5, 0, 0});
    tree.advance_fixed();
    EXPECT_EQ(events, (std::vector<std::string>{"+Walker", "+area Hidden", "-Walker"}));

    // A body that leaves the tree while inside is reported as gone.
    walker->set_global_position({0, -0.5f, 0});
    tree.advance_fixed();
    // No step follows, so the exit must be signalled by the removal itself. The last event before
    // it was the second "+Walker", so an old "-Walker" cannot satisfy the check.
    auto detached = scene->remove_child(walker);
    EXPECT_EQ(events.back(), "-Walker");
    EXPECT_FALSE(zone->has_overlapping_bodies());
}

TEST_F(PhysicsWorldTest, CollisionExceptionsComeAndGo) {
    StaticBody* wall = add_box({2, 1, 0}, {0.25f, 1, 2});
    add_box({0, -0.5f, 0}, {20, 0.5f, 20});
    CharacterBody* c = add_character({0, 0.01f, 0});
    c->add_collision_exception_with(wall);
    EXPECT_TRUE(wall->has_collision_exception_with(c));   // seen from both sides
    // The wall fills x from 1.75 to 2.25, across the 3 m path. With the exception the character
    // passes through it and covers the whole distance.
    EXPECT_FALSE(c->move_and_collide({3, 0, 0}));
    EXPECT_NEAR(c->global_position().x, 3.0f, 1e-4f);
    c->remove_collision_exception_with(wall);
    c->set_global_position({0, 0.01f, 0});
    auto hit = c->move_and_collide({3, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider(), wall);

    // The solver honours them too: a crate with an exception falls through the floor.
    StaticBody* floor = add_box({30, -0.5f, 0}, {2, 0.5f, 2});   // beyond the big ground
    auto rb = std::make_unique<RigidBody>();
    rb->add_shape(Shape::sphere(0.25f));
    rb->set_position({30, 1, 0});
    RigidBody* crate = add(std::move(rb));
    crate->add_collision_exception_with(floor);
    tree.run_frames(60);
    // The floor's underside is at y = -1, so a centre below that shows the crate went right
    // through and was not merely sunk into it.
    EXPECT_LT(crate->global_position().y, -1.0f);
}

TEST_F(PhysicsWorldTest, SceneSettingsBuildBodiesAndSkipBadShapes) {
    ClassRegistry registry;
    register_physics_classes(registry);
    auto node = registry.create("CharacterBody");
    ASSERT_NE(node, nullptr);
    LogCapture log;
    node->apply_settings(nlohmann::json::parse(R"({
        "collision_layer": 1, "collision_mask": 9, "floor_max_angle_degrees": 30,
        "shapes": [
            {"type": "capsule", "radius": 0.3, "height": 1.2, "position": [0, 0.6, 0]},
            {"type": "cone", "radius": 1},
            {"type": "box", "half_extents": [1, "x", 1]}
        ]})"));
    auto* c = dynamic_cast<CharacterBody*>(node.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->collision_mask(), 9u);
    // The setting is given in degrees, while the field holds radians.
    EXPECT_NEAR(c->floor_max_angle, deg(30), 1e-6f);
    // Only the capsule survives; a bad entry is skipped without spoiling its neighbours. The
    // ASSERT guards the read of entry 0 below.
    ASSERT_EQ(c->shape_count(), 1);
    EXPECT_FLOAT_EQ(c->capsule_height(), 1.2f);
    EXPECT_NEAR(c->shape_entry(0).local.origin.y, 0.6f, 1e-6f);
    EXPECT_EQ(log.count(LogLevel::Warning), 3);   // the cone, and the box's field and entry
    // A negative layer is refused and the value from the first call stays, so applying settings
    // again does not reset what it cannot read.
    node->apply_settings(nlohmann::json::parse(R"({"collision_layer": -1})"));
    EXPECT_EQ(c->collision_layer(), 1u);
}

TEST_F(PhysicsWorldTest, SubViewWorldsAreSeparateAndStepped) {
    add_box({0, -0.5f, 0}, {5, 0.5f, 5});
    auto view = std::make_unique<Node3D>("View");
    view->set_own_world(std::make_unique<World3D>());
    Node3D* v = add(std::move(view));
    auto rb = std::make_unique<RigidBody>();
    rb->add_shape(Shape::sphere(0.25f));
    rb->set_position({0, 3, 0});
    // The ball joins under `v`, and the nearest world above it is the view's own, not the main
    // one.
    RigidBody* ball = add(std::move(rb), v);
    PhysicsWorld& sub = v->world()->ext<PhysicsWorld>();
    ASSERT_NE(&sub, &world());
    EXPECT_EQ(ball->physics_world(), &sub);
    // The ray covers y from 5 to 2.5, right through the ball at y = 3, so a ball registered in the
    // main world would be hit.
    EXPECT_FALSE(world().intersect_ray({0, 5, 0}, {0, 2.5f, 0}));      // the ball is not in the main world
    EXPECT_FALSE(sub.intersect_ray({0, -0.1f, 0}, {0, -0.9f, 0}));     // nor the ground in the view's
    tree.run_frames(60);
    EXPECT_LT(ball->global_position().y, -1.0f);                       // stepped, and nothing to land on
    EXPECT_EQ(tree.find_service<PhysicsService>()->world_count(), 2);
    auto gone = scene->remove_child(v);
    // Removing the node only hands over ownership; the world is destroyed here, and the service
    // must drop it from its count.
    gone.reset();                                                       // the view's world dies with it
    EXPECT_EQ(tree.find_service<PhysicsService>()->world_count(), 1);
    // One more step runs after the view's world is gone; a service still holding a pointer to it
    // would touch freed memory.
    tree.advance_fixed();
}

}  // namespace
}  // namespace physics_test
