// Canvas: command recording and tessellation into screen batches.
#include "engine/canvas/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int MIN_SEGMENTS = 24;
constexpr int MAX_SEGMENTS = 128;
constexpr int CORNER_SEGMENTS = 6;

// One segment per pixel of radius, within the bounds: a radius of 10 gives 24, 60 gives 60 and 500
// gives 128.
int segments_for(float radius_px) { return std::clamp(int(radius_px), MIN_SEGMENTS, MAX_SEGMENTS); }

// Outline of a rectangle with round corners, clockwise on screen, starting at the top-left arc.
std::vector<Vec2> rounded_outline(const Rect2& r, float radius) {
    // Cut to half the shorter side so that the arcs cannot overlap: 50 on a 40 by 20 rectangle
    // becomes 10. A square outline has 4 points and a round one 28, which matters to strip, as it
    // pairs two outlines point by point.
    radius = std::clamp(radius, 0.0f, std::min(r.size.x, r.size.y) * 0.5f);
    Vec2 a = r.position, b = r.end();
    if (radius <= 0.0f) return {a, Vec2(b.x, a.y), b, Vec2(a.x, b.y)};
    const Vec2 centres[4] = {a + Vec2(radius), Vec2(b.x - radius, a.y + radius), b - Vec2(radius),
                             Vec2(a.x + radius, b.y - radius)};
    std::vector<Vec2> pts;
    for (int c = 0; c < 4; ++c) {
        float start = PI + float(c) * PI * 0.5f;
        for (int i = 0; i <= CORNER_SEGMENTS; ++i) {
            float t = start + PI * 0.5f * float(i) / float(CORNER_SEGMENTS);
            pts.push_back(centres[c] + radius * Vec2(std::cos(t), std::sin(t)));
        }
    }
    return pts;
}

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The signs do not mix when the point is on the same side of all three edges, whichever way the
// triangle winds. A point on an edge gives a 0 and counts as inside.
bool point_in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = cross2(b - a, p - a), d2 = cross2(c - b, p - b), d3 = cross2(a - c, p - c);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Normalises a rectangle with a negative size into a positive one plus flips.
void normalise(Rect2& r, bool& flip_h, bool& flip_v) {
    // Toggles the flip instead of setting it, so that negative widths in both target and source
    // cancel out. Position 10 with width -4 becomes position 6 with width 4.
    if (r.size.x < 0) { r.position.x += r.size.x; r.size.x = -r.size.x; flip_h = !flip_h; }
    if (r.size.y < 0) { r.position.y += r.size.y; r.size.y = -r.size.y; flip_v = !flip_v; }
}
}  // namespace

Canvas::Canvas(Vec2 size) : size_(size) {}

void Canvas::reset(Vec2 size) {
    size_ = size;
    transform_ = Transform2D();
    filter_ = TextureFilter::Nearest;
    blend_ = BlendMode::Alpha;
    commands_.clear();
    batches_.clear();
}

// Starts a command stamped with the transform and blend mode of this moment, so later changes do
// not affect it. Commands describe what was drawn; the triangles go into the batches separately.
CanvasCommand& Canvas::record(CanvasCommand::Kind kind) {
    CanvasCommand& c = commands_.emplace_back();
    c.kind = kind;
    c.transform = transform_;
    c.blend = blend_;
    return c;
}

// Only the last batch may be extended: joining an earlier one would draw the new triangles beneath
// whatever came between. A material always opens a batch of its own. Use the reference at once, as
// the next call may add to `batches_`.
Batch2D& Canvas::batch(const std::shared_ptr<Texture>& tex, const std::shared_ptr<ShaderMaterial>& material) {
    Batch2D want;
    want.texture = tex;
    want.material = material;
    want.linear_filter = filter_ == TextureFilter::Linear;
    want.blend = blend_;
    if (!batches_.empty() && batches_.back().compatible(want) && !material) return batches_.back();
    batches_.push_back(std::move(want));
    return batches_.back();
}

