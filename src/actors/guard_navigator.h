#pragma once
// GuardNavigator: how the guard finds its way without a navigation mesh. It walks straight when a
// straight move is clear; otherwise it follows the route graph of its rules, limited to its
// `authorized` ground; and in front of every plan a local detour (DuloFlockNavigation) steers it round
// the sheep in its way. It owns the graph, the path, the re-plan timer and the stall bookkeeping that
// the guard's movement feeds back; the physics it asks sits behind GuardPhysics.
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/guard_physics.h"
#include "actors/route_graph.h"
#include "engine/core/math.h"

namespace woolbane {

class GuardNavigator {
public:
    // --- probes ---
    static constexpr float GROUND_ABOVE = 3.0f;            // the ground probe starts this far above...
    static constexpr float GROUND_BELOW = 30.0f;           // ...and reaches this far below
    static constexpr float MOVE_RADIUS = 0.45f;            // the clear-move capsule
    static constexpr float MOVE_HEIGHT = 1.72f;
    static constexpr float MOVE_LIFT = 0.95f;              // its centre above the start (bottom 0.09 m)
    static constexpr float CLEAR_FRACTION = 0.99f;         // a sweep at least this free is clear
    static constexpr float GROUND_SPACING = 1.0f;          // ground samples along a move
    static constexpr float MAX_GROUND_STEP = 1.0f;         // a higher step between samples blocks
    // --- plans and stalls ---
    static constexpr double REPATH_SECONDS = 0.35;
    static constexpr float RETARGET_DISTANCE = 1.0f;       // a target that moved farther is planned again
    static constexpr float WAYPOINT_PASSED = 0.4f;         // horizontal
    static constexpr float STALL_PROGRESS = 0.1f;          // horizontal metres...
    static constexpr double STALL_SECONDS = 0.25;          // ...needed within this time
    static constexpr double BLOCK_SECONDS = 2.0;           // a stalled node stays unusable this long

    explicit GuardNavigator(const GuardPhysics* physics = nullptr) : physics_(physics) {}
    // The physics the probes ask; without any, no probe finds ground.
    void set_physics(const GuardPhysics* physics) { physics_ = physics; }

    // The ground the guard may use (raw boxes tested as a ground plan); route nodes outside it are
    // never used.
    void set_authorized(nlohmann::json boxes) { authorized_ = std::move(boxes); }
    const nlohmann::json& authorized() const { return authorized_; }
    bool in_authorized(const engine::Vec3& point) const;

    // Builds `graph` from routes of raw points: points with the same whole raw x and z are one node,
    // at the height of their first occurrence; each point is linked to the one before it.
    void build_graph(const std::vector<std::vector<engine::Vec3>>& routes);

    // --- probes ---
    std::optional<engine::Vec3> ground(const engine::Vec3& point) const;
    bool clear_move(const engine::Vec3& origin, const engine::Vec3& target) const;
    // The node by which to enter or leave the graph at `point`, or -1.
    int reachable_node(const engine::Vec3& point, bool allow_nearest = false) const;

    // --- planning ---
    // Plans `path` from the guard's position to `target`; `sheep` are the positions of the sheep that
    // may stand in the way (DuloFlockNavigation::sheep_positions).
    void route(const engine::Vec3& from, const engine::Vec3& target, const std::vector<engine::Vec3>& sheep);
    // A plan is due: forced, or the timer has run out and the path is empty or the target has moved.
    bool needs_plan(const engine::Vec3& target) const;
    // Drops the waypoints the guard has passed, always keeping the last.
    void drop_passed(const engine::Vec3& position);

    // --- feedback from the movement ---
    // A state change: no path, no target, no blocked nodes, the stall anchored where the guard stands.
    void reset(const engine::Vec3& position);
    // Counts the re-plan timer and the blocked nodes down by one step.
    void count_down(double delta);
    // One step in which a motion was asked for: a guard that made too little progress blocks the node
    // nearest to its first waypoint and forces the next plan through the graph.
    void check_stall(const engine::Vec3& position, double delta);
    // The next step plans again.
    void replan_now() { repath = 0.0; }

    // --- state (read by the guard and by tests) ---
    RouteGraph graph;
    std::vector<engine::Vec3> path;
    double repath = 0.0;
    std::optional<engine::Vec3> route_target;
    engine::Vec3 stall_anchor{0.0f};
    double stall_time = 0.0;
    bool force_nodes = false;
    std::map<int, double> blocked_nodes;

private:
    bool usable(int node) const;
    int nearest_node(const engine::Vec3& point) const;

    const GuardPhysics* physics_ = nullptr;
    nlohmann::json authorized_ = nlohmann::json::array();
};

}  // namespace woolbane
