// MineDetectorItem: raised, swept in front of the wolf, lowered.
#include "items/mine_detector_item.h"

#include <algorithm>
#include <cmath>

#include "contracts/buried_minefield.h"
#include "contracts/game_item_contract.h"
#include "contracts/wolf_body.h"
#include "engine/core/format_checked.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/scene/scene_tree.h"
#include "items/original_detector_gauge.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {
using WS = WolfState;
}

// phase_ runs from idle through raising and scanning to lowering and back to idle. use_item starts
// the raising or the lowering, step_player drives the wolf and ends those two phases when their
// clips have run, and item_step takes a reading while scanning. elapsed_ is the shared clock: it
// restarts with each change of phase and picks the frame of the model's clip. deactivate cuts any
// phase short.
MineDetectorItem::MineDetectorItem(std::string name) : ImportedPreviewItem(std::move(name)) { set_class_id(CLASS_ID); }

OriginalDetectorGauge* MineDetectorItem::gauge() const { return dynamic_cast<OriginalDetectorGauge*>(gauge_.get()); }

void MineDetectorItem::on_ready() {
    ImportedPreviewItem::on_ready();
    const std::string path = engine::format_checked(RULES_PATTERN, source_level);
    if (engine::ResourceFS::exists(path))
        if (auto rules = engine::JsonAccess::read_resource(path); rules && rules->is_object()) rules_ = std::move(*rules);
    auto made = std::make_unique<OriginalDetectorGauge>(GAUGE_NAME);
    made->detector = this;
    gauge_ = add_child(std::move(made));
}

ItemUseResult MineDetectorItem::use_item(engine::Node& actor) {
    auto* wolf = dynamic_cast<WolfBody*>(&actor);
    if (holder() != &actor || !wolf || !wolf->body().is_on_floor()) return {};
    if (is_active()) {
        phase_ = LOWERING;
        elapsed_ = 0.0;
        set_active(false);
        // The base version is called because this class's own deactivate would set the phase to
        // idle and cut off the lowering that has just begun.
        GameItem::deactivate();   // the beep stops
    } else {
        // A use while lowering also lands here, since the item is already inactive, and starts the
        // raise from its beginning.
        set_active(true);
        phase_ = RAISING;
        elapsed_ = 0.0;
        reading_ = NOTHING;
    }
    return {true, false};
}

void MineDetectorItem::deactivate() {
    GameItem::deactivate();
    phase_ = IDLE;
    elapsed_ = 0.0;
    reading_ = NOTHING;
    if (OriginalCinematicActor* model = original_visual()) model->sample_animation(holder() ? HELD_CLIP : LYING_CLIP, 0.0);
}

void MineDetectorItem::sample_model(const char* clip, bool looped) {
    if (OriginalCinematicActor* model = original_visual()) model->sample_animation(clip, elapsed_, looped);
}

