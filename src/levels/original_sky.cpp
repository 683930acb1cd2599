// OriginalSky: the sky dome, drawn first with the sky shader.
#include "levels/original_sky.h"

#include "engine/render/mesh_cache.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/settings_reader.h"

namespace woolbane {

OriginalSky::OriginalSky() : engine::MeshInstance(NODE_NAME) {}

void OriginalSky::apply_settings(const nlohmann::json& settings) {
    engine::MeshInstance::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "mesh_path", mesh_path, *this);
}

void OriginalSky::on_enter_tree() {
    engine::MeshInstance::on_enter_tree();
    if (loaded_path_ != mesh_path) load();
}

void OriginalSky::load() {
    loaded_path_ = mesh_path;
    set_mesh(engine::MeshCache::load(mesh_path));   // the cache warns when it is missing
    set_custom_aabb(engine::Aabb(engine::Vec3(BOUNDS_MIN), engine::Vec3(BOUNDS_SIZE)));
    set_cast_shadow(false);
    if (!mesh()) return;
    const auto shader = engine::Shader::load(SKY_SHADER);
    for (int i = 0; i < mesh()->surface_count(); ++i) {
        // Own copies: the surface keeps its textures and colours, drawn by the sky shader.
        std::shared_ptr<engine::ShaderMaterial> material;
        if (auto* own = dynamic_cast<engine::ShaderMaterial*>(mesh()->surface_material(i).get())) material = own->duplicate();
        else material = std::make_shared<engine::ShaderMaterial>();
        material->set_shader(shader);
        material->set_render_priority(RENDER_PRIORITY);
        set_surface_override_material(i, std::move(material));
    }
}

}  // namespace woolbane
