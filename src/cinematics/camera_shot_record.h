#pragma once
// CameraShotRecord: a fixed camera shot as the seesaws, pressure buttons and falling stones carry it:
// the eye in raw centimetres, the turn in 4096ths of a turn applied as (-x, y, -z), and the focal
// value, which gives a vertical field of view of 2 atan(384 / focal). A record whose eye or rotation
// is not three numbers, or whose focal is not above 0, makes no shot.
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine { class Camera; }

namespace woolbane {

struct CameraShotRecord {
    engine::Vec3 eye{0.0f};        // world metres
    engine::Vec3 rotation{0.0f};   // world Euler angles, radians
    float fov = 0.0f;              // degrees

    static std::optional<CameraShotRecord> read(const nlohmann::json& record);
    engine::Transform transform() const;
    // The camera takes the shot's place, turn and field of view.
    void place(engine::Camera& camera) const;
};

}  // namespace woolbane
