#pragma once
// Shader: a GLSL program known by its resource path ("shaders/retro_opaque" reads
// shaders/retro_opaque.glsl, both stages in one file) or made from text at run time, with the fixed
// render state it draws with.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class BlendMode { Opaque, Alpha, Add };

struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    bool depth_test = true;
    bool depth_write = true;
    bool cull_back = false;
    bool transparent() const { return blend != BlendMode::Opaque; }
};

class Shader {
public:
    // Shared per path. The render state of the engine's own shaders comes from a table; other paths
    // draw opaque.
    static std::shared_ptr<Shader> load(const std::string& path);
    // A shader from source text (both stages, "#ifdef VERTEX" / "#ifdef FRAGMENT").
    static std::shared_ptr<Shader> from_code(std::string name, std::string code, RenderState state = {});

    Shader(std::string path, std::string code, RenderState state);
    const std::string& path() const { return path_; }
    const std::string& code() const { return code_; }   // empty: read from path + ".glsl"
    const RenderState& state() const { return state_; }
    uint64_t id() const { return id_; }

private:
    std::string path_;
    std::string code_;
    RenderState state_;
    uint64_t id_;
};

}  // namespace engine
