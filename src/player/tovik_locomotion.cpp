// The wolf's own locomotion: the steps of its physics step when nothing else moves it.
#include "player/tovik_locomotion.h"

#include <algorithm>
#include <cmath>

#include "contracts/run_impact_receiver.h"
#include "player/run_rules.h"
#include "contracts/seesaw_surface.h"
#include "player/tovik_air_rules.h"
#include "player/tovik_controller.h"
#include "player/tovik_deaths.h"
#include "contracts/wolf_motion_link.h"

namespace woolbane {

namespace {

using S = WolfState;

bool in(S s, std::initializer_list<S> set) { return std::find(set.begin(), set.end(), s) != set.end(); }

// Yaw is measured from +Z toward +X, so (0, 0, 1) gives 0 and (1, 0, 0) gives pi/2. from_yaw uses
// the same convention, and the two must change together or turn_heading would come back rotated.
float yaw_of(const engine::Vec3& v) { return std::atan2(v.x, v.z); }
engine::Vec3 from_yaw(float yaw) { return engine::Vec3(std::sin(yaw), 0.0f, std::cos(yaw)); }

// The height is dropped before normalising, so a pitched camera axis still yields a full-length
// ground direction.
engine::Vec3 flat_unit(engine::Vec3 v) {
    v.y = 0.0f;
    return engine::math::safe_normalized(v);
}

}  // namespace

// Works on angles, so the result is rebuilt as a flat unit vector whatever the lengths passed in.
// With a heading at yaw 0, a target at pi/2 and max_turn 0.1, the new heading has yaw 0.1.
// max_turn must not be negative, since std::clamp needs its lower bound below its upper one.
engine::Vec3 TovikLocomotion::turn_heading(const engine::Vec3& heading, const engine::Vec3& target, float max_turn) {
    const float from = yaw_of(heading);
    const float diff = engine::math::angle_difference(from, yaw_of(target));
    return from_yaw(from + std::clamp(diff, -max_turn, max_turn));
}

// While the inventory or launch controls are locked the vector stays zero, so `moving` is false
// and the later steps treat the wolf as having no input.
TovikLocomotion::Input TovikLocomotion::read_move_input(TovikController& wolf) {
    Input in;
    if (!wolf.inventory_controls_locked() && !wolf.launch_controls_locked()) in.vector = wolf.move_vector();
    in.moving = glm::dot(in.vector, in.vector) > TovikController::MOVE_DEADZONE_SQUARED;
    const engine::Basis basis = wolf.movement_camera_basis();
    const engine::Vec3 forward = flat_unit(-basis[2]);
    const engine::Vec3 right = flat_unit(basis[0]);
    // The stick's y is negative for forward, hence the minus: (0, -1) gives the camera's flat
    // forward. The result is normalised, so a half-tilted stick sets only a direction and
    // target_speed alone sets the pace. Test `moving` before using the direction, because input
    // inside the dead zone is normalised too.
    in.direction = engine::math::safe_normalized(right * in.vector.x + forward * -in.vector.y);
    return in;
}

// A costume replaces the walking speed, in the air as well, but leaves sneaking alone. States
// outside the list get 0, so horizontal_motion brakes them even while the stick is held.
float TovikLocomotion::target_speed(const TovikController& wolf) {
    const bool costume = !wolf.item_costume.empty();
    switch (wolf.current_state()) {
        case S::WALK:
        case S::JUMP:
        case S::FALL: return costume ? TovikController::COSTUME_SPEED : wolf.walk_speed;
        case S::SNEAK: return wolf.sneak_speed;
        default: return 0.0f;
    }
}

// Runs one physics step in a fixed order: takeovers and special states first, then state changes,
// then velocity, then the move, then what the move ran into. Each stage reads the state and
// velocity the earlier ones left, and an early return skips everything after it, so a new stage
// has to be placed with both in mind.
void TovikLocomotion::step(TovikController& wolf, double delta_seconds) {
    const float delta = float(delta_seconds);
    // 1. State time and the state clip's cues.
    const double previous = wolf.state_time;
    // Time advances before any state logic, and the cue call gets both ends of the interval
    // covered by this step.
    wolf.state_time += delta_seconds;
    wolf.advance_animation_sound_cues(previous, wolf.state_time);
    // Sampled once, before the move, so it describes where the previous move ended. It stays true
    // after jump_input has taken off, which is why later tests also ask that the state is not
    // JUMP.
    const bool on_ground = wolf.is_on_floor();

    // 2. Rock cover.
    if (wolf.rock_cover && wolf.rock_cover->step(wolf, delta_seconds)) {
        // Cover has done this step's work, but the floor flag and the void test are still kept up
        // here, because the return skips the places below that do it.
        wolf.was_on_floor = wolf.is_on_floor();
        wolf.check_void_below();
        return;
    }

    // 3. Late-jump grace and the void grace.
    if (on_ground && wolf.current_state() != S::JUMP) wolf.coyote_remaining = wolf.coyote_time;
    else wolf.coyote_remaining = std::max(0.0f, wolf.coyote_remaining - delta);
    wolf.jump_void_grace = std::max(0.0f, wolf.jump_void_grace - delta);
    // True for the single step after a touchdown. It works because was_on_floor is stored before
    // the move: the flag then holds the floor state from before that move, while on_ground holds
    // the one after it. Storing it after move_and_slide would make the two equal and no landing
    // would be seen.
    const bool landing = on_ground && !wolf.was_on_floor;

    // 4. Deaths and the air run have steps of their own.
    if (wolf.is_dying()) {
        TovikDeaths::step(wolf, delta_seconds);
        return;
    }
    if (wolf.current_state() == S::RUN_AIR) {
        step_air_run(wolf, delta_seconds);
        return;
    }

    // 5. Ground bookkeeping, or a run leaving a ledge over a deep drop.
    if (on_ground && wolf.current_state() != S::JUMP) {
        ground_bookkeeping(wolf);
    } else if (!on_ground && in(wolf.current_state(), {S::RUN_START, S::RUN}) &&
               TovikAirRules::can_air_run(wolf.run_active, wolf.horizontal_speed(), wolf.ground_distance, wolf.walk_speed)) {
        // The air step runs at once, in the same step as the state change, so gravity does not
        // pull the wolf down between leaving the ledge and running on air.
        wolf.set_state(S::RUN_AIR);
        step_air_run(wolf, delta_seconds);
        return;
    }

    // Must come before the jump input. On the ground it allows the air jump again and may set
    // LAND; run afterwards, it would undo the ban a bush puts on the air jump and could replace a
    // fresh JUMP with LAND.
    vertical_motion(wolf, on_ground, landing, delta);   // 6
    jump_input(wolf, on_ground);                        // 7
    const Input input = read_move_input(wolf);          // 8
    // Updates run_active before the transitions read it to choose between RUN and RUN_STOP. The
    // press that starts a run is handled later, in transitions, so it is not also counted as a
    // rhythm tap in that step.
    run_rhythm(wolf, delta);                            // 9
    // The state is asked for again because the jump input may just have set JUMP while on_ground
    // is still true; without the test the jump would be turned into IDLE or WALK at once.
    if (on_ground && wolf.current_state() != S::JUMP) transitions(wolf, input);   // 10

    // 11. Sneaking moves or stands.
    if (on_ground && wolf.current_state() == S::SNEAK) {
        const char* clip = input.moving ? "sneak" : "sneak_idle";
        // The clip is started only when it differs, so that it is not restarted on every step.
        if (wolf.current_clip() != clip) wolf.play_anim(clip);
    }

    // Sets the wolf's own velocity. The seesaw and item pull add to it and so have to follow: for
    // a run this call assigns x and z outright and would erase them.
    horizontal_motion(wolf, input, on_ground, delta);   // 12
    wolf.handle_audio(delta_seconds, input.moving, on_ground);   // 13
    seesaw_slide(wolf);                                 // 14
    item_pull(wolf);                                    // 15
    wolf.was_on_floor = wolf.is_on_floor();             // 16

    // 17. Elastic bands may reshape the velocity or take the wolf over before the move.
    const engine::Vec3 noted = wolf.velocity;
    bool reshaped = false;
    if (engine::SceneTree* tree = wolf.tree()) {
        for (engine::Node* member : tree->group_members(ELASTIC_GROUP)) {
            if (member->world() != wolf.world()) continue;
            // The call stands to the left of ||, so every link gets its turn even after one has
            // already reported a change.
            if (auto* link = dynamic_cast<WolfMotionLink*>(member)) reshaped = link->modify_move(wolf, delta_seconds) || reshaped;
        }
    }
    // A band that has taken the wolf over replaces the move, and the contacts, void test and dust
    // of this step are skipped with it.
    if (wolf.elastic_motion_owner) return;

    // 18. The slide move.
    const engine::Vec3 incoming = wolf.velocity;
    wolf.move_and_slide(delta_seconds);
    if (reshaped) {
        // Takes the parts that point into the touched surfaces out of the restored velocity. With
        // v = (3, 0, 4) and a normal of (-1, 0, 0), `into` is -3 and v becomes (0, 0, 4). A
        // velocity already leading away from a surface is left as it is.
        engine::Vec3 v = noted;
        for (const engine::KinematicCollision& c : wolf.slide_collisions()) {
            const float into = glm::dot(v, c.normal);
            if (into < 0.0f) v -= into * c.normal;
        }
        wolf.velocity = v;
    }

    run_contacts(wolf, incoming);   // 19
    wolf.check_void_below();        // 20

    // 21. Run dust.
    const bool emitting = in(wolf.current_state(), {S::RUN_START, S::RUN, S::RUN_STOP}) && wolf.is_on_floor();
    wolf.companions().update_dust(delta_seconds, emitting, wolf.global_position(), wolf.item_facing(),
                                  wolf.horizontal_speed(), wolf.run_speed);
}

void TovikLocomotion::ground_bookkeeping(TovikController& wolf) {
    wolf.jump_void_grace = 0.0f;
    wolf.jump_origin_y.reset();
    // A late jump made after leaving the ledge takes this height as its origin.
    wolf.last_ground_y = wolf.global_position().y;
    // The safe position moves only with sure footing, otherwise the last good one stays. The
    // camera rotation is stored with it so that the two describe the same moment.
    if (wolf.has_safe_footing()) {
        wolf.set_safe_position(wolf.global_position());
        if (const engine::SpringArm* pivot = wolf.camera_pivot()) wolf.safe_camera_rotation = pivot->rotation();
    }
}

void TovikLocomotion::vertical_motion(TovikController& wolf, bool on_ground, bool landing, float delta) {
    if (on_ground) {
        wolf.can_double_jump = true;
        // Only downward speed is cleared, so an upward push received on the ground survives.
        if (wolf.velocity.y < 0.0f) wolf.velocity.y = 0.0f;
        // Runs, crashes and recoveries carry on through a touchdown; LAND would cut them short.
        if (landing && !in(wolf.current_state(), {S::RUN_CRASH, S::RUN_RECOVER, S::RUN_START, S::RUN}))
            wolf.set_state(S::LAND);
        return;
    }
    if (wolf.current_state() == S::JUMP) {
        wolf.jump_timer += delta;
        if (wolf.jump_timer <= wolf.current_jump_duration) {
            // The speed falls in a straight line from 2h/T to zero at T, so the area under it is
            // the height h. For a height of 2 and a duration of 0.5 it starts at 8 and is 4 at
            // 0.25 s; the mean of 4 over 0.5 s gives 2. Gravity is not applied during JUMP, as it
            // would lower this arc.
            const float start_speed = 2.0f * wolf.current_jump_height / wolf.current_jump_duration;
            wolf.velocity.y = start_speed * (1.0f - wolf.jump_timer / wolf.current_jump_duration);
        } else {
            wolf.set_state(S::FALL);
        }
        return;
    }
    wolf.apply_gravity(delta);
    // FALL waits until the speed points down, so a wolf thrown upward keeps its state while it
    // rises.
    if (wolf.velocity.y < 0.0f && wolf.current_state() != S::FALL) wolf.set_state(S::FALL);
}

void TovikLocomotion::jump_input(TovikController& wolf, bool on_ground) {
    if (wolf.inventory_controls_locked() || wolf.launch_controls_locked()) return;
    if (!wolf.action_just_pressed("jump")) return;
    // Runs, braking and crashes ignore the jump button. RUN_RECOVER is not listed, so a jump can
    // cut the recovery short.
    if (in(wolf.current_state(), {S::RUN_START, S::RUN, S::RUN_AIR, S::RUN_STOP, S::RUN_CRASH})) return;

    if ((on_ground || wolf.coyote_remaining > 0.0f) && wolf.current_state() != S::JUMP) {
        // A late jump counts from the ledge and not from the height already lost: with ground last
        // at 5 and the wolf now at 4.8, the origin is 5.
        wolf.jump_origin_y = on_ground ? wolf.global_position().y : wolf.last_ground_y;
        // Spent at once, so the same grace cannot give a second ground jump.
        wolf.coyote_remaining = 0.0f;
        wolf.jump_timer = 0.0f;
        wolf.current_jump_height = TovikController::JUMP_HEIGHT * wolf.jump_height_scale;
        wolf.current_jump_duration = TovikController::JUMP_DURATION;
        // The same value vertical_motion gives at timer zero. It is needed here because that
        // method has already run in this step.
        wolf.velocity.y = 2.0f * wolf.current_jump_height / wolf.current_jump_duration;
        wolf.can_double_jump = !wolf.active_bush;
        // Long enough for this jump and an air jump after it; the air jump below sets the grace
        // again to its own duration alone.
        wolf.jump_void_grace = TovikController::JUMP_DURATION + TovikController::DOUBLE_JUMP_DURATION;
        wolf.set_state(S::JUMP);
        return;
    }
    // The air jump opens after a quarter of the current jump: for a duration of 0.8 that is 0.2 s.
    // The timer stops growing once the jump turns into FALL, but by then it is past the full
    // duration, so the test still passes.
    if (!on_ground && wolf.can_double_jump && wolf.jump_timer >= wolf.current_jump_duration * 0.25f) {
        wolf.can_double_jump = false;
        wolf.coyote_remaining = 0.0f;
        wolf.jump_timer = 0.0f;
        wolf.current_jump_height = TovikController::DOUBLE_JUMP_HEIGHT * wolf.jump_height_scale;
        wolf.current_jump_duration = TovikController::DOUBLE_JUMP_DURATION;
        wolf.jump_void_grace = TovikController::DOUBLE_JUMP_DURATION;
        wolf.velocity.y = 2.0f * wolf.current_jump_height / wolf.current_jump_duration;
        wolf.begin_air_jump();
    }
}

void TovikLocomotion::run_rhythm(TovikController& wolf, float delta) {
    if (!in(wolf.current_state(), {S::RUN_START, S::RUN})) return;
    // The timer is advanced before the check so that a tap is judged by the time including this
    // step. Timer and active flag are both taken back from the result; the state itself is left to
    // transitions.
    wolf.run_tap_timer += delta;
    const bool tapped = wolf.action_just_pressed("run") && !wolf.launch_controls_locked();
    const RunRules::TapResult r = RunRules::run_tap_check(wolf.run_tap_timer, wolf.run_active, tapped);
    wolf.run_tap_timer = r.timer;
    wolf.run_active = r.active;
    wolf.sounds.keep_run_loop();
}

// Timed states return from the switch and hold until their own condition is met. The rest choose
// afresh each step between sneaking, standing, running and walking, so set_state is also called
// with the state the wolf already has.
void TovikLocomotion::transitions(TovikController& wolf, const Input& input) {
    const double t = wolf.state_time;
    switch (wolf.current_state()) {
        case S::RUN_CRASH:
            if (t >= wolf.clip_length_or_default("run_crash")) wolf.set_state(S::IDLE);
            return;
        case S::RUN_RECOVER:
            if (input.moving) wolf.set_state(S::WALK);
            else if (t >= RunRules::RECOVER_IDLE_TIME) wolf.set_state(S::IDLE);
            return;
        case S::LAND:
            // Input cuts the landing short but leads to IDLE, where target_speed is 0; walking is
            // chosen in the next step.
            if (t >= wolf.clip_length_or_default(wolf.current_clip()) || input.moving) wolf.set_state(S::IDLE);
            return;
        case S::RUN_START:
            if (t >= wolf.clip_length_or_default("run_start")) wolf.set_state(wolf.run_active ? S::RUN : S::RUN_STOP);
            return;
        case S::RUN:
            // Both conditions are needed: after the rhythm is lost the wolf stays in RUN until it
            // is slower than a walk.
            if (!wolf.run_active && wolf.horizontal_speed() < wolf.walk_speed) wolf.set_state(S::RUN_STOP);
            return;
        case S::RUN_STOP:
            if (t >= wolf.clip_length_or_default("run_stop")) wolf.set_state(S::RUN_RECOVER);
            return;
        default:
            break;
    }
    // Tested first, so holding sneak wins over standing still and also keeps a run from starting.
    if (wolf.action_pressed("sneak")) {
        wolf.set_state(S::SNEAK);
    } else if (!input.moving) {
        wolf.set_state(S::IDLE);
    } else if (wolf.action_just_pressed("run") && wolf.item_costume.empty()) {
        // Set before horizontal_motion uses it in this same step, so the run starts along the
        // stick and not along the heading of an earlier run.
        wolf.run_direction = input.direction;
        wolf.set_state(S::RUN_START);
    } else {
        wolf.set_state(S::WALK);
    }
}

void TovikLocomotion::horizontal_motion(TovikController& wolf, const Input& input, bool on_ground, float delta) {
    const S s = wolf.current_state();
    if (in(s, {S::RUN_START, S::RUN, S::RUN_STOP})) {
        if (input.moving)
            wolf.run_direction = turn_heading(wolf.run_direction, input.direction, RunRules::TURN_SPEED * delta);
        // Starts from the speed the wolf really has, so what a collision took away stays lost.
        // RUN_STOP counts as inactive even if the rhythm flag is still set.
        const float speed = RunRules::run_speed_step(wolf.horizontal_speed(), wolf.run_active && s != S::RUN_STOP,
                                                     wolf.run_speed, delta);
        wolf.velocity.x = wolf.run_direction.x * speed;
        wolf.velocity.z = wolf.run_direction.z * speed;
        wolf.set_skeleton_yaw(yaw_of(wolf.run_direction));
        return;
    }
    if (in(s, {S::RUN_CRASH, S::RUN_RECOVER})) {
        wolf.velocity.x = 0.0f;
        wolf.velocity.z = 0.0f;
        return;
    }
    if (input.moving && s != S::LAND) {
        const float target = target_speed(wolf);
        // The largest change per axis in this step. From rest toward 4 with a step of 0.5, the
        // first call gives 0.5; x and z approach their targets separately.
        const float step = (on_ground ? TovikController::FLOOR_ACCELERATION : TovikController::AIR_ACCELERATION) * delta;
        wolf.velocity.x = engine::math::move_toward(wolf.velocity.x, input.direction.x * target, step);
        wolf.velocity.z = engine::math::move_toward(wolf.velocity.z, input.direction.z * target, step);
        // Capped at 1 so a long step cannot swing past the target: a rotation speed of 10 over 0.2
        // s gives 2 and is cut to 1, which turns the wolf fully.
        const float weight = std::min(1.0f, wolf.rotation_speed * delta);
        wolf.set_skeleton_yaw(engine::math::lerp_angle(wolf.skeleton_yaw(), yaw_of(input.direction), weight));
        return;
    }
    const float step = TovikController::STOP_DECELERATION * delta;
    wolf.velocity.x = engine::math::move_toward(wolf.velocity.x, 0.0f, step);
    wolf.velocity.z = engine::math::move_toward(wolf.velocity.z, 0.0f, step);
}

void TovikLocomotion::seesaw_slide(TovikController& wolf) {
    engine::SceneTree* tree = wolf.tree();
    if (!tree) return;
    const engine::Vec3 p = wolf.global_position();
    for (engine::Node* member : tree->group_members(SEESAWS_GROUP)) {
        if (member->world() != wolf.world()) continue;
        auto* board = dynamic_cast<SeesawSurface*>(member);
        // The margin widens the board's outline here and serves again below as the allowed height
        // gap, so a wolf slightly off the surface still slides.
        if (!board || !board->covers(p, TovikController::SEESAW_MARGIN)) continue;
        if (std::fabs(board->surface_height(p) - p.y) > TovikController::SEESAW_MARGIN) continue;
        // A wolf rising faster than this is leaving the board, as in a jump begun earlier in this
        // step, and is not dragged along.
        if (wolf.velocity.y > TovikController::SEESAW_MAX_RISE) continue;
        wolf.velocity += board->slide_velocity();
    }
}

// A pull lasts one step: it is added, then cleared, so a lasting pull must be set again each time.
// The minimum vertical speed applies only while there is a pull.
void TovikLocomotion::item_pull(TovikController& wolf) {
    if (wolf.item_pull_velocity == engine::Vec3(0.0f)) return;
    wolf.velocity += wolf.item_pull_velocity;
    wolf.velocity.y = std::max(wolf.velocity.y, TovikController::ITEM_PULL_MIN_VERTICAL);
    wolf.item_pull_velocity = engine::Vec3(0.0f);
}

void TovikLocomotion::run_contacts(TovikController& wolf, const engine::Vec3& incoming) {
    if (!in(wolf.current_state(), {S::RUN_START, S::RUN, S::RUN_STOP})) return;
    const engine::Vec3 position = wolf.global_position();
    for (const engine::KinematicCollision& c : wolf.slide_collisions()) {
        // Leaves only steep contacts: 0.7 corresponds to a surface about 45 degrees from level.
        if (std::fabs(c.normal.y) >= FLOOR_NORMAL_MIN_Y) continue;
        engine::Node* collider = c.collider();
        float height = c.position.y - position.y;
        bool exempt = false;
        if (collider) {
            if (const engine::Variant* top = collider->get_meta("original_solid_top")) {
                auto* body = dynamic_cast<engine::Node3D*>(collider);
                std::optional<double> value;
                if (auto d = std::get_if<double>(top)) value = *d;
                else if (auto i = std::get_if<int64_t>(top)) value = double(*i);
                // The solid's stated top replaces the contact height, measured from the wolf and
                // capped. With the body at 2, a top of 3 and the wolf at 4 the height is 1; with
                // the wolf at 2 it would be 3 and is cut to 1.65. A top that is not a number
                // leaves the contact height in use.
                if (value && body)
                    height = std::min(SOLID_TOP_LIMIT, body->global_position().y + float(*value) - position.y);
            }
            if (const engine::Variant* flag = collider->get_meta("run_impact_exempt"))
                exempt = std::get_if<bool>(flag) && *std::get_if<bool>(flag);
        }
        if (!RunRules::is_run_crash(incoming, c.normal, height, wolf.run_speed, exempt)) continue;
        // The state is set before the receiver is told, so the receiver finds the wolf already
        // crashed. The return then limits a step to one crash, that of the first contact that
        // qualifies.
        wolf.set_state(S::RUN_CRASH);
        if (RunImpactReceiver* receiver = RunImpactReceiver::of(collider))
            receiver->on_tovik_run_impact(wolf, c.position, c.normal, std::hypot(incoming.x, incoming.z));
        return;
    }
}

void TovikLocomotion::step_air_run(TovikController& wolf, double delta_seconds) {
    const float delta = float(delta_seconds);
    // 1. The rhythm, limited in time.
    wolf.run_tap_timer += delta;
    const bool tapped = wolf.action_just_pressed("run") && !wolf.launch_controls_locked();
    const RunRules::TapResult r = RunRules::run_tap_check(wolf.run_tap_timer, wolf.run_active, tapped);
    // After the time limit tapping no longer helps: the run is forced inactive and its timer
    // cleared, whatever the rhythm check returned.
    const bool within = wolf.state_time <= TovikAirRules::RUN_AIR_LIMIT;
    wolf.run_active = r.active && within;
    wolf.run_tap_timer = within ? r.timer : 0.0f;

    // 2. Steering.
    const engine::Vec2 move = wolf.launch_controls_locked() ? engine::Vec2(0.0f) : wolf.move_vector();
    if (glm::dot(move, move) > TovikController::MOVE_DEADZONE_SQUARED) {
        const engine::Basis basis = wolf.movement_camera_basis();
        const engine::Vec3 target = flat_unit(basis[0] * move.x + basis[2] * move.y);
        // A target with no flat part has no heading to turn to, so the old one is kept.
        if (target != engine::Vec3(0.0f))
            wolf.run_direction = turn_heading(wolf.run_direction, target, RunRules::TURN_SPEED * delta);
    }

    // 3. Level running on air.
    const float speed = RunRules::run_speed_step(wolf.horizontal_speed(), wolf.run_active, wolf.run_speed, delta);
    wolf.velocity = wolf.run_direction * speed;
    wolf.velocity.y = 0.0f;
    wolf.set_skeleton_yaw(yaw_of(wolf.run_direction));
    wolf.sounds.keep_run_loop();
    // Stored before the move, as in step, so that a touchdown can be noticed in the next step.
    wolf.was_on_floor = wolf.is_on_floor();
    wolf.move_and_slide(delta_seconds);
    wolf.companions().update_dust(delta_seconds, true, wolf.global_position(), wolf.item_facing(), speed, wolf.run_speed);
    // Measured again after the move because the end tests depend on it. They run in order: a wall
    // means FALL, ground reached or close means RUN, and only then does too little speed end the
    // run, in PIT_FALL or FALL according to the drop.
    wolf.ground_distance = wolf.ground_drop();

    // 4. How the air run ends.
    if (wolf.is_on_wall()) wolf.set_state(S::FALL);
    else if (wolf.is_on_floor() || wolf.ground_distance <= TovikAirRules::LANDING_DROP) wolf.set_state(S::RUN);
    else if (speed < wolf.walk_speed) wolf.set_state(wolf.ground_distance >= TovikAirRules::PIT_DROP ? S::PIT_FALL : S::FALL);
}

}  // namespace woolbane
