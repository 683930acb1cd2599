#pragma once
// Label3D: a line (or lines) of bitmap-font text in the world, flat or camera-facing, centred on its
// origin, with an optional outline. Glyph cells are font_size pixels tall, pixel_size metres each.
#include <memory>
#include <string>

#include "engine/render/billboard.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/mesh.h"
#include "engine/render/shader_material.h"
#include "engine/render/visual_instance.h"

namespace engine {

class Label3D : public VisualInstance {
public:
    static constexpr float DEFAULT_PIXEL_SIZE = 0.005f;
    static constexpr int DEFAULT_FONT_SIZE = 32;

    Label3D();
    explicit Label3D(std::string name);
    const char* type_name() const override { return "Label3D"; }

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); dirty_ = true; }
    const std::shared_ptr<BitmapFont>& font() const { return font_; }
    void set_font(std::shared_ptr<BitmapFont> font);   // nullptr: the built-in font
    int font_size() const { return font_size_; }
    void set_font_size(int px) { font_size_ = px < 1 ? 1 : px; dirty_ = true; }
    float pixel_size() const { return pixel_size_; }
    void set_pixel_size(float s) { pixel_size_ = s; dirty_ = true; }
    const Color& modulate() const { return modulate_; }
    void set_modulate(const Color& c) { modulate_ = c; }
    int outline_size() const { return outline_size_; }
    void set_outline_size(int px) { outline_size_ = px < 0 ? 0 : px; dirty_ = true; }
    void set_outline_modulate(const Color& c) { outline_modulate_ = c; dirty_ = true; }
    BillboardMode billboard() const { return billboard_; }
    void set_billboard(BillboardMode m) { billboard_ = m; }
    void set_texture_filter(TextureFilter f);
    const std::shared_ptr<ShaderMaterial>& material() const { return material_; }

    // The text's mesh in local space (rebuilt when the text or the look changed).
    const std::shared_ptr<Mesh>& text_mesh() const;

    Aabb local_aabb() const override;
    void gather(const ViewInfo& view, std::vector<DrawItem>& out) const override;

    // "text", "font_size", "pixel_size", "billboard" (bool).
    void apply_settings(const nlohmann::json& settings) override;

private:
    void init();
    void rebuild() const;

    std::string text_;
    std::shared_ptr<BitmapFont> font_ = BitmapFont::builtin();
    std::shared_ptr<ShaderMaterial> material_ = ShaderMaterial::create("shaders/sprite3d");
    int font_size_ = DEFAULT_FONT_SIZE;
    float pixel_size_ = DEFAULT_PIXEL_SIZE;
    Color modulate_{1.0f};
    int outline_size_ = 0;
    Color outline_modulate_{0, 0, 0, 1};
    BillboardMode billboard_ = BillboardMode::Disabled;
    mutable std::shared_ptr<Mesh> mesh_;
    mutable bool dirty_ = true;
};

}  // namespace engine
