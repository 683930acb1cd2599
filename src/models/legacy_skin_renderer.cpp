// LegacySkinRenderer: joint matrices, the 32-matrix palette and the palette-skinned mesh.
#include "models/legacy_skin_renderer.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "data/game_space.h"

namespace woolbane {

using engine::Mat4;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

// Computes joint matrices on the CPU and feeds them to shaders as a palette. setup has to succeed
// first: it rebuilds the mesh with one joint index per vertex, stores the inverse rests and poses
// once. After that update_pose copies the skeleton's joint poses into last_matrices and, when
// something is drawn, combines them with the inverse rests into the palette for the material
// copies. joint_world_transform reads the same matrices, so followers stay in step with the skin.
// The static functions do the joint maths on plain lists and touch no object state.
std::vector<Transform> LegacySkinRenderer::reaction_pose_transforms(const std::vector<int>& parents,
                                                                    const std::vector<Vec3>& rests,
                                                                    const std::vector<Quat>& rotations,
                                                                    const std::vector<Vec3>& positions,
                                                                    const std::vector<Vec3>& scales) {
    const size_t n = parents.size();
    // The loop indexes every list with the same j, so lists of unequal length give an empty result
    // instead of a partial pose.
    if (rests.size() != n || rotations.size() != n || positions.size() != n || scales.size() != n) return {};
    std::vector<Transform> unscaled(n), out(n);
    for (size_t j = 0; j < n; ++j) {
        const int p = parents[j];
        if (p < 0 || size_t(p) >= j) {
            // A root (or a joint whose parent is not before it): only its pose position counts.
            unscaled[j] = Transform(engine::Basis(1.0f), positions[j]);
            out[j] = unscaled[j];
            continue;
        }
        // The parent's scale stretches the rest offset only, not the pose's own movement. With a
        // rest x of 1, a parent scale of 2 and a pose x of 1.5, the offset is 1 * 2 + 1.5 - 1 =
        // 2.5.
        const Vec3 offset = rests[j] * scales[size_t(p)] + positions[j] - rests[j];
        unscaled[j] = unscaled[size_t(p)] * Transform(engine::math::quat_to_basis(rotations[j]), offset);
        // The joint's own scale goes into the output but not into unscaled, which its children
        // build on; otherwise scales would pile up down the chain.
        out[j] = Transform(engine::math::basis_scaled(unscaled[j].basis, scales[j]), unscaled[j].origin);
    }
    return out;
}

std::vector<Transform> LegacySkinRenderer::inverse_global_rests(const std::vector<int>& parents,
                                                                const std::vector<Transform>& rests) {
    const size_t n = std::min(parents.size(), rests.size());
    std::vector<Transform> global(n), out(n);
    for (size_t j = 0; j < n; ++j) {
        const int p = parents[j];
        // A parent's global rest must already be filled in, so a joint whose parent does not come
        // before it is treated as a root, as in reaction_pose_transforms.
        global[j] = (p >= 0 && size_t(p) < j) ? global[size_t(p)] * rests[j] : rests[j];
        out[j] = global[j].inverse();
    }
    return out;
}

std::vector<Mat4> LegacySkinRenderer::build_palette(const std::vector<Transform>& last,
                                                    const std::vector<Transform>& inverse) {
    std::vector<Mat4> palette(size_t(PALETTE_SIZE), Mat4(1.0f));
    // Bounded by the shortest input as well as the palette, so a missing inverse leaves an
    // identity entry instead of reading past the end.
    const size_t n = std::min({last.size(), inverse.size(), size_t(PALETTE_SIZE)});
    // Applied right to left: the inverse rest brings a vertex into the joint's own space, then the
    // joint matrix places it in the pose.
    for (size_t j = 0; j < n; ++j) palette[j] = (last[j] * inverse[j]).to_mat4();
    return palette;
}

std::shared_ptr<engine::Mesh> LegacySkinRenderer::palette_mesh(
    const engine::Mesh& source, int joint_count, std::vector<std::shared_ptr<engine::ShaderMaterial>>& materials_out,
    std::string& problem) {
    if (joint_count > PALETTE_SIZE) {
        problem = "the rig has " + std::to_string(joint_count) + " joints, more than the palette's " +
                  std::to_string(PALETTE_SIZE);
        return nullptr;
    }
    auto mesh = std::make_shared<engine::Mesh>();
    // Collected locally and handed over only after the last surface passes, so a refusal leaves
    // materials_out untouched.
    std::vector<std::shared_ptr<engine::ShaderMaterial>> copies;
    bool weight_reported = false;
    for (int s = 0; s < source.surface_count(); ++s) {
        const engine::Surface& surface = source.surface(s);
        engine::SurfaceArrays arrays = surface.arrays;
        const size_t n = arrays.positions.size();
        // A joint entry for each vertex takes precedence. Otherwise the x of custom channel 0 is
        // read as the index, which is the layout this function writes itself.
        const bool from_joints = arrays.joints.size() == n && n > 0;
        if (!from_joints && arrays.custom0.size() != n) {
            problem = "surface " + std::to_string(s) + " has no joint for its vertices";
            return nullptr;
        }
        std::vector<engine::Vec4> channel(n);
        for (size_t v = 0; v < n; ++v) {
            double joint = from_joints ? double(arrays.joints[v][0]) : double(arrays.custom0[v].x);
            // Range and wholeness are both required: with 20 joints, 19 passes, while 20, 2.5 and
            // NaN are refused.
            if (!(joint >= 0.0 && joint < double(joint_count)) || std::trunc(joint) != joint) {
                // The bound keeps huge values and NaN away from the integer conversion in the
                // message, where they would be undefined behaviour; those are printed as doubles.
                const bool whole = std::fabs(joint) < 1e9 && std::trunc(joint) == joint;
                problem = "surface " + std::to_string(s) + " vertex " + std::to_string(v) + " is bound to joint " +
                          (whole ? std::to_string((long long)joint) : std::to_string(joint)) +
                          ", outside the skeleton's " + std::to_string(joint_count) + " joints";
                return nullptr;
            }
            // Only the first joint is used: its weight must be 1. The check runs once per setup, in
            // every build; the first joint is used regardless.
            if (!weight_reported && arrays.weights.size() == n && arrays.weights[v].x != 1.0f) {
                engine::Log::warning(source.resource_path() + ": surface " + std::to_string(s) + " vertex " +
                                     std::to_string(v) + " has a first joint weight other than 1");
                weight_reported = true;
            }
            channel[v] = engine::Vec4(float(joint), 0.0f, 0.0f, 0.0f);
        }
        arrays.custom0 = std::move(channel);
        arrays.joints.clear();
        arrays.weights.clear();

        std::shared_ptr<engine::ShaderMaterial> copy;
        // Each surface gets its own copy, because the skin switch and the palette set on it must
        // not reach other users of the source material. A material of another kind is replaced by
        // the fallback shader, with nothing carried over from it.
        if (auto shader = std::dynamic_pointer_cast<engine::ShaderMaterial>(surface.material)) copy = shader->duplicate();
        else copy = engine::ShaderMaterial::create(FALLBACK_SHADER);
        copy->set_shader_parameter(SKIN_PARAMETER, true);
        if (!mesh->add_surface(std::move(arrays), copy, surface.name)) {
            problem = "surface " + std::to_string(s) + " has inconsistent arrays";
            return nullptr;
        }
        copies.push_back(copy);
    }
    materials_out = std::move(copies);
    return mesh;
}

bool LegacySkinRenderer::setup(engine::Skeleton* node, engine::MeshInstance* instance) {
    // Cleared before any check, so after a failed repeat of setup update_pose does nothing.
    set_up_ = false;
    if (!node || !instance || !instance->mesh()) {
        engine::Log::warning("LegacySkinRenderer: setup needs a skeleton and a mesh object with a mesh");
        return false;
    }
    const std::string label = instance->mesh()->resource_path().empty() ? instance->name() : instance->mesh()->resource_path();
    std::string problem;
    std::vector<std::shared_ptr<engine::ShaderMaterial>> copies;
    auto mesh = palette_mesh(*instance->mesh(), node->joint_count(), copies, problem);
    if (!mesh) {
        // Never draw a mesh whose joints lie outside the palette: hide it instead.
        engine::Log::warning(label + ": the skin is refused: " + problem);
        instance->set_visible(false);
        return false;
    }
    skeleton_ = engine::WeakRef<engine::Skeleton>(node);
    posed_version_ = 0;
    instance_ = engine::WeakRef<engine::MeshInstance>(instance);

    std::vector<int> parents;
    std::vector<Transform> rests;
    for (int j = 0; j < node->joint_count(); ++j) {
        parents.push_back(node->joint_parent(j));
        rests.push_back(node->joint_rest(j));
    }
    inverse_rests = inverse_global_rests(parents, rests);
    materials = std::move(copies);
    // The rebuilt mesh keeps the source's path, so warnings from a later setup still name it.
    mesh->set_resource_path(instance->mesh()->resource_path());
    instance->set_mesh(mesh);
    // The arguments are a corner and a size, giving a cube from -4 to 4 on each axis. Vertices are
    // moved in the shader, so bounds taken from the stored positions would not follow the pose.
    instance->set_custom_aabb(engine::Aabb(Vec3(-VISIBILITY_EXTENT), Vec3(2.0f * VISIBILITY_EXTENT)));
    // Has to precede update_pose, which returns at once while this is false; the inverse rests and
    // materials it uses are in place by now.
    set_up_ = true;
    update_pose();
    return true;
}

void LegacySkinRenderer::update_pose() {
    engine::Skeleton* node = skeleton_.get();
    if (!set_up_ || !node) return;
    const bool headless = engine::Platform::is_headless();
    // Every change of a joint, its rest or the joint list moves the skeleton's pose version: the
    // same version is the same pose, whose matrices are already there.
    if (headless && node->pose_version() == posed_version_) return;
    posed_version_ = node->pose_version();
    const int n = node->joint_count();
    PosedJointMatrices::Pose& pose = last_matrices.next_pose();
    pose.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        pose.parents[size_t(j)] = node->joint_parent(j);
        // Only the translation of the rest is passed on, whereas the inverse rests were built from
        // the whole rest transform.
        pose.rests[size_t(j)] = node->joint_rest(j).origin;
        pose.rotations[size_t(j)] = node->joint_pose_rotation(j);
        pose.positions[size_t(j)] = node->joint_pose_position(j);
        pose.scales[size_t(j)] = node->joint_pose_scale(j);
    }
    // The palette is only ever drawn, and a headless run draws nothing: there the matrices wait
    // until something that follows a joint reads them.
    if (headless) {
        last_matrices.defer();
        return;
    }
    last_matrices.take();
    palette_ = build_palette(last_matrices.all(), inverse_rests);
    for (const auto& material : materials) material->set_shader_parameter(PALETTE_PARAMETER, palette_);
}

std::optional<Transform> LegacySkinRenderer::joint_world_transform(int joint) const {
    const engine::Skeleton* node = skeleton_.get();
    // The index is checked against the stored matrices, not the skeleton's present joint count,
    // which may have changed since the last update_pose.
    if (!node || joint < 0 || size_t(joint) >= last_matrices.size()) return std::nullopt;
    return node->global_transform() * last_matrices[size_t(joint)];
}

}  // namespace woolbane
