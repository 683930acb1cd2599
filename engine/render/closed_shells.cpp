// Finding a surface's closed shells: corners welded by position, directed edges paired with their
// reverse, triangles joined across shared edges, and each closed group's winding from the sign of
// the volume it encloses.
#include "engine/render/closed_shells.h"

#include <bit>
#include <numeric>
#include <unordered_map>

#include "engine/render/mesh.h"

namespace engine {

namespace {
// A shell whose enclosed volume is below this share of its bounds' volume counts as flat.
constexpr double FLAT_VOLUME_SHARE = 1e-4;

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
}  // namespace

bool ClosedShells::outside_all(const std::vector<Aabb>& bounds, const Vec3& point, float margin) {
    for (const Aabb& b : bounds) {
        const Vec3 lo = b.position - Vec3(margin), hi = b.end() + Vec3(margin);
        if (point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z && point.z <= hi.z)
            return false;
    }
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

    // Each directed edge with the triangle that runs it; an edge run twice the same way spoils it.
    constexpr uint32_t SPOILT = UINT32_MAX;
    std::unordered_map<uint64_t, uint32_t> runs;
    std::vector<bool> open(count, false);
    for (size_t t = 0; t < count; ++t) {
        const uint32_t w[3] = {weld_of[corner(t, 0)], weld_of[corner(t, 1)], weld_of[corner(t, 2)]};
        if (w[0] == w[1] || w[1] == w[2] || w[2] == w[0]) open[t] = true;
        for (int k = 0; k < 3; ++k) {
            auto [it, fresh] = runs.emplace(edge_key(w[k], w[(k + 1) % 3]), uint32_t(t));
            if (!fresh) it->second = SPOILT;
        }
    }

    // Triangles joined across edges; a triangle with an edge that is not paired exactly once is open.
    std::vector<uint32_t> parent(count);
    std::iota(parent.begin(), parent.end(), 0u);
    for (size_t t = 0; t < count; ++t) {
        const uint32_t w[3] = {weld_of[corner(t, 0)], weld_of[corner(t, 1)], weld_of[corner(t, 2)]};
        for (int k = 0; k < 3; ++k) {
            const auto forward = runs.find(edge_key(w[k], w[(k + 1) % 3]));
            const auto back = runs.find(edge_key(w[(k + 1) % 3], w[k]));
            if (forward->second == SPOILT || back == runs.end() || back->second == SPOILT) {
                open[t] = true;
                if (back != runs.end() && back->second != SPOILT) parent[find(parent, back->second)] = find(parent, uint32_t(t));
                continue;
            }
            parent[find(parent, back->second)] = find(parent, uint32_t(t));
        }
    }

    // Per group: closed or not, enclosed volume, bounds.
    struct Group {
        bool open = false;
        double volume = 0.0;
        Vec3 lo{0.0f}, hi{0.0f};
        bool any = false;
    };
    std::vector<Group> groups(count);
    for (size_t t = 0; t < count; ++t) {
        Group& g = groups[find(parent, uint32_t(t))];
        g.open = g.open || open[t];
        const Vec3 p0 = a.positions[corner(t, 0)], p1 = a.positions[corner(t, 1)], p2 = a.positions[corner(t, 2)];
        g.volume += glm::dot(glm::dvec3(p0), glm::cross(glm::dvec3(p1), glm::dvec3(p2))) / 6.0;
        for (const Vec3& p : {p0, p1, p2}) {
            g.lo = g.any ? glm::min(g.lo, p) : p;
            g.hi = g.any ? glm::max(g.hi, p) : p;
            g.any = true;
        }
    }
    // 1: wound outward, -1: inward, 0: left as it is.
    std::vector<int> winding(count, 0);
    for (size_t r = 0; r < count; ++r) {
        const Group& g = groups[r];
        if (!g.any || g.open) continue;
        const Vec3 extent = g.hi - g.lo;
        const double box_volume = double(extent.x) * double(extent.y) * double(extent.z);
        if (box_volume <= 0.0 || std::abs(g.volume) < FLAT_VOLUME_SHARE * box_volume) continue;
        winding[r] = g.volume > 0.0 ? 1 : -1;
        out.bounds.push_back(Aabb(g.lo, extent));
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