// Corners go around the outline, and the quad is split along the diagonal from 0 to 2. Vertices
// are transformed here, so shapes drawn under different transforms can share a batch.
void Canvas::quad(Batch2D& b, const Vec2 corners[4], const Vec2 uvs[4], Color color) {
    Vertex2D v[4];
    for (int i = 0; i < 4; ++i) v[i] = {transform_.xform(corners[i]), uvs[i], color};
    for (int i : {0, 1, 2, 0, 2, 3}) b.vertices.push_back(v[i]);
}

void Canvas::triangle(Batch2D& b, Vec2 a, Vec2 c, Vec2 d, Color color) {
    b.vertices.push_back({transform_.xform(a), Vec2(0), color});
    b.vertices.push_back({transform_.xform(c), Vec2(0), color});
    b.vertices.push_back({transform_.xform(d), Vec2(0), color});
}

// Joins matching points of two outlines with quads. Closed, n points give n quads, the last
// leading back to point 0; open, they give n - 1. Points that only the longer outline has are
// ignored.
void Canvas::strip(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color, bool closed) {
    Batch2D& b = batch(nullptr);
    size_t n = std::min(outer.size(), inner.size());
    size_t segs = closed ? n : (n > 0 ? n - 1 : 0);
    const Vec2 uv[4] = {Vec2(0), Vec2(0), Vec2(0), Vec2(0)};
    for (size_t i = 0; i < segs; ++i) {
        size_t j = (i + 1) % n;
        const Vec2 q[4] = {outer[i], outer[j], inner[j], inner[i]};
        quad(b, q, uv, color);
    }
}

// A fan around the first point, n - 2 triangles for n points. It covers the right area only for a
// convex outline, which is why draw_polygon triangulates instead.
void Canvas::fill_convex(const std::vector<Vec2>& pts, Color color) {
    if (pts.size() < 3) return;
    Batch2D& b = batch(nullptr);
    for (size_t i = 1; i + 1 < pts.size(); ++i) triangle(b, pts[0], pts[i], pts[i + 1], color);
}

void Canvas::thick_polyline(const std::vector<Vec2>& pts, Color color, float width, bool closed) {
    if (pts.size() < 2) return;
    Batch2D& b = batch(nullptr);
    const Vec2 uv[4] = {Vec2(0), Vec2(0), Vec2(0), Vec2(0)};
    size_t segs = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < segs; ++i) {
        Vec2 a = pts[i], c = pts[(i + 1) % pts.size()];
        Vec2 d = c - a;
        float len = glm::length(d);
        // A repeated point gives no direction, and dividing by its length of 0 would put NaN into
        // the vertices.
        if (len <= 0.0f) continue;
        // Half the width to each side: from (0,0) to (10,0) at width 4, n is (0,2) and the quad
        // spans y from -2 to 2. Each segment is a separate quad, with no join shaped at the
        // corners.
        Vec2 n = Vec2(-d.y, d.x) / len * (width * 0.5f);
        const Vec2 q[4] = {a + n, c + n, c - n, a - n};
        quad(b, q, uv, color);
    }
}

void Canvas::draw_texture(const std::shared_ptr<Texture>& tex, Vec2 position, Color modulate) {
    if (!tex) return;
    draw_texture_rect(tex, Rect2(position, tex->size()), modulate);
}

void Canvas::draw_texture_rect(const std::shared_ptr<Texture>& tex, const Rect2& rect, Color modulate, bool flip_h,
                               bool flip_v) {
    if (!tex) return;
    draw_texture_rect_region(tex, rect, Rect2(Vec2(0), tex->size()), modulate, flip_h, flip_v);
}

