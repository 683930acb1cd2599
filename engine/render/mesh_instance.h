#pragma once
// MeshInstance: draws a mesh at its transform. Each surface draws with, in order of precedence, the
// node's material override, its per-surface override, or the mesh's own surface material. A custom
// AABB fixes the culling bounds (skinned models keep one so culling ignores the rest pose).
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/visual_instance.h"

namespace engine {

class MeshInstance : public VisualInstance {
public:
    using VisualInstance::VisualInstance;
    const char* type_name() const override { return "MeshInstance"; }

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void set_mesh(std::shared_ptr<Mesh> mesh);

    void set_surface_override_material(int surface, std::shared_ptr<Material> material);
    std::shared_ptr<Material> surface_override_material(int surface) const;
    void set_material_override(std::shared_ptr<Material> material) { material_override_ = std::move(material); }
    const std::shared_ptr<Material>& material_override() const { return material_override_; }
    // What surface i draws with.
    std::shared_ptr<Material> active_material(int surface) const;

    void set_custom_aabb(const Aabb& box) { custom_aabb_ = box; }
    void clear_custom_aabb() { custom_aabb_.reset(); }
    const std::optional<Aabb>& custom_aabb() const { return custom_aabb_; }

    void set_cast_shadow(bool on) { cast_shadow_ = on; }
    bool cast_shadow() const { return cast_shadow_; }

    Aabb local_aabb() const override;
    void gather(const ViewInfo& view, std::vector<DrawItem>& out) const override;

    // "mesh": a mesh resource path (loaded through MeshCache).
    void apply_settings(const nlohmann::json& settings) override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> surface_overrides_;
    std::shared_ptr<Material> material_override_;
    std::optional<Aabb> custom_aabb_;
    bool cast_shadow_ = true;
};

}  // namespace engine
