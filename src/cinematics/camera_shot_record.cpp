/*
 * Turns a JSON shot record into a world-space pose and lens angle, then applies them to a camera.
 * Reading gives either a fully converted shot or nothing, so the later steps do no checks of their
 * own.
 */
#include "cinematics/camera_shot_record.h"

#include "data/game_space.h"
#include "engine/io/json_access.h"
#include "engine/render/camera.h"

namespace woolbane {

std::optional<CameraShotRecord> CameraShotRecord::read(const nlohmann::json& record) {
    if (!record.is_object() || !record.contains("eye") || !record.contains("rotation") || !record.contains("focal"))
        return std::nullopt;
    const std::optional<engine::Vec3> eye = GameSpace::vector_from_json(record["eye"]);
    const std::optional<engine::Vec3> turn = GameSpace::vector_from_json(record["rotation"]);
    const std::optional<double> focal = engine::JsonAccess::as_number(record["focal"]);
    // The finite test matters on its own: infinity and NaN would both slip past the comparison
    // with zero.
    if (!eye || !turn || !focal || !std::isfinite(*focal) || *focal <= 0.0) return std::nullopt;
    CameraShotRecord shot;
    shot.eye = GameSpace::original_point(*eye);
    // With 4096 units to a turn, a raw turn of (1024, 1024, 0) becomes (-pi/2, pi/2, 0).
    shot.rotation = engine::Vec3(-turn->x, turn->y, -turn->z) * (engine::TAU / float(GameSpace::ANGLE_UNITS_PER_TURN));
    shot.fov = GameSpace::fov_from_focal(float(*focal));
    return shot;
}

engine::Transform CameraShotRecord::transform() const {
    return engine::Transform(engine::math::basis_from_euler(rotation), eye);
}

void CameraShotRecord::place(engine::Camera& camera) const {
    camera.set_global_transform(transform());
    camera.set_fov(fov);
}

}  // namespace woolbane
