// MeshInstance: material precedence, bounds and draw items.
#include "engine/render/mesh_instance.h"

#include <nlohmann/json.hpp>

#include "engine/render/mesh_cache.h"
#include "engine/render/shader_material.h"
#include "engine/scene/settings_reader.h"

namespace engine {

// Decides what each surface of a mesh draws with and emits the draw items for it. Per-surface
// overrides are kept by index, so they mean nothing for another mesh and are dropped here: set the
// mesh first, then its overrides. The node-wide override and the custom bounds survive a change of
// mesh.
void MeshInstance::set_mesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    surface_overrides_.clear();
}

void MeshInstance::set_surface_override_material(int surface, std::shared_ptr<Material> material) {
    if (surface < 0) return;
    // Overriding surface 2 on an empty list makes three slots; 0 and 1 stay null and fall through
    // to the mesh's material. The index is not checked against the mesh.
    if (size_t(surface) >= surface_overrides_.size()) surface_overrides_.resize(size_t(surface) + 1);
    surface_overrides_[size_t(surface)] = std::move(material);
}

std::shared_ptr<Material> MeshInstance::surface_override_material(int surface) const {
    if (surface < 0 || size_t(surface) >= surface_overrides_.size()) return nullptr;
    return surface_overrides_[size_t(surface)];
}

std::shared_ptr<Material> MeshInstance::active_material(int surface) const {
    if (material_override_) return material_override_;
    // A null slot counts as no override, so setting nullptr restores the mesh's own material.
    if (auto m = surface_override_material(surface)) return m;
    return mesh_ ? mesh_->surface_material(surface) : nullptr;
}

Aabb MeshInstance::local_aabb() const {
    if (custom_aabb_) return *custom_aabb_;
    return mesh_ ? mesh_->aabb() : Aabb();
}

void MeshInstance::gather(const ViewInfo&, std::vector<DrawItem>& out) const {
    if (!mesh_) return;
    Mat4 model = global_transform().to_mat4();
    for (int i = 0; i < mesh_->surface_count(); ++i) {
        // Skipped surfaces do not shift the others, as item.surface keeps the mesh's own index.
        if (mesh_->surface(i).arrays.triangle_count() == 0) continue;
        DrawItem item;
        item.mesh = mesh_.get();
        item.surface = i;
        auto material = active_material(i);
        // The item holds raw pointers and keeps neither mesh nor material alive, so it must be
        // used before the node or its mesh lets go of them.
        item.material = material.get();
        item.model = model;
        if (material) {
            item.priority = material->render_priority();
            if (auto* sm = dynamic_cast<const ShaderMaterial*>(material.get()); sm && sm->shader())
                item.transparent = sm->shader()->state().transparent();
        }
        item.node = this;
        out.push_back(item);
    }
}

void MeshInstance::apply_settings(const nlohmann::json& settings) {
    VisualInstance::apply_settings(settings);
    std::string path;
    if (SettingsReader::read_string(settings, "mesh", path, *this)) {
        auto mesh = MeshCache::load(path);
        // After a failed load the previous mesh and its overrides stay in place.
        if (mesh) set_mesh(std::move(mesh));
        else SettingsReader::warn(*this, "mesh", "cannot load " + path);
    }
}

}  // namespace engine