void Canvas::draw_texture_rect_region(const std::shared_ptr<Texture>& tex, const Rect2& rect_in, const Rect2& source_in,
                                      Color modulate, bool flip_h, bool flip_v) {
    if (!tex) return;
    Rect2 rect = rect_in, source = source_in;
    normalise(rect, flip_h, flip_v);
    normalise(source, flip_h, flip_v);
    CanvasCommand& c = record(CanvasCommand::Kind::Texture);
    c.rect = rect;
    c.source = source;
    c.color = modulate;
    c.texture = tex;
    c.flip_h = flip_h;
    c.flip_v = flip_v;
    // Sizes below 1 are raised to avoid dividing by 0. A 16 by 16 source at (16,0) in a 64 by 32
    // texture gives u0 (0.25,0) and u1 (0.5,0.5); a horizontal flip swaps 0.25 and 0.5 and leaves
    // the corners alone.
    Vec2 ts = glm::max(tex->size(), Vec2(1));
    Vec2 u0 = source.position / ts, u1 = source.end() / ts;
    if (flip_h) std::swap(u0.x, u1.x);
    if (flip_v) std::swap(u0.y, u1.y);
    const Vec2 q[4] = {rect.position, Vec2(rect.end().x, rect.position.y), rect.end(), Vec2(rect.position.x, rect.end().y)};
    const Vec2 uv[4] = {u0, Vec2(u1.x, u0.y), u1, Vec2(u0.x, u1.y)};
    quad(batch(tex), q, uv, modulate);
}

void Canvas::draw_rect(const Rect2& rect, Color color, bool filled, float width) {
    CanvasCommand& c = record(CanvasCommand::Kind::Rect);
    c.rect = rect;
    c.color = color;
    c.filled = filled;
    c.width = width;
    // The border lies inside the rectangle, so once its sides meet there is no hole left: width 6
    // on 20 by 10 takes 12 of the 10 available and is filled.
    if (filled || width * 2 >= std::min(rect.size.x, rect.size.y)) {
        fill_convex(rounded_outline(rect, 0), color);
        return;
    }
    Rect2 inner(rect.position + Vec2(width), rect.size - Vec2(2 * width));
    strip(rounded_outline(rect, 0), rounded_outline(inner, 0), color, true);
}

void Canvas::draw_rounded_rect(const Rect2& rect, Color color, float radius, bool filled, float width) {
    CanvasCommand& c = record(CanvasCommand::Kind::RoundedRect);
    c.rect = rect;
    c.color = color;
    c.radius = radius;
    c.filled = filled;
    c.width = width;
    if (filled) {
        fill_convex(rounded_outline(rect, radius), color);
        return;
    }
    // The inner outline keeps the same number of points: its radius shrinks by the width (down to a
    // tiny one rather than 0, so both outlines have arcs).
    Rect2 inner(rect.position + Vec2(width), glm::max(rect.size - Vec2(2 * width), Vec2(0)));
    // Clamped here as well, so that the width comes off the radius the outer outline really has:
    // 50 on 40 by 20 is 10, and a width of 3 then leaves 7 for the inner one.
    float r = std::clamp(radius, 0.0f, std::min(rect.size.x, rect.size.y) * 0.5f);
    // Square corners need their own branch, since the tiny inner radius below would pair an inner
    // outline that has arcs with an outer one of 4 points.
    if (r <= 0.0f) {
        strip(rounded_outline(rect, 0), rounded_outline(inner, 0), color, true);
        return;
    }
    strip(rounded_outline(rect, r), rounded_outline(inner, std::max(r - width, 1e-3f)), color, true);
}

void Canvas::draw_bordered_rect(const Rect2& rect, Color fill, Color border, float border_width, float radius) {
    draw_rounded_rect(rect, fill, radius, true);
    if (border_width > 0.0f) draw_rounded_rect(rect, border, radius, false, border_width);
}

void Canvas::draw_circle(Vec2 center, float radius, Color color) {
    CanvasCommand& c = record(CanvasCommand::Kind::Circle);
    c.rect = Rect2(center - Vec2(radius), Vec2(2 * radius));
    c.radius = radius;
    c.color = color;
    // Goes by the size after the transform's horizontal scale: radius 10 at scale 5 gets 50
    // segments. The last point stops short of a full turn, as the fan closes by itself.
    int n = segments_for(radius * transform_.scale().x);
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        float t = TAU * float(i) / float(n);
        pts.push_back(center + radius * Vec2(std::cos(t), std::sin(t)));
    }
    fill_convex(pts, color);
}

