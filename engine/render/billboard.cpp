// Camera-facing orientation for sprites and labels.
#include "engine/render/billboard.h"

namespace engine {

Transform billboard_transform(const Transform& global, const ViewInfo& view, BillboardMode mode) {
    if (mode == BillboardMode::Disabled) return global;
    Vec3 scale = math::basis_scale(global.basis);
    Basis cam = math::orthonormalize(view.camera.basis);
    Basis b = cam;
    if (mode == BillboardMode::FixedY) {
        // Dropping the height keeps the object upright. Seen from straight above or below, nothing
        // is left of the direction, so +Z stands in. The cross product of y and z then gives a
        // right-handed x axis.
        Vec3 z = cam[2];
        z.y = 0.0f;
        z = math::safe_normalized(z, Vec3(0, 0, 1));
        Vec3 y(0, 1, 0);
        b = Basis(glm::cross(y, z), y, z);
    }
    return Transform(math::basis_scaled(b, scale), global.origin);
}

}  // namespace engine
