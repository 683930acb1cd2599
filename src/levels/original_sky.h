#pragma once
// OriginalSky (node "OriginalSky"): the sky dome. When attached it loads its mesh and draws every
// surface with the sky shader before every other object, never culled and casting no shadow.
#include <string>

#include "engine/render/mesh_instance.h"

namespace woolbane {

class OriginalSky : public engine::MeshInstance {
public:
    static constexpr const char* NODE_NAME = "OriginalSky";
    static constexpr const char* DEFAULT_MESH_PATH = "assets/levels/lvl_00/sky";
    static constexpr const char* SKY_SHADER = "shaders/original_sky";
    static constexpr int RENDER_PRIORITY = -128;
    // Bounds so large that the dome is never culled.
    static constexpr float BOUNDS_MIN = -100000.0f;
    static constexpr float BOUNDS_SIZE = 200000.0f;

    OriginalSky();
    const char* type_name() const override { return "OriginalSky"; }
    void apply_settings(const nlohmann::json& settings) override;   // "mesh_path"

    std::string mesh_path = DEFAULT_MESH_PATH;

protected:
    void on_enter_tree() override;

private:
    void load();
    std::string loaded_path_;
};

}  // namespace woolbane
