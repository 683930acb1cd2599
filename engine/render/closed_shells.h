#pragma once
// ClosedShells: the closed shells of a surface, found once for each version of its mesh (ShellCache
// may find them ahead of the upload). A closed shell is an edge-connected group of triangles in
// which every edge joins exactly two triangles that run it in opposite directions (corners are
// matched by position); it encloses a volume. Seen from an eye outside a shell, the first face of
// the shell that any sight line meets is one turned towards the eye, so the faces turned away can
// never show: a renderer may skip them (the back faces of shells wound counter-clockwise from
// outside, the front faces of shells wound the other way). A group that is not closed, or encloses
// no volume (a two-sided sheet), is left as it is.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct SurfaceArrays;

struct ClosedShells {
    // The surface's triangles regrouped: outward-wound shells, inward-wound shells, then the rest.
    std::vector<uint32_t> indices;
    uint32_t outward_index_count = 0;
    uint32_t inward_index_count = 0;
    std::vector<Aabb> bounds;          // of every closed shell, in mesh space
    // Per shell, the first custom channel's x that all its corners share (a palette skin's joint:
    // the skin then moves the shell as one piece); NaN when they differ or there is no channel.
    std::vector<float> shared_channel0;

    bool empty() const { return bounds.empty(); }
    // Whether `point` lies farther than `margin` outside the box, or outside every one of the bounds.
    static bool outside(const Aabb& box, const Vec3& point, float margin);
    static bool outside_all(const std::vector<Aabb>& bounds, const Vec3& point, float margin);

    static ClosedShells build(const SurfaceArrays& arrays);
};

}  // namespace engine
