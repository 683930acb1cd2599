#pragma once
// Sprite3D: a textured quad in the world, flat or camera-facing, unshaded. Its size is its picture
// (the whole texture or a region) in pixels times pixel_size metres.
#include <memory>

#include "engine/render/billboard.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "engine/render/visual_instance.h"

namespace engine {

class Sprite3D : public VisualInstance {
public:
    static constexpr float DEFAULT_PIXEL_SIZE = 0.01f;

    Sprite3D();
    explicit Sprite3D(std::string name);
    const char* type_name() const override { return "Sprite3D"; }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void set_texture(std::shared_ptr<Texture> texture);
    // A region of the texture in pixels (x, y, width, height); disabled shows the whole texture.
    void set_region(bool enabled, const Vec4& rect = Vec4(0));
    bool region_enabled() const { return region_enabled_; }
    const Vec4& region_rect() const { return region_; }
    Vec2 frame_size() const;                       // pixels of the shown picture
    Vec2 world_size() const { return frame_size() * pixel_size_; }

    float pixel_size() const { return pixel_size_; }
    void set_pixel_size(float s) { pixel_size_ = s; }
    bool centered() const { return centered_; }
    void set_centered(bool c) { centered_ = c; }
    const Vec2& offset() const { return offset_; }  // pixels
    void set_offset(const Vec2& o) { offset_ = o; }
    void set_flip_h(bool f) { flip_h_ = f; }
    void set_flip_v(bool f) { flip_v_ = f; }
    bool flip_h() const { return flip_h_; }
    bool flip_v() const { return flip_v_; }
    const Color& modulate() const { return modulate_; }
    void set_modulate(const Color& c) { modulate_ = c; }
    BillboardMode billboard() const { return billboard_; }
    void set_billboard(BillboardMode m) { billboard_ = m; }
    TextureFilter texture_filter() const { return filter_; }
    void set_texture_filter(TextureFilter f);
    int render_priority() const { return material_->render_priority(); }
    void set_render_priority(int p) { material_->set_render_priority(p); }

    // The sprite's own material (shader "shaders/sprite3d"); an override replaces it (the dust shader).
    const std::shared_ptr<ShaderMaterial>& material() const { return material_; }
    void set_material_override(std::shared_ptr<Material> m) { material_override_ = std::move(m); }
    const std::shared_ptr<Material>& material_override() const { return material_override_; }

    Aabb local_aabb() const override;
    void gather(const ViewInfo& view, std::vector<DrawItem>& out) const override;

    // The quad (-0.5..0.5 in x and y, facing +z) every sprite draws.
    static const std::shared_ptr<Mesh>& unit_quad();

private:
    void init();
    Transform quad_transform() const;   // local placement and size of the unit quad

    std::shared_ptr<Texture> texture_;
    std::shared_ptr<ShaderMaterial> material_ = ShaderMaterial::create("shaders/sprite3d");
    std::shared_ptr<Material> material_override_;
    Vec4 region_{0};
    bool region_enabled_ = false;
    float pixel_size_ = DEFAULT_PIXEL_SIZE;
    bool centered_ = true;
    Vec2 offset_{0};
    bool flip_h_ = false;
    bool flip_v_ = false;
    Color modulate_{1.0f};
    BillboardMode billboard_ = BillboardMode::Disabled;
    TextureFilter filter_ = TextureFilter::Nearest;
};

}  // namespace engine
