// Sprite3D: quad placement, texture regions and flips.
#include "engine/render/sprite3d.h"

#include "engine/render/mesh_builder.h"

namespace engine {

// Turns a sprite's picture size, offset, flips and billboard mode into one draw item. All sprites
// share a single unit quad; frame_size gives the pixels shown, world_size scales them to metres,
// and quad_transform stretches and shifts the quad to match. gather applies the billboard
// transform on top of that and works out the texture coordinates, while local_aabb must enclose
// the quad however it is turned.
Sprite3D::Sprite3D() { init(); }

Sprite3D::Sprite3D(std::string name) : VisualInstance(std::move(name)) { init(); }

// The field already starts as Nearest; the call is needed to put the matching value into the
// material's shader parameter.
void Sprite3D::init() { set_texture_filter(TextureFilter::Nearest); }

const std::shared_ptr<Mesh>& Sprite3D::unit_quad() {
    static const std::shared_ptr<Mesh> quad = [] {
        MeshBuilder b;
        b.add_quad(Vec3(0), Vec2(1, 1));
        auto m = b.build(nullptr, "quad");
        m->set_resource_path("builtin:quad");
        return m;
    }();
    return quad;
}

void Sprite3D::set_texture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    material_->set_shader_parameter("sprite_texture", TextureRef(texture_));
}

void Sprite3D::set_texture_filter(TextureFilter f) {
    filter_ = f;
    material_->set_shader_parameter("use_linear_filter", f == TextureFilter::Linear);
}

void Sprite3D::set_region(bool enabled, const Vec4& rect) {
    region_enabled_ = enabled;
    region_ = rect;
}

Vec2 Sprite3D::frame_size() const {
    if (region_enabled_) return Vec2(region_.z, region_.w);
    return texture_ ? texture_->size() : Vec2(0);
}

Transform Sprite3D::quad_transform() const {
    Vec2 size = world_size();
    // A 200 x 100 picture at 0.01 is 2 x 1 metres; uncentred it moves by (1, 0.5), which puts its
    // minimum corner at the origin instead of its middle.
    Vec2 shift = offset_ * pixel_size_ + (centered_ ? Vec2(0) : size * 0.5f);
    return Transform(math::basis_scaled(Basis(1.0f), Vec3(size.x, size.y, 1.0f)), Vec3(shift, 0.0f));
}

Aabb Sprite3D::local_aabb() const {
    Vec2 size = world_size();
    float r = std::max(size.x, size.y);
    Vec2 shift = offset_ * pixel_size_ + (centered_ ? Vec2(0) : size * 0.5f);
    // Camera-facing sprites may turn any way around their origin.
    if (billboard_ != BillboardMode::Disabled) {
        // Half the diagonal is at most about 0.71 of the longer side, so 0.75 covers every turn
        // with a little slack.
        float reach = r * 0.75f + glm::length(shift);
        return Aabb(Vec3(-reach), Vec3(2 * reach));
    }
    return Aabb(Vec3(shift - size * 0.5f, -0.01f), Vec3(size, 0.02f));
}

void Sprite3D::gather(const ViewInfo& view, std::vector<DrawItem>& out) const {
    if (!texture_ && !material_override_) return;
    Vec2 frame = frame_size();
    if (frame.x <= 0 || frame.y <= 0) return;
    DrawItem item;
    item.mesh = unit_quad().get();
    item.material = material_override_ ? material_override_.get() : material_.get();
    item.model = (billboard_transform(global_transform(), view, billboard_) * quad_transform()).to_mat4();
    // Without a texture the frame size, already known to be positive, is the divisor, so a region
    // at the origin spans 0 to 1.
    Vec2 tex = texture_ ? texture_->size() : frame;
    Vec2 origin = region_enabled_ ? Vec2(region_.x, region_.y) : Vec2(0);
    Vec4 uv(origin / tex, frame / tex);
    // Starts at the far edge and runs backwards: x 0.25 with width 0.5 becomes x 0.75 with width
    // -0.5.
    if (flip_h_) { uv.x += uv.z; uv.z = -uv.z; }
    if (flip_v_) { uv.y += uv.w; uv.w = -uv.w; }
    item.uv_rect = uv;
    item.modulate = modulate_;
    item.priority = item.material->render_priority();
    item.transparent = true;
    item.node = this;
    out.push_back(item);
}

}  // namespace engine
