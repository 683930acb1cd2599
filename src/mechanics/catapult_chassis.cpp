// CatapultChassis: the frame's triangles in the model's pose, as one solid.
#include "mechanics/catapult_chassis.h"

#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/skeleton.h"
#include "models/legacy_skin_renderer.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {

// The joint a vertex is bound to: its first joint, or the palette channel of a skinned copy.
int joint_of(const engine::SurfaceArrays& arrays, size_t v) {
    // A per-vertex array counts only when it is as long as the positions. Only the first joint is
    // read, so weights and further joints play no part; -1 means unbound and is turned down by
    // on_frame.
    if (arrays.joints.size() == arrays.positions.size()) return int(arrays.joints[v][0]);
    if (arrays.custom0.size() == arrays.positions.size()) return int(arrays.custom0[v].x);
    return -1;
}

}  // namespace

std::vector<engine::Vec3> CatapultChassis::world_triangles(const OriginalCinematicActor& model, int last_joint) {
    std::vector<engine::Vec3> out;
    const LegacySkinRenderer* skin = model.legacy_skin.get();
    const engine::MeshInstance* visual = model.visual();
    if (!skin || !skin->is_set_up() || !skin->skeleton() || !visual || !visual->mesh()) return out;
    // Joints that lack either matrix are left out of the range, and on_frame drops the triangles
    // bound to them.
    const size_t joints = std::min(skin->last_matrices.size(), skin->inverse_rests.size());
    // Each joint's skinning matrix (posed times inverse rest) in the world.
    std::vector<engine::Transform> skinning(joints);
    const engine::Transform base = skin->skeleton()->global_transform();
    // Read from right to left: the inverse rest takes a vertex into its joint's space, the posed
    // matrix moves it with the joint, and base carries it into the world.
    for (size_t j = 0; j < joints; ++j) skinning[j] = base * skin->last_matrices[j] * skin->inverse_rests[j];
    auto on_frame = [&](int joint) { return joint >= 0 && joint <= last_joint && size_t(joint) < joints; };
    for (const engine::Surface& surface : visual->mesh()->surfaces()) {
        const engine::SurfaceArrays& arrays = surface.arrays;
        const size_t corners = arrays.indices.empty() ? arrays.positions.size() : arrays.indices.size();
        // Without indices the corners are simply the vertices in order.
        auto vertex = [&](size_t corner) { return arrays.indices.empty() ? corner : size_t(arrays.indices[corner]); };
        // An incomplete last triangle is dropped: with 7 corners, c takes 0 and 3, and 6 fails
        // because 8 is not below 7.
        for (size_t c = 0; c + 2 < corners; c += 3) {
            const size_t v[3] = {vertex(c), vertex(c + 1), vertex(c + 2)};
            // This must come before joint_of, which reads its arrays at these indices without a
            // check.
            if (v[0] >= arrays.positions.size() || v[1] >= arrays.positions.size() || v[2] >= arrays.positions.size()) continue;
            const int j[3] = {joint_of(arrays, v[0]), joint_of(arrays, v[1]), joint_of(arrays, v[2])};
            // One corner off the frame drops the whole triangle: with last_joint 1, joints 0, 1, 1
            // pass and 0, 1, 2 do not. Otherwise triangles would stretch from the frame to moving
            // parts.
            if (!on_frame(j[0]) || !on_frame(j[1]) || !on_frame(j[2])) continue;
            // Swapping the last two corners reverses the winding; each corner is moved by its own
            // joint's matrix.
            for (int k : {0, 2, 1}) out.push_back(skinning[size_t(j[k])].xform(arrays.positions[v[k]]));
        }
    }
    return out;
}

std::unique_ptr<engine::StaticBody> CatapultChassis::make_body(const OriginalCinematicActor& model, int last_joint,
                                                               const engine::Node& owner) {
    std::vector<engine::Vec3> corners = world_triangles(model, last_joint);
    if (corners.empty()) return nullptr;
    // In the owner's frame: the body stands at the owner's origin.
    if (const auto* place = dynamic_cast<const engine::Node3D*>(&owner)) {
        // The affine inverse also undoes any scale in the owner's transform. For an owner that is
        // not a Node3D the corners stay in world space.
        const engine::Transform to_local = place->global_transform().affine_inverse();
        for (engine::Vec3& p : corners) p = to_local.xform(p);
    }
    auto body = std::make_unique<engine::StaticBody>(BODY_NAME);
    body->add_shape(engine::Shape::triangle_mesh(std::move(corners), {}, BODY_NAME));
    // The body is not yet in the tree; the caller owns it and has to attach it under the owner for
    // the local corners to land in place.
    return body;
}

}  // namespace woolbane
