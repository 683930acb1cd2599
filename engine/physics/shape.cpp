// Shape: sizes, triangle lists and the Bullet shape built from them.
#include "engine/physics/shape.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/bullet_glue.h"

namespace engine {

namespace {

// Bullet keeps a margin inside boxes and cylinders; it must stay below half the smallest size.
constexpr float BOX_MARGIN = 0.04f;
// Hulls are grown by their margin; kept small so the hull stays close to its points.
constexpr float HULL_MARGIN = 0.01f;

// NaN and both infinities become MIN_SIZE rather than a huge size, so an infinite radius gives the
// smallest shape, and -2 gives 0.001.
float clamp_size(float v) { return std::isfinite(v) ? std::max(v, Shape::MIN_SIZE) : Shape::MIN_SIZE; }

std::string label(std::string_view source) { return source.empty() ? std::string("(unnamed)") : std::string(source); }

// Half of the smallest half extent, capped at BOX_MARGIN. For half extents (0.5, 0.02, 0.5) this
// gives 0.01, so the core left after subtracting the margin stays positive on each axis.
float inner_margin(const Vec3& half) { return std::min(BOX_MARGIN, 0.5f * std::min({half.x, half.y, half.z})); }

}  // namespace

std::shared_ptr<Shape> Shape::box(const Vec3& half_extents) {
    auto s = std::make_shared<Shape>(Kind::Box);
    s->set_half_extents(half_extents);
    return s;
}

std::shared_ptr<Shape> Shape::sphere(float radius) {
    auto s = std::make_shared<Shape>(Kind::Sphere);
    s->set_radius(radius);
    return s;
}

std::shared_ptr<Shape> Shape::capsule(float radius, float height) {
    auto s = std::make_shared<Shape>(Kind::Capsule);
    // The radius is stored directly because set_height() needs it for the capsule's minimum height
    // and does the one rebuild for both sizes. capsule(0.5, 0.6) ends with height 1.0.
    s->radius_ = clamp_size(radius);
    s->set_height(height);
    return s;
}

std::shared_ptr<Shape> Shape::cylinder(float radius, float height) {
    auto s = std::make_shared<Shape>(Kind::Cylinder);
    s->radius_ = clamp_size(radius);
    s->set_height(height);
    return s;
}

std::shared_ptr<Shape> Shape::convex_hull(std::vector<Vec3> points, std::string_view source) {
    auto s = std::make_shared<Shape>(Kind::ConvexHull);
    s->set_points(std::move(points), source);
    return s;
}

std::shared_ptr<Shape> Shape::triangle_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices,
                                            std::string_view source) {
    auto s = std::make_shared<Shape>(Kind::TriangleMesh);
    s->set_triangles(std::move(vertices), std::move(indices), source);
    return s;
}

// impl_ is non-null from the start, so impl() can be called on a new shape. The four sized kinds
// get a Bullet shape from the default sizes at once; a hull or mesh stays empty, without a
// warning, until its data is set.
Shape::Shape(Kind kind) : kind_(kind), impl_(std::make_unique<Impl>()) {
    if (kind_ == Kind::Box || kind_ == Kind::Sphere || kind_ == Kind::Capsule || kind_ == Kind::Cylinder) rebuild({});
}

Shape::~Shape() = default;

bool Shape::is_empty() const { return impl_->shape == nullptr; }

void Shape::set_half_extents(const Vec3& h) {
    half_extents_ = Vec3(clamp_size(h.x), clamp_size(h.y), clamp_size(h.z));
    rebuild({});
}

void Shape::set_radius(float radius) {
    radius_ = clamp_size(radius);
    // A capsule cannot be shorter than its two caps: with height 1.0, a new radius of 0.8 raises
    // the height to 1.6. Shrinking the radius later does not bring the old height back.
    if (kind_ == Kind::Capsule) height_ = std::max(height_, 2.0f * radius_);
    rebuild({});
}

void Shape::set_height(float height) {
    height_ = clamp_size(height);
    if (kind_ == Kind::Capsule) height_ = std::max(height_, 2.0f * radius_);
    rebuild({});
}

void Shape::set_points(std::vector<Vec3> points, std::string_view source) {
    std::erase_if(points, [](const Vec3& p) { return !math::is_finite(p); });
    points_ = std::move(points);
    rebuild(source);
}

