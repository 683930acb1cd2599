// Shader identities and the render states of the engine's shaders.
#include "engine/render/shader.h"

#include <atomic>
#include <map>
#include <mutex>

namespace engine {

namespace {
std::atomic<uint64_t> next_shader_id{1};

RenderState state_for(const std::string& path) {
    RenderState s;
    if (path == "shaders/retro_blend") {
        s.blend = BlendMode::Alpha;
        s.depth_write = false;
    } else if (path == "shaders/retro_add") {
        s.blend = BlendMode::Add;
        s.depth_write = false;
    } else if (path == "shaders/original_sky") {
        s.depth_write = false;
    } else if (path == "shaders/sprite3d" || path == "shaders/original_dust") {
        s.blend = BlendMode::Alpha;
        s.depth_write = false;
    } else if (path == "shaders/restart_iris" || path == "shaders/canvas") {
        s.blend = BlendMode::Alpha;
        s.depth_test = false;
        s.depth_write = false;
    }
    return s;
}
}  // namespace

Shader::Shader(std::string path, std::string code, RenderState state)
    : path_(std::move(path)), code_(std::move(code)), state_(state), id_(next_shader_id++) {}

std::shared_ptr<Shader> Shader::load(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Shader>> shaders;
    std::lock_guard lock(mutex);
    auto& slot = shaders[path];
    if (!slot) slot = std::make_shared<Shader>(path, std::string(), state_for(path));
    return slot;
}

std::shared_ptr<Shader> Shader::from_code(std::string name, std::string code, RenderState state) {
    return std::make_shared<Shader>(std::move(name), std::move(code), state);
}

}  // namespace engine
