#pragma once
// Canvas: immediate 2D drawing for one screen layer and frame. Every call is recorded as a command
// (what was asked, in canvas coordinates, with the transform in force) and tessellated into
// window-space triangle batches for the renderer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/rect2.h"
#include "engine/canvas/transform2d.h"
#include "engine/render/batch2d.h"
#include "engine/render/billboard.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"

namespace engine {

struct CanvasCommand {
    enum class Kind { Texture, Rect, RoundedRect, Circle, Ring, Arc, Line, Polyline, Polygon, Text, MaterialRect };
    Kind kind = Kind::Rect;
    Rect2 rect;                      // destination rectangle, or the bounds of the shape
    Rect2 source;                    // texture region in pixels (Texture, Text cells)
    Color color{1.0f};
    float width = 1.0f;              // line and border width
    float radius = 0.0f;             // circles, rings (outer), arcs, rounded corners
    float inner_radius = 0.0f;       // rings
    float start_angle = 0.0f, end_angle = 0.0f;
    bool filled = true;
    bool flip_h = false, flip_v = false;
    std::vector<Vec2> points;        // lines, polylines, polygons
    std::string text;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<ShaderMaterial> material;
    Transform2D transform;           // canvas -> window at the time of the call
    BlendMode blend = BlendMode::Alpha;   // the canvas's blend mode at the time of the call
};

class Canvas {
public:
    explicit Canvas(Vec2 size = Vec2(1280, 720));

    // The window size in pixels.
    Vec2 size() const { return size_; }
    // Starts over: no commands, identity transform, nearest filtering, alpha blending.
    void reset(Vec2 size);

    void set_transform(const Transform2D& t) { transform_ = t; }
    const Transform2D& transform() const { return transform_; }
    void set_texture_filter(TextureFilter f) { filter_ = f; }
    void set_blend_mode(BlendMode b) { blend_ = b; }

    // Textures. A negative source or destination size also flips. Colours may exceed 1.
    void draw_texture(const std::shared_ptr<Texture>& tex, Vec2 position, Color modulate = Color(1.0f));
    void draw_texture_rect(const std::shared_ptr<Texture>& tex, const Rect2& rect, Color modulate = Color(1.0f),
                           bool flip_h = false, bool flip_v = false);
    void draw_texture_rect_region(const std::shared_ptr<Texture>& tex, const Rect2& rect, const Rect2& source,
                                  Color modulate = Color(1.0f), bool flip_h = false, bool flip_v = false);

    // Shapes. Outlines are `width` wide, inside the rectangle's edge.
    void draw_rect(const Rect2& rect, Color color, bool filled = true, float width = 1.0f);
    void draw_rounded_rect(const Rect2& rect, Color color, float radius, bool filled = true, float width = 1.0f);
    // Fill, then a border of `border_width` (corners of `radius`, 0 for square).
    void draw_bordered_rect(const Rect2& rect, Color fill, Color border, float border_width, float radius = 0.0f);
    void draw_circle(Vec2 center, float radius, Color color);
    void draw_ring(Vec2 center, float inner_radius, float outer_radius, Color color, int segments = 48);
    // Angles in radians, clockwise on screen from +x; `points` along the arc.
    void draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int points, Color color,
                  float width = 1.0f);
    void draw_line(Vec2 from, Vec2 to, Color color, float width = 1.0f);
    void draw_polyline(const std::vector<Vec2>& points, Color color, float width = 1.0f, bool closed = false);
    // Any simple polygon, concave too (ear clipping); nothing is drawn for degenerate outlines.
    void draw_polygon(const std::vector<Vec2>& points, Color color);

    // Bitmap text: character k's cell (cropped to `source_size` pixels) goes to
    // first_cell + (advance * k, 0) with size `cell_size`. nullptr font: the built-in one.
    void draw_text(const BitmapFont* font, Vec2 first_cell, std::string_view text, Color color,
                   Vec2 cell_size = Vec2(9, 13), float advance = 9.0f, Vec2 source_size = Vec2(15, 15));
    // The same for code points already decoded (codes outside 32..255 draw as '?').
    void draw_glyphs(const BitmapFont* font, Vec2 first_cell, std::u32string_view codes, Color color,
                     Vec2 cell_size = Vec2(9, 13), float advance = 9.0f, Vec2 source_size = Vec2(15, 15));
    // Text at a pixel size with its top-left corner at `position` (cells font_size tall, square).
    void draw_string(const BitmapFont* font, Vec2 position, std::string_view text, float font_size, Color color);
    static float string_width(const BitmapFont* font, std::string_view text, float font_size);

    // A rectangle drawn by a screen shader material (the fade's iris), vertex colour `color`.
    void draw_material_rect(const Rect2& rect, Color color, std::shared_ptr<ShaderMaterial> material);

    const std::vector<CanvasCommand>& commands() const { return commands_; }
    const std::vector<Batch2D>& batches() const { return batches_; }
    // Commands of one kind, for tests.
    std::vector<const CanvasCommand*> commands_of(CanvasCommand::Kind kind) const;

    // Ear clipping: three indices per triangle into `points`; empty when the outline is degenerate.
    static std::vector<uint32_t> triangulate(const std::vector<Vec2>& points);

private:
    CanvasCommand& record(CanvasCommand::Kind kind);
    Batch2D& batch(const std::shared_ptr<Texture>& tex, const std::shared_ptr<ShaderMaterial>& material = nullptr);
    void quad(Batch2D& b, const Vec2 corners[4], const Vec2 uvs[4], Color color);
    void triangle(Batch2D& b, Vec2 a, Vec2 c, Vec2 d, Color color);
    void strip(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color, bool closed);
    void thick_polyline(const std::vector<Vec2>& points, Color color, float width, bool closed);
    void fill_convex(const std::vector<Vec2>& points, Color color);

    Vec2 size_;
    Transform2D transform_;
    TextureFilter filter_ = TextureFilter::Nearest;
    BlendMode blend_ = BlendMode::Alpha;
    std::vector<CanvasCommand> commands_;
    std::vector<Batch2D> batches_;
};

}  // namespace engine
