// Binary encoding of shader materials.
#include "engine/render/material_codec.h"

#include "engine/render/texture_cache.h"

namespace engine::material_codec {

namespace {
// Writes a material as shader path, priority and parameter count, then a name, a type byte and a
// value for each parameter; reading takes them back in the same order. The type numbers are part
// of the file format, so renumbering them would change the meaning of files already written.
// Values carry no length of their own, which makes each type's size in the writer and the reader a
// shared rule. The reader fills a local material and returns it only if everything parsed.
enum ParamType : uint8_t { BOOL = 0, INT = 1, FLOAT = 2, VEC2 = 3, VEC3 = 4, COLOR = 5, TEXTURE = 6, MAT4_ARRAY = 7 };
constexpr uint32_t MAX_PARAMS = 256;
}  // namespace

void write(ByteWriter& out, const ShaderMaterial& material) {
    out.str(material.shader_path());
    // The sign survives the unsigned field: -1 is stored as 0xFFFFFFFF and read() casts it back to
    // -1.
    out.u32(uint32_t(int32_t(material.render_priority())));
    out.u32(uint32_t(material.parameters().size()));
    for (const auto& [name, value] : material.parameters()) {
        out.str(name);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Vectors and colours go out as their bytes in memory, so a change in their layout
                // changes the format too. The last branch takes whatever type is left, the matrix
                // array, so a type added to the parameters needs its own branch before it and a
                // case in read().
                if constexpr (std::is_same_v<T, bool>) { out.u8(BOOL); out.u8(v ? 1 : 0); }
                else if constexpr (std::is_same_v<T, int>) { out.u8(INT); out.u32(uint32_t(v)); }
                else if constexpr (std::is_same_v<T, float>) { out.u8(FLOAT); out.f32(v); }
                else if constexpr (std::is_same_v<T, Vec2>) { out.u8(VEC2); out.raw(&v, sizeof(v)); }
                else if constexpr (std::is_same_v<T, Vec3>) { out.u8(VEC3); out.raw(&v, sizeof(v)); }
                else if constexpr (std::is_same_v<T, Color>) { out.u8(COLOR); out.raw(&v, sizeof(v)); }
                else if constexpr (std::is_same_v<T, TextureRef>) { out.u8(TEXTURE); out.str(v ? v->resource_path() : ""); }
                else { out.u8(MAT4_ARRAY); out.u32(uint32_t(v.size())); out.array(v); }
            },
            value);
    }
}

std::shared_ptr<ShaderMaterial> read(ByteReader& in, std::string& error) {
    std::string shader_path;
    uint32_t priority = 0, count = 0;
    if (!in.str(shader_path) || !in.u32(priority) || !in.u32(count)) { error = "material header cut short"; return nullptr; }
    // Checked before the loop, so a corrupt count is refused before any parameter is read.
    if (count > MAX_PARAMS) { error = "material has too many parameters"; return nullptr; }
    auto material = shader_path.empty() ? std::make_shared<ShaderMaterial>() : ShaderMaterial::create(shader_path);
    material->set_render_priority(int32_t(priority));
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        uint8_t type = 0;
        if (!in.str(name) || !in.u8(type)) { error = "material parameter cut short"; return nullptr; }
        bool ok = true;
        switch (type) {
            // Here and in the other plain cases the value is set before ok is tested. That does no
            // harm, because a failed read leaves the switch and returns nullptr, dropping the
            // whole material.
            case BOOL: { uint8_t b = 0; ok = in.u8(b); material->set_shader_parameter(name, b != 0); break; }
            case INT: { uint32_t v = 0; ok = in.u32(v); material->set_shader_parameter(name, int(int32_t(v))); break; }
            case FLOAT: { float v = 0; ok = in.f32(v); material->set_shader_parameter(name, v); break; }
            case VEC2: { Vec2 v(0); ok = in.raw(&v, sizeof(v)); material->set_shader_parameter(name, v); break; }
            case VEC3: { Vec3 v(0); ok = in.raw(&v, sizeof(v)); material->set_shader_parameter(name, v); break; }
            case COLOR: { Color v(0); ok = in.raw(&v, sizeof(v)); material->set_shader_parameter(name, v); break; }
            case TEXTURE: {
                std::string path;
                ok = in.str(path);
                // A texture that cannot be loaded leaves the parameter unset (TextureCache warns).
                if (ok && !path.empty())
                    if (auto tex = TextureCache::load(path)) material->set_shader_parameter(name, TextureRef(tex));
                break;
            }
            case MAT4_ARRAY: {
                uint32_t n = 0;
                std::vector<Mat4> mats;
                // The order of the tests matters: the count is compared with the palette size
                // before the array is read, so an oversized count never reaches in.array. Such a
                // count is reported as "cut short" as well.
                ok = in.u32(n) && n <= uint32_t(ShaderMaterial::PALETTE_SIZE) && in.array(mats, n);
                if (ok) material->set_shader_parameter(name, std::move(mats));
                break;
            }
            // Without a known type the value's length is unknown, so the reader cannot skip to the
            // next parameter and has to give up.
            default: error = "material parameter " + name + " has unknown type " + std::to_string(type); return nullptr;
        }
        if (!ok) { error = "material parameter " + name + " cut short"; return nullptr; }
    }
    return material;
}

}  // namespace engine::material_codec
