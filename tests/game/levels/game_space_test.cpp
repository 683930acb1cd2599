// World-space conversions of the exported data: points, raw boxes, angle units, lenses and meshes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/mesh.h"
#include "engine/render/shader_material.h"
#include "data/game_space.h"

namespace woolbane {
namespace {

using engine::Vec3;
using engine::Vec4;

// Compares each component with an absolute tolerance of 1e-5, enough for the rounding left by
// scaling and by PI. The checks don't stop the test, and a failure is reported at a line in here,
// not at the caller's.
void expect_near(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(GameSpaceTest, PointConversions) {
    expect_near(GameSpace::from_export(Vec3(1, 2, 3)), Vec3(1, 2, -3));
    // Raw points are scaled by 1/100 and lose the sign of both y and z, where exported points are
    // unscaled and flip z alone.
    expect_near(GameSpace::original_point(Vec3(100, 200, 300)), Vec3(1, -2, -3));
    expect_near(GameSpace::EXPORT_TO_WORLD * Vec3(1, 2, 3), Vec3(1, 2, -3));
    // A determinant of -1 means the matrix mirrors: it reverses handedness, so triangles taken
    // through it turn inside out unless their winding is reversed too.
    EXPECT_FLOAT_EQ(glm::determinant(GameSpace::EXPORT_TO_WORLD), -1.0f);
}

TEST(GameSpaceTest, RawBoxes) {
    struct Case {
        Vec3 min, max, lower, upper;
        bool volume;
    };
    // Negating y and z swaps which raw corner supplies the lower bound: raw y from -100 to 0
    // becomes 0 to 1, and raw z from 0 to 50 becomes -0.5 to 0. The corners aren't sorted, so a
    // box inverted in the raw data stays inverted and reports no volume.
    const Case cases[] = {
        {{0, -100, 0}, {200, 0, 50}, {0, 0, -0.5f}, {2, 1, 0}, true},
        {{-50, -50, -50}, {50, 50, 50}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {{0, 0, 0}, {100, 0, 100}, {0, 0, -1}, {1, 0, 0}, false},       // flat on y
        {{10, 0, 0}, {0, 100, 100}, {0.1f, -1, -1}, {0, 0, 0}, false},  // max below min on x
    };
    for (const Case& c : cases) {
        const auto box = GameSpace::original_box(c.min, c.max);
        expect_near(box.lower, c.lower);
        expect_near(box.upper, c.upper);
        EXPECT_EQ(box.has_volume(), c.volume);
    }
    const auto from_json = GameSpace::original_box(nlohmann::json::parse(R"({"min": [0, -100, 0], "max": [200, 0, 50]})"));
    ASSERT_TRUE(from_json);
    expect_near(from_json->upper, Vec3(2, 1, 0));
    // In turn: a corner with two components, a missing corner, a string among the numbers, and an
    // array in place of the object. Each must give an empty result.
    for (const char* bad : {R"({"min": [0, 0], "max": [1, 1, 1]})", R"({"max": [1, 1, 1]})",
                            R"({"min": [0, "0", 0], "max": [1, 1, 1]})", R"([1, 2])"}) {
        EXPECT_FALSE(GameSpace::original_box(nlohmann::json::parse(bad))) << bad;
    }
}

TEST(GameSpaceTest, AngleUnitsAndLenses) {
    // A full turn is 4096 units, so 1024 is a quarter turn. Yaw and roll change sign while pitch
    // keeps its own, as the next check shows.
    expect_near(GameSpace::rotation_from_units(Vec3(0, 1024, 0)), Vec3(0, -engine::PI / 2, 0));
    expect_near(GameSpace::rotation_from_units(Vec3(2048, 0, 1024)), Vec3(engine::PI, 0, -engine::PI / 2));
    EXPECT_NEAR(GameSpace::yaw_from_units(1024), -engine::PI / 2, 1e-6f);
    // One unit is 360 / 4096 = 0.087890625 degrees; this plain conversion keeps the sign, unlike
    // the yaw one above.
    EXPECT_NEAR(GameSpace::angle_from_units(1), 0.087890625f * engine::PI / 180.0f, 1e-7f);
    // The angle is 2 * atan(384 / focal) in degrees: 384 gives 2 * atan(1) = 90, and 768 gives 2 *
    // atan(0.5) = 53.13.
    EXPECT_NEAR(GameSpace::fov_from_focal(384), 90.0f, 1e-4f);
    EXPECT_NEAR(GameSpace::fov_from_focal(768), 53.13f, 0.01f);
    EXPECT_NEAR(GameSpace::fov_from_focal(1024), 41.11f, 0.01f);
}

TEST(GameSpaceTest, ExportedPoseMirrorsOnTheLeftOnly) {
    const engine::Basis turn = engine::math::basis_from_euler(Vec3(0, engine::PI / 2, 0));
    const engine::Transform joint(turn, Vec3(1, 2, 3));
    const engine::Transform pose = GameSpace::exported_pose(joint);
    expect_near(pose.origin, Vec3(1, 2, -3));
    // An export-space point goes straight to world space: the joint's own result, mirrored.
    const Vec3 p(0.5f, 0.25f, 2.0f);
    // The origin alone can't tell a left-only mirror from one applied on both sides, since both
    // give the same origin. A point with a nonzero z can.
    expect_near(pose.xform(p), GameSpace::from_export(joint.xform(p)));
}

TEST(GameSpaceTest, MeshFromExportMirrorsAndRestoresWinding) {
    engine::Mesh source;
    engine::SurfaceArrays indexed;
    indexed.positions = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}};
    indexed.normals = {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    indexed.tangents = {{1, 0, 0.5f, 1}, {1, 0, 0, -1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    indexed.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    indexed.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}};
    indexed.indices = {0, 1, 2, 2, 1, 3};
    const auto grass = engine::ShaderMaterial::create("shaders/retro_opaque");
    const auto glow = engine::ShaderMaterial::create("shaders/retro_add");
    ASSERT_TRUE(source.add_surface(indexed, grass, "ground"));
    engine::SurfaceArrays loose;
    // No indices here: each run of three vertices is a triangle, and the conversion has to create
    // indices to reverse them.
    loose.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 0}, {2, 0, 1}};
    ASSERT_TRUE(source.add_surface(loose, glow, "props"));

