// Finding a surface's closed shells: corners welded by position, directed edges paired with their
// reverse, triangles joined across shared edges, and each closed group's winding from the sign of
// the volume it encloses. Shells that touch along an edge (boxes stacked face to face) share it
// between four or more triangles; such a group is kept only when the winding test shows it encloses
// space one way only.
#include "engine/render/closed_shells.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "engine/render/mesh.h"

namespace engine {

namespace {
// A shell whose enclosed volume is below this share of its bounds' volume counts as flat.
constexpr double FLAT_VOLUME_SHARE = 1e-4;
// Groups joined across edges that more than two triangles share are tested point by point against
// all their triangles; bigger ones are left as they are.
constexpr size_t MAX_TOUCHING_GROUP_TRIANGLES = 512;
// The test points lie this share of the group's size off each triangle's centre.
constexpr float PROBE_OFFSET_SHARE = 1e-3f;
// A ray that passes this close to a triangle's edge (in barycentric terms) could be counted on the
// wrong side: the test then gives up and the group is left as it is.
constexpr double EDGE_GRAZE = 1e-6;

struct PositionKey {
    uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};

struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        return size_t(k.x) * 73856093u ^ size_t(k.y) * 19349663u ^ size_t(k.z) * 83492791u;
    }
};

// +0.0f folds -0.0f onto 0.0f, so the two weld.
PositionKey key_of(const Vec3& p) {
    return {std::bit_cast<uint32_t>(p.x + 0.0f), std::bit_cast<uint32_t>(p.y + 0.0f), std::bit_cast<uint32_t>(p.z + 0.0f)};
}

uint64_t edge_key(uint32_t from, uint32_t to) { return uint64_t(from) << 32 | to; }

uint32_t find(std::vector<uint32_t>& parent, uint32_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

struct Triangle {
    glm::dvec3 p[3];
};

// The rays of the winding test all run one way: off every axis and diagonal, so that they run along
// no edge of boxy content.
const glm::dvec3 RAY = glm::normalize(glm::dvec3(0.5772156649, 0.6180339887, 0.5358979324));
// Two directions across the rays, in which a triangle's shadow is bounded.
const glm::dvec3 ACROSS_U = glm::normalize(glm::cross(RAY, glm::dvec3(0, 0, 1)));
const glm::dvec3 ACROSS_V = glm::cross(RAY, ACROSS_U);

// A triangle with the box of its shadow across the rays: a ray starting outside it cannot meet it.
struct Target {
    Triangle t;
    double u0, u1, v0, v1;
};

std::vector<Target> targets_of(const std::vector<Triangle>& triangles, double margin) {
    std::vector<Target> out;
    out.reserve(triangles.size());
    for (const Triangle& t : triangles) {
        Target g{t, 1e300, -1e300, 1e300, -1e300};
        for (const glm::dvec3& p : t.p) {
            const double u = glm::dot(p, ACROSS_U), v = glm::dot(p, ACROSS_V);
            g.u0 = std::min(g.u0, u - margin);
            g.u1 = std::max(g.u1, u + margin);
            g.v0 = std::min(g.v0, v - margin);
            g.v1 = std::max(g.v1, v + margin);
        }
        out.push_back(g);
    }
    return out;
}

// How many times the closed group of `targets` winds round `point`, counted along a ray: +1 for
// each triangle the ray leaves through its front, -1 for each it enters. Empty when the ray grazes
// an edge and the count cannot be trusted.
std::optional<int> winding_at(const glm::dvec3& point, const std::vector<Target>& targets) {
    const double pu = glm::dot(point, ACROSS_U), pv = glm::dot(point, ACROSS_V);
    int winding = 0;
    for (const Target& g : targets) {
        if (pu < g.u0 || pu > g.u1 || pv < g.v0 || pv > g.v1) continue;
        const Triangle& t = g.t;
        const glm::dvec3 e1 = t.p[1] - t.p[0], e2 = t.p[2] - t.p[0];
        const glm::dvec3 h = glm::cross(RAY, e2);
        const double det = glm::dot(e1, h);
        if (std::abs(det) < 1e-18) continue;   // the ray runs parallel to the triangle
        const glm::dvec3 s = point - t.p[0];
        const double u = glm::dot(s, h) / det;
        const glm::dvec3 q = glm::cross(s, e1);
        const double v = glm::dot(RAY, q) / det;
        const double along = glm::dot(e2, q) / det;
        if (u < -EDGE_GRAZE || v < -EDGE_GRAZE || u + v > 1.0 + EDGE_GRAZE || along <= 0.0) continue;
        if (u < EDGE_GRAZE || v < EDGE_GRAZE || u + v > 1.0 - EDGE_GRAZE) return std::nullopt;
        winding += glm::dot(glm::cross(e1, e2), RAY) > 0.0 ? 1 : -1;
    }
    return winding;
}

// Whether the closed group of `triangles` winds round space one way only: never below zero for
// `sign` 1, never above for -1. Crossing a face towards its front lowers the winding by one, so the
// region where it is lowest lies in front of every face that bounds it, and the highest behind:
// testing just in front of every face (behind, for -1) finds it. Two shells wound opposite ways
// that touch fail the test.
bool winds_one_way(const std::vector<Triangle>& triangles, int sign, double offset) {
    const std::vector<Target> targets = targets_of(triangles, offset);
    for (const Triangle& t : triangles) {
        const glm::dvec3 centre = (t.p[0] + t.p[1] + t.p[2]) / 3.0;
        const glm::dvec3 n = glm::cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
        if (glm::length(n) <= 0.0) return false;
        const std::optional<int> w = winding_at(centre + glm::normalize(n) * (offset * double(sign)), targets);
        if (!w || *w * sign < 0) return false;
    }
    return true;
}
}  // namespace

