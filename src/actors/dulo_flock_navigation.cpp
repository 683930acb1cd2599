/*
 * Plans a short way round sheep, working in the ground plane. The positions gathered by
 * sheep_positions go to route, which drops the sheep that do not matter and returns the bare
 * destination when clear_segment finds the straight line free. Otherwise it builds a temporary
 * graph of points round the sheep and searches it. The cheap geometric test decides which points
 * are linked, while the guard's own clear_move is asked only about the legs of a chosen path.
 */
#include "actors/dulo_flock_navigation.h"

#include <cmath>

#include "actors/original_dulo.h"
#include "actors/route_graph.h"
#include "contracts/sheep_contract.h"
#include "engine/physics/collision_object.h"
#include "engine/scene/scene_tree.h"

namespace woolbane {

std::vector<engine::Vec3> DuloFlockNavigation::sheep_positions(const engine::Node& guard) {
    std::vector<engine::Vec3> out;
    engine::SceneTree* tree = guard.tree();
    if (!tree) return out;
    for (engine::Node* member : tree->group_members(SHEEP_GROUP)) {
        const auto* body = dynamic_cast<const engine::CollisionObject*>(member);
        if (!body || body->world() != guard.world() || !body->is_visible_in_tree()) continue;
        if (body->collision_layer() == 0) continue;
        if (const auto* sheep = dynamic_cast<const SheepContract*>(member); sheep && sheep->carried_by()) continue;
        if (body->shape_count() > 0 && body->is_shape_disabled(0)) continue;
        out.push_back(body->global_position());
    }
    return out;
}

bool DuloFlockNavigation::clear_segment(const engine::Vec3& start, const engine::Vec3& end,
                                        const std::vector<engine::Vec3>& obstacles) {
    const engine::Vec2 a(start.x, start.z), b(end.x, end.z);
    const engine::Vec2 along = b - a;
    const float length2 = glm::dot(along, along);
    for (const engine::Vec3& obstacle : obstacles) {
        const engine::Vec2 o(obstacle.x, obstacle.z);
        // `t` is the place on the segment nearest to the sheep, held between its ends. From (0, 0)
        // to (4, 0) with a sheep at (1, 1), t is 4 / 16 = 0.25, the nearest point is (1, 0) and
        // the distance 1.0 is under CLEARANCE. A segment of no length takes t = 0 and becomes a
        // test of one point.
        const float t = length2 > 0.0f ? std::clamp(glm::dot(o - a, along) / length2, 0.0f, 1.0f) : 0.0f;
        if (glm::length(a + along * t - o) >= CLEARANCE) continue;
        // Too close already: walking away from it is always allowed.
        const bool leaving = glm::length(a - o) < CLEARANCE && glm::length(b - o) > glm::length(a - o) &&
                             glm::dot(along, a - o) >= 0.0f;
        if (!leaving) return false;
    }
    return true;
}

std::vector<engine::Vec3> DuloFlockNavigation::route(const Guard& guard, const engine::Vec3& destination,
                                                     const std::vector<engine::Vec3>& sheep) {
    std::vector<engine::Vec3> obstacles;
    for (const engine::Vec3& s : sheep) {
        if (std::fabs(s.y - guard.position.y) > MAX_HEIGHT_DIFFERENCE) continue;
        // A sheep standing at the destination would block every segment that ends there, so no
        // route could be found.
        if (glm::length(s - destination) <= DESTINATION_SLACK) continue;
        obstacles.push_back(s);
    }
    if (clear_segment(guard.position, destination, obstacles)) return {destination};

    RouteGraph local;
    // The order matters: the search below runs from node 0, the guard, to node 1, the destination.
    local.add_point(guard.position);
    local.add_point(destination);
    const bool anywhere = !guard.authorized.is_array() || guard.authorized.empty();
    for (const engine::Vec3& obstacle : obstacles) {
        // A distant sheep gets no points of its own but stays in `obstacles`, so it still blocks
        // segments.
        if (glm::length(obstacle - guard.position) > SHEEP_REACH) continue;
        for (int k = 0; k < CANDIDATES_PER_SHEEP; ++k) {
            const float angle = float(k) * engine::TAU / float(CANDIDATES_PER_SHEEP);
            // Neighbouring points are 45 degrees apart, and the line between them passes 1.22 *
            // cos(22.5°), about 1.127, from the sheep. That is just over CLEARANCE, so the ring
            // can be walked; a smaller radius or fewer points could break its links.
            const engine::Vec3 candidate = obstacle + engine::Vec3(WAYPOINT_RADIUS * std::cos(angle), 0.0f,
                                                                   WAYPOINT_RADIUS * std::sin(angle));
            if (!anywhere && !OriginalDulo::contains(candidate, guard.authorized, false)) continue;
            // Start and end are the same, so this drops a point that lies too close to another
            // sheep.
            if (!clear_segment(candidate, candidate, obstacles)) continue;
            local.add_point(candidate);
        }
    }
    for (int a = 0; a < local.size(); ++a)
        for (int b = a + 1; b < local.size(); ++b)
            if (clear_segment(local.position(a), local.position(b), obstacles)) local.connect(a, b);

    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        const std::vector<int> nodes = local.cheapest_path(0, 1);
        if (nodes.empty()) return {};
        bool walkable = true;
        for (size_t i = 0; i + 1 < nodes.size() && walkable; ++i) {
            if (guard.clear_move(local.position(nodes[i]), local.position(nodes[i + 1]))) continue;
            // Cutting the refused link makes the next search choose another chain; the attempt
            // limit bounds how many searches are made.
            local.disconnect(nodes[i], nodes[i + 1]);
            walkable = false;
        }
        if (!walkable) continue;
        std::vector<engine::Vec3> out;
        // Node 0 is where the guard already stands, so it is left out.
        for (size_t i = 1; i < nodes.size(); ++i) out.push_back(local.position(nodes[i]));
        return out;
    }
    return {};
}

}  // namespace woolbane
