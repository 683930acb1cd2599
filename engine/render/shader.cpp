// Shader identities and the render states of the engine's shaders.
#include "engine/render/shader.h"

#include <atomic>
#include <map>
#include <mutex>

namespace engine {

namespace {
// Builds Shader objects, giving each a process-wide id, a render state and a list of switches.
// Loading by path picks the state and switches by exact path and keeps one shared object per path
// in a mutex-guarded table. Shaders made from text take the caller's state and stay out of that
// table. The id counter is atomic because shaders made from text take their ids without holding
// the lock.
std::atomic<uint64_t> next_shader_id{1};

constexpr float RETRO_CUT_OUT_ALPHA = 0.5f;

// The colour steps of the retro shaders (shaders/retro_color.glsl).
constexpr ShaderSwitch RETRO_COLOR[] = {
    {"COLOR_SCALED", "vertex_color_scale", 1.0f},
    {"TEXTURED", "is_textured", 0.0f},
    {"TINTED", "original_tint_amount", 0.0f},
    {"MODULATED", "u_modulate", 1.0f},
};

// The texture of screen drawing (shaders/canvas.glsl).
constexpr ShaderSwitch SCREEN_TEXTURE{"TEXTURED", "u_texture", 0.0f};

// The sky is in this list for its colour switches only; state_for gives it a state of its own.
bool is_retro(const std::string& path) {
    return path == "shaders/retro_opaque" || path == "shaders/retro_blend" || path == "shaders/retro_add" ||
           path == "shaders/original_sky";
}

std::vector<ShaderSwitch> switches_for(const std::string& path) {
    std::vector<ShaderSwitch> s{Shader::PALETTE_SKIN};
    if (is_retro(path)) s.insert(s.end(), std::begin(RETRO_COLOR), std::end(RETRO_COLOR));
    if (path == "shaders/canvas") s.push_back(SCREEN_TEXTURE);
    return s;
}

RenderState state_for(const std::string& path) {
    RenderState s;
    if (path == "shaders/retro_opaque") {
        s.cut_out_alpha = RETRO_CUT_OUT_ALPHA;
    } else if (path == "shaders/retro_blend") {
        s.blend = BlendMode::Alpha;
        s.depth_write = false;
    } else if (path == "shaders/retro_add") {
        s.blend = BlendMode::Add;
        s.depth_write = false;
    } else if (path == "shaders/original_sky") {
        // Depth testing stays on, so surfaces already drawn hide the sky even when it is drawn
        // after them.
        s.depth_write = false;
        s.background = true;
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

// The shaders loaded so far, by path; shared by every thread that loads.
struct LoadedShaders {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Shader>> by_path;
};

// Made on the first call, which C++ guarantees happens once even when several threads arrive
// together.
LoadedShaders& loaded_shaders() {
    static LoadedShaders shaders;
    return shaders;
}
}  // namespace

Shader::Shader(std::string path, std::string code, RenderState state, std::vector<ShaderSwitch> switches)
    : path_(std::move(path)), code_(std::move(code)), state_(state), switches_(std::move(switches)), id_(next_shader_id++) {
    // Reached by from_code, which passes no switches; this keeps the rule that every shader has
    // the skin switch.
    if (switches_.empty()) switches_.push_back(PALETTE_SKIN);
}

std::shared_ptr<Shader> Shader::load(const std::string& path) {
    LoadedShaders& shaders = loaded_shaders();
    std::lock_guard lock(shaders.mutex);
    // A new path gets a null slot here, filled on the next line under the same lock, so two
    // threads asking for one path share one shader and one id.
    auto& slot = shaders.by_path[path];
    if (!slot) slot = std::make_shared<Shader>(path, std::string(), state_for(path), switches_for(path));
    return slot;
}

std::vector<std::shared_ptr<Shader>> Shader::loaded() {
    // The list is copied under the lock, so the caller can walk it while other threads load more.
    LoadedShaders& shaders = loaded_shaders();
    std::lock_guard lock(shaders.mutex);
    std::vector<std::shared_ptr<Shader>> out;
    out.reserve(shaders.by_path.size());
    for (const auto& [path, shader] : shaders.by_path) out.push_back(shader);
    return out;
}

// Each call makes a new shader with a new id, even for a name used before.
std::shared_ptr<Shader> Shader::from_code(std::string name, std::string code, RenderState state) {
    return std::make_shared<Shader>(std::move(name), std::move(code), state);
}

}  // namespace engine
