/*
 * Bears, throws and tips off a sheep on a seesaw board, and ties it to a raft or another moving
 * support. support_upkeep and rest_on_seesaw hold the sheep at the board's surface, launch sets up
 * an arc that step_launch follows to a contact or the end of its time, and step_slide drives the
 * sheep down a tilted board. All state lives in the sheep's fields. Boards and rafts each save
 * platform_floor_layers in a slot of their own, where a negative value means nothing is saved.
 */
#include "actors/sheep_flights.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "actors/original_flock.h"
#include "actors/original_sheep.h"
#include "contracts/sheep_moving_support.h"
#include "contracts/sheep_seesaw.h"
#include "engine/physics/physics_body.h"
#include "data/game_space.h"

namespace woolbane {

namespace {

// Gives nullptr for a null node as well as for one that is no board, so the result of an expired
// weak reference can be passed straight in.
SheepSeesaw* board_of(engine::Node* node) { return dynamic_cast<SheepSeesaw*>(node); }

// Switches the body's moving floors off, saving the setting unless one is saved already.
void save_floor(OriginalSheep& sheep, int64_t& saved) {
    // This is called again on every step on the board: without the test the second call would save
    // the 0 written below and the real setting would be lost.
    if (saved < 0) saved = int64_t(sheep.platform_floor_layers);
    sheep.platform_floor_layers = 0;
}

void restore_floor(OriginalSheep& sheep, int64_t& saved) {
    if (saved >= 0) sheep.platform_floor_layers = uint32_t(saved);
    // An emptied slot makes a second restore do nothing, so callers need not know whether anything
    // was saved.
    saved = -1;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Boards

void SheepFlights::support_upkeep(OriginalSheep& sheep) {
    engine::Node* node = sheep.seesaw_support.get();
    SheepSeesaw* board = board_of(node);
    if (board) {
        const engine::Vec3 here = sheep.global_position();
        // With the surface at 1.0, a sheep at 1.5 keeps its board and one at 1.7 loses it, since
        // the limit is 0.6 either way.
        if (sheep.carried() || !board->covers(here, BOARD_MARGIN) ||
            std::fabs(here.y - board->sheep_surface_height(sheep)) > BOARD_HEIGHT) {
            sheep.seesaw_support.reset();
        } else {
            // Resting anew each step rereads the surface height, which is how the sheep follows a
            // board that moves under it.
            rest_on_seesaw(sheep, *node);
        }
    } else {
        sheep.seesaw_support.reset();
    }
    // Tested after both branches, so a board that was left and one that no longer exists give the
    // floor setting back alike.
    if (!sheep.seesaw_support.get()) restore_board_floor(sheep);
}

void SheepFlights::rest_on_seesaw(OriginalSheep& sheep, engine::Node& node) {
    SheepSeesaw* board = board_of(&node);
    if (!board) return;
    save_floor(sheep, sheep.seesaw_floor_layers);
    sheep.seesaw_support = engine::WeakRef<engine::Node>(&node);
    engine::Vec3 at = sheep.global_position();
    at.y = board->sheep_surface_height(sheep) + BOARD_LIFT;
    sheep.set_global_position(at);
    // The board counts as floor: a later fatal drop is measured from this height.
    sheep.last_floor_y = at.y;
    sheep.velocity.y = 0.0f;
}

void SheepFlights::restore_board_floor(OriginalSheep& sheep) { restore_floor(sheep, sheep.seesaw_floor_layers); }

// Undoes sideways drift by putting x and z back to `previous`, while y still follows the board. A
// sheep with a flock target, a lure or a call in force is left alone, or it could never walk off.
void SheepFlights::keep_stationary(OriginalSheep& sheep, const engine::Vec3& previous) {
    SheepSeesaw* board = board_of(sheep.seesaw_support.get());
    if (!board || board->sliding_board()) return;
    if (sheep.flock_target.get() || sheep.attraction_target.get() || sheep.call_in_force()) return;
    sheep.set_global_position(engine::Vec3(previous.x, board->sheep_surface_height(sheep) + BOARD_LIFT, previous.z));
    sheep.velocity = engine::Vec3(0.0f);
}

// Reads the contacts of the latest slide, so it must follow the move. A board met in several
// contacts is told once for each.
void SheepFlights::report_landings(OriginalSheep& sheep, float downward_speed) {
    for (const auto& contact : sheep.slide_collisions())
        if (SheepSeesaw* board = board_of(contact.collider_ref.get())) board->register_landing(sheep, downward_speed);
}

void SheepFlights::launch(OriginalSheep& sheep, engine::Node& node, const std::vector<engine::Vec3>& points, bool rock_impact) {
    restore_board_floor(sheep);
    // A launch during a flight is ignored, so the running arc and its collision exceptions are not
    // replaced.
    if (sheep.dead() || sheep.carried() || sheep.seesaw_arc) return;
    sheep.clear_moving_anchor();
    sheep.seesaw_support.reset();
    sheep.seesaw_slide_time = 0.0;
    sheep.scent_reaction.reset(sheep);
    if (OriginalFlock* flock = sheep.flock_node()) flock->release_idle_variant(sheep);
    sheep.flock_target.reset();
    sheep.last_food_position.reset();
    sheep.call_time = 0.0;   // the caller stays recorded
    sheep.flock_phase = "launched";
    sheep.stop_voice();
    sheep.set_clip_speed(1.0);
    sheep.restart_clip("stand1");
    const engine::Vec3 start = sheep.global_position();
    FlightArc arc;
    arc.start = start;
    // A rock's flight takes its middle and end from points[1] and points[2]; points[0] is not
    // read, as the sheep starts where it stands. Otherwise it hops in place: from y 2 the middle
    // lies at 5, and the end at the node's own height.
    if (rock_impact && points.size() >= 3) {
        arc.middle = GameSpace::original_point(points[1]);
        arc.end = GameSpace::original_point(points[2]);
    } else {
        const auto* board = dynamic_cast<const engine::Node3D*>(&node);
        arc.middle = start + engine::Vec3(0.0f, HOP_HEIGHT, 0.0f);
        arc.end = engine::Vec3(start.x, board ? board->global_position().y : start.y, start.z);
    }
    sheep.seesaw_arc = arc;
    sheep.velocity = engine::Vec3(0.0f);
    sheep.launch_board = engine::WeakRef<engine::Node>(&node);
    // The sheep starts in touch with the board. Without exceptions on both bodies the first move
    // could hit it, and step_launch would end the flight there.
    sheep.add_collision_exception_with(&node);
    if (auto* body = dynamic_cast<engine::PhysicsBody*>(&node)) body->add_collision_exception_with(&sheep);
}

void SheepFlights::clear_launch(OriginalSheep& sheep) {
    sheep.seesaw_arc.reset();
    // Empty when step_launch has already lifted the exceptions or the board is gone; then only the
    // arc is left to clear.
    if (engine::Node* board = sheep.launch_board.get()) {
        sheep.remove_collision_exception_with(board);
        if (auto* body = dynamic_cast<engine::PhysicsBody*>(board)) body->remove_collision_exception_with(&sheep);
    }
    sheep.launch_board.reset();
}

void SheepFlights::step_launch(OriginalSheep& sheep, double delta) {
    if (engine::Node* node = sheep.launch_board.get()) {
        SheepSeesaw* board = board_of(node);
        // Once the sheep is clear of the board the exceptions end, so that it can land on the same
        // board again.
        if (!board || sheep.global_position().y > board->sheep_surface_height(sheep) + CLEAR_OF_BOARD) {
            sheep.remove_collision_exception_with(node);
            if (auto* body = dynamic_cast<engine::PhysicsBody*>(node)) body->remove_collision_exception_with(&sheep);
            sheep.launch_board.reset();
        }
    }
    // Not tested here: call this only while seesaw_arc is set.
    FlightArc& arc = *sheep.seesaw_arc;
    arc.time += delta;
    // The fraction is capped at 1, so a last step that overshoots 1.024 s still aims at the arc's
    // end and not beyond it.
    const engine::Vec3 target = arc.point(float(std::min(arc.time / FLIGHT_TIME, 1.0)));
    // Measured from where the sheep really is, so an earlier deviation from the arc is made up.
    const engine::Vec3 move = target - sheep.global_position();
    // A move of -0.2 in a step of 0.02 s gives 10; a rising sheep gives 0. The step must be longer
    // than 0.
    const float downward = std::max(0.0f, -move.y / float(delta));
    // One straight move that stops at the first contact: a flight does not slide along what it meets.
    const std::optional<engine::KinematicCollision> contact = sheep.move_and_collide(move);
    const bool hit = contact.has_value();
    if (hit)
        if (SheepSeesaw* board = board_of(contact->collider())) board->register_landing(sheep, downward);
    if (arc.time < FLIGHT_TIME && !hit) return;
    // `arc` refers into the optional that this call resets, so nothing below may read it.
    clear_launch(sheep);
    sheep.velocity = engine::Vec3(0.0f);
    sheep.last_floor_y = sheep.global_position().y;
    sheep.flock_phase = "idle";
    sheep.flock_timer = 0.0;
    sheep.begin_random_idle(false);
}

bool SheepFlights::step_slide(OriginalSheep& sheep, double delta) {
    if (sheep.carried()) {
        sheep.seesaw_slide_time = 0.0;
        return false;
    }
    SheepSeesaw* board = board_of(sheep.seesaw_support.get());
    const bool tilted = board && glm::length(board->slide_velocity()) > 0.0f;
    // A sheep that has slid off its board has no board but a running slide time, and goes on until
    // it meets a floor.
    if (!tilted && sheep.seesaw_slide_time <= 0.0) return false;
    if (board && !tilted) {
        sheep.seesaw_slide_time = 0.0;
        sheep.flock_phase = "idle";
        sheep.flock_timer = 0.0;
        return false;
    }
    if (sheep.seesaw_slide_time <= 0.0) {
        // Only these phases may turn into a slide; a sheep busy with something else stays as it
        // is.
        if (sheep.flock_phase != "idle" && sheep.flock_phase != "return" && sheep.flock_phase != "seesaw_slide") return false;
        // Starting at 0.5 gives a brisk first speed: with a step of 0.02 s it is 15 * 0.52 = 7.8,
        // and the cap of 14 is reached at about 0.93.
        sheep.seesaw_slide_time = SLIDE_START;
        if (OriginalFlock* flock = sheep.flock_node()) flock->release_idle_variant(sheep);
        sheep.flock_target.reset();
        sheep.last_food_position.reset();
        sheep.flock_phase = "seesaw_slide";
        sheep.stop_voice();
        sheep.restart_clip("stand1");
    }
    sheep.seesaw_slide_time += delta;
    const float speed = std::min(SLIDE_MAX, SLIDE_RATE * float(sheep.seesaw_slide_time));
    if (board) {
        const engine::Vec3 up = engine::math::safe_normalized(board->up_axis(), engine::Vec3(0, 1, 0));
        const engine::Vec3 down(0.0f, -speed, 0.0f);
        // Taking away the part along the board's up axis leaves the part in its plane: at speed 8
        // a tilt of 30 degrees gives 4, a level board 0.
        sheep.velocity = down - up * glm::dot(down, up);
    } else {
        // x and z keep their values from the board, so the sheep leaves it in the direction it was
        // sliding.
        sheep.velocity.y = -speed;
    }
    sheep.move_and_slide(delta);
    bool on_board = false;
    for (const auto& contact : sheep.slide_collisions())
        if (board_of(contact.collider_ref.get())) on_board = true;
    // Touching a board does not end the slide; only a floor without one does.
    if (!board && sheep.is_on_floor() && !on_board) {
        sheep.seesaw_slide_time = 0.0;
        sheep.flock_phase = "idle";
        sheep.flock_timer = 0.0;
    }
    return true;
}

// ------------------------------------------------------------------------------------------------
// Rafts and ice blocks

void SheepFlights::set_moving_anchor(OriginalSheep& sheep, engine::Node& node, float radius) {
    const auto* support = dynamic_cast<const SheepMovingSupport*>(&node);
    const bool raft = support && support->is_raft();
    // Going from a raft to another support gives the floor setting back first. From raft to raft
    // the saved value stays, and save_floor does not overwrite it.
    if (!raft && sheep.anchor_floor_layers >= 0) clear_moving_anchor(sheep);
    if (raft) save_floor(sheep, sheep.anchor_floor_layers);
    sheep.moving_anchor = engine::WeakRef<engine::Node>(&node);
    sheep.moving_anchor_radius = radius;
}

void SheepFlights::clear_moving_anchor(OriginalSheep& sheep) {
    sheep.moving_anchor.reset();
    restore_floor(sheep, sheep.anchor_floor_layers);
}

}  // namespace woolbane
