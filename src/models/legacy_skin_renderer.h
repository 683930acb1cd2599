#pragma once
// LegacySkinRenderer: joint-palette skinning of a character mesh. Every vertex is bound to one joint;
// after each pose change the renderer computes the joint matrices (`last_matrices`, world-oriented,
// relative to the skeleton) and hands a palette of exactly 32 matrices to the model's own copies of
// its materials, whose shader draws vertex v of joint j at palette[j] * v. Objects that follow a joint
// take skeleton transform * last_matrices[j].
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/skeleton.h"
#include "models/posed_joint_matrices.h"

namespace woolbane {

class LegacySkinRenderer {
public:
    static constexpr int PALETTE_SIZE = engine::ShaderMaterial::PALETTE_SIZE;   // 32
    static constexpr float VISIBILITY_EXTENT = 4.0f;   // fixed culling cube, metres around the skeleton
    static constexpr const char* PALETTE_PARAMETER = engine::Shader::PALETTE_PARAMETER;
    static constexpr const char* SKIN_PARAMETER = engine::Shader::PALETTE_SKIN.parameter;
    static constexpr const char* FALLBACK_SHADER = "shaders/retro_opaque";

    // Binds the renderer to a skeleton and the mesh object drawn with it, rebuilds that object's mesh
    // for palette skinning with material copies of its own, and poses it once. A skeleton of more than
    // 32 joints, or a vertex bound to a joint the skeleton does not have, is refused with a warning:
    // the mesh object is hidden and nothing is set up (false).
    bool setup(engine::Skeleton* node, engine::MeshInstance* instance);
    bool is_set_up() const { return set_up_; }
    // Recomputes `last_matrices` and the palette from the skeleton's joint poses and hands the
    // palette to every material copy (a headless run, which draws nothing, keeps the palette as it
    // was). Call after every change of joint poses.
    void update_pose();

    // World transform of an object that follows joint j (none before setup or for a bad index).
    std::optional<engine::Transform> joint_world_transform(int joint) const;
    engine::Skeleton* skeleton() const { return skeleton_.get(); }
    const std::vector<engine::Mat4>& palette() const { return palette_; }

    // --- the joint rules, on plain lists (one entry per joint, parents before children) ---
    // Joint matrices in export space: a root moves only by its pose position; a child builds on its
    // parent's unscaled matrix with its pose rotation and an offset of rest offset * parent scale +
    // pose position - rest offset; a joint's own scale scales its shape only.
    static std::vector<engine::Transform> reaction_pose_transforms(const std::vector<int>& parents,
                                                                   const std::vector<engine::Vec3>& rests,
                                                                   const std::vector<engine::Quat>& rotations,
                                                                   const std::vector<engine::Vec3>& positions,
                                                                   const std::vector<engine::Vec3>& scales);
    // Inverses of the global rests (each rest times its parent's global rest on the left).
    static std::vector<engine::Transform> inverse_global_rests(const std::vector<int>& parents,
                                                               const std::vector<engine::Transform>& rests);
    // Palette entry j = last_matrices[j] * inverse_rests[j], padded with identity to 32 entries.
    // Entries past 32 are never produced; callers refuse such rigs beforehand.
    static std::vector<engine::Mat4> build_palette(const std::vector<engine::Transform>& last_matrices,
                                                   const std::vector<engine::Transform>& inverse_rests);
    // The mesh rebuilt for palette skinning: each vertex's first joint in custom channel 0 as
    // (joint, 0, 0, 0), joints and weights removed, every surface with a copy of its material that has
    // `use_legacy_skin` on (collected in `materials_out`). None, with `problem` set, when a vertex is
    // bound to a joint outside [0, joint_count) or joint_count exceeds the palette.
    static std::shared_ptr<engine::Mesh> palette_mesh(const engine::Mesh& source, int joint_count,
                                                      std::vector<std::shared_ptr<engine::ShaderMaterial>>& materials_out,
                                                      std::string& problem);

    PosedJointMatrices last_matrices;   // world-oriented, relative to the skeleton
    std::vector<engine::Transform> inverse_rests;
    std::vector<std::shared_ptr<engine::ShaderMaterial>> materials;

private:
    engine::WeakRef<engine::Skeleton> skeleton_;
    engine::WeakRef<engine::MeshInstance> instance_;
    std::vector<engine::Mat4> palette_;
    uint64_t posed_version_ = 0;   // the skeleton's pose version last_matrices were taken at
    bool set_up_ = false;
};

}  // namespace woolbane
