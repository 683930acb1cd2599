#pragma once
// OriginalSolidBuilder: the static bodies of the exported level objects ("OriginalObjectCollisions").
// Each solid record (data/solid_boxes.json) becomes one static body "<class_name>_<res>" at its
// position, with one shape per box: a box, or for round boxes a 9-ring, 16-sided convex hull
// (ellipsoid, cone or cylinder by the box's flags). Records of classes built at run time with their
// own collision are left out. Bodies are on the world layer and meet it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace engine {
class Node;
class Node3D;
}

namespace woolbane {

class OriginalSolidBuilder {
public:
    OriginalSolidBuilder() = delete;

    static constexpr const char* NODE_NAME = "OriginalObjectCollisions";
    static constexpr const char* SOLID_TOP_META = "original_solid_top";
    // Box flags: any of these bits makes a round hull; ellipsoid wins over cone, cone over cylinder.
    static constexpr int ROUND_FLAGS = 22;
    static constexpr int ELLIPSOID_FLAG = 4;
    static constexpr int CONE_FLAG = 2;
    static constexpr int HULL_RINGS = 9;
    static constexpr int HULL_SIDES = 16;

    enum class BoxShape { Box, Ellipsoid, Cone, Cylinder };
    static BoxShape shape_for_flags(int flags);
    // The hull points of a round box of `size`, around its centre.
    static std::vector<engine::Vec3> round_hull_points(BoxShape shape, const engine::Vec3& size);

    // Creates "OriginalObjectCollisions" under `parent` at once and fills it from `records`, or from
    // the JSON list at `path` when `records` is empty. Returns the node, which stays empty when the
    // file could not be read.
    static engine::Node* build(engine::Node& parent, const std::string& path,
                               const std::vector<std::string>& runtime_classes = {},
                               const nlohmann::json* records = nullptr);
    // The same container, not yet attached. `source` names the data in warnings.
    static std::unique_ptr<engine::Node3D> make(const nlohmann::json& records,
                                                const std::vector<std::string>& runtime_classes,
                                                const std::string& source);
};

}  // namespace woolbane
