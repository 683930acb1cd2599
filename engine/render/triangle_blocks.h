#pragma once
// TriangleBlocks: a big surface's triangles regrouped into blocks of neighbours, each with its
// bounds, so that a view can leave out the blocks that lie wholly outside its frustum. A level's
// scenery is one surface of thousands of triangles of which a view sees a part: the driver would
// otherwise run the vertex stage of every one of them to find that out itself.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct TriangleBlock {
    uint32_t first = 0;   // its first corner in the regrouped index list
    uint32_t count = 0;   // its corners, three a triangle
    Aabb bounds;          // of its corners
};

struct TriangleBlocks {
    // A part of twice this many triangles or more is halved, so a block holds fewer than twice this
    // many (a surface with fewer stays one block). Smaller blocks leave more out of a view, at the
    // cost of more draws: on the demo level this size left out the most time.
    static constexpr size_t BLOCK_TRIANGLES = 64;

    // Regroups the triangles of corners [first, first + count) of `indices` into blocks: the set is
    // halved at the median of the triangles' centres along their widest spread until each part
    // fits a block. Returns the blocks in the order they now lie in; corners past the last whole
    // triangle are left where they are.
    static std::vector<TriangleBlock> regroup(std::vector<uint32_t>& indices, uint32_t first, uint32_t count,
                                              const std::vector<Vec3>& positions);
};

}  // namespace engine
