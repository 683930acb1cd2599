#pragma once
// The pieces of an exported movie file: keys, track records and camera rotations in the exported
// data's units (whole centimetres with y down and z mirrored; 4096 units to a turn).
#include <cmath>

#include "tools/demo_content/demo_shapes.h"

namespace demo {

constexpr double UNITS_PER_RADIAN = 4096.0 / (2.0 * 3.14159265358979323846);
inline constexpr const char* CATALOG_PATH = "assets/cinematics/camera_catalog.json";
// A key's mode: blend toward the next key, or hold until it.
inline constexpr int MODE_MIX = 2, MODE_HOLD = 0;

// A camera shot of a movie: from its time on, the camera at `eye` looks at `target` with its focal.
struct Shot {
    double time;
    Vec3 eye;
    Vec3 target;
    int focal;
};

// A world point as a movie's position key holds it.
inline json movie_point(const Vec3& world) {
    return {std::lround(world.x * 100.0f), std::lround(-world.y * 100.0f), std::lround(-world.z * 100.0f)};
}

inline json key(double time, int mode, json value) { return {{"time", time}, {"mode", mode}, {"value", std::move(value)}}; }

inline json record(int opcode, json keys) { return {{"opcode", opcode}, {"keys", std::move(keys)}}; }

// The camera's rotation key that looks from `eye` at `target`: the camera turns by (-x, y, -z) of
// its key, yaw first, so a pitch down is a positive x.
inline json camera_look(const Vec3& eye, const Vec3& target) {
    const Vec3 d = target - eye;
    const double yaw = std::atan2(-d.x, -d.z);
    const double pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
    return {std::lround(-pitch * UNITS_PER_RADIAN), std::lround(yaw * UNITS_PER_RADIAN), 0};
}

}  // namespace demo
