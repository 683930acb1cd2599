// The wolf's water mode: finding the water, the plunge, swimming, jumping and walking out, the pose.
#include "player/original_water_motion.h"

#include <algorithm>
#include <cmath>

#include "contracts/level_environment_contract.h"
#include "engine/render/spring_arm.h"
#include "engine/scene/scene_tree.h"
#include "player/tovik_controller.h"

namespace woolbane {

namespace {

using S = WolfState;

// The pitch of the wolf's facing node (nose down is positive).
float pitch_of(const TovikController& wolf) {
    const engine::Node3D* s = wolf.skeleton();
    return s ? s->rotation().x : 0.0f;
}

void set_pitch(TovikController& wolf, float pitch) {
    engine::Node3D* s = wolf.skeleton();
    if (!s) return;
    // The whole rotation is read back and only x replaced, so the yaw that swimming sets on the
    // same node is kept.
    engine::Vec3 r = s->rotation();
    r.x = pitch;
    s->set_rotation(r);
}

}  // namespace

std::optional<WaterZone> OriginalWaterMotion::water_for(const TovikController& wolf, const engine::Vec3& point) {
    engine::SceneTree* tree = wolf.tree();
    if (!tree) return std::nullopt;
    for (engine::Node* member : tree->group_members(LevelEnvironmentContract::WATER_GROUP)) {
        // Only water with the same parent as the wolf counts. Where boxes overlap, the first group
        // member that reports a zone at the point wins.
        if (member->parent() != wolf.parent()) continue;
        const auto* water = dynamic_cast<const LevelEnvironmentContract*>(member);
        if (!water) continue;
        if (std::optional<WaterZone> zone = water->water_at(point)) return zone;
    }
    return std::nullopt;
}

// Touches nothing on the wolf, so it also serves when there is no TovikController at hand; reset()
// adds the pitch and the loop sound.
void OriginalWaterMotion::clear() {
    zone.reset();
    elapsed = 0.0;
    sink_time = 0.0f;
    sinking = false;
    jump_surface.reset();
    surface_mode = true;
    pose_clip.clear();
    pose_time = 0.0;
    frozen.reset();
}

void OriginalWaterMotion::reset(TovikController& wolf) {
    clear();
    set_pitch(wolf, 0.0f);
    wolf.stop_loop_sfx();
}

void OriginalWaterMotion::leave(WolfBody& wolf) {
    if (auto* tovik = dynamic_cast<TovikController*>(&wolf)) reset(*tovik);
    else clear();
}

void OriginalWaterMotion::update_frozen_attachment(WolfBody& wolf) {
    if (auto* tovik = dynamic_cast<TovikController*>(&wolf)) frozen.update_attachment(*tovik);
}

void OriginalWaterMotion::begin_shore(WolfBody& wolf) {
    if (auto* tovik = dynamic_cast<TovikController*>(&wolf)) frozen.begin_shore(*tovik, zone);
}

// True means the wolf's movement for this step is done here; false leaves the step to the rest of
// the chain. The order of the checks matters: ice and shore, death, the jump out, then the water
// itself.
bool OriginalWaterMotion::step(WolfBody& body, double delta) {
    auto* found = dynamic_cast<TovikController*>(&body);
    if (!found) return false;
    TovikController& wolf = *found;
    // The shore and the frozen float come first; a frozen wolf that something else has taken over
    // is ice no longer and swims on.
    if (frozen.on_shore()) {
        if (wolf.is_dying()) {
            reset(wolf);
            return false;
        }
        return frozen.shore_step(wolf, delta);
    }
    if (frozen.frozen) {
        if (wolf.current_state() == S::FROZEN_FLOAT) return frozen.frozen_step(wolf, delta, zone);
        frozen.thaw();
    }
    // 1. Dying: the death moves the wolf.
    if (wolf.is_dying()) return false;
    const engine::Vec3 here = wolf.global_position();
    // 2. After a jump out, the water does not catch the wolf until it lands or falls back to the line.
    if (jump_surface) {
        if (wolf.is_on_floor()) {
            jump_surface.reset();
            return false;
        }
        // Still rising, or still above the line: with a line of 9.1 the water stays off until the
        // wolf is at 9.11 or lower. After that the step runs on, and as the zone is empty the wolf
        // enters with a fresh plunge.
        if (wolf.current_state() == S::JUMP || here.y > *jump_surface + LINE_TOLERANCE) return false;
        jump_surface.reset();
    }
    // 3., 4. The water under the wolf.
    std::optional<WaterZone> water = water_for(wolf, here);
    // Taken before the zone changes, because it tells entering from staying in the rest of the
    // step.
    const bool was_in = zone.has_value();
    if (!water) {
        // The water ended under a swimming wolf. The state is dropped and the wolf falls, moved by
        // the chain in this same step.
        if (was_in) {
            reset(wolf);
            wolf.set_state(S::FALL);
        }
        return false;
    }
    // 5. The record follows the box the wolf is in now.
    if (was_in) zone = *water;
    // A box whose top is at 10 has its swim line at 9.1. The jump window below then reaches from
    // 8.9 to 9.11, and ground higher than 9.11 is walked on.
    const float line = swim_line(*water);
    const bool launch_locked = wolf.launch_controls_locked();
    if (was_in && !sinking) {
        // 6. Out by a jump at the line, or by walking onto ground above it.
        const bool free = !launch_locked && !wolf.inventory_controls_locked() && !wolf.tutorial_movement_locked();
        if (free && wolf.action_just_pressed("jump") && here.y >= line - JUMP_WINDOW_BELOW &&
            here.y <= line + LINE_TOLERANCE) {
            jump_out(wolf, line, delta);
            return true;
        }
        if (wolf.is_on_floor() && here.y > line + LINE_TOLERANCE) {
            reset(wolf);
            wolf.set_state(S::IDLE);
            return false;
        }
    }
    if (!was_in) {
        // Wading: ground above the swim line is walked on, as it is walked out onto, so that the wolf
        // does not swim and walk out again on alternate steps across a shallow bank.
        if (wolf.is_on_floor() && here.y > line + LINE_TOLERANCE) return false;
        // 7. Entering: the plunge is as long as the fall was fast.
        const engine::Vec3 kept = wolf.velocity;
        // The velocity is saved before the interruption and put back after it, so the speed of the
        // fall carries into the plunge whatever the interruption does to it.
        wolf.interrupt_actions();
        wolf.velocity = kept;
        zone = *water;
        elapsed = 0.0;
        sinking = true;
        surface_mode = true;
        // A fall at 12 m/s gives 0.8 of sink time, used up at 3 per second in about 0.27 s. Falls
        // faster than 20 m/s count as 20, and a wolf moving upwards gets 0, which ends the plunge
        // in its first step.
        sink_time = std::clamp(-kept.y / PLUNGE_SPEED, 0.0f, MAX_PLUNGE_SPEED / PLUNGE_SPEED);
        wolf.set_state(S::SWIM);
        wolf.play_anim(ENTRY_CLIP);
    } else if (wolf.current_state() != S::SWIM) {
        // An interruption put the wolf on its feet; it still swims.
        wolf.write_state_directly(S::SWIM);
    }
    // 8.
    elapsed += delta;
    // 9. to 13.
    swim_horizontally(wolf, delta, launch_locked);
    // Both calls only set the velocity; the slide after them moves the wolf once. The limits at
    // the line and the floor look one step ahead, so they must come before the slide.
    move_vertically(wolf, delta, launch_locked);
    wolf.move_and_slide(delta);
    // During the plunge there is no freezing and no swim pose, so the entry clip stays on. The
    // step that ends the plunge already goes on to both.
    if (sinking) return true;
    // 14. Freezing water with a surface turns the wolf to ice.
    if (zone->freezes()) {
        frozen.freeze(wolf);
        return true;
    }
    // 15.
    update_pose(wolf, delta, launch_locked);
    return true;
}

void OriginalWaterMotion::swim_horizontally(TovikController& wolf, double delta, bool launch_locked) {
    // Locked controls count as no input, so the wolf slows to a stop at the normal rate instead of
    // halting at once.
    const engine::Vec2 move = launch_locked ? engine::Vec2(0.0f) : wolf.move_vector();
    const engine::Basis basis = wolf.camera_pivot() ? wolf.camera_pivot()->global_transform().basis
                                                    : wolf.movement_camera_basis();
    engine::Vec3 direction = basis * engine::Vec3(move.x, 0.0f, move.y);
    // Flattened after the camera's turn, so a tilted camera cannot steer the wolf up or down. The
    // direction is not normalised: a shorter move vector gives a lower target speed.
    direction.y = 0.0f;
    if (glm::dot(direction, direction) > MOVE_DEADZONE_SQUARED) {
        // Capped at 1 so that a long step cannot turn past the target; at 60 steps a second the
        // weight is about 0.105.
        const float weight = std::min(1.0f, TURN_RATE * float(delta));
        wolf.set_skeleton_yaw(engine::math::lerp_angle(wolf.skeleton_yaw(), std::atan2(direction.x, direction.z), weight));
    }
    const float change = SWIM_ACCELERATION * float(delta);
    wolf.velocity.x = engine::math::move_toward(wolf.velocity.x, direction.x * SWIM_SPEED, change);
    wolf.velocity.z = engine::math::move_toward(wolf.velocity.z, direction.z * SWIM_SPEED, change);
}

void OriginalWaterMotion::move_vertically(TovikController& wolf, double delta, bool launch_locked) {
    const float dt = float(delta);
    const float y = wolf.global_position().y;
    const float line = swim_line(*zone);
    if (sinking) {
        // The sink time is lowered first and the speed follows from it: 0.8 with a step of 0.1 s
        // becomes 0.5, which is 7.5 m/s down. Reaching 0 or touching the floor ends the plunge.
        sink_time = std::max(0.0f, sink_time - SINK_DECAY * dt);
        wolf.velocity.y = -std::min(MAX_PLUNGE_SPEED, PLUNGE_SPEED * sink_time);
        if (sink_time <= 0.0f || wolf.is_on_floor()) sinking = false;
    } else {
        const bool up = !launch_locked && wolf.action_pressed("jump");
        const bool down = !launch_locked && wolf.action_pressed("run");
        // Holding both keys cancels out, and the vertical speed runs down to 0.
        const float target = (up ? SWIM_SPEED : 0.0f) - (down ? SWIM_SPEED : 0.0f);
        wolf.velocity.y = engine::math::move_toward(wolf.velocity.y, target, VERTICAL_ACCELERATION * dt);
        const float above = y - line;
        // At 0.3 m above the line the wolf is pressed down at 1.2 m/s, and from 0.5 m on at the
        // full 2. The outer min keeps a descent that is already faster.
        if (above > 0.0f) wolf.velocity.y = std::min(wolf.velocity.y, -std::min(PRESS_DOWN_MAX, PRESS_DOWN_RATE * above));
        // Cuts the rise so that the step ends on the line: from 9.08 towards 9.1 in a step of 0.02
        // s, 3 m/s becomes 1 m/s.
        if (wolf.velocity.y > 0.0f && y <= line && y + wolf.velocity.y * dt > line) wolf.velocity.y = (line - y) / dt;
    }
    // 12. Never below the floor line.
    const float bottom = floor_line(*zone);
    // Applies to the plunge as well. With the floor line at 0.1, a wolf at 0.2 sinking at 10 m/s
    // gets 5 m/s for a step of 0.02 s. One already under the floor line gets 0, not a push
    // upwards.
    if (wolf.velocity.y < 0.0f && y + wolf.velocity.y * dt < bottom) wolf.velocity.y = std::min(0.0f, (bottom - y) / dt);
}

void OriginalWaterMotion::jump_out(TovikController& wolf, float surface, double delta) {
    // Must come before the next line, because it empties jump_surface too; the other way round,
    // the water would catch the wolf again while it jumps.
    reset(wolf);
    jump_surface = surface;
    const float y = wolf.global_position().y;
    wolf.jump_origin_y = y;
    wolf.last_ground_y = y;
    wolf.jump_timer = 0.0f;
    wolf.current_jump_height = TovikController::JUMP_HEIGHT * wolf.jump_height_scale;
    wolf.current_jump_duration = TovikController::JUMP_DURATION;
    wolf.can_double_jump = true;
    wolf.coyote_remaining = 0.0f;
    wolf.jump_void_grace = TovikController::JUMP_DURATION + TovikController::DOUBLE_JUMP_DURATION;
    // The launch speed that reaches the height in the duration under an even slowdown: 2 m in 0.5
    // s needs 8 m/s.
    wolf.velocity.y = 2.0f * wolf.current_jump_height / wolf.current_jump_duration;
    wolf.set_state(S::JUMP);
    wolf.was_on_floor = false;
    // The caller ends its step right after this, so the first movement of the jump has to happen
    // here.
    wolf.move_and_slide(delta);
}

void OriginalWaterMotion::update_pose(TovikController& wolf, double delta, bool launch_locked) {
    const float dt = float(delta);
    const float depth = swim_line(*zone) - wolf.global_position().y;
    // Two thresholds keep the clips from flickering: between 0.2 and 0.5 m under the line the mode
    // stays as it was.
    if (surface_mode && depth > SURFACE_LEAVE_DEPTH) surface_mode = false;
    else if (!surface_mode && depth < SURFACE_RETURN_DEPTH) surface_mode = true;
    const bool up = !launch_locked && wolf.action_pressed("jump");
    const bool down = !launch_locked && wolf.action_pressed("run");
    // Diving wins when both keys are held. The next line levels the wolf when it has no vertical
    // speed, such as when it holds the jump key at the line.
    float target = down ? DIVE_PITCH : (up ? -DIVE_PITCH : 0.0f);
    if (std::abs(wolf.velocity.y) <= STILL_VERTICAL) target = 0.0f;
    const float pitch = engine::math::move_toward(pitch_of(wolf), target, PITCH_RATE * dt);
    set_pitch(wolf, pitch);
    const engine::Vec2 move = launch_locked ? engine::Vec2(0.0f) : wolf.move_vector();
    const bool moving = glm::dot(move, move) > MOVE_DEADZONE_SQUARED;
    // At the surface a wolf that is still tilted counts as moving, so the still clip waits until
    // it is level.
    const char* clip = surface_mode ? (moving || std::abs(pitch) > PITCHED ? SURFACE_MOVE_CLIP : SURFACE_STILL_CLIP)
                                    : (moving || up || down ? UNDER_MOVE_CLIP : UNDER_STILL_CLIP);
    double previous = pose_time;
    // Restarts the time when the pose changes and also when something else has replaced the clip
    // on the player.
    if (wolf.current_clip() != clip || pose_clip != clip) {
        if (wolf.current_clip() != clip) wolf.play_anim(clip);
        pose_clip = clip;
        pose_time = 0.0;
        // Just before 0, so that the span given to the cue search includes the very start of the
        // clip.
        previous = -0.001;
    } else {
        pose_time += delta;
    }
    if (const TovikRunData::Clip* data = wolf.run_data.clip(pose_clip); data && data->duration > 0.0)
        for (int id : TovikController::cues_in(data->sound_cues, previous, pose_time, data->duration, true))
            wolf.sounds.play_cue(id, false);
    if (pose_clip == UNDER_MOVE_CLIP) wolf.play_loop_sfx(SWIM_LOOP);
    else wolf.stop_loop_sfx();
}

}  // namespace woolbane
