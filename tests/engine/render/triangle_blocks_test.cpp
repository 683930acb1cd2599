// Triangle blocks: a big surface's triangles regrouped into blocks of neighbours with their bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/render/mesh_builder.h"
#include "engine/render/triangle_blocks.h"

using namespace engine;

namespace {

using Corners = std::array<uint32_t, 3>;

// A flat grid of `across` x `across` quads, two triangles each, in rows along x.
SurfaceArrays grid(int across) {
    MeshBuilder b;
    for (int y = 0; y < across; ++y)
        for (int x = 0; x < across; ++x) b.add_quad(Vec3(float(x), float(y), 0), Vec2(1));
    return b.arrays();
}

std::vector<Corners> triangles_of(const std::vector<uint32_t>& indices, size_t first, size_t count) {
    std::vector<Corners> out;
    for (size_t k = first; k + 3 <= first + count; k += 3) out.push_back({indices[k], indices[k + 1], indices[k + 2]});
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(TriangleBlocksTest, TheSameTrianglesGoIntoBlocksOfNeighboursThatTheirBoundsHold) {
    struct Case {
        int across;           // of the grid
        uint32_t first_triangle;
        size_t blocks;        // expected: halved while a part holds twice a block's triangles
    };
    const Case cases[] = {
        {40, 0, 32},          // 3200 triangles, halved five times
        {40, 100, 32},        // a part after 100 untouched triangles: 3100 triangles, halved five times
        {8, 0, 2},            // 128 triangles: twice a block, halved once
        {7, 0, 1},            // 98 triangles: one block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.across);
        SurfaceArrays a = grid(c.across);
        std::vector<uint32_t> indices = a.indices;
        const uint32_t first = c.first_triangle * 3, count = uint32_t(indices.size()) - first;
        const std::vector<TriangleBlock> blocks = TriangleBlocks::regroup(indices, first, count, a.positions);

        // Only the part is touched, and it holds the same triangles, each with its corners in order.
        EXPECT_TRUE(std::equal(indices.begin(), indices.begin() + first, a.indices.begin()));
        EXPECT_EQ(triangles_of(indices, first, count), triangles_of(a.indices, first, count));
        EXPECT_EQ(blocks.size(), c.blocks);
        // The blocks follow each other over the whole part; each is small and holds its corners.
        uint32_t at = first;
        for (const TriangleBlock& b : blocks) {
            EXPECT_EQ(b.first, at);
            EXPECT_LT(b.count / 3, 2 * TriangleBlocks::BLOCK_TRIANGLES);
            for (uint32_t k = b.first; k < b.first + b.count; ++k)
                EXPECT_TRUE(b.bounds.has_point(a.positions[indices[k]]));
            // Neighbours: a block of the grid spans a few quads, not the whole row.
            EXPECT_LE(b.bounds.size.x * b.bounds.size.y, float(b.count / 3) * 2.0f);
            at += b.count;
        }
        EXPECT_EQ(at, first + count);
    }
}
