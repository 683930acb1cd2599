// Collision from the visible scenery (terrain replaced inside a region, the camera body) and the
// wolf-only boundaries (raised ridges and walls), on a small level built in code.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/render/spring_arm.h"
#include "data/level_terrain.h"
#include "levels/original_player_boundaries.h"
#include "levels/original_visual_collision.h"
#include "test_level_collision_fixture.h"

namespace woolbane::collision_test {
namespace {

// A flat grid of unit quads at height y over [-extent, extent], indexed.
engine::SurfaceArrays grid(float y, float extent, float step = 1.0f) {
    engine::SurfaceArrays a;
    for (float x = -extent; x < extent - 1e-3f; x += step) {
        for (float z = -extent; z < extent - 1e-3f; z += step) {
            const auto base = uint32_t(a.positions.size());
            for (const Vec3& v : {Vec3(x, y, z), Vec3(x + step, y, z), Vec3(x + step, y, z + step), Vec3(x, y, z + step)})
                a.positions.push_back(v);
            for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) a.indices.push_back(base + i);
        }
    }
    return a;
}

// One big quad at height y, as plain vertices in threes (no index list).
engine::SurfaceArrays sheet(float y, float extent) {
    engine::SurfaceArrays a;
    for (const Vec3& v : {Vec3(-extent, y, -extent), Vec3(extent, y, extent), Vec3(extent, y, -extent),
                          Vec3(-extent, y, -extent), Vec3(-extent, y, extent), Vec3(extent, y, extent)})
        a.positions.push_back(v);
    return a;
}

class VisualCollisionTest : public LevelCollisionFixture {
protected:
    void SetUp() override {
        LevelCollisionFixture::SetUp();
        // Terrain at 0 in unit quads; scenery floor at 1, an additive glow sheet at 2.
        std::vector<Vec3> tris;
        for (const engine::Face& f : faces_of(grid(0.0f, 4.0f))) for (const Vec3& v : {f.a, f.b, f.c}) tris.push_back(v);
        auto terrain = std::make_unique<engine::StaticBody>("Collision");
        terrain->add_shape(engine::Shape::triangle_mesh(std::move(tris)));
        level->add_child(std::move(terrain));

        auto mesh = std::make_shared<engine::Mesh>();
        mesh->add_surface(grid(1.0f, 4.0f), engine::ShaderMaterial::create("shaders/retro_opaque"), "floor");
        mesh->add_surface(sheet(2.0f, 4.0f), engine::ShaderMaterial::create("shaders/retro_add"), "glow");
        auto scenery = std::make_unique<engine::MeshInstance>("Scenery");
        scenery->set_mesh(mesh);
        level->add_child(std::move(scenery));

        // A prop whose mesh only the camera collision takes: a box 1 m wide with its top at 3.5.
        auto prop = std::make_unique<engine::Node3D>("Statue_5");
        prop->set_meta("original_class", std::string("MiscStatic"));
        prop->set_position(Vec3(3.0f, 0.0f, 3.0f));
        auto box_mesh = std::make_shared<engine::Mesh>();
        box_mesh->add_surface(sheet(3.5f, 0.5f));
        auto shown = std::make_unique<engine::MeshInstance>("Model");
        shown->set_mesh(box_mesh);
        prop->add_child(std::move(shown));
        level->add_child(std::move(prop));

        wolf = add_wolf(Vec3(3.0f, 0.0f, -3.0f));
        auto arm = std::make_unique<engine::SpringArm>("CameraPivot");
        arm->set_collision_mask(1);
        wolf->add_child(std::move(arm));
    }

    static std::vector<engine::Face> faces_of(const engine::SurfaceArrays& a) {
        engine::Mesh m;
        m.add_surface(a);
        return m.triangles();
    }

