/*
 * Plans the guard's path and corrects it when the guard gets stuck. A plan is a straight move if
 * that is clear, otherwise a walk over the route graph, and its first leg is then replaced by a
 * detour round the sheep. The probes ground and clear_move decide what can be walked. Planning and
 * movement feedback meet in shared state: check_stall blocks a node and sets `force_nodes`,
 * needs_plan then reports a plan due at once, and route clears the flag again.
 */
#include "actors/guard_navigator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "actors/dulo_flock_navigation.h"
#include "actors/original_dulo.h"
#include "data/game_space.h"

namespace woolbane {

namespace {
float horizontal_distance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
float squared_distance(const engine::Vec3& a, const engine::Vec3& b) {
    const engine::Vec3 d = a - b;
    return glm::dot(d, d);
}
}  // namespace

bool GuardNavigator::in_authorized(const engine::Vec3& point) const {
    return OriginalDulo::contains(point, authorized_, false);
}

void GuardNavigator::build_graph(const std::vector<std::vector<engine::Vec3>>& routes) {
    graph = RouteGraph();
    std::map<std::pair<long long, long long>, int> nodes;   // whole raw x and z -> node
    for (const auto& points : routes) {
        // Starting afresh for each route keeps the end of one from being linked to the start of
        // the next; routes join only where they share a node.
        int before = -1;
        for (const engine::Vec3& raw : points) {
            // Truncation goes towards zero, so 12.2 and 12.7 share the key 12, and -0.5 and 0.5
            // share 0. Height is not part of the key.
            const auto key = std::make_pair((long long)std::trunc(raw.x), (long long)std::trunc(raw.z));
            auto found = nodes.find(key);
            if (found == nodes.end()) found = nodes.emplace(key, graph.add_point(GameSpace::original_point(raw))).first;
            if (before >= 0) graph.connect(before, found->second);
            before = found->second;
        }
    }
}

// ------------------------------------------------------------------------------------------------
// Probes

std::optional<engine::Vec3> GuardNavigator::ground(const engine::Vec3& point) const {
    if (!physics_) return std::nullopt;
    // A point at height 10 is probed from 13 down to -20. The first hit counts, so a surface up to
    // 3 above the point is taken as its ground.
    return physics_->ray(point + engine::Vec3(0, GROUND_ABOVE, 0), point - engine::Vec3(0, GROUND_BELOW, 0));
}

bool GuardNavigator::clear_move(const engine::Vec3& origin, const engine::Vec3& target) const {
    const auto target_ground = ground(target);
    if (!target_ground) return false;
    engine::Vec3 move = target - origin;
    // The move ends at the height of the ground under the target, whatever height the target
    // itself was given.
    move.y = target_ground->y - origin.y;
    const engine::Vec3 centre = origin + engine::Vec3(0, MOVE_LIFT, 0);
    if (!physics_ || physics_->sweep_capsule(MOVE_RADIUS, MOVE_HEIGHT, centre, move) < CLEAR_FRACTION) return false;
    // A move of 2.5 m gets 3 samples. The minimum of 1 keeps the division below valid for a move
    // of no length.
    const int count = std::max(1, int(std::ceil(glm::length(move) / GROUND_SPACING)));
    float previous = origin.y;
    for (int i = 1; i <= count; ++i) {
        const auto sample = ground(origin + move * (float(i) / float(count)));
        // Each sample is compared with the one before, up or down, so a slope rising 0.8 per
        // sample passes however high it climbs, while a single step of 1.2 or a gap without ground
        // fails.
        if (!sample || std::fabs(sample->y - previous) > MAX_GROUND_STEP) return false;
        previous = sample->y;
    }
    return true;
}

bool GuardNavigator::usable(int node) const {
    return !blocked_nodes.count(node) && in_authorized(graph.position(node));
}

int GuardNavigator::reachable_node(const engine::Vec3& point, bool allow_nearest) const {
    std::vector<int> order(size_t(graph.size()));
    std::iota(order.begin(), order.end(), 0);
    // Nearest first, so the costly clear_move stops at the first node that can be walked to; the
    // stable sort lets the lower node number win a tie.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return squared_distance(graph.position(a), point) < squared_distance(graph.position(b), point);
    });
    int fallback = -1;
    for (int node : order) {
        if (!usable(node)) continue;
        const auto under = ground(graph.position(node));
        if (!under) continue;
        // The nearest usable node with ground under it, whether or not it can be walked to.
        if (fallback < 0) fallback = node;
        engine::Vec3 entry = graph.position(node);
        entry.y = under->y;
        if (clear_move(point, entry)) return node;
    }
    return allow_nearest ? fallback : -1;
}

