// Closed shells found ahead of an upload: the renderer gets what it would have found itself, for the
// mesh as it is when it uploads, however the mesh changed in between.
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/shell_cache.h"

using namespace engine;

namespace {

// `count` boxes in a row: 12 triangles each, every one a shell.
SurfaceArrays boxes(int count) {
    MeshBuilder b;
    for (int i = 0; i < count; ++i) b.add_box(Vec3(float(i) * 3.0f, 0, 0), Vec3(1));
    return b.arrays();
}

// Quads side by side: as many triangles as the boxes, and no shell.
SurfaceArrays sheets(int count) {
    MeshBuilder b;
    for (int i = 0; i < count * 6; ++i) b.add_quad(Vec3(float(i) * 3.0f, 0, 0), Vec2(1));
    return b.arrays();
}

constexpr int ENOUGH_BOXES = 8;   // 96 triangles: past the smallest surface that gets shells

}  // namespace

TEST(ShellCacheTest, TakenShellsAreTheOnesTheMeshHasWhenItIsUploaded) {
    struct Case {
        const char* name;
        void (*change)(Mesh&);   // between finding and taking
        size_t shells;           // of surface 0 when taken
    };
    const Case cases[] = {
        {"unchanged", [](Mesh&) {}, size_t(ENOUGH_BOXES)},
        {"boxes made sheets", [](Mesh& m) { m.clear(), m.add_surface(sheets(ENOUGH_BOXES)); }, 0},
        {"more boxes", [](Mesh& m) { m.clear(), m.add_surface(boxes(ENOUGH_BOXES + 2)); }, size_t(ENOUGH_BOXES + 2)},
        {"too few boxes", [](Mesh& m) { m.clear(), m.add_surface(boxes(2)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        ASSERT_TRUE(mesh.add_surface(boxes(ENOUGH_BOXES)));
        ShellCache cache;
        cache.find(mesh);
        c.change(mesh);
        const ClosedShells taken = cache.take(mesh, 0);
        EXPECT_EQ(taken.bounds.size(), c.shells);
        const ClosedShells found = ClosedShells::build(mesh.surface(0).arrays);
        if (c.shells) {
            EXPECT_EQ(taken.indices, found.indices);
        }
        // Taken once: a second upload of the same mesh finds them again, the same.
        EXPECT_EQ(cache.take(mesh, 0).indices, taken.indices);
    }
}

TEST(ShellCacheTest, EverySurfaceIsFoundOnceAndSmallOnesHaveNone) {
    Mesh mesh;
    ASSERT_TRUE(mesh.add_surface(boxes(ENOUGH_BOXES)));
    ASSERT_TRUE(mesh.add_surface(boxes(1)));
    ASSERT_TRUE(mesh.add_surface(sheets(ENOUGH_BOXES)));
    Mesh other(mesh);   // a copy is a mesh of its own
    ShellCache cache;
    cache.find(mesh);
    cache.find(mesh);
    cache.find(other);
    EXPECT_EQ(cache.kept_meshes(), 2u);
    for (const Mesh* m : {&mesh, &other}) {
        EXPECT_EQ(cache.take(*m, 0).bounds.size(), size_t(ENOUGH_BOXES));
        EXPECT_TRUE(cache.take(*m, 1).empty());
        EXPECT_TRUE(cache.take(*m, 2).empty());
    }
    cache.clear();
    EXPECT_EQ(cache.kept_meshes(), 0u);
    EXPECT_EQ(cache.take(mesh, 0).bounds.size(), size_t(ENOUGH_BOXES));
}
