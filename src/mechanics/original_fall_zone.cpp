// The fall zone: when the wolf in its rectangle has really dropped into the pit.
#include "mechanics/original_fall_zone.h"

#include <algorithm>

#include "contracts/wolf_body.h"
#include "contracts/wolf_fall_reading.h"
#include "engine/io/json_access.h"
#include "engine/physics/character_body.h"

namespace woolbane {

using nlohmann::json;

OriginalFallZone::OriginalFallZone() : engine::Node("FallZone") { set_physics_process_priority(PHYSICS_PRIORITY); }

void OriginalFallZone::apply_settings(const json& settings) {
    engine::Node::apply_settings(settings);
    if (!settings.is_object()) return;
    const auto pair = [&](const char* key, engine::Vec2& out) {
        const auto it = settings.find(key);
        if (it == settings.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return;
        out = engine::Vec2((*it)[0].get<float>(), (*it)[1].get<float>());
    };
    pair("minimum", minimum_);
    pair("maximum", maximum_);
    if (const auto h = engine::JsonAccess::as_number(settings.value("fall_height", json()))) fall_height_ = float(*h);
    if (settings.contains("use_jump_reach") && settings["use_jump_reach"].is_boolean()) use_jump_reach = settings["use_jump_reach"].get<bool>();
    if (const auto y = engine::JsonAccess::as_number(settings.value("minimum_origin_y", json()))) minimum_origin_y = float(*y);
}

void OriginalFallZone::on_enter_tree() {
    engine::Node::on_enter_tree();
    add_to_group(FallZoneContract::GROUP);
    set_physics_process(true);
}

bool OriginalFallZone::check_fall() {
    // 1. No wolf.
    auto* wolf = dynamic_cast<WolfBody*>(player.get());
    if (!wolf) return false;
    const engine::CharacterBody& body = wolf->body();
    const engine::Vec3 p = body.global_position();
    // 2. Outside the pit, or above its fall height.
    if (p.x < minimum_.x || p.x > maximum_.x || p.z < minimum_.y || p.z > maximum_.y || p.y >= fall_height_) return false;
    const auto* reading = dynamic_cast<const WolfFallReading*>(wolf);
    const WolfAirState air = reading ? reading->air_state() : WolfAirState{};
    // 3. Still within reach of where its jump began.
    if (use_jump_reach) {
        const float origin = std::max(air.jump_origin_y.value_or(air.last_ground_y), minimum_origin_y);
        const float reach = std::max(air.jump_reach, air.jump_void_drop_margin);
        if (p.y >= std::min(fall_height_, origin - reach)) return false;
    }
    // 4. Held by a movie, a lesson, the restart fade or a ridden rocket.
    if (wolf->cinematic_controls_locked() || wolf->tutorial_movement_locked() || wolf->fade_remaining() > 0.0f ||
        wolf->takeovers().active_rocket.get())
        return false;
    // 5. Already falling, dying or in the air of its own jump.
    switch (wolf->current_state()) {
        case WolfState::PIT_FALL:
        case WolfState::BLAST_DEATH:
        case WolfState::DULO_DEATH:
        case WolfState::JUMP:
        case WolfState::RUN_AIR:
            return false;
        default:
            break;
    }
    // 6. The jump's grace over the void.
    if (air.jump_void_grace > 0.0f) return false;
    // 7. Coyote time and rising.
    if ((!use_jump_reach || !body.is_on_floor()) && (air.coyote_remaining > 0.0f || body.velocity.y >= 0.0f)) return false;
    // 8. Not yet below the drop margin of its jump's origin.
    if (air.jump_origin_y && p.y >= *air.jump_origin_y - air.jump_void_drop_margin) return false;
    // 9. The fall.
    wolf->set_state(WolfState::PIT_FALL);
    return true;
}

}  // namespace woolbane