bool MineDetectorItem::step_player(WolfBody& wolf, double delta) {
    if (phase_ == IDLE) return false;
    engine::CharacterBody& body = wolf.body();
    if (wolf.cinematic_controls_locked() || wolf.is_dying() || !body.is_on_floor()) {
        deactivate();
        return false;
    }
    elapsed_ += delta;
    const bool scanning = phase_ == SCANNING;
    // Input counts only while scanning, so the wolf does not walk while it raises or lowers the
    // detector.
    const engine::Vec2 input = scanning ? wolf.move_vector() : engine::Vec2(0.0f);
    const engine::Basis basis = wolf.movement_camera_basis();
    const engine::Vec3 direction = basis[0] * input.x + basis[2] * input.y;
    const bool moving = glm::dot(direction, direction) > 0.0f;
    if (moving) {
        // Capped at 1 so that a long step cannot turn past the target: a turn rate of 10 closes
        // about 17% of the angle in 1/60 s and all of it in 0.2 s.
        const float weight = std::min(1.0f, wolf.turn_rate() * float(delta));
        wolf.set_skeleton_yaw(engine::math::lerp_angle(wolf.skeleton_yaw(), std::atan2(direction.x, direction.z), weight));
    }
    const char* wolf_clip = scanning ? (moving ? WOLF_WALK : WOLF_IDLE) : phase_ == RAISING ? WOLF_START : WOLF_END;
    const char* model_clip = scanning ? (moving ? MODEL_WALK : MODEL_IDLE) : phase_ == RAISING ? MODEL_START : MODEL_END;
    if (wolf.current_clip() != wolf_clip) wolf.play_anim(wolf_clip);
    sample_model(model_clip, scanning);
    // The slight downward speed keeps the body pressed to the floor; without it the is_on_floor
    // test at the top of the next step could fail and put the detector away.
    body.velocity = engine::Vec3(direction.x * SWEEP_SPEED, GROUND_PRESS, direction.z * SWEEP_SPEED);
    body.move_and_slide(delta);
    wolf.finish_driven_slide();
    if (phase_ == RAISING && elapsed_ >= wolf.clip_length(WOLF_START)) {
        phase_ = SCANNING;
        elapsed_ = 0.0;
    } else if (phase_ == LOWERING && elapsed_ >= wolf.clip_length(WOLF_END)) {
        deactivate();
        wolf.set_state(WS::IDLE);
    }
    return true;
}

float MineDetectorItem::scan(const engine::Vec3& origin, const engine::Vec3& facing) const {
    float nearest = NOTHING;
    engine::SceneTree* t = tree();
    if (!t) return nearest;
    for (engine::Node* member : t->group_members(BuriedMinefield::GROUP)) {
        if (member->world() != world()) continue;
        if (auto* field = dynamic_cast<BuriedMinefield*>(member))
            nearest = std::min(nearest, field->distance_to_hazard(origin, facing, RANGE));
    }
    for (engine::Node* member : t->group_members(BuriedMinefield::DEFUSABLE_GROUP)) {
        auto* mine = dynamic_cast<engine::Node3D*>(member);
        // A mine in the wolf's bag, blown up or not laid out yet lies nowhere to be found.
        if (!mine || member->world() != world() || !member->is_visible_in_tree()) continue;
        if (auto* item = dynamic_cast<GameItemContract*>(member); item && item->holder()) continue;
        engine::Vec3 d = mine->global_position() - origin;
        if (std::abs(d.y) > MINE_HEIGHT) continue;
        d.y = 0.0f;
        const float distance = glm::length(d);
        if (distance > RANGE) continue;
        // facing must be a unit vector for this cosine test. A mine 1 m ahead and 1 m to the side
        // gives 0.71 and counts; one 0.5 m ahead and 1.2 m to the side gives about 0.38 and does
        // not. At distance 0 the test is skipped, which avoids a division by zero.
        if (distance > 0.0f && glm::dot(d / distance, facing) < HALF_ANGLE_COS) continue;
        nearest = std::min(nearest, distance);
    }
    return nearest;
}

// MovingSupport asks this every step and removes itself once it is false, so picking the detector
// up ends the ground following.
bool MineDetectorItem::follows_ground_support() const { return available() && visible() && !holder(); }

void MineDetectorItem::item_step(double) {
    auto* wolf = dynamic_cast<WolfBody*>(holder());
    if (phase_ != SCANNING || !wolf) return;
    if (wolf->cinematic_controls_locked()) {
        deactivate();
        return;
    }
    engine::Vec3 facing = wolf->item_facing();
    facing.y = 0.0f;
    // A zero facing stays zero instead of being divided by its own length; the cone test in scan
    // then refuses any defusable mine that is not directly above or below the wolf.
    if (glm::dot(facing, facing) > 0.0f) facing = glm::normalize(facing);
    reading_ = scan(wolf->body().global_position(), facing);
    play_item_sound(engine::format_checked(BEEP_PATTERN, source_level), true);
}

}  // namespace woolbane