void Canvas::draw_ring(Vec2 center, float inner_radius, float outer_radius, Color color, int segments) {
    CanvasCommand& c = record(CanvasCommand::Kind::Ring);
    c.rect = Rect2(center - Vec2(outer_radius), Vec2(2 * outer_radius));
    c.radius = outer_radius;
    c.inner_radius = inner_radius;
    c.color = color;
    segments = std::clamp(segments, 3, 1024);
    std::vector<Vec2> outer, inner;
    for (int i = 0; i < segments; ++i) {
        float t = TAU * float(i) / float(segments);
        Vec2 d(std::cos(t), std::sin(t));
        outer.push_back(center + outer_radius * d);
        inner.push_back(center + inner_radius * d);
    }
    strip(outer, inner, color, true);
}

void Canvas::draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int points, Color color,
                      float width) {
    CanvasCommand& c = record(CanvasCommand::Kind::Arc);
    c.rect = Rect2(center - Vec2(radius), Vec2(2 * radius));
    c.radius = radius;
    c.start_angle = start_angle;
    c.end_angle = end_angle;
    c.color = color;
    c.width = width;
    // At least 2, since the step divides by points - 1. Both end angles are included, so 5 points
    // from 0 to PI lie PI/4 apart. The stroke straddles the radius: 20 with width 4 covers 18 to
    // 22.
    points = std::clamp(points, 2, 4096);
    std::vector<Vec2> outer, inner;
    for (int i = 0; i < points; ++i) {
        float t = start_angle + (end_angle - start_angle) * float(i) / float(points - 1);
        Vec2 d(std::cos(t), std::sin(t));
        outer.push_back(center + (radius + width * 0.5f) * d);
        inner.push_back(center + (radius - width * 0.5f) * d);
    }
    strip(outer, inner, color, false);
}

void Canvas::draw_line(Vec2 from, Vec2 to, Color color, float width) {
    CanvasCommand& c = record(CanvasCommand::Kind::Line);
    c.points = {from, to};
    c.color = color;
    c.width = width;
    thick_polyline({from, to}, color, width, false);
}

void Canvas::draw_polyline(const std::vector<Vec2>& points, Color color, float width, bool closed) {
    CanvasCommand& c = record(CanvasCommand::Kind::Polyline);
    c.points = points;
    c.color = color;
    c.width = width;
    // For this kind of command `filled` carries the closed flag.
    c.filled = closed;
    thick_polyline(points, color, width, closed);
}

void Canvas::draw_polygon(const std::vector<Vec2>& points, Color color) {
    CanvasCommand& c = record(CanvasCommand::Kind::Polygon);
    c.points = points;
    c.color = color;
    std::vector<uint32_t> tris = triangulate(points);
    if (tris.empty()) return;
    Batch2D& b = batch(nullptr);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) triangle(b, points[tris[i]], points[tris[i + 1]], points[tris[i + 2]], color);
}

void Canvas::draw_text(const BitmapFont* font, Vec2 first_cell, std::string_view text, Color color, Vec2 cell_size,
                       float advance, Vec2 source_size) {
    draw_glyphs(font, first_cell, BitmapFont::decode_utf8(text), color, cell_size, advance, source_size);
}

// Lays the codes on a single row, `advance` apart: with 12, the fourth cell starts 36 to the
// right. `cell_size` is the size drawn, `source_size` the part read from the font texture, and the
// command's `width` holds the advance.
void Canvas::draw_glyphs(const BitmapFont* font, Vec2 first_cell, std::u32string_view codes, Color color,
                         Vec2 cell_size, float advance, Vec2 source_size) {
    if (!font) font = BitmapFont::builtin().get();
    CanvasCommand& c = record(CanvasCommand::Kind::Text);
    c.text = BitmapFont::encode_utf8(codes);
    c.rect = Rect2(first_cell, cell_size);
    c.source = Rect2(Vec2(0), source_size);
    c.color = color;
    c.width = advance;
    c.texture = font->texture();
    const auto& tex = font->texture();
    Vec2 ts = glm::max(tex->size(), Vec2(1));
    Batch2D& b = batch(tex);
    for (size_t k = 0; k < codes.size(); ++k) {
        Vec4 cell = font->cell_region(uint32_t(codes[k]));
        Vec2 u0 = Vec2(cell.x, cell.y) / ts, u1 = (Vec2(cell.x, cell.y) + source_size) / ts;
        Vec2 p = first_cell + Vec2(advance * float(k), 0);
        const Vec2 q[4] = {p, p + Vec2(cell_size.x, 0), p + cell_size, p + Vec2(0, cell_size.y)};
        const Vec2 uv[4] = {u0, Vec2(u1.x, u0.y), u1, Vec2(u0.x, u1.y)};
        quad(b, q, uv, color);
    }
}

