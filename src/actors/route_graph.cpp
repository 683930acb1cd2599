/*
 * Keeps points and neighbour lists in two parallel vectors, so one id indexes both, and searches
 * them for the cheapest route. Adding a point grows both together, and edges are entered and
 * removed at both ends, which lets a lookup read one end only. The search changes nothing in the
 * graph and measures each edge from the positions as it goes.
 */
#include "actors/route_graph.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace woolbane {

int RouteGraph::add_point(const engine::Vec3& position) {
    positions_.push_back(position);
    edges_.emplace_back();
    return size() - 1;
}

// `a` is checked because it indexes the lists; an out-of-range `b` is simply not found.
bool RouteGraph::connected(int a, int b) const {
    if (a < 0 || a >= size()) return false;
    const auto& list = edges_[size_t(a)];
    return std::find(list.begin(), list.end(), b) != list.end();
}

void RouteGraph::connect(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= size() || b >= size() || connected(a, b)) return;
    edges_[size_t(a)].push_back(b);
    edges_[size_t(b)].push_back(a);
}

// The check also guarantees that both finds below succeed; erasing at end() would be undefined.
void RouteGraph::disconnect(int a, int b) {
    if (!connected(a, b)) return;
    auto drop = [](std::vector<int>& list, int id) { list.erase(std::find(list.begin(), list.end(), id)); };
    drop(edges_[size_t(a)], b);
    drop(edges_[size_t(b)], a);
}

std::vector<int> RouteGraph::cheapest_path(int from, int to, const std::vector<bool>& disabled) const {
    const int n = size();
    // Ids past the end of `disabled` count as enabled.
    auto off = [&](int id) { return size_t(id) < disabled.size() && disabled[size_t(id)]; };
    if (from < 0 || to < 0 || from >= n || to >= n || off(from) || off(to)) return {};
    // Dijkstra over a heap of (cost, id): nodes are settled cheapest first and, among equal costs,
    // lowest id first, so a path found is the same whatever the graph's size.
    constexpr double NONE = std::numeric_limits<double>::infinity();
    using Entry = std::pair<double, int>;
    std::vector<double> cost(size_t(n), NONE);
    std::vector<int> previous(size_t(n), -1);
    std::vector<bool> done(size_t(n), false);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[size_t(from)] = 0.0;
    open.emplace(0.0, from);
    while (!open.empty()) {
        const auto [at_cost, next] = open.top();
        open.pop();
        if (done[size_t(next)] || at_cost > cost[size_t(next)]) continue;   // a stale entry
        // Edge lengths are never negative, so the cost of a node taken from the heap is final and
        // the search can stop.
        if (next == to) break;
        done[size_t(next)] = true;
        for (int other : edges_[size_t(next)]) {
            if (done[size_t(other)] || off(other)) continue;
            const double c = cost[size_t(next)] + double(glm::length(positions_[size_t(other)] - positions_[size_t(next)]));
            // Strictly less: a node reached at cost 5 over one neighbour and later at 5 over
            // another keeps the first.
            if (c < cost[size_t(other)]) {
                cost[size_t(other)] = c;
                previous[size_t(other)] = next;
                open.emplace(c, other);
            }
        }
    }
    if (cost[size_t(to)] == NONE) return {};
    std::vector<int> path;
    // The start's previous is -1, which ends the walk back; with `from` equal to `to` the path is
    // that one node.
    for (int at = to; at >= 0; at = previous[size_t(at)]) path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace woolbane
