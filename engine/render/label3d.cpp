// Label3D: text mesh building and placement.
#include "engine/render/label3d.h"

#include <nlohmann/json.hpp>

#include "engine/render/mesh_builder.h"
#include "engine/scene/settings_reader.h"

namespace engine {

// Text becomes one mesh of textured quads, built only when asked for. Setters that change the
// geometry or the baked outline colour mark it dirty, and text_mesh() rebuilds it on the next call
// from the bounds or from gather(). Modulate, billboard mode and the texture filter need no
// rebuild, since they travel with the draw item or the material. Both constructors go through
// init(), which binds the font's texture to the material.
Label3D::Label3D() { init(); }

Label3D::Label3D(std::string name) : VisualInstance(std::move(name)) { init(); }

void Label3D::init() {
    material_->set_shader_parameter("sprite_texture", TextureRef(font_->texture()));
    set_texture_filter(TextureFilter::Nearest);
}

void Label3D::set_font(std::shared_ptr<BitmapFont> font) {
    font_ = font ? std::move(font) : BitmapFont::builtin();
    material_->set_shader_parameter("sprite_texture", TextureRef(font_->texture()));
    dirty_ = true;
}

void Label3D::set_texture_filter(TextureFilter f) {
    material_->set_shader_parameter("use_linear_filter", f == TextureFilter::Linear);
}

const std::shared_ptr<Mesh>& Label3D::text_mesh() const {
    if (dirty_) rebuild();
    return mesh_;
}

void Label3D::rebuild() const {
    // Cleared before the early return, so empty text keeps its empty mesh instead of being rebuilt
    // on every call.
    dirty_ = false;
    mesh_ = std::make_shared<Mesh>();
    std::u32string chars = BitmapFont::decode_utf8(text_);
    if (chars.empty()) return;
    // Lines and their lengths, to centre the block on the origin.
    std::vector<std::u32string> lines(1);
    for (char32_t c : chars) {
        if (c == U'\n') lines.emplace_back();
        else lines.back().push_back(c);
    }
    // Scales the font's cell to font_size. An 8 x 16 cell at size 32 gives k = 2 and glyphs 16
    // wide and 32 tall, still in pixels until pixel_size_ is applied.
    float k = float(font_size_) / float(font_->cell_height());
    float cw = float(font_->cell_width()) * k, ch = float(font_size_);
    Vec2 atlas = font_->texture()->size();
    float block_h = ch * float(lines.size());
    MeshBuilder b;
    auto emit = [&](Vec2 shift, const Color& color) {
        b.set_color(color);
        b.set_normal({0, 0, 1});
        for (size_t li = 0; li < lines.size(); ++li) {
            float width = cw * float(lines[li].size());
            // Lines run downwards from half the block's height: two lines of height 32 have their
            // tops at 32 and 0, so the block spans 32 to -32.
            float top = block_h * 0.5f - ch * float(li);
            for (size_t i = 0; i < lines[li].size(); ++i) {
                // A space gets no quad but still counts in the line's width and moves later glyphs
                // along.
                if (lines[li][i] == U' ') continue;
                Vec4 r = font_->cell_region(uint32_t(lines[li][i]));
                float x0 = -width * 0.5f + cw * float(i) + shift.x, y1 = top + shift.y;
                Vec2 p0 = Vec2(x0, y1 - ch) * pixel_size_, p1 = Vec2(x0 + cw, y1) * pixel_size_;
                Vec2 uv0 = Vec2(r.x, r.y) / atlas, uv1 = Vec2(r.x + r.z, r.y + r.w) / atlas;
                // Mesh y points up while the atlas region's y grows downwards, so the bottom
                // corners take uv1.y. The corners run counter-clockwise seen from +Z, in agreement
                // with the normal.
                b.set_uv({uv0.x, uv1.y}); uint32_t a = b.add_vertex({p0.x, p0.y, 0});
                b.set_uv({uv1.x, uv1.y}); uint32_t c = b.add_vertex({p1.x, p0.y, 0});
                b.set_uv({uv1.x, uv0.y}); uint32_t d = b.add_vertex({p1.x, p1.y, 0});
                b.set_uv({uv0.x, uv0.y}); uint32_t e = b.add_vertex({p0.x, p1.y, 0});
                b.add_triangle(a, c, d);
                b.add_triangle(a, d, e);
            }
        }
    };
    // The outline is eight shifted copies of the text in the same plane, emitted before the text
    // itself. Only triangle order puts the text over them.
    if (outline_size_ > 0) {
        float o = float(outline_size_);
        const Vec2 dirs[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (const Vec2& d : dirs) emit(d * o, outline_modulate_);
    }
    emit(Vec2(0), Color(1.0f));
    if (!b.arrays().positions.empty()) b.commit(*mesh_, material_, "text");
}

Aabb Label3D::local_aabb() const {
    Aabb box = text_mesh()->aabb();
    if (billboard_ == BillboardMode::Disabled) return box.grow(0.01f);
    // A billboard can turn any way about its origin, so the box must hold every orientation. A 6 x
    // 8 text centred on the origin has a diagonal of 10, giving reach 5 and a cube of side 10.
    float reach = glm::length(box.size) * 0.5f + glm::length(box.center());
    return Aabb(Vec3(-reach), Vec3(2 * reach));
}

void Label3D::gather(const ViewInfo& view, std::vector<DrawItem>& out) const {
    const auto& mesh = text_mesh();
    if (mesh->surface_count() == 0) return;
    DrawItem item;
    // The item gets plain pointers to the mesh and material this label owns. Both must stay alive
    // until the item is drawn, and a rebuild replaces the mesh.
    item.mesh = mesh.get();
    item.material = material_.get();
    item.model = billboard_transform(global_transform(), view, billboard_).to_mat4();
    item.modulate = modulate_;
    item.priority = material_->render_priority();
    item.transparent = true;
    item.node = this;
    out.push_back(item);
}

void Label3D::apply_settings(const nlohmann::json& settings) {
    VisualInstance::apply_settings(settings);
    std::string text;
    if (SettingsReader::read_string(settings, "text", text, *this)) set_text(text);
    int size = font_size_;
    if (SettingsReader::read_int(settings, "font_size", size, *this, 1, 4096)) set_font_size(size);
    float px = pixel_size_;
    if (SettingsReader::read_float(settings, "pixel_size", px, *this)) set_pixel_size(px);
    bool bb = false;
    if (SettingsReader::read_bool(settings, "billboard", bb, *this))
        set_billboard(bb ? BillboardMode::Enabled : BillboardMode::Disabled);
}

}  // namespace engine
