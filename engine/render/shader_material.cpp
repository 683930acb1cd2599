// ShaderMaterial parameters and copies.
#include "engine/render/shader_material.h"

#include "engine/core/log.h"

namespace engine {

// Holds a material's named, typed values over a shared shader. Writes go through
// set_shader_parameter, which brings matrix arrays to the fixed palette size and raises the
// version; the typed getters look values up through shader_parameter and return the fallback when
// the stored type does not fit.
std::shared_ptr<ShaderMaterial> ShaderMaterial::create(const std::string& shader_path) {
    return std::make_shared<ShaderMaterial>(Shader::load(shader_path));
}

void ShaderMaterial::set_shader_parameter(const std::string& name, ShaderValue value) {
    if (auto* mats = std::get_if<std::vector<Mat4>>(&value)) {
        if (int(mats->size()) > PALETTE_SIZE) {
            Log::warning("ShaderMaterial: parameter " + name + " has " + std::to_string(mats->size()) +
                         " matrices; only the first 32 are kept");
            mats->resize(PALETTE_SIZE);
        }
        // A list of 20 matrices gains 12 identities here, and one of 40 was cut to 32 above.
        mats->resize(PALETTE_SIZE, Mat4(1.0f));
    }
    params_[name] = std::move(value);
    // Raised even when the new value equals the old one; nothing is compared.
    ++version_;
}

// The pointer refers into the map: a later write to the same name changes what it points at, and
// removing the name leaves it dangling.
const ShaderValue* ShaderMaterial::shader_parameter(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void ShaderMaterial::remove_shader_parameter(const std::string& name) {
    if (params_.erase(name)) ++version_;
}

bool ShaderMaterial::get_bool(const std::string& name, bool fallback) const {
    const ShaderValue* v = shader_parameter(name);
    if (!v) return fallback;
    if (auto b = std::get_if<bool>(v)) return *b;
    // An int is true when nonzero; a float is not converted and gives the fallback.
    if (auto i = std::get_if<int>(v)) return *i != 0;
    return fallback;
}

float ShaderMaterial::get_float(const std::string& name, float fallback) const {
    const ShaderValue* v = shader_parameter(name);
    if (!v) return fallback;
    if (auto f = std::get_if<float>(v)) return *f;
    if (auto i = std::get_if<int>(v)) return float(*i);
    return fallback;
}

Color ShaderMaterial::get_color(const std::string& name, Color fallback) const {
    const ShaderValue* v = shader_parameter(name);
    if (!v) return fallback;
    if (auto c = std::get_if<Color>(v)) return *c;
    // A three-part colour is taken as opaque.
    if (auto c3 = std::get_if<Vec3>(v)) return Color(*c3, 1.0f);
    return fallback;
}

TextureRef ShaderMaterial::get_texture(const std::string& name) const {
    const ShaderValue* v = shader_parameter(name);
    if (!v) return nullptr;
    if (auto t = std::get_if<TextureRef>(v)) return *t;
    return nullptr;
}

// Textures and the shader stay shared with the copy, but matrix arrays are copied. The copy's
// version starts again at 1, so a version only means something together with its material.
std::shared_ptr<ShaderMaterial> ShaderMaterial::duplicate() const {
    auto copy = std::make_shared<ShaderMaterial>(shader_);
    copy->params_ = params_;
    copy->render_priority_ = render_priority_;
    return copy;
}

}  // namespace engine
