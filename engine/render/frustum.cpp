// The frustum test of a box in clip space.
#include "engine/render/frustum.h"

namespace engine {

// Compares corners with w before any perspective divide, so corners behind the eye need no special
// case.
bool outside_frustum(const Mat4& clip_from_local, const Aabb& box) {
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 adds size.x and size.z only.
        Vec3 corner = box.position + box.size * Vec3(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1));
        Vec4 c = clip_from_local * Vec4(corner, 1.0f);
        if (c.x < -c.w) ++outside[0];
        if (c.x > c.w) ++outside[1];
        if (c.y < -c.w) ++outside[2];
        if (c.y > c.w) ++outside[3];
        if (c.z < -c.w) ++outside[4];
        if (c.z > c.w) ++outside[5];
    }
    // Corners outside different planes prove nothing, so such a box is kept even when it misses
    // the view.
    for (int n : outside)
        if (n == 8) return true;
    return false;
}

}  // namespace engine
