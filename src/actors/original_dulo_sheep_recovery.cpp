/*
 * Watches for moving sheep and then runs the fetch as a small state machine whose current step is
 * the string in phase; an empty phase means idle. A successful look fills targets, puts the guard
 * in INVESTIGATE and starts the fetch, after which step moves from phase to phase by arrival or by
 * elapsed clip time. Actors pass from targets to carried when picked up, and attach and release
 * must stay paired, since one stores the collision settings and orientation that the other
 * restores. Placing the carried bodies on the joints is a separate call from step, and also ends
 * the guard's ignoring of bodies it has put down.
 */
#include "actors/original_dulo_sheep_recovery.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/dulo_flock_navigation.h"
#include "actors/original_dulo.h"
#include "actors/original_sheep.h"
#include "contracts/costume_model.h"
#include "contracts/wolf_body.h"
#include "contracts/wolf_contract.h"
#include "data/game_space.h"
#include "engine/scene/node_cast.h"
#include "engine/physics/character_body.h"
#include "engine/scene/scene_tree.h"
#include "models/legacy_skin_renderer.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {
using DuloState = OriginalDulo::State;

engine::Vec2 flat(const engine::Vec3& v) { return {v.x, v.z}; }

engine::Node3D* spatial(engine::Node* actor) { return engine::node_cast<engine::Node3D>(actor); }

// Actors that are not character bodies have no velocity to clear and are left alone.
void zero_velocity(engine::Node* actor) {
    if (auto* body = dynamic_cast<engine::CharacterBody*>(actor)) body->velocity = engine::Vec3(0.0f);
}

CostumeModel* costume_of(engine::Node* wolf) {
    const auto* body = dynamic_cast<WolfBody*>(wolf);
    return body ? dynamic_cast<CostumeModel*>(body->costume_model()) : nullptr;
}
}  // namespace

OriginalDuloSheepRecovery::OriginalDuloSheepRecovery(OriginalDulo& guard) : guard_(guard) {}

bool OriginalDuloSheepRecovery::supported() const {
    return guard_.rules.has(DuloRules::PEN_GUARD) && !guard_.rules.catchable.empty();
}

// ------------------------------------------------------------------------------------------------
// Who may be fetched

bool OriginalDuloSheepRecovery::is_wolf(engine::Node* actor) const { return actor && actor == guard_.player_node(); }

// The wolf counts only while it wears the sheep costume and is available to the guard. A sheep is
// refused when dead, carried, on a seesaw arc or already owned by a recovery, which keeps two
// guards from taking the same one and this guard from choosing a sheep it holds.
bool OriginalDuloSheepRecovery::eligible(engine::Node* actor) const {
    const engine::Node3D* node = spatial(actor);
    if (!node || !node->is_visible_in_tree()) return false;
    if (is_wolf(actor)) {
        const WolfContract* wolf = guard_.player();
        return wolf && wolf->costume() == "sheep" && !guard_.player_unavailable();
    }
    const auto* sheep = dynamic_cast<const OriginalSheep*>(actor);
    return sheep && !sheep->dead() && !sheep->carried() && !sheep->dulo_recovery_owner.get() && !sheep->seesaw_arc;
}

// Adds the place to the test of the actor: it must lie in the pursuit zone and, if authorized
// areas are given, inside them. This is asked again during fetch and pickup, so a target that
// leaves is dropped.
bool OriginalDuloSheepRecovery::can_fetch(engine::Node* actor) const {
    if (!eligible(actor)) return false;
    const engine::Vec3 at = spatial(actor)->global_position();
    return guard_.inside_pursuit_zone(at) &&
           (guard_.rules.authorized.empty() || OriginalDulo::contains(at, guard_.rules.authorized, true));
}

// The wolf, when there is one, takes index 0, and the group loop skips it so that it cannot be
// listed twice. The order matters, because observe spreads its sampling by index.
std::vector<engine::Node*> OriginalDuloSheepRecovery::candidates() const {
    std::vector<engine::Node*> out;
    if (engine::Node* wolf = guard_.player_node()) out.push_back(wolf);
    if (engine::SceneTree* tree = guard_.tree()) {
        for (engine::Node* member : tree->group_members(DuloFlockNavigation::SHEEP_GROUP))
            if (member != guard_.player_node() && member->world() == guard_.world()) out.push_back(member);
    }
    return out;
}

