#pragma once
// GameSpace: the one place where the exported level data's spaces become world space. Export space is
// metres with y up and z mirrored; raw space is centimetres with y down and z mirrored; angles come in
// 4096ths of a turn. Stateless: a class of static operations that is never instantiated.
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace engine { class Mesh; }

namespace woolbane {

class GameSpace {
public:
    GameSpace() = delete;

    static constexpr float RAW_TO_METRES = 0.01f;
    static constexpr int ANGLE_UNITS_PER_TURN = 4096;
    static constexpr float LENS_REFERENCE = 384.0f;   // a focal value of 384 gives a 90-degree view

    // Columns (1, 0, 0), (0, 1, 0), (0, 0, -1): world space mirrored in z; its own inverse.
    static inline const engine::Basis EXPORT_TO_WORLD{engine::Vec3(1, 0, 0), engine::Vec3(0, 1, 0),
                                                      engine::Vec3(0, 0, -1)};

    // (x, y, z) in export space -> (x, y, -z).
    static engine::Vec3 from_export(const engine::Vec3& v);
    // (x, y, z) in raw centimetres with y down -> (x, -y, -z) * 0.01.
    static engine::Vec3 original_point(const engine::Vec3& v);
    // A joint transform of the skin: basis EXPORT_TO_WORLD * t.basis, origin from_export(t.origin).
    static engine::Transform exported_pose(const engine::Transform& t);

    // A new mesh in world space: positions and normals through from_export, tangents with their z and
    // sign negated, and every triangle's last two indices swapped to restore the mirrored winding (a
    // surface without indices gets 0, 2, 1, 3, 5, 4, ...). Surface order, names and materials are kept;
    // the source is not changed.
    static std::shared_ptr<engine::Mesh> mesh_from_export(const engine::Mesh& source);

    // The world box of a raw box {min, max}: from original_point(min.x, max.y, max.z) to
    // original_point(max.x, min.y, min.z). The size is not clamped: it is zero or negative on an axis
    // where max does not exceed min, and the reader decides what that means.
    struct WorldBox {
        engine::Vec3 lower{0.0f};
        engine::Vec3 upper{0.0f};
        engine::Vec3 size() const { return upper - lower; }
        bool has_volume() const { const auto s = size(); return s.x > 0 && s.y > 0 && s.z > 0; }
        // The point lies in the box, bounds included; with height false only x and z count.
        bool holds(const engine::Vec3& p, bool height = true) const {
            const bool in_plan = lower.x <= p.x && p.x <= upper.x && lower.z <= p.z && p.z <= upper.z;
            return in_plan && (!height || (lower.y <= p.y && p.y <= upper.y));
        }
    };
    static WorldBox original_box(const engine::Vec3& raw_min, const engine::Vec3& raw_max);
    // The world boxes of a list of raw box records, the malformed ones left out (none when the value
    // is not a list): read once for testing many points.
    static std::vector<WorldBox> original_boxes(const nlohmann::json& records);
    // True when any of the boxes holds the point (see WorldBox::holds).
    static bool any_holds(const std::vector<WorldBox>& boxes, const engine::Vec3& point, bool height = true);
    // Reads a raw box record ({"min": [3 numbers], "max": [3 numbers]}); none when malformed.
    static std::optional<WorldBox> original_box(const nlohmann::json& record);

    // Angle units (4096ths of a turn) -> radians.
    static float angle_from_units(double units);
    // An entity rotation (r0, r1, r2) in units -> world Euler angles (r0, -r1, -r2) * 2pi / 4096,
    // to be applied in the engine's Ry * Rx * Rz order.
    static engine::Vec3 rotation_from_units(const engine::Vec3& units);
    // A single exported yaw y (spawn, mailbox, checkpoint) -> world yaw -y * 2pi / 4096.
    static float yaw_from_units(double units);
    // The vertical field of view, in degrees, of a camera record's focal value: 2 atan(384 / f).
    static float fov_from_focal(float focal);

    static constexpr double MAX_COORDINATE = 1e9;   // larger numbers in data are faults, not places
    // Reads three finite numbers of a JSON array; none otherwise.
    static std::optional<engine::Vec3> vector_from_json(const nlohmann::json& value);
    // One number of such a vector: finite and within MAX_COORDINATE.
    static std::optional<float> coordinate_from_json(const nlohmann::json& value);
};

}  // namespace woolbane
