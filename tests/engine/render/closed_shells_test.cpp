// Closed shells: which triangles a renderer may skip when they face away from an eye outside them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/closed_shells.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"

using namespace engine;

namespace {

constexpr uint32_t BOX_INDICES = 36;
constexpr uint32_t QUAD_INDICES = 6;

// Reverses the winding of the triangles from index `from` on.
void reverse_from(SurfaceArrays& a, size_t from) {
    for (size_t k = from; k + 2 < a.indices.size(); k += 3) std::swap(a.indices[k + 1], a.indices[k + 2]);
}

// The same triangles as a plain list of corners, three by three.
SurfaceArrays unindexed(const SurfaceArrays& a) {
    SurfaceArrays out;
    for (uint32_t i : a.indices) out.positions.push_back(a.positions[i]);
    return out;
}

SurfaceArrays box(const Vec3& centre, const Vec3& size) {
    MeshBuilder b;
    b.add_box(centre, size);
    return b.arrays();
}

}  // namespace

TEST(ClosedShellsTest, BoxesWoundEitherWayAreShellsAndOpenPiecesStayWhole) {
    MeshBuilder b;
    b.add_box(Vec3(0), Vec3(2));           // outward, as built
    b.add_box(Vec3(5, 0, 0), Vec3(1));     // turned inside out below
    b.add_quad(Vec3(0, 5, 0), Vec2(1));    // a sheet: open
    SurfaceArrays a = b.arrays();
    reverse_from(a, BOX_INDICES);
    reverse_from(a, BOX_INDICES * 2);      // the quad back as it was
    for (const SurfaceArrays& arrays : {a, unindexed(a)}) {
        ClosedShells shells = ClosedShells::build(arrays);
        EXPECT_EQ(shells.outward_index_count, BOX_INDICES);
        EXPECT_EQ(shells.inward_index_count, BOX_INDICES);
        ASSERT_EQ(shells.indices.size(), size_t(BOX_INDICES * 2 + QUAD_INDICES));
        ASSERT_EQ(shells.bounds.size(), 2u);
        EXPECT_EQ(shells.bounds[0].position, Vec3(-1));
        EXPECT_EQ(shells.bounds[0].size, Vec3(2));
        // The regrouped list holds the triangles themselves, corner order kept.
        EXPECT_EQ(arrays.positions[shells.indices[BOX_INDICES * 2]], Vec3(-0.5f, 4.5f, 0));
    }
}

TEST(ClosedShellsTest, AnythingNotClosedOrEnclosingNothingIsLeftWhole) {
    SurfaceArrays missing_face = box(Vec3(0), Vec3(1));
    missing_face.indices.resize(BOX_INDICES - QUAD_INDICES);

    MeshBuilder sheet;                      // one quad seen from both sides
    sheet.add_quad(Vec3(0), Vec2(1));
    sheet.add_quad(Vec3(0), Vec2(1));
    SurfaceArrays two_sided = sheet.arrays();
    reverse_from(two_sided, QUAD_INDICES);

    SurfaceArrays twisted = box(Vec3(0), Vec3(1));   // one face wound against the others
    std::swap(twisted.indices[1], twisted.indices[2]);
    std::swap(twisted.indices[4], twisted.indices[5]);

    for (const SurfaceArrays& a : {missing_face, two_sided, twisted, SurfaceArrays()}) {
        ClosedShells shells = ClosedShells::build(a);
        EXPECT_TRUE(shells.empty());
        EXPECT_EQ(shells.outward_index_count + shells.inward_index_count, 0u);
    }
}

TEST(ClosedShellsTest, ShellsTouchingAlongEdgesCloseOnlyWhenTheyEncloseSpaceOneWay) {
    struct Case {
        const char* what;
        std::vector<std::pair<Vec3, Vec3>> boxes;   // centre, size
        size_t inside_out_from;                     // boxes from this one on are turned inside out
        uint32_t outward, inward;                   // indices of each kind expected
    };
    const std::vector<Case> cases = {
        {"stacked face to face", {{Vec3(0), Vec3(1)}, {Vec3(0, 1, 0), Vec3(1)}}, 2, 2 * BOX_INDICES, 0},
        {"meeting along one edge", {{Vec3(0), Vec3(1)}, {Vec3(1, 1, 0), Vec3(1)}}, 2, 2 * BOX_INDICES, 0},
        {"stacked, both inside out", {{Vec3(0), Vec3(1)}, {Vec3(0, 1, 0), Vec3(1)}}, 0, 0, 2 * BOX_INDICES},
        // An outward box under an inside-out one twice its height: the pair encloses space both ways,
        // so neither may lose its far faces.
        {"wound against each other", {{Vec3(0), Vec3(1)}, {Vec3(0, 1.5f, 0), Vec3(1, 2, 1)}}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshBuilder b;
        for (const auto& [centre, size] : c.boxes) b.add_box(centre, size);
        SurfaceArrays a = b.arrays();
        reverse_from(a, c.inside_out_from * BOX_INDICES);
        for (const SurfaceArrays& arrays : {a, unindexed(a)}) {
            const ClosedShells shells = ClosedShells::build(arrays);
            EXPECT_EQ(shells.outward_index_count, c.outward);
            EXPECT_EQ(shells.inward_index_count, c.inward);
            EXPECT_EQ(shells.empty(), c.outward + c.inward == 0);
        }
    }
}

TEST(ClosedShellsTest, EachShellKnowsTheFirstChannelItsCornersShare) {
    MeshBuilder b;
    b.add_box(Vec3(0), Vec3(1));           // every corner on 3
    b.add_box(Vec3(5, 0, 0), Vec3(1));     // one corner on 4: the skin would bend it
    SurfaceArrays a = b.arrays();
    a.custom0.assign(a.positions.size(), Vec4(3, 0, 0, 0));
    a.custom0[a.indices[BOX_INDICES]] = Vec4(4, 0, 0, 0);
    ClosedShells shells = ClosedShells::build(a);
    ASSERT_EQ(shells.shared_channel0.size(), 2u);
    EXPECT_EQ(shells.shared_channel0[0], 3.0f);
    EXPECT_TRUE(std::isnan(shells.shared_channel0[1]));

    a.custom0.clear();                     // no channel: nothing shared
    shells = ClosedShells::build(a);
    ASSERT_EQ(shells.shared_channel0.size(), 2u);
    EXPECT_TRUE(std::isnan(shells.shared_channel0[0]));
}

TEST(ClosedShellsTest, AnEyeMustKeepItsMarginClearOfEveryShell) {
    const std::vector<Aabb> bounds = {Aabb(Vec3(0), Vec3(1)), Aabb(Vec3(10, 0, 0), Vec3(2))};
    EXPECT_FALSE(ClosedShells::outside_all(bounds, Vec3(0.5f), 0.0f));
    EXPECT_FALSE(ClosedShells::outside_all(bounds, Vec3(11, 1, 1), 0.0f));
    EXPECT_FALSE(ClosedShells::outside_all(bounds, Vec3(1.05f, 0.5f, 0.5f), 0.1f));
    EXPECT_TRUE(ClosedShells::outside_all(bounds, Vec3(1.2f, 0.5f, 0.5f), 0.1f));
    EXPECT_TRUE(ClosedShells::outside_all(bounds, Vec3(5, 5, 5), 0.5f));
}
