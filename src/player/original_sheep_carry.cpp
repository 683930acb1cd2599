/*
 * Drives the wolf for each step in which it carries something. The step finds the carrier through
 * the carried object, reads the stick, and advances a jump cycle whose phase then decides speed,
 * gravity, wolf state and clip. Phase and phase time are shared with the cycle; clip and clip time
 * tie the choice of clip to its sounds and to the switching between the two idle clips. The order
 * matters: the phase is settled before anything reads it, cues follow the chosen clip, and the
 * move comes after velocity is complete.
 */
#include "player/original_sheep_carry.h"

#include <algorithm>
#include <cmath>

#include "contracts/carried_object.h"
#include "contracts/sheep_contract.h"
#include "contracts/slope_sheep.h"
#include "engine/core/rng.h"
#include "engine/scene/scene_tree.h"
#include "player/tovik_controller.h"
#include "contracts/wolf_motion_link.h"

namespace woolbane {

namespace {

using S = WolfState;

// Dropping y before normalizing keeps a tilted camera from shortening the direction. A vector
// pointing straight up or down gives zero.
engine::Vec3 flat_unit(const engine::Vec3& v) {
    return engine::math::safe_normalized(engine::Vec3(v.x, 0.0f, v.z), engine::Vec3(0.0f));
}

// Moves by at most `step` and stops at the target: from 0.2 toward 0 with a step of 0.3 gives 0,
// not -0.1.
float approach(float from, float to, float step) {
    return from < to ? std::min(to, from + step) : std::max(to, from - step);
}

// Zero when there is no clip player. The crouch and the landing then end on their first timed
// step, and the idle clips do not alternate.
float clip_length(const TovikController& wolf, const std::string& clip) {
    const TovikClipPlayer* player = wolf.clip_player();
    return player ? player->clip_length(clip) : 0.0f;
}

}  // namespace

void OriginalSheepCarry::step(engine::Node& carried, double delta) {
    // A sheep, or another carried object (a small rock).
    engine::Node* carrier = nullptr;
    // The carried object names its carrier. If nothing carries it, or the carrier is not the wolf,
    // the step ends without touching anything.
    if (const auto* sheep = dynamic_cast<const SheepContract*>(&carried)) carrier = sheep->carried_by();
    else if (const auto* object = dynamic_cast<const CarriedObject*>(&carried)) carrier = object->carried_by();
    auto* wolf = dynamic_cast<TovikController*>(carrier);
    if (!wolf) return;
    const float dt = float(delta);
    // 1., 2. The floor and the stick.
    const bool on_floor = wolf->is_on_floor();
    const bool locked = wolf->launch_controls_locked();
    // A locked wolf is treated as having a released stick, so it slows down by the walking decay
    // and does not stop dead.
    const engine::Vec2 stick = locked ? engine::Vec2(0.0f) : wolf->move_vector();
    const engine::Basis basis = wolf->movement_camera_basis();
    // The two minus signs cancel: a negative stick y moves the wolf along the camera's -z, which
    // is forward.
    const engine::Vec3 wanted = flat_unit(basis[0]) * stick.x + flat_unit(-basis[2]) * -stick.y;
    const bool moving = glm::dot(wanted, wanted) > MOVING_SQUARED;
    // Reduced to a direction, so a half-pressed stick still reaches full speed. The threshold also
    // keeps a zero vector from being normalized.
    const engine::Vec3 direction = moving ? glm::normalize(wanted) : engine::Vec3(0.0f);
    // 3. Sneaking or walking.
    const bool sneaking = !locked && wolf->action_pressed("sneak");
    const float speed = sneaking ? SNEAK_SPEED : WALK_SPEED;
    const float acceleration = sneaking ? SNEAK_ACCELERATION : WALK_ACCELERATION;
    const float decay = sneaking ? SNEAK_DECAY : WALK_DECAY;
    // 4. No second jump while carrying.
    wolf->can_double_jump = false;
    wolf->jump_void_grace = std::max(0.0f, wolf->jump_void_grace - dt);
    // 5. The jump cycle; 6. the ground under it.
    advance_phase(*wolf, on_floor, moving, delta);
    // Only settled ground counts. When a jump has just begun the phase is no longer GROUND, so the
    // jump origin set by advance_phase() survives this.
    if (phase_ == Phase::GROUND && on_floor) {
        wolf->jump_origin_y.reset();
        wolf->last_ground_y = wolf->global_position().y;
    }
    // 7. Turning toward the stick.
    if (moving) {
        const float yaw = std::atan2(direction.x, direction.z);
        // The cap at 1 keeps a long step from turning past the wanted yaw.
        wolf->set_skeleton_yaw(engine::math::lerp_angle(wolf->skeleton_yaw(), yaw, std::min(1.0f, TURN_RATE * dt)));
    }
    // 8. Horizontal speed; the crouch stays on the spot.
    const engine::Vec3 target = phase_ == Phase::JUMP_START ? engine::Vec3(0.0f) : direction * speed;
    // Applied to x and z separately. With the stick held in the crouch, the wolf brakes at the
    // acceleration rate, because `moving` is still true.
    const float change = (moving ? acceleration : decay) * dt;
    wolf->velocity.x = approach(wolf->velocity.x, target.x, change);
    wolf->velocity.z = approach(wolf->velocity.z, target.z, change);
    // 9. Gravity, except on the way up.
    if (phase_ == Phase::ASCEND) {
        // The speed starts at twice the average and falls evenly to zero at JUMP_DURATION, so the
        // rise adds up to JUMP_HEIGHT. Halfway through the time the speed is half and three
        // quarters of the height is gained.
        wolf->velocity.y = float(2.0 * JUMP_HEIGHT / JUMP_DURATION * (1.0 - phase_time_ / JUMP_DURATION));
    } else if (on_floor) {
        wolf->velocity.y = 0.0f;
    } else {
        wolf->velocity.y = std::max(-TERMINAL_VELOCITY, wolf->velocity.y - FALL_GRAVITY * dt);
    }
    // 10. The wanted state and clip.
    S state = S::IDLE;
    std::string clip;
    switch (phase_) {
        case Phase::JUMP_START:
            state = S::JUMP;
            clip = JUMP_START_CLIP;
            break;
        case Phase::ASCEND:
            state = S::JUMP;
            clip = JUMP_CLIP;
            break;
        case Phase::FALL:
            state = S::FALL;
            // The apex clip plays for its own length, then the falling clip takes over. Fall time
            // is counted here because advance_phase() does not count it.
            clip = phase_time_ < clip_length(*wolf, APEX) ? APEX : FALL_CLIP;
            phase_time_ += delta;
            break;
        case Phase::LAND:
            state = S::LAND;
            // Chosen again each step, so moving the stick during a landing changes the clip while
            // the phase time runs on.
            clip = moving ? LAND_MOVE : LAND_IDLE;
            break;
        case Phase::GROUND:
            if (moving) {
                state = sneaking ? S::SNEAK : S::WALK;
                clip = sneaking ? SNEAK : WALK;
            } else {
                state = sneaking ? S::SNEAK : S::IDLE;
                // A wolf that stands and sneaks uses the standing clips too; only its state
                // differs.
                clip = tired_ ? TIRED : IDLE;
            }
            break;
    }
    // 11. State first (its own clips and sounds), then the carry clip over it.
    if (wolf->current_state() != state) wolf->set_state(state);
    select_clip(*wolf, clip);
    // 12. Footsteps.
    if (moving && !was_moving_ && state == S::SNEAK) {
        wolf->sneak_step_count = 0;
        wolf->footstep_timer = 0.0f;
    }
    if (!moving) wolf->sounds.stop_sneak();
    wolf->handle_audio(delta, moving, on_floor);
    was_moving_ = moving;
    // 13. The sheep runs its legs only while the wolf walks on the ground.
    if (auto* sheep = dynamic_cast<SlopeSheep*>(&carried)) {
        const bool running = (phase_ == Phase::GROUND || phase_ == Phase::LAND) && moving;
        const std::string sheep_clip = running ? SHEEP_RUN : SHEEP_HELD;
        // Started only on a change; otherwise the loop would be asked for anew on each step.
        if (sheep->idle_clip() != sheep_clip) sheep->loop_idle(sheep_clip);
    }
    // 14. The carry clip's sounds; 15. the idle alternation.
    const double previous = clip_time_;
    fire_cues(*wolf, delta);
    const double length = clip_length(*wolf, clip_);
    // Clip time runs on across loops, so a change in the whole quotient is a finished loop: with a
    // 2 s clip, going from 3.99 to 4.01 takes the quotient from 1 to 2 and uses up one loop.
    if (phase_ == Phase::GROUND && !moving && !sneaking && length > 0.0 &&
        std::floor(clip_time_ / length) > std::floor(previous / length)) {
        idle_loops_ -= int(std::floor(clip_time_ / length) - std::floor(previous / length));
        if (idle_loops_ <= 0) {
            tired_ = !tired_;
            select_clip(*wolf, tired_ ? TIRED : IDLE);
        }
    }
    // 16.
    wolf->was_on_floor = on_floor;
    // 17. Elastic bands, then the move; 18. the void below.
    move(*wolf, delta);
    wolf->check_void_below();
}

// Makes at most one change of phase per call, so a phase lasts at least until the next step.
// Losing the floor is tested before the jump button, so a wolf that has just walked off an edge
// cannot jump.
void OriginalSheepCarry::advance_phase(TovikController& wolf, bool on_floor, bool moving, double delta) {
    switch (phase_) {
        case Phase::GROUND:
            if (!on_floor) {
                phase_ = Phase::FALL;
            } else if (!wolf.launch_controls_locked() && wolf.action_just_pressed("jump")) {
                phase_ = Phase::JUMP_START;
                phase_time_ = 0.0;
                tired_ = false;
                wolf.jump_origin_y = wolf.global_position().y;
            } else if (moving) {
                tired_ = false;
            }
            break;
        case Phase::JUMP_START:
            phase_time_ += delta;
            if (phase_time_ >= clip_length(wolf, JUMP_START_CLIP)) {
                phase_ = Phase::ASCEND;
                phase_time_ = 0.0;
                // The grace lasts as long as the ascent. step() counts it down before this call,
                // so the full value remains at the end of this step.
                wolf.jump_void_grace = float(JUMP_DURATION);
            }
            break;
        case Phase::ASCEND:
            phase_time_ += delta;
            if (phase_time_ >= JUMP_DURATION) {
                phase_ = Phase::FALL;
                phase_time_ = 0.0;
            }
            break;
        case Phase::FALL:
            if (on_floor) {
                phase_ = Phase::LAND;
                phase_time_ = 0.0;
            }
            break;
        case Phase::LAND:
            phase_time_ += delta;
            // clip_ is still the landing clip chosen on the previous step, so the length matches
            // what is being played.
            if (phase_time_ >= clip_length(wolf, clip_)) {
                phase_ = Phase::GROUND;
                tired_ = false;
            }
            break;
    }
}

// Asking for the same clip again keeps its time and loop count. It is replayed only if something
// else, such as a state change, has put another clip on the wolf.
void OriginalSheepCarry::select_clip(TovikController& wolf, const std::string& clip) {
    if (clip == clip_) {
        if (wolf.current_clip() != clip) wolf.play_anim(clip);
        return;
    }
    clip_ = clip;
    clip_time_ = 0.0;
    wolf.play_anim(clip);
    if (clip == IDLE) idle_loops_ = engine::Rng::global().randi_range(IDLE_LOOPS_MIN, IDLE_LOOPS_MAX);
    else if (clip == TIRED) idle_loops_ = engine::Rng::global().randi_range(TIRED_LOOPS_MIN, TIRED_LOOPS_MAX);
}

void OriginalSheepCarry::fire_cues(TovikController& wolf, double delta) {
    const double previous = clip_time_;
    // Advanced before the checks, so clip time also runs for a clip without run data.
    clip_time_ += delta;
    const TovikRunData::Clip* entry = wolf.run_data.clip(clip_);
    if (!entry || entry->duration <= 0.0) return;
    const TovikClipPlayer* player = wolf.clip_player();
    const bool looping = player && player->is_looping(clip_);
    for (int id : TovikController::cues_in(entry->sound_cues, previous, clip_time_, entry->duration, looping))
        wolf.sounds.play_cue(id, false);
}

void OriginalSheepCarry::move(TovikController& wolf, double delta) {
    const engine::Vec3 kept = wolf.velocity;
    bool reshaped = false;
    if (engine::SceneTree* t = wolf.tree()) {
        for (engine::Node* node : t->group_members(ELASTIC_GROUP)) {
            auto* band = dynamic_cast<WolfMotionLink*>(node);
            // modify_move() stands first in the "or", so each band in the wolf's world gets its
            // turn even after an earlier one has reshaped the move.
            if (band && node->world() == wolf.world()) reshaped = band->modify_move(wolf, delta) || reshaped;
        }
    }
    // While something owns the wolf's elastic motion, the ordinary move is left out.
    if (wolf.elastic_motion_owner.get()) return;
    wolf.move_and_slide(delta);
    if (!reshaped) return;
    engine::Vec3 v = kept;
    for (const auto& contact : wolf.slide_collisions()) {
        // The velocity from before the bands is restored, less what points into a surface. With
        // (3, -2, 0) on a floor with normal (0, 1, 0), `into` is -2 and (3, 0, 0) remains; motion
        // away from a surface is kept.
        const float into = glm::dot(v, contact.normal);
        if (into < 0.0f) v -= contact.normal * into;
    }
    wolf.velocity = v;
}

}  // namespace woolbane
