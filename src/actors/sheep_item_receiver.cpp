/*
 * Keeps or ends a sheep's answer to a call and steers a sheep that has no flock. In each step
 * steer first renews the call, then picks the nearest lure, which goes before the caller, and
 * turns the choice into a velocity for a single move. The call's fields are set together by
 * on_sheep_call and cleared together by clear_sheep_call.
 */
#include "actors/sheep_item_receiver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "contracts/sheep_attractor.h"
#include "engine/scene/node_cast.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "contracts/wolf_contract.h"

namespace woolbane {

namespace {
using engine::math::flat_distance;
}  // namespace

SheepItemReceiver::SheepItemReceiver(std::string name) : engine::CharacterBody(std::move(name)) {}

void SheepItemReceiver::apply_settings(const nlohmann::json& settings) {
    engine::CharacterBody::apply_settings(settings);
    float speed = movement_speed;
    // A negative speed is ignored and the current one stays.
    if (engine::SettingsReader::read_float(settings, "movement_speed", speed, *this) && speed >= 0.0f) movement_speed = speed;
}

void SheepItemReceiver::on_enter_tree() {
    engine::CharacterBody::on_enter_tree();
    add_to_group(GROUP);
}

SheepAttractor* SheepItemReceiver::attractor_of(engine::Node* node) { return engine::node_cast<SheepAttractor>(node); }

void SheepItemReceiver::fall(double delta) {
    // A step of 0.02 s adds 0.58 to the fall speed until the cap of 20 holds it.
    if (is_on_floor()) velocity.y = 0.0f;
    else velocity.y = std::max(-TERMINAL_VELOCITY, velocity.y - FALL_GRAVITY * float(delta));
}

// ------------------------------------------------------------------------------------------------
// The call

void SheepItemReceiver::on_sheep_call(engine::Node* caller) {
    call_actor = caller;
    // Nothing here counts this down; the call holds until it is cleared.
    call_time = CALL_IN_FORCE;
    call_following = false;
    call_phase = "turn";
}

void SheepItemReceiver::clear_sheep_call() {
    call_actor.reset();
    call_time = 0.0;
    call_following = false;
    call_phase = "wait";
}

bool SheepItemReceiver::update_sheep_call() {
    auto* caller = dynamic_cast<engine::Node3D*>(call_actor.get());
    // The caller is held weakly, so it may be gone by now.
    if (!caller) {
        clear_sheep_call();
        return false;
    }
    const auto* wolf = dynamic_cast<const WolfContract*>(caller);
    const engine::Vec3 at = caller->global_position(), here = global_position();
    const float flat = flat_distance(at, here);
    // The costume is asked only of a caller that is a WolfContract; visibility, height and reach
    // bind every caller.
    if (!caller->is_visible_in_tree() || (wolf && wolf->costume() != SHEEP_COSTUME) ||
        std::fabs(at.y - here.y) > CALL_HEIGHT || flat > CALL_REACH) {
        clear_sheep_call();
        return false;
    }
    // Between 1 and 2 m the flag keeps its value: at 1.5 m a following sheep walks on and a
    // standing one waits. A single limit would make it start and stop at the edge.
    if (flat <= FOLLOW_STOP) call_following = false;
    else if (flat >= FOLLOW_START) call_following = true;
    return true;
}

// ------------------------------------------------------------------------------------------------
// The steering of a sheep without a flock

engine::Node* SheepItemReceiver::nearest_attractor() const {
    engine::SceneTree* t = tree();
    if (!t) return nullptr;
    const engine::Vec3 here = global_position();
    engine::Node* best = nullptr;
    float best_distance = std::numeric_limits<float>::infinity();
    for (engine::Node* member : t->group_members(SheepAttractor::GROUP)) {
        const SheepAttractor* lure = attractor_of(member);
        if (!lure || !lure->attracting()) continue;
        const engine::Vec3 scent = lure->scent_position();
        // The straight distance, height included, serves lures other than perfume and lettuce,
        // which replace it with the horizontal one after their own tests.
        float distance = glm::length(scent - here);
        if (lure->attractor_kind() == SheepAttractor::Kind::PERFUME) {
            if (!lure->can_smell_from(here)) continue;
            distance = flat_distance(scent, here);
        } else if (lure->attractor_kind() == SheepAttractor::Kind::LETTUCE) {
            if (std::fabs(scent.y - here.y) > LETTUCE_HEIGHT) continue;
            distance = flat_distance(scent, here);
        }
        // Both comparisons are strict: a lure of strength 5 does not reach a sheep at 5 m, and of
        // two equally near the first found wins.
        if (distance < *lure->scent_strength() && distance < best_distance) {
            best = member;
            best_distance = distance;
        }
    }
    return best;
}

void SheepItemReceiver::steer(double delta) {
    const bool called = update_sheep_call();
    engine::Node* target = nearest_attractor();
    attraction_target = target;
    SheepAttractor* lure = attractor_of(target);

    const engine::Vec3 here = global_position();
    // With neither lure nor caller to follow, the distance comes out as 0 and the sheep stands.
    engine::Vec3 destination = here;
    if (lure) destination = lure->scent_position();
    else if (called && call_following) destination = static_cast<engine::Node3D*>(call_actor.get())->global_position();

    const bool bush = lure && lure->attractor_kind() == SheepAttractor::Kind::BUSH;
    const float stop = bush ? BUSH_STOP_DISTANCE : STOP_DISTANCE;
    const engine::Vec3 flat(destination.x - here.x, 0.0f, destination.z - here.z);
    const float distance = glm::length(flat);
    if (distance > stop) {
        // The distance is above the stop distance here, so this never divides by 0.
        const engine::Vec3 direction = flat / distance;
        velocity.x = direction.x * movement_speed;
        velocity.z = direction.z * movement_speed;
        engine::Vec3 r = rotation();
        // Facing +z gives an angle of 0, facing +x a quarter turn.
        r.y = std::atan2(direction.x, direction.z);
        set_rotation(r);
    } else {
        velocity.x = velocity.z = 0.0f;
        // Eating happens only on steps when the sheep stands within the stop distance.
        if (lure && lure->offers_eat()) lure->eat(delta);
    }
    // Sets the vertical velocity before the move, using the floor contact left by the previous
    // one.
    fall(delta);
    move_and_slide(delta);
}

}  // namespace woolbane
