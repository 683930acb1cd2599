// UmbrellaItem: the wolf's slow fall, slow walk and floating jumps under the open umbrella.
#include "items/umbrella_item.h"

#include <algorithm>
#include <cmath>

#include "contracts/wolf_body.h"
#include "engine/physics/character_body.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {
using WS = WolfState;
}

// Runs the umbrella as a state machine in phase_ that takes over the wolf's movement while it is
// not closed. use_item starts the opening or closing, and step_umbrella advances the phase, moves
// the body and returns true when it has driven the wolf. change enters a phase: it restarts the
// phase clock and starts the clip with the same number on wolf and model.
UmbrellaItem::UmbrellaItem(std::string name) : ImportedPreviewItem(std::move(name)) { set_class_id(CLASS_ID); }

std::string UmbrellaItem::wolf_clip(int number) { return WOLF_CLIP_PREFIX + std::to_string(number); }
std::string UmbrellaItem::model_clip(int number) { return MODEL_CLIP_PREFIX + std::to_string(number); }

void UmbrellaItem::pose_model(const char* clip) {
    if (OriginalCinematicActor* model = original_visual()) {
        model->idle_clip.clear();
        model->sample_animation(clip, 0.0);
    }
}

ItemUseResult UmbrellaItem::use_item(engine::Node& actor) {
    if (holder() != &actor) return {};
    auto* wolf = dynamic_cast<WolfBody*>(&actor);
    const bool grounded = wolf && wolf->body().is_on_floor();
    // Any phase but closed counts as open, so a press during a rise or a half-finished opening
    // starts the closing.
    if (phase_ == CLOSED) change(OPENING, grounded ? OPEN_GROUND : OPEN_AIR);
    else change(CLOSING, grounded ? CLOSE_GROUND : CLOSE_AIR);
    return {true, false};
}

void UmbrellaItem::equip_to(engine::Node& actor) {
    ImportedPreviewItem::equip_to(actor);
    phase_ = CLOSED;
    set_active(false);
}

void UmbrellaItem::change(const std::string& next, int clip) {
    phase_ = next;
    phase_time_ = 0.0;
    set_active(next != CLOSED);
    if (auto* wolf = dynamic_cast<WolfBody*>(holder())) wolf->play_anim(wolf_clip(clip));
    pose_model(model_clip(clip).c_str());
}

void UmbrellaItem::start_rise(float height, double duration, int clip) {
    // The height is taken once, at the start, and the whole rise is measured from it. A repeated
    // jump in the air therefore adds its 1 m to the height reached by then.
    if (auto* body = dynamic_cast<engine::Node3D*>(holder())) rise_origin_ = body->global_position().y;
    rise_height_ = height;
    rise_duration_ = duration;
    change(RISE, clip);
}

void UmbrellaItem::deactivate() {
    phase_ = CLOSED;
    phase_time_ = 0.0;
    GameItem::deactivate();
    // The holder is read after the base class has deactivated, so the pose fits whatever holder is
    // left at that point.
    pose_model(holder() ? HELD_CLIP : LYING_CLIP);
}