// Unlike reachable_node this ignores blocks and `authorized`; it gives -1 for an empty graph,
// which the caller rules out first.
int GuardNavigator::nearest_node(const engine::Vec3& point) const {
    int best = -1;
    for (int node = 0; node < graph.size(); ++node) {
        if (best < 0 || squared_distance(graph.position(node), point) < squared_distance(graph.position(best), point))
            best = node;
    }
    return best;
}

// ------------------------------------------------------------------------------------------------
// Planning

void GuardNavigator::route(const engine::Vec3& from, const engine::Vec3& target, const std::vector<engine::Vec3>& sheep) {
    path.clear();
    route_target = target;
    if (!force_nodes && clear_move(from, target)) {
        path.push_back(target);
    } else if (!graph.empty()) {
        const int start = reachable_node(from);
        // The guard must be able to walk to the start node, but the end may be merely the nearest
        // one, so a target out of reach still draws the guard towards it.
        const int end = reachable_node(target, true);
        if (start >= 0 && end >= 0) {
            std::vector<bool> disabled(size_t(graph.size()));
            for (int node = 0; node < graph.size(); ++node) disabled[size_t(node)] = !usable(node);
            for (int node : graph.cheapest_path(start, end, disabled)) path.push_back(graph.position(node));
            if (!path.empty()) {
                const auto end_ground = ground(graph.position(end));
                // If this last stretch is not clear, the path simply ends at the graph's end node.
                if (end_ground && clear_move(*end_ground, target)) path.push_back(target);
            }
        }
    }
    if (!path.empty()) {
        const DuloFlockNavigation::Guard guard{
            from, authorized_, [this](const engine::Vec3& a, const engine::Vec3& b) { return clear_move(a, b); }};
        // The detour covers only the leg to the first waypoint and ends on it. With a path A, B
        // and a detour p, A, the old A is erased and the result is p, A, B. An empty detour means
        // the first leg cannot be walked, so the whole plan is dropped.
        std::vector<engine::Vec3> detour = DuloFlockNavigation::route(guard, path.front(), sheep);
        if (detour.empty()) {
            path.clear();
        } else {
            path.erase(path.begin());
            path.insert(path.begin(), detour.begin(), detour.end());
        }
    }
    // Set even when no path was found, so a failed plan is not retried on every step.
    repath = REPATH_SECONDS;
    stall_time = 0.0;
    stall_anchor = from;
    force_nodes = false;
}

bool GuardNavigator::needs_plan(const engine::Vec3& target) const {
    // A forced plan does not wait for the timer, unlike an empty path or a moved target.
    if (force_nodes) return true;
    if (repath > 0.0) return false;
    return path.empty() || !route_target || glm::length(target - *route_target) > RETARGET_DISTANCE;
}

void GuardNavigator::drop_passed(const engine::Vec3& position) {
    while (path.size() > 1 && horizontal_distance(path.front(), position) <= WAYPOINT_PASSED) path.erase(path.begin());
}

// ------------------------------------------------------------------------------------------------
// Feedback from the movement

void GuardNavigator::reset(const engine::Vec3& position) {
    repath = 0.0;
    path.clear();
    route_target.reset();
    stall_time = 0.0;
    stall_anchor = position;
    force_nodes = false;
    blocked_nodes.clear();
}

void GuardNavigator::count_down(double delta) {
    repath -= delta;
    for (auto it = blocked_nodes.begin(); it != blocked_nodes.end();) {
        it->second -= delta;
        // erase returns the following entry; advancing an iterator that was just erased would be
        // invalid.
        it = it->second <= 0.0 ? blocked_nodes.erase(it) : std::next(it);
    }
}

void GuardNavigator::check_stall(const engine::Vec3& position, double delta) {
    // Without route nodes nothing is blocked, but the plan is still forced: the forced plan finds no
    // nodes and comes out empty, and the fresh plan REPATH_SECONDS later goes straight again with a
    // new detour round the sheep that stand in the way now.
    stall_time += delta;
    // Progress is measured from the anchor and not from the last step, so slow movement adds up:
    // steps of 0.03 m in one direction pass 0.1 m on the fourth and restart the clock.
    if (horizontal_distance(position, stall_anchor) >= STALL_PROGRESS) {
        stall_anchor = position;
        stall_time = 0.0;
        return;
    }
    if (stall_time < STALL_SECONDS) return;
    // The first waypoint may be a detour point and no node at all, hence the search for the
    // nearest. `stall_time` is not cleared here, so further stalled steps renew the block until
    // route or reset clears it.
    if (!path.empty() && !graph.empty()) blocked_nodes[nearest_node(path.front())] = BLOCK_SECONDS;
    force_nodes = true;
}

}  // namespace woolbane
