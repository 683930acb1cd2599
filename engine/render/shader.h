#pragma once
// Shader: a GLSL program known by its resource path ("shaders/retro_opaque" reads
// shaders/retro_opaque.glsl, both stages in one file) or made from text at run time, with the fixed
// render state it draws with.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class BlendMode { Opaque, Alpha, Add };

struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    bool depth_test = true;
    bool depth_write = true;
    bool cull_back = false;
    // Behind everything else (the sky): an opaque surface with no depth writes that anything drawn
    // later covers, so a renderer may draw it after the opaque surfaces, where they left it visible.
    bool background = false;
    // The shader discards fragments whose alpha is below this (0: none). Its alpha must be the
    // product of the vertex alpha, its textures' alpha and the modulate alpha: a draw whose factors
    // cannot go below it is drawn by the shader built without CUT_OUT_ALPHA defined, which discards
    // nothing and so lets the depth test run before shading.
    float cut_out_alpha = 0.0f;
    bool transparent() const { return blend != BlendMode::Opaque; }
};

// A feature that a renderer builds into a shader only while it changes the picture. The shader
// wraps the feature's code in "#ifdef <define>"; the renderer defines it unless the parameter holds
// its idle value, at which the feature's code would leave every value as it was. The parameter is
// a material's (a missing one counts as idle, so idle must be the GLSL default), "u_modulate", the
// draw's own colour (idle when every channel is idle), or "u_texture", the screen batch's texture
// (idle when it has none and would sample white).
struct ShaderSwitch {
    const char* define;
    const char* parameter;
    float idle;
    bool moves_vertices = false;   // on, the vertex stage moves vertices off the mesh's own places
};

class Shader {
public:
    // The joint-palette skin of the shared vertex stage (shaders/mesh_vertex.glsl), which every
    // shader has: each vertex rides the joint its first custom channel names.
    static constexpr ShaderSwitch PALETTE_SKIN{"SKINNED", "use_legacy_skin", 0.0f, true};
    static constexpr const char* PALETTE_PARAMETER = "legacy_joint_palette";

    // Shared per path. The render state of the engine's own shaders comes from a table; other paths
    // draw opaque.
    static std::shared_ptr<Shader> load(const std::string& path);
    // Every shader load has made so far, by path (what the scenes loaded up to now draw with).
    static std::vector<std::shared_ptr<Shader>> loaded();
    // A shader from source text (both stages, "#ifdef VERTEX" / "#ifdef FRAGMENT").
    static std::shared_ptr<Shader> from_code(std::string name, std::string code, RenderState state = {});

    Shader(std::string path, std::string code, RenderState state, std::vector<ShaderSwitch> switches = {});
    const std::string& path() const { return path_; }
    const std::string& code() const { return code_; }   // empty: read from path + ".glsl"
    const RenderState& state() const { return state_; }
    // Every shader has the skin of the shared 3D vertex stage; the engine's retro shaders also have
    // their colour features.
    const std::vector<ShaderSwitch>& switches() const { return switches_; }
    uint64_t id() const { return id_; }

private:
    std::string path_;
    std::string code_;
    RenderState state_;
    std::vector<ShaderSwitch> switches_;
    uint64_t id_;
};

}  // namespace engine
