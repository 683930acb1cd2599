// The wolf's climb: grabbing a zone, moving on the wall, letting go, jumping off and the vault.
#include "player/original_climb_motion.h"

#include <algorithm>
#include <cmath>

#include "contracts/climb_zone_contract.h"
#include "contracts/inventory_contract.h"
#include "player/tovik_controller.h"

namespace woolbane {

namespace {

// Steps from a value toward a goal without passing it; the step must not be negative. From 0.5 to
// 2 by 0.3 gives 0.8, from 1.9 it gives 2.
float move_toward(float from, float to, float by) {
    return from < to ? std::min(from + by, to) : std::max(from - by, to);
}

}  // namespace

// FREE and TOP_EXIT have no pose of their own and fall to "climb_idle".
const char* OriginalClimbMotion::pose_of(State state) {
    switch (state) {
        case State::UP: return "climb_up";
        case State::DOWN: return "climb_down";
        case State::LEFT: return "climb_left";
        case State::RIGHT: return "climb_right";
        default: return "climb_idle";
    }
}

// Null once the held node is gone, so callers test the result each time instead of keeping the
// pointer.
ClimbZoneContract* OriginalClimbMotion::held_zone() const { return dynamic_cast<ClimbZoneContract*>(zone_.get()); }

// ------------------------------------------------------------------------------------------------
// IDLE: grabbing

bool OriginalClimbMotion::begin(WolfBody& body, engine::Node& zone_node) {
    auto* zone = dynamic_cast<ClimbZoneContract*>(&zone_node);
    TovikController& wolf = controller_of(body);
    // Refused before anything is changed: a failed grab leaves the wolf and this mode as they
    // were.
    if (!zone || !zone->contains(wolf.global_position())) return false;
    wolf_ = &wolf;
    wolf.interrupt_actions();
    // The item in hand goes away for good: the hand stays empty after the climb.
    if (InventoryContract* inventory = wolf.companions().inventory()) inventory->put_away_held();

    // Kept apart from the weak zone_, so step() can tell a climb whose zone has vanished from no
    // climb at all.
    holding_ = true;
    zone_ = &zone_node;
    speed_ = 0.0f;
    elapsed_ = 0.0;
    // An empty name makes play_pose() below start the idle clip even if it was the last one
    // played.
    clip_.clear();
    pose_time_ = 0.0;
    exit_.reset();
    wolf.velocity = engine::Vec3(0.0f);
    wolf.jump_origin_y.reset();
    wolf.can_double_jump = false;
    wolf.jump_void_grace = 0.0f;
    wolf.set_state(WolfState::CLIMB);
    state_ = State::IDLE;
    play_pose(wolf, pose_of(State::IDLE));
    return true;
}

// ------------------------------------------------------------------------------------------------
// Leaving the wall: a drop, a jump off, or the vault over the top (TOP_EXIT)

void OriginalClimbMotion::release(WolfBody& body, bool jump, bool top) {
    TovikController& wolf = controller_of(body);
    wolf_ = &wolf;
    const ClimbZoneContract* zone = held_zone();
    // Read before clear(), which drops the zone; without a zone the wolf's own facing stands in.
    const engine::Vec3 direction = zone ? zone->wall_direction() : wolf.item_facing();
    clear();
    wolf.floor_probe_warmup = RELEASE_PROBE_WARMUP;
    wolf.was_on_floor = false;
    if (!jump) {
        wolf.velocity = engine::Vec3(0.0f, -DROP_SPEED, 0.0f);
        wolf.set_state(WolfState::FALL);
        return;
    }
    const float y = wolf.global_position().y;
    wolf.jump_origin_y = y;
    wolf.last_ground_y = y;
    wolf.jump_timer = 0.0f;
    wolf.current_jump_height = TovikController::JUMP_HEIGHT * wolf.jump_height_scale;
    wolf.current_jump_duration = TovikController::JUMP_DURATION;
    wolf.can_double_jump = true;
    wolf.jump_void_grace = TovikController::JUMP_DURATION + TovikController::DOUBLE_JUMP_DURATION;
    // The wall direction points into the wall: the vault goes forward along it, a plain jump off
    // goes backward.
    const engine::Vec3 horizontal = direction * wolf.walk_speed * (top ? 1.0f : -1.0f);
    // A speed of 2h/T that falls evenly to zero over T rises exactly h: for h = 2 and T = 0.5 it
    // starts at 8.
    wolf.velocity = engine::Vec3(horizontal.x, 2.0f * wolf.current_jump_height / wolf.current_jump_duration, horizontal.z);
    wolf.set_state(WolfState::JUMP);
    if (top) {
        // Set after clear(), which would wipe it. From the next step on, step() sees exit_ and
        // lets vault_step() drive; a plain jump leaves exit_ empty and the mode FREE.
        exit_ = ExitMotion{direction, 0.0};
        state_ = State::TOP_EXIT;
    }
}

void OriginalClimbMotion::clear() {
    // Must come before the fields are reset, because is_active() reads them.
    if (is_active() && wolf_) wolf_->stop_loop_sfx();
    holding_ = false;
    zone_.reset();
    exit_.reset();
    state_ = State::FREE;
    speed_ = 0.0f;
    elapsed_ = 0.0;
    clip_.clear();
    pose_time_ = 0.0;
}

// ------------------------------------------------------------------------------------------------
// The physics step

bool OriginalClimbMotion::step(WolfBody& body, double delta) {
    TovikController& wolf = controller_of(body);
    wolf_ = &wolf;
    // Tested before holding_, which release() has already dropped when the vault begins.
    if (exit_) {
        vault_step(wolf, delta);
        return true;
    }
    if (!holding_) return false;
    // Something else changed the wolf's state: the climb is forgotten and the step is left
    // unclaimed.
    if (wolf.current_state() != WolfState::CLIMB) {
        clear();
        return false;
    }
    ClimbZoneContract* zone = held_zone();
    if (!zone) {
        // The zone left the level under the wolf: it lets go.
        release(wolf, false);
        return true;
    }
    if (wolf.action_just_pressed("jump")) {
        release(wolf, true);
        return true;
    }
    // The tolerance keeps the wolf on the wall while it is only slightly outside the box.
    if (!zone->contains(wolf.global_position(), EXIT_TOLERANCE)) {
        release(wolf, true, true);
        return true;
    }
    climb_step(wolf, *zone, delta);
    return true;
}

// Works out a target point, keeps it inside the zone's box, and turns it back into a velocity for
// move_and_slide(). The wall state is then chosen from the input and from how far the wolf really
// got.
void OriginalClimbMotion::climb_step(TovikController& wolf, ClimbZoneContract& zone, double delta) {
    const ClimbRules& rules = zone.rules();
    const bool locked = wolf.launch_controls_locked() || wolf.tutorial_movement_locked();
    const engine::Vec2 input = locked ? engine::Vec2(0.0f) : wolf.move_vector();
    elapsed_ += delta;
    wolf.state_time += delta;
    // Compared as a square: the stick counts as pushed from a length of about 0.032.
    const bool moving = glm::dot(input, input) > MOVE_THRESHOLD_SQUARED;
    const float dt = float(delta);

    // The speed keeps its own pace: it decays after the stick is released, so a new push starts from
    // what is left; the direction alone decides whether the wolf moves at all.
    const float wanted = rules.speed * std::min(1.0f, glm::length(input));
    // With rules.speed 2, half a stick wants 1; at acceleration 6 and steps of 0.1 s the speed
    // goes 0, 0.6, 1.
    speed_ = move_toward(speed_, wanted, (moving ? rules.acceleration : rules.deceleration) * dt);
    // The wolf is pressed to the wall while it moves, and also for the first moments after the
    // grab without any input.
    const float push = moving || elapsed_ <= double(rules.wall_push_seconds) ? rules.speed : 0.0f;
    // Stick up is negative y, hence the sign change.
    const engine::Vec3 along = zone.wall_right() * input.x + engine::Vec3(0.0f, -input.y, 0.0f);
    const float along_length = glm::length(along);
    // A centred stick gives zero length, which must not be divided by.
    const engine::Vec3 direction = along_length > 0.0f ? along / along_length : engine::Vec3(0.0f);
    const engine::Vec3 velocity = direction * speed_ + zone.wall_direction() * push;

    const engine::Vec3 position = wolf.global_position();
    const engine::Aabb box = zone.bounds();
    engine::Vec3 target = position + velocity * dt;
    target.x = std::clamp(target.x, box.position.x, box.end().x);
    target.z = std::clamp(target.z, box.position.z, box.end().z);
    target.y = std::max(target.y, box.position.y);
    // Without clamp_top the upper edge stays open, which is what lets the wolf climb out at the
    // end of this step.
    if (zone.clamp_top()) target.y = std::min(target.y, box.end().y);
    // The clamped distance becomes the speed: at height 1.0 under a top of 1.05, a wanted rise of
    // 0.3 in 0.1 s is cut to 0.05, so 0.5 per second. This needs a delta above zero.
    wolf.velocity = (target - position) / dt;

    // At 1/60 s the yaw covers about 52% of what is left; from about 0.032 s on it turns all the
    // way at once.
    const float weight = std::min(1.0f, TURN_RATE * dt);
    wolf.set_skeleton_yaw(engine::math::lerp_angle(wolf.skeleton_yaw(), -zone.heading(), weight));
    wolf.move_and_slide(delta);
    // Measured after the slide, so a wolf that pushes against an obstacle shows the idle pose.
    const bool moved = glm::length(wolf.global_position() - position) > MOVED_DISTANCE;

    // On an exact diagonal the vertical pose wins: input (0.5, -0.5) gives UP.
    if (!moving || !moved) state_ = State::IDLE;
    else if (std::fabs(input.x) > std::fabs(input.y)) state_ = input.x > 0.0f ? State::RIGHT : State::LEFT;
    else state_ = input.y < 0.0f ? State::UP : State::DOWN;
    play_pose(wolf, pose_of(state_));
    advance_pose(wolf, delta);
    if (state_ == State::IDLE) wolf.play_loop_sfx(LOOP_SOUND);
    else wolf.stop_loop_sfx();

    // Comes last, since release() clears the wall state and pose set above.
    if (!zone.clamp_top() && wolf.global_position().y > box.end().y) release(wolf, true, true);
}

// ------------------------------------------------------------------------------------------------
// TOP_EXIT: the vault over the top

void OriginalClimbMotion::vault_step(TovikController& wolf, double delta) {
    ExitMotion& exit = *exit_;
    exit.time += delta;
    wolf.state_time += delta;
    wolf.velocity.x = exit.direction.x * wolf.walk_speed;
    wolf.velocity.z = exit.direction.z * wolf.walk_speed;
    const float duration = wolf.current_jump_duration;
    if (exit.time <= double(duration)) {
        wolf.jump_timer = float(exit.time);
        // The same 2h/T curve as in release(): half of the starting speed at half of the duration,
        // zero at its end.
        wolf.velocity.y = 2.0f * wolf.current_jump_height / duration * (1.0f - float(exit.time) / duration);
    } else {
        // Only a wolf still in JUMP is switched, so this happens once and leaves other states
        // alone.
        if (wolf.current_state() == WolfState::JUMP) wolf.set_state(WolfState::FALL);
        wolf.velocity.y = std::max(wolf.velocity.y - TovikController::FALL_GRAVITY * float(delta),
                                   -TovikController::TERMINAL_VELOCITY);
    }
    wolf.move_and_slide(delta);
    if (!exit_) return;   // a state change on the way cleared the vault
    // Floor contact in the first 0.1 s does not count, so the vault cannot end as it starts.
    const bool landed = wolf.is_on_floor() && exit_->time > VAULT_LANDING_AFTER;
    // Without a landing the vault still ends after 1.25 s, and the wolf goes on in FALL.
    if (!landed && exit_->time < VAULT_LONGEST) return;
    clear();
    // The vault wrote this speed itself every step, so it has to be taken away here.
    wolf.velocity.x = 0.0f;
    wolf.velocity.z = 0.0f;
    if (landed) {
        wolf.jump_origin_y.reset();
        wolf.set_state(WolfState::LAND);
    } else {
        wolf.set_state(WolfState::FALL);
    }
}

// ------------------------------------------------------------------------------------------------
// Poses and their sound cues

void OriginalClimbMotion::play_pose(TovikController& wolf, const char* clip) {
    // Called every step; an unchanged pose keeps running instead of starting over.
    if (clip_ == clip) return;
    clip_ = clip;
    wolf.play_anim(clip_);
    // Slightly below zero, so that a cue at time 0 lies after the previous time and sounds.
    pose_time_ = FRESH_POSE_TIME;
}

void OriginalClimbMotion::advance_pose(TovikController& wolf, double delta) {
    const double previous = pose_time_;
    pose_time_ += delta;
    if (const TovikRunData::Clip* entry = wolf.run_data.clip(clip_)) {
        for (const SoundCue& cue : entry->sound_cues) {
            // The window leaves out its start and includes its end, so a cue on the border of two
            // steps sounds once, not twice.
            if (cue.time <= previous || cue.time > pose_time_) continue;
            const TovikRunData::Sound* sound = wolf.run_data.sound(cue.sound_id);
            if (sound && !sound->loop) wolf.play_animation_sfx(sound->path);
        }
        // A clip without a positive duration does not wrap: its time runs on and its cues sound
        // once.
        if (entry->duration > 0.0 && pose_time_ >= entry->duration)
            pose_time_ = std::fmod(pose_time_, entry->duration) + FRESH_POSE_TIME;
    }
}

}  // namespace woolbane
