#include "actors/original_dulo.h"

#include <nlohmann/json.hpp>

#include "levels/game_space.h"

namespace woolbane {

bool OriginalDulo::contains(const engine::Vec3& point, const nlohmann::json& boxes, bool height) {
    if (!boxes.is_array()) return false;
    for (const nlohmann::json& record : boxes) {
        const auto box = GameSpace::original_box(record);
        if (!box) continue;
        const bool in_plan = box->lower.x <= point.x && point.x <= box->upper.x && box->lower.z <= point.z &&
                             point.z <= box->upper.z;
        if (!in_plan) continue;
        if (!height || (box->lower.y <= point.y && point.y <= box->upper.y)) return true;
    }
    return false;
}

}  // namespace woolbane
