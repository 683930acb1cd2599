// The wolf's falls, deaths and respawn.
#include "player/tovik_deaths.h"

#include <algorithm>
#include <cmath>

#include "models/original_cinematic_actor.h"
#include "engine/audio/audio_player.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "contracts/crushing_rock_contract.h"
#include "contracts/level_environment_contract.h"
#include "player/tovik_air_rules.h"
#include "player/tovik_controller.h"
#include "contracts/wolf_motion_link.h"

namespace woolbane {

namespace {

using S = WolfState;

// Membership in this group alone protects nothing: protected_from_void also needs the member to be
// a WolfMotionLink in the wolf's world and to answer yes for this wolf.
constexpr const char* ELASTIC_GROUP = "elastic_controllers";

// The basis is orthonormalized first because a quaternion can hold only a rotation; scale or shear
// left in the basis would distort the result.
engine::Quat orientation_of(const engine::Node3D& node) {
    return engine::math::basis_to_quat(engine::math::orthonormalize(node.global_transform().basis));
}

// Replaces the whole basis and keeps the origin, so any scale the node had is lost. Here it is
// used only on the camera.
void set_orientation(engine::Node3D& node, const engine::Quat& q) {
    engine::Transform t = node.global_transform();
    t.basis = engine::math::quat_to_basis(q);
    node.set_global_transform(t);
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// The void test

bool TovikDeaths::protected_from_void(const TovikController& wolf) {
    // One protecting member is enough and ends the search. A wolf outside a scene tree has no
    // group to ask and counts as unprotected.
    if (engine::SceneTree* t = wolf.tree())
        for (engine::Node* member : t->group_members(ELASTIC_GROUP))
            if (auto* link = dynamic_cast<WolfMotionLink*>(member);
                link && member->world() == wolf.world() && link->protects_from_void(wolf))
                return true;
    return false;
}

// Works as a chain of vetoes: each early return names a situation in which a deep drop is not yet
// a death. Only a wolf that passes them all enters PIT_FALL, and only then is the answer true. A
// switch to RUN_AIR changes the state but still answers false.
bool TovikDeaths::check_void_below(TovikController& wolf) {
    if (protected_from_void(wolf)) return false;
    if (wolf.floor_probe_warmup > 0) return false;
    if (wolf.state_ == S::PIT_FALL || wolf.active_rocket || wolf.cinematic_lock_ || wolf.tutorial_lock_) return false;
    // Over water a long drop is no pit, so this has to be settled before the distance is measured.
    if (const LevelEnvironmentContract* environment = wolf.level_environment();
        environment && environment->over_water(wolf.global_position()))
        return false;
    // The measured distance is stored on the wolf, and can_air_run below reads the same value.
    wolf.ground_distance = wolf.ground_drop();
    const float y = wolf.global_position().y;
    const float origin = wolf.jump_origin_y.value_or(wolf.last_ground_y);
    // The depth counts from where the wolf left the ground, not just from where it is now. With an
    // origin at 10, the wolf at 7 and ground 4 below it, the drop is 4 + 10 - 7 = 7. With the wolf
    // at 12 the sum would be 2, so the maximum keeps the measured 4.
    const float drop = std::max(wolf.ground_distance, wolf.ground_distance + origin - y);
    if (drop < TovikAirRules::PIT_DROP) return false;
    // Coyote time holds off the fall only with empty hands; a wolf carrying a sheep gets no such
    // delay.
    if (wolf.state_ == S::JUMP || wolf.jump_void_grace > 0.0f || (wolf.coyote_remaining > 0.0f && !wolf.carried_sheep))
        return false;
    // After a jump the wolf must be descending and more than the margin below its take-off height.
    // Otherwise an ordinary jump across a gap would turn into a fall at its top.
    if (wolf.jump_origin_y && (wolf.velocity.y >= 0.0f || y > *wolf.jump_origin_y - wolf.jump_void_drop_margin))
        return false;
    // A wolf running off an edge may keep running in the air instead of falling, if its speed and
    // the depth allow it.
    if ((wolf.state_ == S::RUN_START || wolf.state_ == S::RUN) &&
        TovikAirRules::can_air_run(wolf.run_active, wolf.horizontal_speed(), wolf.ground_distance, wolf.walk_speed)) {
        wolf.set_state(S::RUN_AIR);
        return false;
    }
    wolf.set_state(S::PIT_FALL);
    return true;
}

// ------------------------------------------------------------------------------------------------
// The death entry

std::string TovikDeaths::clip(const TovikController& wolf) {
    // The result depends on the current state_, so it is valid only once the state has changed. A
    // pit fall has two clips, and a DULO_DEATH plays the override that a hazard hook has set, or
    // its own clip if there is none.
    switch (wolf.state_) {
        case S::PIT_FALL: return wolf.pit_is_air_run ? "pit_fall" : "fall_death";
        case S::BLAST_DEATH: return "blast_death";
        case S::DULO_DEATH: return wolf.death_animation_override.empty() ? "dulo_death" : wolf.death_animation_override;
        default: return "";
    }
}

// Separates the plain drop into the void from a pit fall that began as an air run. Duration,
// camera, sound and movement all branch on this.
bool TovikDeaths::is_straight_fall(const TovikController& wolf) {
    return wolf.state_ == S::PIT_FALL && !wolf.pit_is_air_run;
}

float TovikDeaths::duration(const TovikController& wolf) {
    // A straight fall is timed by its impact, not by its clip: the time until the impact plus the
    // fade. Other deaths last for their clip plus a fixed delay.
    if (is_straight_fall(wolf)) return wolf.direct_fall_impact_time + TovikController::RESTART_FADE_DURATION;
    return wolf.clip_length_or_default(clip(wolf)) + TovikAirRules::RESTART_DELAY;
}

void TovikDeaths::enter(TovikController& wolf, WolfState state) {
    // 1. The iris, no motion, the death clip.
    wolf.companions().set_fade_iris(true);
    wolf.velocity = engine::Vec3(0.0f);
    wolf.play_anim(clip(wolf));
    // 2. The view stops following the wolf.
    detach_camera(wolf);
    engine::Camera* camera = wolf.camera();
    // Without a camera there is no turn to prepare, but the fall must still be heard.
    if (!camera) {
        if (is_straight_fall(wolf)) wolf.play_animation_sfx(VOID_FALL_SOUND);
        return;
    }
    // 3 and 4. Where the death camera turns from and to.
    wolf.pit_camera_start = orientation_of(*camera);
    if (is_straight_fall(wolf)) {
        // The camera looks along its negative z axis, so the y component of that unit vector is
        // the sine of the pitch. The clamp keeps rounding errors out of asin, which would return
        // NaN beyond 1.
        const engine::Vec3 view = -engine::math::orthonormalize(camera->global_transform().basis)[2];
        const float pitch = engine::math::rad_to_deg(std::asin(std::clamp(view.y, -1.0f, 1.0f)));
        // The tilt stops the view at 80 degrees down. At a pitch of -30 up to 50 degrees are left,
        // capped by direct_fall_camera_tilt; at -85 the sum is -5 and the tilt is 0.
        const float tilt = std::min(wolf.direct_fall_camera_tilt, std::max(0.0f, pitch + TILT_PITCH_OFFSET_DEGREES));
        // Turning about the camera's own x axis; a negative angle looks down.
        wolf.pit_camera_target = wolf.pit_camera_start *
                                 glm::angleAxis(-engine::math::deg_to_rad(tilt), engine::Vec3(1.0f, 0.0f, 0.0f));
        wolf.play_animation_sfx(VOID_FALL_SOUND);
    } else {
        wolf.pit_camera_target = look_at_wolf(wolf, camera->global_position());
    }
}

engine::Quat TovikDeaths::look_at_wolf(const TovikController& wolf, const engine::Vec3& from) {
    const engine::Vec3 point = wolf.global_position() + engine::Vec3(0.0f, LOOK_UP, 0.0f) + wolf.item_facing() * LOOK_AHEAD;
    const engine::Vec3 direction = point - from;
    // With the camera practically on the point there is no direction to normalize, so the start
    // orientation is returned. This is why enter sets pit_camera_start before calling here.
    if (glm::dot(direction, direction) < 1e-8f) return wolf.pit_camera_start;
    return engine::math::basis_to_quat(engine::math::basis_looking_at(glm::normalize(direction)));
}

void TovikDeaths::detach_camera(TovikController& wolf) {
    engine::Camera* camera = wolf.camera();
    engine::Node* level = wolf.parent();
    if (!camera || !level || !camera->parent()) return;
    // A second call must not get through: it would overwrite the saved placement and parent with
    // those of the detached camera. A camera already directly under the level is left alone and
    // keeps the flag false, so turn_camera and return_camera skip it too.
    if (wolf.camera_detached_ || camera->parent() == level) return;
    // The local transform has to be saved before the reparenting, since it is relative to the old
    // parent.
    wolf.saved_camera_local = camera->transform();
    wolf.death_camera_parent = camera->parent();
    wolf.camera_detached_ = true;
    camera->reparent_keep_global(level);
}

void TovikDeaths::return_camera(TovikController& wolf) {
    engine::Camera* camera = wolf.camera();
    if (!wolf.camera_detached_ || !camera) return;
    // Without its old parent the camera stays where it is in the level, at its remembered placement.
    if (engine::Node* parent = wolf.death_camera_parent.get(); parent && parent != camera->parent())
        camera->reparent_keep_global(parent);
    // Set after the reparenting, because the saved transform is local to the old parent. This
    // undoes whatever turn or placement the death gave the camera.
    camera->set_transform(wolf.saved_camera_local);
    wolf.death_camera_parent.reset();
    wolf.camera_detached_ = false;
}

void TovikDeaths::turn_camera(TovikController& wolf) {
    engine::Camera* camera = wolf.camera();
    if (!camera || !wolf.camera_detached_) return;
    // The orientation is computed from the fixed start and target for the current time and does
    // not build up from step to step, so the frame rate does not change the path. A straight fall
    // eases in and out; other deaths turn linearly, half way after 0.2 s.
    const float t = float(wolf.state_time);
    const float weight = is_straight_fall(wolf)
                             ? engine::math::smoothstep(0.0f, wolf.direct_fall_camera_tilt_time, t)
                             : std::min(1.0f, t / CAMERA_TURN_TIME);
    set_orientation(*camera, glm::slerp(wolf.pit_camera_start, wolf.pit_camera_target, weight));
}

// ------------------------------------------------------------------------------------------------
// The death step

void TovikDeaths::step(TovikController& wolf, double delta) {
    // The state time drives the whole step: fall speed, camera, impact, fade and respawn. The
    // screen darkens over the final second, so a death of 3 s is clear at 2 s, half black at 2.5 s
    // and respawns at 3 s.
    const float t = float(wolf.state_time);
    const bool straight = is_straight_fall(wolf);
    // 1. No motion; a crushed wolf stays under its rock.
    wolf.velocity = engine::Vec3(0.0f);
    // The cast gives null when no rock is set, so other deaths that share this state skip the
    // correction. The wolf is only ever moved down to the rock's underside, not up.
    if (wolf.state_ == S::DULO_DEATH)
        if (const auto* rock = dynamic_cast<const CrushingRockContract*>(wolf.crushing_rock.get())) {
            engine::Vec3 p = wolf.global_position();
            if (p.y > rock->bottom()) {
                p.y = rock->bottom();
                wolf.set_global_position(p);
            }
        }
    // 2. A straight fall drops through everything; a blast falls back to the ground.
    if (straight && t < wolf.direct_fall_impact_time) {
        // The position is set directly, without a collision test, so no floor can stop the fall.
        // The speed is 14.5 m/s after 0.5 s and reaches its limit of 20 after about 0.69 s.
        engine::Vec3 p = wolf.global_position();
        p.y -= std::min(FALL_MAX, FALL_RATE * t) * float(delta);
        wolf.set_global_position(p);
    } else if (wolf.state_ == S::BLAST_DEATH && !wolf.is_on_floor()) {
        // The same speed curve, but through move_and_slide, so the ground stops the body. The
        // velocity was zeroed above and is worked out anew from the state time.
        wolf.velocity.y = -std::min(FALL_MAX, FALL_RATE * t);
        wolf.move_and_slide(delta);
    }
    // 3. The dust settles.
    wolf.companions().update_dust(delta, false, wolf.global_position(), wolf.item_facing(), 0.0f, wolf.run_speed);
    // 4. The camera turns.
    turn_camera(wolf);
    // 5. The void impact, then the boom plays on.
    const float length = duration(wolf);
    if (straight && t >= wolf.direct_fall_impact_time) {
        // The impact must start once, although this branch runs on every step from the impact
        // until the respawn.
        if (!wolf.direct_fall_impact_played) {
            wolf.direct_fall_impact_played = true;
            play_void_impact(wolf);
        }
        // The boom is posed by the time since the impact, so its clip begins at 0 however late the
        // fall ended.
        if (OriginalCinematicActor* boom = wolf.void_impact.get())
            boom->sample_animation(BOOM_CLIP, double(t - wolf.direct_fall_impact_time));
    }
    // 6. Black over the last second.
    wolf.companions().set_fade_amount(std::clamp(t - (length - LAST_SECOND), 0.0f, 1.0f));
    // 7. The respawn.
    if (t >= length) wolf.respawn_at_checkpoint();
}

// ------------------------------------------------------------------------------------------------
// The void impact

void TovikDeaths::hide_void_impact(TovikController& wolf) {
    if (OriginalCinematicActor* boom = wolf.void_impact.get()) boom->set_visible(false);
}

// The sound comes first and does not depend on the picture: the later returns leave the boom
// hidden, but the impact is still heard.
void TovikDeaths::play_void_impact(TovikController& wolf) {
    // 1. The boom is hidden and the impact heard.
    hide_void_impact(wolf);
    // The player is created at the first impact and remembered on the wolf for later ones.
    engine::AudioPlayer* player = wolf.void_impact_player_.get();
    if (!player) {
        player = wolf.add_new_child<engine::AudioPlayer>(VOID_IMPACT_PLAYER);
        player->set_volume_db(IMPACT_VOLUME_DB);
        wolf.void_impact_player_ = player;
    }
    player->set_stream_path(VOID_IMPACT_SOUND);
    player->play();

    engine::Camera* camera = wolf.camera();
    OriginalCinematicActor* boom = wolf.void_impact.get();
    if (!camera || !boom) return;
    // 2. Where on the screen: below the wolf, kept to the middle half of the width.
    const engine::Vec2 size = camera->viewport_size();
    const engine::Vec3 wolf_at = wolf.global_position();
    // A point behind the camera has no usable screen position, so the middle is taken. The clamp
    // then keeps the boom in view: on a width of 1920 it lies between 480 and 1440.
    float x = camera->is_position_behind(wolf_at) ? size.x * 0.5f : camera->unproject_position(wolf_at).x;
    x = std::clamp(x, size.x * IMPACT_SCREEN_X_MIN, size.x * IMPACT_SCREEN_X_MAX);
    const engine::Vec2 screen(x, size.y * IMPACT_SCREEN_Y);
    // 3. A wall right in front of the lens hides it.
    const engine::Basis axes = engine::math::orthonormalize(camera->global_transform().basis);
    const engine::Vec3 eye = camera->global_position();
    if (const engine::PhysicsWorld* space = wolf.physics_world()) {
        // The ray runs straight ahead from the lens and leaves out the wolf, whose own body would
        // otherwise count as an obstacle.
        const auto hit = space->intersect_ray(eye, eye - axes[2] * IMPACT_WALL_RAY,
                                              TovikController::WORLD_LAYER | TovikController::CAMERA_LAYER,
                                              engine::ExcludeList{&wolf});
        // Only steep surfaces and ceilings hide the boom. A surface tilted less than about 49
        // degrees from level has a normal y above 0.65 and lets it show.
        if (hit && hit->normal.y < IMPACT_WALL_MAX_NORMAL_Y) return;
    }
    // 4. Facing the camera, 2 m in front of it.
    const engine::Basis facing(axes[0], axes[2], -axes[1]);   // right, back, down
    // The boom's y axis points back at the viewer. Right, back and down form a right-handed set,
    // so the model is turned, not mirrored.
    boom->set_global_transform(engine::Transform(facing * IMPACT_SCALE, camera->project_position(screen, IMPACT_DISTANCE)));
    // The first pose is set before the boom becomes visible, so the last pose of an earlier impact
    // does not flash up.
    boom->sample_animation(BOOM_CLIP, 0.0);
    boom->set_visible(true);
}

// ------------------------------------------------------------------------------------------------
// The hazard hooks

bool TovikDeaths::refuses_hazard(const TovikController& wolf, bool during_fade) {
    // A dying wolf refuses further hazards, so one death cannot replace another. With during_fade
    // the fade-in after a respawn protects it as well.
    return wolf.cinematic_lock_ || wolf.is_dying() || (during_fade && wolf.restart_fade_remaining > 0.0f);
}

void TovikDeaths::on_blast(TovikController& wolf) {
    if (refuses_hazard(wolf, false)) return;
    wolf.set_state(S::BLAST_DEATH);
}

void TovikDeaths::on_piranha_attack(TovikController& wolf) {
    if (refuses_hazard(wolf, false)) return;
    wolf.interrupt_actions();
    // The override must be in place before set_state, because entering the death picks its clip
    // through clip().
    wolf.death_animation_override = "piranha_death";
    wolf.set_state(S::DULO_DEATH);
}

// The result tells the caller whether the attack took hold. The wolf takes the shark's position
// and orientation before the death begins, so the camera is aimed using the new place.
bool TovikDeaths::on_shark_attack(TovikController& wolf, engine::Node* shark) {
    if (refuses_hazard(wolf, true)) return false;
    wolf.interrupt_actions();
    if (auto* body = dynamic_cast<engine::Node3D*>(shark)) {
        wolf.set_global_position(body->global_position());
        if (engine::Node3D* skeleton = wolf.skeleton()) {
            engine::Transform t = skeleton->global_transform();
            // Only the rotation comes from the shark; the skeleton keeps its own scale, which
            // would otherwise be lost with the old basis.
            t.basis = engine::math::basis_scaled(engine::math::orthonormalize(body->global_transform().basis),
                                                 engine::math::basis_scale(t.basis));
            skeleton->set_global_transform(t);
        }
    }
    wolf.death_animation_override = "shark_death";
    wolf.set_state(S::DULO_DEATH);
    // The camera is placed after set_state, since entering the death detaches it and writes its
    // start and target. If no clear place is found, the normal turn towards the wolf stays in
    // force.
    const LevelEnvironmentContract* environment = wolf.level_environment();
    engine::Camera* camera = wolf.camera();
    if (!environment || !camera) return true;
    const engine::Vec3 target = wolf.global_position() + engine::Vec3(0.0f, SHARK_CAMERA_TARGET_UP, 0.0f);
    const std::optional<engine::Vec3> place = environment->clear_death_camera(target);
    if (place) hold_death_camera(wolf, *place, target);
    return true;
}

void TovikDeaths::hold_death_camera(TovikController& wolf, const engine::Vec3& place, const engine::Vec3& target) {
    engine::Camera* camera = wolf.camera();
    if (!camera) return;
    camera->set_global_position(place);
    // look_at needs two distinct points to get a direction; if they coincide, the camera keeps its
    // orientation.
    if (glm::distance(place, target) > 1e-4f) camera->look_at(target);
    // With start and target equal, the interpolation in turn_camera gives the same view at every
    // weight, so the camera stands still.
    wolf.pit_camera_start = wolf.pit_camera_target = orientation_of(*camera);
}

bool TovikDeaths::on_bull_attack(TovikController& wolf, engine::Node* bull) {
    if (refuses_hazard(wolf, true)) return false;
    wolf.interrupt_actions();
    if (auto* body = dynamic_cast<engine::Node3D*>(bull)) {
        const engine::Vec3 d = body->global_position() - wolf.global_position();
        // Turns the wolf towards the bull in the horizontal plane only. Yaw 0 faces +z, so a bull
        // on the +x side gives a quarter turn. Almost no horizontal distance means no direction,
        // and the old yaw stays.
        if (d.x * d.x + d.z * d.z > 1e-8f) wolf.set_skeleton_yaw(std::atan2(d.x, d.z));
    }
    wolf.death_animation_override = "bull_death";
    wolf.set_state(S::DULO_DEATH);
    return true;
}

bool TovikDeaths::on_rock_crush(TovikController& wolf, engine::Node* rock) {
    if (refuses_hazard(wolf, true)) return false;
    wolf.interrupt_actions();
    wolf.add_collision_exception_with(rock);
    // The exception is set on both bodies, so that neither pushes the other while the rock lies on
    // the wolf.
    if (auto* body = dynamic_cast<engine::PhysicsBody*>(rock)) body->add_collision_exception_with(&wolf);
    // Remembered for two users: step keeps the wolf under this rock, and release_crushing_rock
    // needs it to take both exceptions back.
    wolf.crushing_rock = rock;
    wolf.death_animation_override = "crush_death";
    wolf.set_state(S::DULO_DEATH);
    return true;
}

void TovikDeaths::release_crushing_rock(TovikController& wolf) {
    // Undoes both exceptions from on_rock_crush. Without a rock only the reference is cleared, so
    // respawn can call this after any death.
    if (engine::Node* rock = wolf.crushing_rock.get()) {
        wolf.remove_collision_exception_with(rock);
        if (auto* body = dynamic_cast<engine::PhysicsBody*>(rock)) body->remove_collision_exception_with(&wolf);
    }
    wolf.crushing_rock.reset();
}

// ------------------------------------------------------------------------------------------------
// The respawn

void TovikDeaths::respawn(TovikController& wolf) {
    // 1. Owners that carry the wolf or something of its.
    if (WolfMotionLink* catapult = TovikController::link_of(wolf.catapult_motion_owner)) catapult->reset_controller();
    if (WolfMotionLink* object = TovikController::link_of(wolf.carried_object)) object->return_home();
    // 2. Modes and marks of the death.
    hide_void_impact(wolf);
    if (wolf.climb_motion) wolf.climb_motion->clear();
    wolf.seesaw_launching = false;
    if (wolf.water_motion) wolf.water_motion->leave(wolf);
    release_crushing_rock(wolf);
    wolf.companions().set_burnt(false);
    wolf.companions().clear_dust();
    // 3. The staged action and a ridden rocket end.
    const bool was_dead = wolf.is_dying();
    // Whether the wolf was dying has been noted just before this, because the later change to IDLE
    // would wipe out the answer that the camera and the fade depend on.
    wolf.companions().cancel_actions();
    if (WolfMotionLink* rocket = TovikController::link_of(wolf.active_rocket)) rocket->finish_flight();
    // 4. The view follows the wolf again.
    if (was_dead) return_camera(wolf);
    // 5.
    wolf.death_animation_override.clear();
    // 6. The checkpoint, or the last safe footing.
    engine::Vec3 target = wolf.checkpoint_position.value_or(wolf.safe_position_);
    // Only a checkpoint with a facing has its position adjusted to the ground and turns the wolf;
    // otherwise the target is used as it stands.
    if (wolf.checkpoint_facing) {
        target = wolf.respawn_ground_position(target);
        wolf.set_skeleton_yaw(*wolf.checkpoint_facing);
    }
    wolf.set_global_position(target);
    if (engine::SpringArm* pivot = wolf.camera_pivot())
        pivot->set_rotation(wolf.checkpoint_position ? wolf.checkpoint_camera_rotation : wolf.safe_camera_rotation);
    // 7. Motion starts afresh.
    wolf.velocity = engine::Vec3(0.0f);
    wolf.was_on_floor = false;
    wolf.can_double_jump = false;
    wolf.jump_void_grace = 0.0f;
    wolf.coyote_remaining = 0.0f;
    // Without a take-off height the next void test measures from last_ground_y, not from the jump
    // that led to the death.
    wolf.jump_origin_y.reset();
    // 8. Pickups since the last checkpoint go back into the world.
    wolf.companions().drop_uncommitted();
    // 9.
    wolf.set_state(S::IDLE);
    // 10. After a death the screen is black and fades back in.
    if (was_dead) {
        // While this time runs, the shark, bull and rock hooks refuse the wolf. A respawn
        // requested for a living wolf skips both the black screen and this protection.
        wolf.restart_fade_remaining = TovikController::RESTART_FADE_DURATION;
        wolf.companions().set_fade_amount(1.0f);
    }
    // 11.
    wolf.respawned_.emit();
}

}  // namespace woolbane
