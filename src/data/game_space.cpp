// GameSpace: conversions from the exported data's spaces and angle units into world space.
#include "data/game_space.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/render/mesh.h"

namespace woolbane {

using engine::Vec3;

// Converts exported points, poses, meshes, boxes and angles into world space, mostly by flipping
// axis signs. Poses and meshes build on from_export, boxes on original_point. Boxes that arrive as
// JSON first pass vector_from_json and coordinate_from_json, so a malformed corner gives no box
// instead of a wrong one. Nothing is kept between calls.
Vec3 GameSpace::from_export(const Vec3& v) { return Vec3(v.x, v.y, -v.z); }

Vec3 GameSpace::original_point(const Vec3& v) {
    return Vec3(v.x, -v.y, -v.z) * RAW_TO_METRES;
}

// Mirrors only the output side: a point in the joint's local export space goes in and its world
// position comes out, the same as from_export applied to t's own result.
engine::Transform GameSpace::exported_pose(const engine::Transform& t) {
    return engine::Transform(EXPORT_TO_WORLD * t.basis, from_export(t.origin));
}

std::shared_ptr<engine::Mesh> GameSpace::mesh_from_export(const engine::Mesh& source) {
    auto mesh = std::make_shared<engine::Mesh>();
    for (const engine::Surface& surface : source.surfaces()) {
        engine::SurfaceArrays arrays = surface.arrays;
        for (Vec3& p : arrays.positions) p = from_export(p);
        for (Vec3& n : arrays.normals) n = from_export(n);
        for (engine::Vec4& t : arrays.tangents) {
            t.z = -t.z;
            t.w = -t.w;
        }
        if (arrays.indices.empty()) {
            arrays.indices.resize(arrays.positions.size());
            for (size_t i = 0; i < arrays.indices.size(); ++i) arrays.indices[i] = uint32_t(i);
        }
        // Stopping at k + 2 leaves one or two trailing indices that form no whole triangle
        // untouched.
        for (size_t k = 0; k + 2 < arrays.indices.size(); k += 3) std::swap(arrays.indices[k + 1], arrays.indices[k + 2]);
        mesh->add_surface(std::move(arrays), surface.material, surface.name);
    }
    return mesh;
}

GameSpace::WorldBox GameSpace::original_box(const Vec3& raw_min, const Vec3& raw_max) {
    // Negating y and z swaps their extremes, so the raw maximum supplies the lower bound: raw y
    // from 100 to 300 becomes world y from -3 to -1.
    WorldBox box;
    box.lower = original_point(Vec3(raw_min.x, raw_max.y, raw_max.z));
    box.upper = original_point(Vec3(raw_max.x, raw_min.y, raw_min.z));
    return box;
}

std::optional<GameSpace::WorldBox> GameSpace::original_box(const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    // Boxes are tested every step (guard zones, tutorial zones): each corner is looked up once.
    const auto min = record.find("min");
    const auto max = record.find("max");
    if (min == record.end() || max == record.end()) return std::nullopt;
    const auto lo = vector_from_json(*min);
    const auto hi = vector_from_json(*max);
    if (!lo || !hi) return std::nullopt;
    return original_box(*lo, *hi);
}

std::vector<GameSpace::WorldBox> GameSpace::original_boxes(const nlohmann::json& records) {
    std::vector<WorldBox> boxes;
    if (!records.is_array()) return boxes;
    for (const nlohmann::json& record : records)
        if (const auto box = original_box(record)) boxes.push_back(*box);
    return boxes;
}

bool GameSpace::any_holds(const std::vector<WorldBox>& boxes, const engine::Vec3& point, bool height) {
    for (const WorldBox& box : boxes)
        if (box.holds(point, height)) return true;
    return false;
}

// A quarter turn, 1024 units, gives pi / 2. The product is worked out in double and narrowed once
// at the end.
float GameSpace::angle_from_units(double units) {
    return float(units * (2.0 * double(engine::PI)) / double(ANGLE_UNITS_PER_TURN));
}

Vec3 GameSpace::rotation_from_units(const Vec3& units) {
    return Vec3(angle_from_units(units.x), angle_from_units(-units.y), angle_from_units(-units.z));
}

float GameSpace::yaw_from_units(double units) { return angle_from_units(-units); }

float GameSpace::fov_from_focal(float focal) {
    return engine::math::rad_to_deg(2.0f * std::atan(LENS_REFERENCE / focal));
}

std::optional<Vec3> GameSpace::vector_from_json(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 3) return std::nullopt;
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        const auto c = coordinate_from_json(value[size_t(i)]);
        if (!c) return std::nullopt;
        out[i] = *c;
    }
    return out;
}

std::optional<float> GameSpace::coordinate_from_json(const nlohmann::json& value) {
    if (!value.is_number() || value.is_boolean()) return std::nullopt;
    const double d = value.get<double>();
    // Tested while still a double, because a number such as 1e300 is finite here but does not fit
    // the float it is narrowed to.
    if (!std::isfinite(d) || std::fabs(d) > MAX_COORDINATE) return std::nullopt;
    return float(d);
}

}  // namespace woolbane
