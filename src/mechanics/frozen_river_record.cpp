// The frozen river's file, checked.
#include "mechanics/frozen_river_record.h"

#include <algorithm>
#include <limits>

#include "engine/io/json_access.h"

namespace woolbane {

using json = nlohmann::json;

namespace {
// None when the key is absent, its value is not an object, or that object has no "res".
std::optional<int64_t> res_of(const json& file, const char* key) {
    if (!file.contains(key) || !file[key].is_object() || !file[key].contains("res")) return std::nullopt;
    return engine::JsonAccess::as_int(file[key]["res"]);
}
}  // namespace

// Malformed list entries are skipped one by one and do not fail the file, so indices in the record
// can differ from those in the JSON.
FrozenRiverRecord FrozenRiverRecord::parse(const json& file) {
    FrozenRiverRecord r;
    if (!file.is_object()) {
        r.fault = "not a map";
        return r;
    }
    r.crane = res_of(file, "crane");
    r.river = res_of(file, "river");
    if (file.contains("floes") && file["floes"].is_array())
        for (const json& id : file["floes"])
            if (const auto res = engine::JsonAccess::as_int(id)) r.floes.push_back(*res);
    if (file.contains("water") && file["water"].is_array())
        for (const json& raw : file["water"])
            if (const auto box = GameSpace::original_box(raw)) r.water.push_back(*box);
    if (file.contains("trajectory") && file["trajectory"].is_array())
        for (const json& raw : file["trajectory"])
            if (const auto p = GameSpace::vector_from_json(raw)) r.trajectory.push_back(GameSpace::original_point(*p));
    if (file.contains("crane_camera") && file["crane_camera"].is_object()) r.crane_camera = file["crane_camera"];
    // Only the first missing part is named, in the order water, trajectory, crane. A missing river
    // id, floes or camera shot leaves the record usable.
    r.fault = r.water.empty() ? "water" : r.trajectory.empty() ? "trajectory" : !r.crane ? "crane" : "";
    r.usable = r.fault.empty();
    return r;
}

// Height is ignored, so a point far above or below the water also counts as within.
bool FrozenRiverRecord::contains(const engine::Vec3& p) const {
    return std::any_of(water.begin(), water.end(), [&](const GameSpace::WorldBox& b) {
        return b.lower.x <= p.x && p.x <= b.upper.x && b.lower.z <= p.z && p.z <= b.upper.z;
    });
}

// With nodes at x = 0, 10 and 20, a point at x = 12 is nearest to node 1 and gets 2; a point at 19
// is nearest to node 2 and also gets 2. An empty trajectory gives 0, which is then no valid index.
int FrozenRiverRecord::next_node(const engine::Vec3& p) const {
    if (trajectory.empty()) return 0;
    int nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < int(trajectory.size()); ++i) {
        const float dx = trajectory[i].x - p.x, dz = trajectory[i].z - p.z;
        // Squared distances order the nodes just as true ones would, so no root is needed.
        const float d = dx * dx + dz * dz;
        // The strict comparison keeps the earlier node when two are equally near.
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return std::min(nearest + 1, int(trajectory.size()) - 1);
}

}  // namespace woolbane