    const auto mesh = GameSpace::mesh_from_export(source);
    ASSERT_EQ(mesh->surface_count(), 2);
    const auto& a = mesh->surface(0);
    EXPECT_EQ(a.name, "ground");
    EXPECT_EQ(a.material, grass);   // each surface keeps its own material
    EXPECT_EQ(mesh->surface(1).material, glow);
    EXPECT_EQ(a.arrays.uvs, indexed.uvs);   // other arrays pass unchanged
    EXPECT_EQ(a.arrays.colors, indexed.colors);
    expect_near(a.arrays.positions[1], Vec3(1, 0, -2));
    expect_near(a.arrays.normals[0], Vec3(0, 0, -1));
    // Besides z, the w sign flips: a mirror reverses the cross product of normal and tangent, so
    // the bitangent needs the opposite sign.
    EXPECT_EQ(a.arrays.tangents[0], Vec4(1, 0, -0.5f, -1));
    // The last two corners of each triangle trade places: 2, 1, 3 becomes 2, 3, 1.
    EXPECT_EQ(a.arrays.indices, (std::vector<uint32_t>{0, 2, 1, 2, 3, 1}));
    const auto& b = mesh->surface(1);
    EXPECT_EQ(b.name, "props");
    EXPECT_EQ(b.arrays.indices, (std::vector<uint32_t>{0, 2, 1, 3, 5, 4}));
    // The source is untouched.
    EXPECT_EQ(source.surface(0).arrays.indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    expect_near(source.surface(0).arrays.positions[1], Vec3(1, 0, 2));
}

}  // namespace
}  // namespace woolbane