OriginalDuloSheepRecovery::Snapshot* OriginalDuloSheepRecovery::snapshot_of(engine::Node* actor) {
    for (Snapshot& s : snapshots_)
        if (s.actor.get() == actor) return &s;
    return nullptr;
}

// The middle of the cone lies at yaw minus head_yaw, so it swings with the head. Wrapping is
// needed where angles jump at half a turn: 3.1 and -3.1 differ by 6.2 as numbers but by only about
// 0.08 as directions.
bool OriginalDuloSheepRecovery::within_cone(const engine::Vec3& point) const {
    const float angle = engine::math::wrap_angle(guard_.yaw() - OriginalDulo::bearing(guard_.global_position(), point) -
                                                 guard_.head_yaw);
    return std::fabs(angle) <= CONE_HALF_ANGLE;
}

// ------------------------------------------------------------------------------------------------
// Observation

bool OriginalDuloSheepRecovery::observe() {
    if (!supported()) return false;
    const std::vector<engine::Node*> all = candidates();
    engine::Node* chosen = nullptr;
    for (size_t i = 0; i < all.size() && !chosen; ++i) {
        engine::Node* actor = all[i];
        const engine::Node3D* node = spatial(actor);
        if (!node) continue;
        const engine::Vec3 at = node->global_position();
        Snapshot* snapshot = snapshot_of(actor);
        if (!snapshot) {
            // A newcomer has no earlier position to compare with, so its first look only records
            // one and it cannot be chosen yet.
            snapshots_.push_back({engine::WeakRef<engine::Node>(actor), flat(at)});
            continue;
        }
        // Spreads the work over eight looks: the candidate at index 10 is examined when frame is
        // 2, 10, 18 and so on. Its movement is therefore measured over several looks, not one.
        if (int(i % SAMPLE_EVERY) != frame % SAMPLE_EVERY) continue;
        const engine::Vec2 moved = flat(at) - snapshot->position;
        const bool has_moved = glm::dot(moved, moved) > MOVED_SQUARED;
        // The sample is renewed before the tests, so movement made outside the area or out of
        // sight is not counted at a later look.
        snapshot->position = flat(at);
        if (!has_moved || !can_fetch(actor) || !OriginalDulo::contains(at, guard_.rules.catchable, true) ||
            OriginalDulo::contains(at, guard_.rules.no_catch, false) || !within_cone(at))
            continue;
        chosen = actor;
    }
    ++frame;
    if (!chosen) return false;
    targets = {engine::WeakRef<engine::Node>(chosen)};
    const engine::Vec3 first = spatial(chosen)->global_position();
    engine::Node* second = nullptr;
    // Starting at the pair limit makes the search return the nearest partner strictly within it.
    // The partner needs neither to have moved nor to be in the cone, but must be fetchable and at
    // a similar height.
    float nearest = PAIR_DISTANCE;
    for (engine::Node* actor : all) {
        if (actor == chosen || !can_fetch(actor)) continue;
        const engine::Vec3 at = spatial(actor)->global_position();
        if (std::fabs(at.y - first.y) > PAIR_HEIGHT) continue;
        const float d = OriginalDulo::horizontal_distance(at, first);
        if (d < nearest) {
            nearest = d;
            second = actor;
        }
    }
    if (second) {
        targets.emplace_back(second);
        // Targets are fetched from the front, so the swap puts the wolf first. If the wolf was the
        // one chosen, it is there already.
        if (is_wolf(second)) std::swap(targets[0], targets[1]);
    }
    // The state is entered first because change then replaces the walk1 clip with run2 and opens
    // the fetch phase.
    guard_.enter(DuloState::INVESTIGATE, "walk1");
    change("fetch", "run2");
    return true;
}

// ------------------------------------------------------------------------------------------------
// Phases

void OriginalDuloSheepRecovery::change(const std::string& next, const std::string& clip) {
    phase = next;
    elapsed = 0.0;
    guard_.clip = clip;
    guard_.clip_time = -0.001;
    guard_.navigator_.path.clear();
    guard_.navigator_.repath = 0.0;
    stall_time = 0.0;
    stall_best.reset();
}

float OriginalDuloSheepRecovery::travel_speed() const {
    return guard_.rules.has(DuloRules::SLOW_WALKER) || guard_.rules.has(DuloRules::SLOW_NEAR_HOME) ? SLOW_SPEED : FAST_SPEED;
}