    FakeWolf* wolf = nullptr;
    const engine::Aabb region{Vec3(-1.0f, -5.0f, -1.0f), Vec3(2.0f, 10.0f, 2.0f)};
};

TEST_F(VisualCollisionTest, InsideTheRegionTheSolidSceneryReplacesTheTerrain) {
    ASSERT_TRUE(OriginalVisualCollision::setup(*level, region, false));
    struct Case {
        const char* name;
        float x, z;
        float ground;
    };
    const Case cases[] = {
        {"inside: the scenery floor, not the additive glow above it", 0.5f, 0.5f, 1.0f},
        {"inside, other corner", -0.5f, -0.7f, 1.0f},
        {"outside: the terrain stays", 3.0f, 3.0f, 0.0f},
        {"outside, just past the region", 1.6f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto y = ground_at(c.x, c.z);
        ASSERT_TRUE(y.has_value());
        EXPECT_NEAR(*y, c.ground, 1e-3f);
    }
    // Scenery outside the region was not added: no second floor over the terrain there.
    EXPECT_FALSE(world().intersect_ray(Vec3(3, 0.5f, 3), Vec3(3, 20, 3), 1).has_value());
    EXPECT_EQ(level->find_child("CameraVisualCollision"), nullptr);
    EXPECT_EQ(static_cast<engine::SpringArm*>(wolf->find_child("CameraPivot"))->collision_mask(), 1u);
}

TEST_F(VisualCollisionTest, TheCameraBodyHoldsAllSolidSceneryAndPropsOnItsOwnLayer) {
    ASSERT_TRUE(OriginalVisualCollision::setup(*level, region, true));
    auto* camera = dynamic_cast<engine::StaticBody*>(level->find_child("CameraVisualCollision"));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->collision_layer(), 2u);
    EXPECT_EQ(camera->collision_mask(), 0u);
    EXPECT_EQ(static_cast<engine::SpringArm*>(wolf->find_child("CameraPivot"))->collision_mask(), 3u);

    // Camera rays see the prop at its world place and the floor everywhere, never the glow.
    EXPECT_NEAR(ground_at(3.1f, 3.1f, 2).value_or(-99), 3.5f, 1e-3f);
    EXPECT_NEAR(ground_at(-3.0f, 2.0f, 2).value_or(-99), 1.0f, 1e-3f);
    // World rays do not see the camera body.
    EXPECT_NEAR(ground_at(3.1f, 3.1f, 1).value_or(-99), 0.0f, 1e-3f);
}

TEST_F(VisualCollisionTest, FloorSeamsMoveOnlyCornersOfTrianglesInsideTheRegion) {
    const std::vector<OriginalVisualCollision::FloorSeam> seams{{0.0f, -1.0f, 1.0f, 0.05f}, {0.0f, -1.0f, 1.0f, 0.5f}};
    ASSERT_TRUE(OriginalVisualCollision::soften_floor_seams(*level, region, seams));
    int moved = 0, moved_by_second = 0, kept_outside = 0;
    for (const engine::Face& f : LevelTerrain::triangles(*level)) {
        for (const Vec3& p : {f.a, f.b, f.c}) {
            if (std::fabs(p.z + 0.05f) < 1e-4f) {
                ++moved;
                EXPECT_LE(std::fabs(p.x), 1.0f + 1e-4f);   // only corners of triangles inside the region
            }
            if (std::fabs(p.z + 0.5f) < 1e-4f) ++moved_by_second;
            if (std::fabs(p.x - 3.0f) < 1e-4f && std::fabs(p.z) < 1e-4f) ++kept_outside;
        }
    }
    EXPECT_GT(moved, 0);
    EXPECT_EQ(moved_by_second, 0);   // the first matching seam wins
    EXPECT_GT(kept_outside, 0);
}

class BoundariesTest : public LevelCollisionFixture {
protected:
    void install() { OriginalPlayerBoundaries::install_from(*level, "lvl_c1/data/player_boundaries.json"); }
};

TEST_F(BoundariesTest, WallsStopOnlyTheWolf) {
    add_flat_terrain(8.0f);
    FakeWolf* wolf = add_wolf(Vec3(3.0f, 0.0f, 2.0f));
    auto other = std::make_unique<engine::CharacterBody>("Sheep");
    other->add_shape(engine::Shape::capsule(0.3f, 1.0f), engine::Transform(engine::Basis(1.0f), Vec3(0, 0.5f, 0)));
    other->set_position(Vec3(3.0f, 0.0f, -2.0f));
    auto* sheep = static_cast<engine::CharacterBody*>(level->add_child(std::move(other)));
    install();
    EXPECT_EQ(wolf->collision_mask(), 1u | 8u);

    wolf->walk = Vec3(6, 0, 0);
    for (int i = 0; i < 60; ++i) {
        steps(1);
        sheep->velocity = Vec3(6, sheep->is_on_floor() ? 0 : -5, 0);
        sheep->move_and_slide();
    }
    EXPECT_LE(wolf->global_position().x, 5.0f - WOLF_RADIUS + 1e-3f);
    EXPECT_GE(wolf->global_position().x, 5.0f - WOLF_RADIUS - 0.05f);
    EXPECT_GT(sheep->global_position().x, 6.0f);

    // Rays on the world layer pass the wall; rays on the boundary layer meet it.
    EXPECT_FALSE(world().intersect_ray(Vec3(0, 1, 3), Vec3(10, 1, 3), 1).has_value());
    const auto hit = world().intersect_ray(Vec3(0, 1, 3), Vec3(10, 1, 3), 8);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.x, 5.0f, 1e-3f);
}