void Shape::set_triangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices, std::string_view source) {
    if (indices.empty()) {
        // Rounds down to whole triangles: 7 vertices give 6 indices, and the last vertex is left
        // unused.
        indices.resize(vertices.size() / 3 * 3);
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint32_t(i);
    }
    // Keep the triangles that have valid indices, finite corners and an area.
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    size_t bad_indices = 0;
    // One or two indices left over at the end of the list are ignored.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // The range test must come before the vertices are read below. One bad index drops the
        // whole triangle.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
            ++bad_indices;
            continue;
        }
        const Vec3 &pa = vertices[a], &pb = vertices[b], &pc = vertices[c];
        if (!math::is_finite(pa) || !math::is_finite(pb) || !math::is_finite(pc)) continue;
        if (0.5f * glm::length(glm::cross(pb - pa, pc - pa)) < MIN_TRIANGLE_AREA) continue;
        kept.insert(kept.end(), {a, b, c});
    }
    // The vertices are kept whole, even those no kept triangle uses, because removing one would
    // shift the positions the indices refer to.
    points_ = std::move(vertices);
    indices_ = std::move(kept);
    // When no triangle survives, rebuild() gives its own warning, so this one is held back to
    // avoid two for the same mesh.
    if (bad_indices > 0 && !indices_.empty())
        Log::warning("Physics: triangle mesh " + label(source) + ": " + std::to_string(bad_indices) +
                     " triangles with vertex indices out of range were skipped");
    rebuild(source);
}

// Aabb takes a corner and a size, not two corners. A cylinder of radius 0.5 and height 2 gives
// corner (-0.5, -1, -0.5) and size (1, 2, 1).
Aabb Shape::bounds() const {
    switch (kind_) {
    case Kind::Box: return Aabb(-half_extents_, 2.0f * half_extents_);
    case Kind::Sphere: return Aabb(Vec3(-radius_), Vec3(2.0f * radius_));
    case Kind::Capsule:
    case Kind::Cylinder: return Aabb(Vec3(-radius_, -0.5f * height_, -radius_), Vec3(2.0f * radius_, height_, 2.0f * radius_));
    case Kind::ConvexHull:
    case Kind::TriangleMesh: {
        if (points_.empty()) return Aabb();
        // Starts as a zero-size box at the first point; starting from a default box could pull in
        // space the points do not cover.
        Aabb box(points_[0], Vec3(0.0f));
        for (const Vec3& p : points_) box = box.expand(p);
        return box;
    }
    }
    return Aabb();
}

