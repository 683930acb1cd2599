#pragma once
// FrozenRiverRecord: frozen_river.json checked: the crane's and the river model's resource ids, the
// floes' ids, the water boxes (x and z count; the first box's top is the water line), the current's
// nodes in world metres (downstream, the last under the crane) and the crane's camera shot. A river
// without a water box, a node or a crane cannot carry anything: `usable` is false and `fault` names
// what is missing.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_space.h"
#include "engine/core/math.h"

namespace woolbane {

struct FrozenRiverRecord {
    std::optional<int64_t> crane;
    std::optional<int64_t> river;
    std::vector<int64_t> floes;
    std::vector<GameSpace::WorldBox> water;
    std::vector<engine::Vec3> trajectory;
    nlohmann::json crane_camera;   // null when absent
    bool usable = false;
    std::string fault;

    static FrozenRiverRecord parse(const nlohmann::json& file);

    // Within a water box in x and z, bounds included.
    bool contains(const engine::Vec3& point) const;
    float water_line() const { return water.empty() ? 0.0f : water.front().upper.y; }
    // The node after the one nearest in x and z (the first on ties), capped at the last.
    int next_node(const engine::Vec3& point) const;
};

}  // namespace woolbane
