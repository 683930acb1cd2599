// Triangle blocks: a median split of the triangles' centres, the corners copied block by block.
#include "engine/render/triangle_blocks.h"

#include <algorithm>
#include <numeric>

namespace engine {

namespace {

// Reorders triangles in place so that neighbours lie together, and reports each group with its
// bounds. regroup computes a centre per triangle, and Splitter recursively partitions a list of
// triangle numbers, recording the leaf ranges from left to right. regroup then walks those leaves,
// writing the corners back through the new order and measuring each block's box.
struct Splitter {
    const std::vector<Vec3>& centres;
    std::vector<std::pair<size_t, size_t>> leaves;   // ranges of `order`

    void split(std::vector<uint32_t>& order, size_t begin, size_t end) {
        // 127 triangles stay one leaf while 128 become 64 and 64, so a split never leaves a part
        // with fewer than BLOCK_TRIANGLES.
        if (end - begin < 2 * TriangleBlocks::BLOCK_TRIANGLES) {
            leaves.emplace_back(begin, end);
            return;
        }
        Vec3 lo = centres[order[begin]], hi = lo;
        for (size_t i = begin; i < end; ++i) {
            lo = glm::min(lo, centres[order[i]]);
            hi = glm::max(hi, centres[order[i]]);
        }
        const Vec3 spread = hi - lo;
        // Equal spreads prefer x, then y, then z.
        const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
        // Halving by count, not by position, makes both parts smaller even when all the centres
        // coincide, so the recursion ends.
        const size_t mid = begin + (end - begin) / 2;
        // Ties broken by the triangle's place, so that the split is the same on every machine.
        std::nth_element(order.begin() + long(begin), order.begin() + long(mid), order.begin() + long(end),
                         [&](uint32_t a, uint32_t b) {
                             const float ca = centres[a][axis], cb = centres[b][axis];
                             return ca != cb ? ca < cb : a < b;
                         });
        split(order, begin, mid);
        split(order, mid, end);
    }
};

}  // namespace

std::vector<TriangleBlock> TriangleBlocks::regroup(std::vector<uint32_t>& indices, uint32_t first, uint32_t count,
                                                   const std::vector<Vec3>& positions) {
    const size_t triangles = count / 3;
    if (triangles == 0) return {};
    std::vector<Vec3> centres(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t* c = &indices[first + t * 3];
        centres[t] = (positions[c[0]] + positions[c[1]] + positions[c[2]]) / 3.0f;
    }
    std::vector<uint32_t> order(triangles);
    std::iota(order.begin(), order.end(), 0u);
    Splitter splitter{centres, {}};
    splitter.split(order, 0, triangles);

    // The loop below overwrites this same part of the index list, so it must read from a copy.
    // With a count of 10, nine corners are copied and the tenth is left alone.
    const std::vector<uint32_t> corners(indices.begin() + first, indices.begin() + first + triangles * 3);
    std::vector<TriangleBlock> blocks;
    uint32_t at = first;
    for (const auto& [begin, end] : splitter.leaves) {
        TriangleBlock block;
        block.first = at;
        Vec3 lo(0.0f), hi(0.0f);
        for (size_t i = begin; i < end; ++i)
            for (int k = 0; k < 3; ++k) {
                const uint32_t corner = corners[order[i] * 3 + size_t(k)];
                indices[at++] = corner;
                const Vec3& p = positions[corner];
                // The leaf's first corner starts the box; growing it from the zero vectors would
                // stretch every block to the origin.
                lo = i == begin && k == 0 ? p : glm::min(lo, p);
                hi = i == begin && k == 0 ? p : glm::max(hi, p);
            }
        block.count = at - block.first;
        // Triangles are grouped by centre but boxed by their corners, so the boxes of neighbouring
        // blocks may overlap.
        block.bounds = Aabb(lo, hi - lo);
        blocks.push_back(block);
    }
    return blocks;
}

}  // namespace engine