bool ClosedShells::outside(const Aabb& b, const Vec3& point, float margin) {
    const Vec3 lo = b.position - Vec3(margin), hi = b.end() + Vec3(margin);
    return !(point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z && point.z <= hi.z);
}

bool ClosedShells::outside_all(const std::vector<Aabb>& bounds, const Vec3& point, float margin) {
    for (const Aabb& b : bounds)
        if (!outside(b, point, margin)) return false;
    return true;
}

ClosedShells ClosedShells::build(const SurfaceArrays& a) {
    ClosedShells out;
    const size_t count = a.triangle_count();
    if (count == 0) return out;

    // Corners welded by position; the original index of each corner kept for the output.
    std::unordered_map<PositionKey, uint32_t, PositionHash> welded;
    std::vector<uint32_t> weld_of(a.positions.size());
    for (size_t v = 0; v < a.positions.size(); ++v)
        weld_of[v] = welded.emplace(key_of(a.positions[v]), uint32_t(welded.size())).first->second;
    auto corner = [&](size_t t, int k) { return a.indices.empty() ? uint32_t(t * 3 + size_t(k)) : a.indices[t * 3 + size_t(k)]; };

    // Each directed edge with the triangle that runs it, sorted: the runs of one edge lie together.
    struct Run {
        uint64_t edge;
        uint32_t triangle;
        bool operator<(const Run& o) const { return edge != o.edge ? edge < o.edge : triangle < o.triangle; }
    };
    std::vector<Run> runs;
    runs.reserve(count * 3);
    std::vector<bool> open(count, false);
    for (size_t t = 0; t < count; ++t) {
        const uint32_t w[3] = {weld_of[corner(t, 0)], weld_of[corner(t, 1)], weld_of[corner(t, 2)]};
        if (w[0] == w[1] || w[1] == w[2] || w[2] == w[0]) open[t] = true;
        for (int k = 0; k < 3; ++k) runs.push_back({edge_key(w[k], w[(k + 1) % 3]), uint32_t(t)});
    }
    std::sort(runs.begin(), runs.end());
    // The runs of `edge`, as a range of `runs`.
    auto runs_of = [&](uint64_t edge) {
        const auto first = std::lower_bound(runs.begin(), runs.end(), Run{edge, 0});
        auto last = first;
        while (last != runs.end() && last->edge == edge) ++last;
        return std::pair(first, last);
    };

    // Triangles joined across edges. An edge run as often one way as the other closes there; one
    // that is not is open. An edge shared by more than two triangles marks its group as touching.
    std::vector<uint32_t> parent(count);
    std::iota(parent.begin(), parent.end(), 0u);
    std::vector<bool> touching(count, false);
    for (auto first = runs.begin(); first != runs.end();) {
        auto last = first;
        while (last != runs.end() && last->edge == first->edge) ++last;
        const uint32_t from = uint32_t(first->edge >> 32), to = uint32_t(first->edge);
        const auto [back_first, back_last] = runs_of(edge_key(to, from));
        // Each edge once: from its lower corner, or from the only way it is run.
        if (from < to || back_first == back_last) {
            const bool balanced = last - first == back_last - back_first;
            const bool shared = last - first > 1;
            for (const auto& [begin, end] : {std::pair(first, last), std::pair(back_first, back_last)})
                for (auto r = begin; r != end; ++r) {
                    parent[find(parent, r->triangle)] = find(parent, first->triangle);
                    if (!balanced) open[r->triangle] = true;
                    if (shared) touching[r->triangle] = true;
                }
        }
        first = last;
    }

    // Per group: closed or not, enclosed volume, bounds.
    struct Group {
        bool open = false;
        bool touching = false;
        std::vector<Triangle> triangles;   // of a touching group, for the winding test
        double volume = 0.0;
        Vec3 lo{0.0f}, hi{0.0f};
        bool any = false;
        float channel0 = std::numeric_limits<float>::quiet_NaN();   // shared by every corner so far
    };
    std::vector<Group> groups(count);
    for (size_t t = 0; t < count; ++t) {
        Group& g = groups[find(parent, uint32_t(t))];
        g.open = g.open || open[t];
        g.touching = g.touching || touching[t];
        const Vec3 p0 = a.positions[corner(t, 0)], p1 = a.positions[corner(t, 1)], p2 = a.positions[corner(t, 2)];
        g.volume += glm::dot(glm::dvec3(p0), glm::cross(glm::dvec3(p1), glm::dvec3(p2))) / 6.0;
        for (int k = 0; k < 3; ++k) {
            const Vec3& p = a.positions[corner(t, k)];
            const float c = a.custom0.size() == a.positions.size() ? a.custom0[corner(t, k)].x
                                                                    : std::numeric_limits<float>::quiet_NaN();
            if (!g.any) g.channel0 = c;
            else if (!(c == g.channel0)) g.channel0 = std::numeric_limits<float>::quiet_NaN();
            g.lo = g.any ? glm::min(g.lo, p) : p;
            g.hi = g.any ? glm::max(g.hi, p) : p;
            g.any = true;
        }
    }
    for (size_t t = 0; t < count; ++t) {
        Group& g = groups[find(parent, uint32_t(t))];
        if (!g.touching || g.open || g.triangles.size() > MAX_TOUCHING_GROUP_TRIANGLES) continue;
        g.triangles.push_back({{glm::dvec3(a.positions[corner(t, 0)]), glm::dvec3(a.positions[corner(t, 1)]),
                                glm::dvec3(a.positions[corner(t, 2)])}});
    }
    // 1: wound outward, -1: inward, 0: left as it is.
    std::vector<int> winding(count, 0);
    for (size_t r = 0; r < count; ++r) {
        const Group& g = groups[r];
        if (!g.any || g.open) continue;
        const Vec3 extent = g.hi - g.lo;
        const double box_volume = double(extent.x) * double(extent.y) * double(extent.z);
        if (box_volume <= 0.0 || std::abs(g.volume) < FLAT_VOLUME_SHARE * box_volume) continue;
        const int sign = g.volume > 0.0 ? 1 : -1;
        if (g.touching && (g.triangles.size() > MAX_TOUCHING_GROUP_TRIANGLES ||
                           !winds_one_way(g.triangles, sign, double(glm::length(extent)) * PROBE_OFFSET_SHARE)))
            continue;
        winding[r] = sign;
        out.bounds.push_back(Aabb(g.lo, extent));
        out.shared_channel0.push_back(g.channel0);
    }
    if (out.bounds.empty()) return out;

    out.indices.reserve(count * 3);
    for (int pass : {1, -1, 0}) {
        for (size_t t = 0; t < count; ++t)
            if (winding[find(parent, uint32_t(t))] == pass)
                for (int k = 0; k < 3; ++k) out.indices.push_back(corner(t, k));
        if (pass == 1) out.outward_index_count = uint32_t(out.indices.size());
        if (pass == -1) out.inward_index_count = uint32_t(out.indices.size()) - out.outward_index_count;
    }
    return out;
}

}  // namespace engine