// Builds a complete replacement from the stored sizes or points, then swaps it in. A hull or mesh
// with nothing usable still swaps, so the previous geometry goes away, is_empty() turns true and
// listeners are told.
void Shape::rebuild(std::string_view source) {
    auto next = std::make_unique<Impl>();
    switch (kind_) {
    case Kind::Box: {
        auto box = std::make_unique<btBoxShape>(to_bt(half_extents_));
        // btBoxShape keeps its margin inside the extents; a smaller margin for thin boxes.
        float m = inner_margin(half_extents_);
        box->setMargin(m);
        // Bullet adds the margin back around these dimensions, so core plus margin equals the
        // requested size: half extents (0.5, 0.02, 0.5) give a core of (0.49, 0.01, 0.49) with
        // margin 0.01.
        box->setImplicitShapeDimensions(to_bt(half_extents_) - btVector3(m, m, m));
        next->shape = std::move(box);
        break;
    }
    case Kind::Sphere: next->shape = std::make_unique<btSphereShape>(radius_); break;
    // btCapsuleShape wants the distance between the cap centres, not the total height: height 2
    // with radius 0.5 passes 1. When the height is just the two caps, it passes 0.
    case Kind::Capsule: next->shape = std::make_unique<btCapsuleShape>(radius_, std::max(0.0f, height_ - 2.0f * radius_)); break;
    case Kind::Cylinder: {
        Vec3 half(radius_, 0.5f * height_, radius_);
        auto cyl = std::make_unique<btCylinderShape>(to_bt(half));
        float m = inner_margin(half);
        cyl->setMargin(m);
        cyl->setImplicitShapeDimensions(to_bt(half) - btVector3(m, m, m));
        next->shape = std::move(cyl);
        break;
    }
    case Kind::ConvexHull: {
        if (points_.empty()) {
            Log::warning("Physics: convex hull " + label(source) + " has no points; it makes no collision");
            break;
        }
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update for each point; the single recalcLocalAabb()
        // after the loop does it once and must not be dropped.
        for (const Vec3& p : points_) hull->addPoint(to_bt(p), false);
        hull->recalcLocalAabb();
        hull->setMargin(HULL_MARGIN);
        next->shape = std::move(hull);
        break;
    }
    case Kind::TriangleMesh: {
        if (indices_.empty()) {
            Log::warning("Physics: triangle mesh " + label(source) + " has no usable triangles; it makes no collision");
            break;
        }
        next->vertices.reserve(points_.size());
        for (const Vec3& p : points_) next->vertices.push_back(to_bt(p));
        next->indices.assign(indices_.begin(), indices_.end());
        // Bullet keeps pointers into these two vectors instead of copying them, so both live in
        // the same Impl as the mesh and must not be resized afterwards. The vertex stride is
        // sizeof(btVector3), which is larger than three floats.
        next->mesh = std::make_unique<btTriangleIndexVertexArray>(
            int(next->indices.size() / 3), next->indices.data(), int(3 * sizeof(int)), int(next->vertices.size()),
            reinterpret_cast<btScalar*>(next->vertices.data()), int(sizeof(btVector3)));
        next->shape = std::make_unique<btBvhTriangleMeshShape>(next->mesh.get(), true, true);
        break;
    }
    }
    // Lets code that is handed a Bullet shape find its Shape. The address stays valid for the
    // object's life because a Shape can be neither copied nor moved.
    if (next->shape) next->shape->setUserPointer(this);
    // Bodies rebind to the new Bullet shape while the old one still exists.
    auto old = std::move(impl_);
    impl_ = std::move(next);
    // Listeners run inside this call and already see the new shape through impl(). Releasing the
    // old one earlier would leave bodies pointing at freed memory while they rebind.
    changed.emit();
    old.reset();
}

// Makes a separate shape, grown by margin, that the caller owns; the Shape and its bodies are
// untouched. Callers must handle null, which is the result for a triangle mesh or a hull without
// points.
std::unique_ptr<btConvexShape> make_query_shape(const Shape& shape, float margin) {
    margin = std::isfinite(margin) ? std::max(margin, 0.0f) : 0.0f;
    switch (shape.kind()) {
    case Shape::Kind::Box: {
        Vec3 half = shape.half_extents() + Vec3(margin);
        auto box = std::make_unique<btBoxShape>(to_bt(half));
        // Taken from the grown size: half extents of 0.5 with margin 0.1 become 0.6, made of a
        // 0.56 core and a 0.04 inner margin.
        float m = inner_margin(half);
        box->setMargin(m);
        box->setImplicitShapeDimensions(to_bt(half) - btVector3(m, m, m));
        return box;
    }
    case Shape::Kind::Sphere: return std::make_unique<btSphereShape>(shape.radius() + margin);
    case Shape::Kind::Capsule:
        // Only the radius grows, which also lengthens the ends: radius 0.5, height 2 and margin
        // 0.1 give a segment of 1 and a total height of 2.2.
        return std::make_unique<btCapsuleShape>(shape.radius() + margin, std::max(0.0f, shape.height() - 2.0f * shape.radius()));
    case Shape::Kind::Cylinder: {
        Vec3 half(shape.radius() + margin, 0.5f * shape.height() + margin, shape.radius() + margin);
        auto cyl = std::make_unique<btCylinderShape>(to_bt(half));
        float m = inner_margin(half);
        cyl->setMargin(m);
        cyl->setImplicitShapeDimensions(to_bt(half) - btVector3(m, m, m));
        return cyl;
    }
    case Shape::Kind::ConvexHull: {
        if (shape.points().empty()) return nullptr;
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& p : shape.points()) hull->addPoint(to_bt(p), false);
        hull->recalcLocalAabb();
        // The points stay where they are and the collision margin does the growing, so 0.1 gives
        // 0.11 in total.
        hull->setMargin(HULL_MARGIN + margin);
        return hull;
    }
    case Shape::Kind::TriangleMesh: return nullptr;
    }
    return nullptr;
}

}  // namespace engine