bool UmbrellaItem::step_umbrella(WolfBody& wolf, double delta) {
    if (phase_ == CLOSED || holder() != dynamic_cast<engine::Node*>(&wolf)) return false;
    if (wolf.is_dying()) {
        deactivate();
        return false;
    }
    engine::CharacterBody& body = wolf.body();
    // The clock advances before the phases are examined, so a phase entered during this step
    // starts from 0.
    phase_time_ += delta;
    const bool locked = wolf.inventory_controls_locked() || wolf.tutorial_movement_locked();
    // A lock only zeroes the input. Phases and gravity go on, so a locked wolf in the air still
    // sinks.
    const engine::Vec2 input = locked ? engine::Vec2(0.0f) : wolf.move_vector();
    const engine::Basis basis = wolf.movement_camera_basis();
    const engine::Vec3 direction = basis[0] * input.x + basis[2] * input.y;
    // Without a clear direction the yaw stays as it is; atan2 of a zero vector would turn the wolf
    // towards yaw 0. At 60 steps a second the weight is about 0.17 of the remaining turn, and it
    // is capped at 1 for steps longer than 0.1 s.
    if (glm::dot(direction, direction) > MIN_DIRECTION_SQUARED) {
        const float weight = std::min(1.0f, TURN_WEIGHT_RATE * float(delta));
        wolf.set_skeleton_yaw(engine::math::lerp_angle(wolf.skeleton_yaw(), std::atan2(direction.x, direction.z), weight));
    }
    engine::Vec3 velocity(direction.x * WALK_SPEED, body.velocity.y, direction.z * WALK_SPEED);
    const bool grounded = body.is_on_floor();
    const bool walking = glm::length(input) > WALK_INPUT_MIN;
    const float clip_length = wolf.clip_length(wolf.current_clip());

    if (phase_ == OPENING || phase_ == CLOSING) {
        if (phase_time_ >= clip_length) {
            if (phase_ == CLOSING) {
                phase_ = CLOSED;
                set_active(false);
                wolf.set_state(grounded ? WS::IDLE : WS::FALL);
                pose_model(HELD_CLIP);
                // Returns before the body is moved, so this step's movement is left to the caller.
                return false;
            }
            change(OPEN, grounded ? STAND : GLIDE);
        }
    } else if (phase_ == JUMP_START) {
        if (phase_time_ >= wolf.clip_length(wolf_clip(CROUCH))) start_rise(GROUND_RISE_HEIGHT, GROUND_RISE_TIME, GROUND_RISE);
    } else if (phase_ == OPEN) {
        if (wolf.action_just_pressed("jump") && !locked) {
            if (grounded) change(JUMP_START, CROUCH);
            else start_rise(AIR_RISE_HEIGHT, AIR_RISE_TIME, AIR_RISE);
        } else {
            const int clip = grounded ? (walking ? WALK : STAND) : GLIDE;
            // Starts the clip only when it differs, so a running loop is not begun again each
            // step.
            if (wolf.current_clip() != wolf_clip(clip)) wolf.play_anim(wolf_clip(clip));
        }
    }

    // Tested apart from the chain above, so a rise begun in this very step is handled here with t
    // = 0: the target is the starting height and gravity is not applied.
    if (phase_ == RISE) {
        // A rise that slows to a stop at its top.
        const double t = std::min(1.0, phase_time_ / rise_duration_);
        // The curve 2t - t² is steep at first and flat at t = 1. For the 2 m ground rise, half the
        // time already gives 0.75 of the height, 1.5 m.
        const float target = rise_origin_ + rise_height_ * float(2.0 * t - t * t);
        // This is the speed that reaches the target within one step, worked out from the actual
        // height, so earlier deviations are corrected. The lower bound on delta prevents a
        // division by zero.
        velocity.y = (target - body.global_position().y) / float(std::max(delta, MIN_RISE_DELTA));
        if (t >= 1.0 || body.is_on_ceiling()) change(OPEN, GLIDE);
    } else {
        // On the floor a small constant downward speed replaces the accumulated fall. In the air,
        // a fall from rest reaches the 5 m/s limit after about 0.69 s.
        velocity.y = grounded ? FLOOR_PRESS : std::max(-MAX_FALL_SPEED, velocity.y - GRAVITY * float(delta));
    }

    wolf.write_state_quietly(grounded ? (walking ? WS::WALK : WS::IDLE) : WS::FALL);
    body.velocity = velocity;
    body.move_and_slide(delta);
    if (body.is_on_floor()) wolf.set_safe_position(body.global_position());
    sample_model(wolf);
    sync_held_pose();
    return true;
}

void UmbrellaItem::sample_model(const WolfBody& wolf) {
    OriginalCinematicActor* model = original_visual();
    const std::string& clip = wolf.current_clip();
    // Only a wolf clip that is the prefix followed by digits drives the model: "umbrella_9" at 0.4
    // s puts "umbrel9" at 0.4 s. With any other clip the model keeps its last pose.
    if (!model || clip.rfind(WOLF_CLIP_PREFIX, 0) != 0) return;
    const std::string number = clip.substr(std::string(WOLF_CLIP_PREFIX).size());
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return;
    model->sample_animation(MODEL_CLIP_PREFIX + number, wolf.clip_position(), true);
}

}  // namespace woolbane