TEST_F(BoundariesTest, RidgesRaiseLiftedCornersAndBadRecordsAreSkipped) {
    add_flat_terrain(8.0f);
    engine::LogCapture log;
    install();
    engine::Node* boundaries = level->find_child("PlayerBoundaries");
    ASSERT_NE(boundaries, nullptr);
    auto* ridge = dynamic_cast<engine::StaticBody*>(boundaries->find_child("RaisedSnowRidge"));
    ASSERT_NE(ridge, nullptr);
    EXPECT_EQ(ridge->collision_layer(), 8u);
    EXPECT_EQ(ridge->collision_mask(), 0u);
    // The corner at the origin lies in both lift boxes, the second time at its raised height: 1 m.
    const auto& points = ridge->shape_entry(0).shape->points();
    const float top = std::max_element(points.begin(), points.end(), [](const Vec3& a, const Vec3& b) { return a.y < b.y; })->y;
    EXPECT_NEAR(top, 1.0f, 1e-5f);
    // Only the six triangles round that corner make the ridge; the terrain keeps its own.
    EXPECT_EQ(ridge->shape_entry(0).shape->triangle_count(), 6);
    EXPECT_NEAR(ground_at(0.0f, 0.0f, 8).value_or(-99), 1.0f, 1e-3f);
    EXPECT_NEAR(ground_at(0.0f, 0.0f, 1).value_or(-99), 0.0f, 1e-3f);

    auto* fence = dynamic_cast<engine::StaticBody*>(boundaries->find_child("EastFence"));
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->shape_entry(0).shape->triangle_count(), 4);   // three points: two quads
    // One point: a body that stops nothing, and nothing to warn about.
    auto* lonely = dynamic_cast<engine::StaticBody*>(boundaries->find_child("Lonely"));
    ASSERT_NE(lonely, nullptr);
    EXPECT_EQ(lonely->shape_count(), 0);
    EXPECT_EQ(lonely->collision_layer(), 8u);
    EXPECT_FALSE(log.contains(engine::LogLevel::Warning, "Lonely"));
    EXPECT_EQ(boundaries->find_child("Bent"), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "bad field walls[2].points[1]"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "bad field terrain_vertex_lifts[2].raise_by"));
}

TEST_F(BoundariesTest, NoFileInstallsNothing) {
    FakeWolf* wolf = add_wolf(Vec3(0.0f));
    OriginalPlayerBoundaries::install_from(*level, "lvl_c1/data/missing.json");
    EXPECT_EQ(level->find_child("PlayerBoundaries"), nullptr);
    EXPECT_EQ(wolf->collision_mask(), 1u);
}

}  // namespace
}  // namespace woolbane::collision_test