std::string OriginalDuloSheepRecovery::travel_clip() const {
    if (carried.size() == 1) return "walk4";
    if (carried.size() >= 2) return "walk5";
    return travel_speed() > SLOW_SPEED ? "run2" : "walk1";
}

// Only the two carrying clips are sped up, and only for a guard that travels fast, so that the
// steps suit the speed. Outside a recovery the factor is 1.
double OriginalDuloSheepRecovery::animation_speed() const {
    if (!active()) return 1.0;
    const bool carrying_clip = guard_.clip == "walk4" || guard_.clip == "walk5";
    return carrying_clip && travel_speed() > SLOW_SPEED ? FAST_CARRY_CLIP_SPEED : 1.0;
}

double OriginalDuloSheepRecovery::clip_duration() const { return guard_.clip_duration(guard_.clip); }

// The middle of the first put_sheep box, converted to world space; further boxes are not used. A
// box from 2 to 6 on one axis gives 4 there. Without boxes the sheep go to the guard's home.
engine::Vec3 OriginalDuloSheepRecovery::drop_point() const {
    const nlohmann::json& boxes = guard_.rules.put_sheep;
    if (!boxes.is_array() || boxes.empty()) return guard_.home;
    const nlohmann::json& first = boxes.front();
    engine::Vec3 mean(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        mean[axis] = (first["min"][size_t(axis)].get<float>() + first["max"][size_t(axis)].get<float>()) * 0.5f;
    return GameSpace::original_point(mean);
}

bool OriginalDuloSheepRecovery::step(double delta) {
    if (!active()) return false;
    // These states take the guard over, so whatever it holds is released before the recovery lets
    // go of the step.
    if (guard_.state == DuloState::STUNNED || guard_.state == DuloState::CATCH || guard_.state == DuloState::HYPNOTIZED) {
        reset();
        return false;
    }
    elapsed += delta;
    // Horizontal speed starts at zero in each step and only travel sets it again, so the guard
    // stands still while it picks up, lifts or puts down.
    guard_.velocity.x = guard_.velocity.z = 0.0f;
    if (phase == "fetch") {
        while (!targets.empty() && !can_fetch(targets.front().get())) targets.erase(targets.begin());
        if (targets.empty()) {
            if (carried.empty()) {
                finish();
                return false;
            }
            // With no target left but something in its arms, the guard still delivers what it has.
            change("return", travel_clip());
        } else if (travel(spatial(targets.front().get())->global_position(), delta, travel_speed())) {
            change("pickup", carried.empty() ? "carry1a" : "carry3a");
        }
    } else if (phase == "pickup") {
        engine::Node* first = targets.empty() ? nullptr : targets.front().get();
        // The target is checked again for as long as the clip plays, since it can walk off or
        // become unfit. Going back to fetch then either follows it or drops it from the list.
        if (!first || !can_fetch(first) ||
            glm::length(spatial(first)->global_position() - guard_.global_position()) > PICKUP_REACH) {
            change("fetch", travel_clip());
        } else if (elapsed >= clip_duration()) {
            targets.erase(targets.begin());
            attach(first);
            carried.emplace_back(first);
            change("lift", "carry1b");
        }
    } else if (phase == "lift") {
        // With two targets the phases run fetch, pickup, lift, fetch, pickup, lift, return; with
        // one, lift leads straight to return.
        if (elapsed >= clip_duration()) change(targets.empty() ? "return" : "fetch", travel_clip());
    } else if (phase == "return") {
        if (travel(drop_point(), delta, travel_speed())) change("putdown", "carry2a");
    } else if (phase == "putdown") {
        if (elapsed >= clip_duration()) {
            const engine::Vec3 drop = drop_point();
            // The offsets are added along the world axes, not turned with the guard. For a drop
            // point at x 4, z 6 the first goes to 3.45, 6.7 and the second to 4.55, 6.7.
            for (size_t i = 0; i < carried.size(); ++i) release(carried[i].get(), drop + DROP_OFFSETS[std::min<size_t>(i, 1)]);
            carried.clear();
            change("after", "carry2b");
        }
    } else if (phase == "after") {
        if (elapsed >= clip_duration()) finish();
    }
    // Asked afresh, because finish and a leg given up inside travel both clear the phase during
    // this step.
    return active();
}

// Returns true only on arrival. False covers moving, waiting for a route and having given up, so a
// caller must look at active() to tell the last from the others.
bool OriginalDuloSheepRecovery::travel(const engine::Vec3& target, double delta, float speed) {
    const engine::Vec3 here = guard_.global_position();
    const float distance = OriginalDulo::horizontal_distance(here, target);
    if (distance < ARRIVAL) return true;
    // No nearer to the end for too long: the way is blocked or leads nowhere.
    if (!stall_best || distance < *stall_best - STALL_PROGRESS) {
        // Small gains do not count: after a best of 6.0 the guard must come nearer than 5.9 to
        // restart the clock, so jittering against an obstacle still runs into the time limit.
        stall_best = distance;
        stall_time = 0.0;
    } else {
        stall_time += delta;
        if (stall_time >= STALL_GIVE_UP) {
            give_up();
            return false;
        }
    }
    GuardNavigator& nav = guard_.navigator_;
    nav.repath -= delta;
    if (nav.repath <= 0.0 || nav.path.empty()) nav.route(here, target, guard_.sheep_in_the_way());
    while (nav.path.size() > 1 && glm::length(nav.path.front() - here) <= WAYPOINT_PASSED) nav.path.erase(nav.path.begin());
    if (nav.path.empty()) return false;
    const engine::Vec3 waypoint = nav.path.front();
    const engine::Vec3 toward(waypoint.x - here.x, 0.0f, waypoint.z - here.z);
    // Standing on the waypoint leaves no direction, and the division by reach below would have
    // nothing to divide by.
    if (glm::dot(toward, toward) <= 0.0001f) return false;
    guard_.turn_toward(waypoint, delta);
    const float reach = glm::length(toward);
    // Speed is capped so that one step ends on the waypoint at most: with 0.05 left and a step of
    // 0.02 the guard moves at 2.5 instead of 11.
    const engine::Vec3 motion = toward / reach * std::min(speed, reach / float(delta));
    // A step that would leave the authorized area is not taken. The guard waits with zero speed,
    // and the cleared repath time brings a new plan at the next step.
    if (!guard_.rules.authorized.empty() && !nav.in_authorized(here + motion * float(delta))) {
        nav.force_nodes = true;
        nav.repath = 0.0;
        return false;
    }
    guard_.velocity.x = motion.x;
    guard_.velocity.z = motion.z;
    return false;
}

void OriginalDuloSheepRecovery::give_up() {
    const engine::Vec3 here = guard_.global_position();
    for (size_t i = 0; i < carried.size(); ++i) release(carried[i].get(), here + DROP_OFFSETS[std::min<size_t>(i, 1)]);
    carried.clear();
    finish();
}

// Does not release anything, so carried must be empty by the time this is called; each caller sees
// to that.
void OriginalDuloSheepRecovery::finish() {
    phase.clear();
    targets.clear();
    guard_.enter(DuloState::RETURN_HOME, "walk1");
}

// ------------------------------------------------------------------------------------------------
// Holding

const OriginalDuloSheepRecovery::Saved* OriginalDuloSheepRecovery::saved_of(engine::Node* actor) const {
    for (const Saved& s : saved_)
        if (s.actor.get() == actor) return &s;
    return nullptr;
}

void OriginalDuloSheepRecovery::attach(engine::Node* actor) {
    auto* node = spatial(actor);
    if (!node) return;
    // Taken before the layers are zeroed and before the joints turn the body, as release puts back
    // exactly these values.
    Saved saved{engine::WeakRef<engine::Node>(actor), node->global_transform().basis, 0, 0};
    if (auto* body = dynamic_cast<engine::CollisionObject*>(actor)) {
        saved.layer = body->collision_layer();
        saved.mask = body->collision_mask();
        body->set_collision_layer(0);
        body->set_collision_mask(0);
        guard_.add_collision_exception_with(body);
    }
    saved_.push_back(saved);
    if (is_wolf(actor)) {
        WolfContract* wolf = guard_.player();
        // Must be read before the lock is set two lines on; release hands this value back, so a
        // lock that something else held survives the carrying.
        player_was_locked = wolf->cinematic_controls_locked();
        wolf->interrupt_actions();
        wolf->set_cinematic_controls_locked(true);
        zero_velocity(actor);
        if (CostumeModel* costume = costume_of(actor)) costume->set_dulo_carried(true);
    } else if (auto* sheep = dynamic_cast<OriginalSheep*>(actor)) {
        sheep->forget_attraction();
        sheep->dulo_recovery_owner = engine::WeakRef<engine::Node>(&guard_);
        sheep->loop_idle("carry1b");
    }
}

void OriginalDuloSheepRecovery::update_attachments() {
    const engine::Vec3 here = guard_.global_position();
    // This part runs even when nothing is carried. A body that no longer exists just leaves the
    // list, and one still within the clearance stays for a later call.
    for (auto it = overlapping_.begin(); it != overlapping_.end();) {
        auto* body = dynamic_cast<engine::CollisionObject*>(it->get());
        if (body && OriginalDulo::horizontal_distance(body->global_position(), here) < PUT_DOWN_CLEARANCE) {
            ++it;
            continue;
        }
        if (body) guard_.remove_collision_exception_with(body);
        it = overlapping_.erase(it);
    }
    const OriginalCinematicActor* v = guard_.visual();
    const LegacySkinRenderer* skin = v ? v->legacy_skin.get() : nullptr;
    if (!skin) return;
    // The place in carried decides the joint, first or second. A missing actor or joint is skipped
    // without shifting the other one.
    for (size_t i = 0; i < carried.size() && i < size_t(MAX_TARGETS); ++i) {
        auto* node = spatial(carried[i].get());
        const auto joint = skin->joint_world_transform(i == 0 ? FIRST_JOINT : SECOND_JOINT);
        if (!node || !joint) continue;
        engine::Transform at = *joint;
        at.basis = at.basis * GameSpace::EXPORT_TO_WORLD;
        node->set_global_transform(at);
    }
}

void OriginalDuloSheepRecovery::release(engine::Node* actor, const engine::Vec3& point) {
    auto* node = spatial(actor);
    if (!node) return;
    auto* body = dynamic_cast<engine::CollisionObject*>(actor);
    engine::Vec3 at = point;
    // Looks for the floor from 2 above the point to 6 below it and sets the actor slightly over
    // the hit. Without physics or a hit, the given point is used as it is.
    if (guard_.physics_) {
        if (const auto hit = guard_.physics_->ray(point + engine::Vec3(0.0f, RELEASE_ABOVE, 0.0f),
                                                  point - engine::Vec3(0.0f, RELEASE_BELOW, 0.0f), WORLD_LAYER))
            at = *hit + engine::Vec3(0.0f, RELEASE_LIFT, 0.0f);
    }
    engine::Transform placed = node->global_transform();
    placed.origin = at;
    if (const Saved* saved = saved_of(actor)) {
        // While carried, the body took on the joint's rotation, so its orientation from before the
        // pickup is restored.
        placed.basis = saved->basis;
        if (body) {
            body->set_collision_layer(saved->layer);
            body->set_collision_mask(saved->mask);
        }
    }
    node->set_global_transform(placed);
    zero_velocity(actor);
    if (body) {
        // Beside the guard, as when a leg is given up, the offsets are about 0.89 long, less than
        // the clearance of 1, so the body goes on the list and the collision exception stays for
        // now.
        if (OriginalDulo::horizontal_distance(at, guard_.global_position()) < PUT_DOWN_CLEARANCE) overlapping_.emplace_back(body);
        else guard_.remove_collision_exception_with(body);
    }
    // The record goes only now, after its basis and layers have been used; the pointer from
    // saved_of would not survive the erase.
    saved_.erase(std::remove_if(saved_.begin(), saved_.end(), [actor](const Saved& s) { return s.actor.get() == actor; }),
                 saved_.end());
    if (is_wolf(actor)) {
        WolfContract* wolf = guard_.player();
        wolf->set_cinematic_controls_locked(player_was_locked);
        if (CostumeModel* costume = costume_of(actor)) costume->set_dulo_carried(false);
        if (auto* moving = dynamic_cast<WolfBody*>(actor)) moving->keep_grounded();
        wolf->set_state(WolfState::IDLE);
    } else if (auto* sheep = dynamic_cast<OriginalSheep*>(actor)) {
        sheep->dulo_recovery_owner.reset();
        sheep->last_floor_y = at.y;
        sheep->begin_random_idle(true);
    }
}

// Held actors are released where they are, before saved_ is cleared, because release needs their
// records. The list of overlapping bodies is kept on purpose of the clearance rule:
// update_attachments still has to end those exceptions.
void OriginalDuloSheepRecovery::reset() {
    for (const auto& held : carried)
        if (auto* node = spatial(held.get())) release(held.get(), node->global_position());
    carried.clear();
    targets.clear();
    snapshots_.clear();
    saved_.clear();
    phase.clear();
    frame = 0;
}

}  // namespace woolbane