// `font_size` is the height of a cell, and the width follows the font's proportions: an 8 by 16
// cell at size 32 is drawn 16 wide. string_width uses the same formula, so the two have to change
// together.
void Canvas::draw_string(const BitmapFont* font, Vec2 position, std::string_view text, float font_size, Color color) {
    if (!font) font = BitmapFont::builtin().get();
    Vec2 cell(font_size * float(font->cell_width()) / float(font->cell_height()), font_size);
    draw_text(font, position, text, color, cell, cell.x, Vec2(float(font->cell_width()), float(font->cell_height())));
}

float Canvas::string_width(const BitmapFont* font, std::string_view text, float font_size) {
    if (!font) font = BitmapFont::builtin().get();
    return float(BitmapFont::decode_utf8(text).size()) * font_size * float(font->cell_width()) / float(font->cell_height());
}

void Canvas::draw_material_rect(const Rect2& rect, Color color, std::shared_ptr<ShaderMaterial> material) {
    CanvasCommand& c = record(CanvasCommand::Kind::MaterialRect);
    c.rect = rect;
    c.color = color;
    c.material = material;
    const Vec2 q[4] = {rect.position, Vec2(rect.end().x, rect.position.y), rect.end(), Vec2(rect.position.x, rect.end().y)};
    const Vec2 uv[4] = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    quad(batch(nullptr, material), q, uv, color);
}

// The pointers lead into `commands_`, so use them before drawing more or calling reset.
std::vector<const CanvasCommand*> Canvas::commands_of(CanvasCommand::Kind kind) const {
    std::vector<const CanvasCommand*> out;
    for (const CanvasCommand& c : commands_)
        if (c.kind == kind) out.push_back(&c);
    return out;
}

// Ear clipping: cuts off one convex corner at a time, provided no other remaining point lies in
// its triangle, and returns index triples into `points`. The square (0,0), (1,0), (1,1), (0,1)
// gives 3,0,1 and then 1,2,3. Fewer than 3 points, or an area near 0, give an empty result.
std::vector<uint32_t> Canvas::triangulate(const std::vector<Vec2>& points) {
    std::vector<uint32_t> out;
    size_t n = points.size();
    if (n < 3) return out;
    float area = 0;
    for (size_t i = 0; i < n; ++i) area += cross2(points[i], points[(i + 1) % n]);
    if (std::abs(area) < 1e-9f) return out;
    // `area` is twice the signed area, and its sign tells the winding. Multiplying each turn by
    // that sign makes convex corners positive for either direction.
    float sign = area > 0 ? 1.0f : -1.0f;
    std::vector<uint32_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = uint32_t(i);
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            uint32_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vec2 a = points[ia], b = points[ib], c = points[ic];
            float turn = cross2(b - a, c - b) * sign;
            if (turn <= 0) continue;   // reflex or straight corner: not an ear
            bool blocked = false;
            for (uint32_t j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (point_in_triangle(points[j], a, b, c)) { blocked = true; break; }
            }
            if (blocked) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Only straight corners are left (collinear points): drop one and go on.
            bool dropped = false;
            for (size_t i = 0; i < idx.size(); ++i) {
                Vec2 a = points[idx[(i + idx.size() - 1) % idx.size()]], b = points[idx[i]], c = points[idx[(i + 1) % idx.size()]];
                if (std::abs(cross2(b - a, c - b)) < 1e-9f) { idx.erase(idx.begin() + long(i)); dropped = true; break; }
            }
            // Discards the triangles cut so far as well, so draw_polygon never draws part of such
            // a shape.
            if (!dropped) return {};   // self-intersecting outline
        }
    }
    if (idx.size() == 3) {
        Vec2 a = points[idx[0]], b = points[idx[1]], c = points[idx[2]];
        if (std::abs(cross2(b - a, c - a)) > 1e-9f) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    }
    return out;
}

}  // namespace engine
