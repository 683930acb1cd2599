// OriginalSolidBuilder: static bodies from the exported solid records.
#include "data/original_solid_builder.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "data/game_space.h"
#include "data/level_collision_layers.h"
#include "data/level_data_reader.h"

namespace woolbane {

using engine::Vec3;
using nlohmann::json;

namespace {

struct SolidBox {
    GameSpace::WorldBox box;
    int flags = 0;
};

// The position is kept as read and converted in make(), whereas the boxes have already been
// through GameSpace::original_box.
struct SolidRecord {
    std::string class_name;
    int64_t res = 0;
    Vec3 position{0.0f};
    std::vector<SolidBox> boxes;
};

// One record, field by field; none (with `fault` naming the field) when any field is bad.
std::optional<SolidRecord> read_record(const json& value, std::string& fault) {
    if (!value.is_object()) {
        fault = "(record)";
        return std::nullopt;
    }
    SolidRecord r;
    auto name = value.contains("class_name") ? engine::JsonAccess::as_string(value["class_name"]) : std::nullopt;
    // The comma expression stores the field name in `fault` and then returns an empty result. Each
    // key is tested with contains() first, because operator[] on a const json must not be given a
    // missing key.
    if (!name) return fault = "class_name", std::nullopt;
    r.class_name = *name;
    auto res = value.contains("res") ? engine::JsonAccess::as_int(value["res"], 0, LevelDataReader::MAX_RESOURCE_ID)
                                     : std::nullopt;
    if (!res) return fault = "res", std::nullopt;
    r.res = *res;
    auto position = value.contains("position") ? engine::JsonAccess::as_vec3(value["position"]) : std::nullopt;
    if (!position) return fault = "position", std::nullopt;
    r.position = *position;
    if (!value.contains("boxes") || !value["boxes"].is_array()) return fault = "boxes", std::nullopt;
    const json& boxes = value["boxes"];
    // One bad box rejects the whole record, not just that box; the fault then reads like
    // "boxes[2]" or "boxes[2].flags".
    for (size_t i = 0; i < boxes.size(); ++i) {
        const std::string field = "boxes[" + std::to_string(i) + "]";
        auto box = GameSpace::original_box(boxes[i]);
        if (!box) return fault = field, std::nullopt;
        int flags = 0;
        // Flags may be left out and then stay 0, which gives a plain box, but a value that is
        // present must lie in 0 to 65535.
        if (boxes[i].contains("flags")) {
            auto f = engine::JsonAccess::as_int(boxes[i]["flags"], 0, 0xFFFF);
            if (!f) return fault = field + ".flags", std::nullopt;
            flags = int(*f);
        }
        r.boxes.push_back({*box, flags});
    }
    return r;
}

}  // namespace

// ROUND_FLAGS is 16 + 4 + 2. So 1 gives a box, 6 an ellipsoid because bit 4 is tested before bit
// 2, 18 a cone and 16 alone a cylinder.
OriginalSolidBuilder::BoxShape OriginalSolidBuilder::shape_for_flags(int flags) {
    if ((flags & ROUND_FLAGS) == 0) return BoxShape::Box;
    if (flags & ELLIPSOID_FLAG) return BoxShape::Ellipsoid;
    if (flags & CONE_FLAG) return BoxShape::Cone;
    return BoxShape::Cylinder;
}

// Stacks 9 rings of 16 points, 144 in all, evenly spaced from -half.y to +half.y, and scales each
// ring's radius by the shape. Ring 2 has t = -0.5, so an ellipsoid's factor there is sqrt(0.75),
// about 0.87, while a cone's is 0.75 and a cylinder's stays 1. The end rings of an ellipsoid and
// the top ring of a cone shrink to a single point, repeated 16 times.
std::vector<Vec3> OriginalSolidBuilder::round_hull_points(BoxShape shape, const Vec3& size) {
    const Vec3 half = size * 0.5f;
    std::vector<Vec3> points;
    points.reserve(size_t(HULL_RINGS * HULL_SIDES));
    const int last_ring = HULL_RINGS - 1;
    for (int r = 0; r < HULL_RINGS; ++r) {
        const float t = 2.0f * float(r) / float(last_ring) - 1.0f;   // -1 at the bottom ring, 1 at the top
        float factor = 1.0f;
        // The limit at 0 keeps a rounding error at the end rings from putting a negative number
        // under the root.
        if (shape == BoxShape::Ellipsoid) factor = std::sqrt(std::max(0.0f, 1.0f - t * t));
        else if (shape == BoxShape::Cone) factor = 1.0f - float(r) / float(last_ring);
        for (int s = 0; s < HULL_SIDES; ++s) {
            const float angle = 2.0f * engine::PI * float(s) / float(HULL_SIDES);
            points.emplace_back(std::cos(angle) * half.x * factor, t * half.y, std::sin(angle) * half.z * factor);
        }
    }
    return points;
}

std::unique_ptr<engine::Node3D> OriginalSolidBuilder::make(const json& records,
                                                           const std::vector<std::string>& runtime_classes,
                                                           const std::string& source) {
    auto container = std::make_unique<engine::Node3D>(NODE_NAME);
    // Bad input still yields the named container, so callers get a node in every case.
    if (!records.is_array()) {
        engine::Log::warning("Solid bodies skipped: " + source + ": not a list of records");
        return container;
    }
    engine::CappedWarnings warnings(source);
    for (size_t i = 0; i < records.size(); ++i) {
        std::string fault;
        const auto record = read_record(records[i], fault);
        if (!record) {
            warnings.warn("Solid record skipped", [&] {
                return "Solid record skipped: " + source + ": bad field [" + std::to_string(i) + "]." + fault;
            });
            // Only this record is lost; the ones after it are still built.
            continue;
        }
        // Class names must match exactly. The test comes before the body is made, so these records
        // leave no node and no warning.
        if (std::find(runtime_classes.begin(), runtime_classes.end(), record->class_name) != runtime_classes.end())
            continue;

        auto body = std::make_unique<engine::StaticBody>(record->class_name + "_" + std::to_string(record->res));
        body->set_collision_layer(LevelCollisionLayers::WORLD);
        body->set_collision_mask(LevelCollisionLayers::WORLD);
        body->set_position(GameSpace::from_export(record->position));
        body->set_meta("original_resource", record->res);
        body->set_meta("original_class", record->class_name);

        // Stays empty until the first box is seen, so a record whose boxes all lie below 0 keeps
        // its negative top instead of being raised to 0.
        std::optional<float> top;
        for (size_t b = 0; b < record->boxes.size(); ++b) {
            const SolidBox& solid = record->boxes[b];
            // Even a box too thin to collide counts for the top the wolf's run crash reads.
            top = std::max(top.value_or(solid.box.upper.y), solid.box.upper.y);
            if (!solid.box.has_volume()) {
                warnings.warn("Solid box skipped", [&] {
                    return "Solid box skipped: " + source + ": [" + std::to_string(i) + "].boxes[" + std::to_string(b) +
                           "] has no volume";
                });
                continue;
            }
            const Vec3 size = solid.box.size();
            // Both shape kinds are built around their own centre, so the offset moves them to the
            // middle of the box: a box from y 0 to y 2 gets half height 1 and offset 1.
            const engine::Transform local(engine::Basis(1.0f), (solid.box.lower + solid.box.upper) * 0.5f);
            const BoxShape kind = shape_for_flags(solid.flags);
            if (kind == BoxShape::Box) body->add_shape(engine::Shape::box(size * 0.5f), local);
            else body->add_shape(engine::Shape::convex_hull(round_hull_points(kind, size), source), local);
        }
        // The height is relative to the body, since the record's position is not added. A record
        // without boxes stores 0 and still gets its body, just without shapes.
        body->set_meta(SOLID_TOP_META, double(top.value_or(0.0f)));
        container->add_child(std::move(body));
    }
    return container;
}

// Records in memory take precedence, and `path` then serves only as the label in warnings. A null,
// empty or non-array `records` falls through to reading the file.
engine::Node* OriginalSolidBuilder::build(engine::Node& parent, const std::string& path,
                                          const std::vector<std::string>& runtime_classes, const json* records) {
    if (records && records->is_array() && !records->empty()) {
        return parent.add_child(make(*records, runtime_classes, path.empty() ? "solid records" : path));
    }
    auto r = LevelDataReader::read(path, true, json::array());
    if (!r.ok()) {
        engine::Log::warning("Solid bodies skipped: " + r.error);
        // The empty container is attached even after a failed read, so a later lookup by NODE_NAME
        // still finds it.
        return parent.add_child(std::make_unique<engine::Node3D>(NODE_NAME));
    }
    return parent.add_child(make(r.value, runtime_classes, path));
}

}  // namespace woolbane
