#pragma once
// RouteGraph: a small weighted graph of points in 3D. Node ids count from 0 in the order the points
// were added; edges go both ways and cost their straight-line length. The guard keeps its route graph
// in one and its detour around sheep builds a throw-away one per plan.
#include <vector>

#include "engine/core/math.h"

namespace woolbane {

class RouteGraph {
public:
    int add_point(const engine::Vec3& position);
    int size() const { return int(positions_.size()); }
    bool empty() const { return positions_.empty(); }
    const engine::Vec3& position(int id) const { return positions_.at(size_t(id)); }

    // Connects two nodes both ways; a node is never connected to itself, nor twice to another.
    void connect(int a, int b);
    void disconnect(int a, int b);
    bool connected(int a, int b) const;

    // The cheapest node path from `from` to `to` (both included), skipping the nodes that `disabled`
    // marks (indexed by id, may be shorter than the graph); empty when `to` cannot be reached or an end
    // is disabled. Among equal costs the path through lower ids wins.
    std::vector<int> cheapest_path(int from, int to, const std::vector<bool>& disabled = {}) const;

private:
    std::vector<engine::Vec3> positions_;
    std::vector<std::vector<int>> edges_;
};

}  // namespace woolbane
