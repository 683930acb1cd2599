#pragma once
// ShaderMaterial: a shader with named parameters (bool, int, float, vectors, colours, textures and
// the 32-matrix joint palette). Materials are shared between users; duplicate() makes an own copy.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

using TextureRef = std::shared_ptr<Texture>;
using ShaderValue = std::variant<bool, int, float, Vec2, Vec3, Color, TextureRef, std::vector<Mat4>>;

class ShaderMaterial : public Material {
public:
    static constexpr int PALETTE_SIZE = 32;

    ShaderMaterial() = default;
    explicit ShaderMaterial(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}
    static std::shared_ptr<ShaderMaterial> create(const std::string& shader_path);

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void set_shader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); ++version_; }
    std::string shader_path() const { return shader_ ? shader_->path() : std::string(); }

    // A matrix array is always stored with exactly PALETTE_SIZE entries: shorter lists are padded with
    // identity, longer ones cut (with a warning).
    void set_shader_parameter(const std::string& name, ShaderValue value);
    const ShaderValue* shader_parameter(const std::string& name) const;
    bool has_shader_parameter(const std::string& name) const { return shader_parameter(name) != nullptr; }
    void remove_shader_parameter(const std::string& name);
    const std::map<std::string, ShaderValue>& parameters() const { return params_; }

    // Typed reads with a fallback for missing or differently typed values (ints and floats convert).
    bool get_bool(const std::string& name, bool fallback = false) const;
    float get_float(const std::string& name, float fallback = 0.0f) const;
    Color get_color(const std::string& name, Color fallback = Color(1.0f)) const;
    TextureRef get_texture(const std::string& name) const;

    std::shared_ptr<ShaderMaterial> duplicate() const;
    std::shared_ptr<Material> duplicate_material() const override { return duplicate(); }

    // Changes with every parameter write (renderers skip unchanged uploads).
    uint64_t version() const { return version_; }

private:
    std::shared_ptr<Shader> shader_;
    std::map<std::string, ShaderValue> params_;
    uint64_t version_ = 1;
};

}  // namespace engine
