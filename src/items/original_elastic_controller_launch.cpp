// OriginalElasticController: letting go, launches, the vibration, the yo-yo return, the band's drawing,
// its sounds and the trip measurement.
#include <algorithm>
#include <cmath>

#include "contracts/band_launch_target.h"
#include "contracts/game_item_contract.h"
#include "contracts/sheep_contract.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_band_body.h"
#include "contracts/wolf_body.h"
#include "data/game_space.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/io/json_access.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world3d.h"
#include "items/original_elastic_controller.h"
#include "items/original_elastic_item.h"
#include "items/original_elastic_tree.h"

namespace woolbane {

namespace {

using engine::Vec3;

// The order here only matters for ties: find_launch_target walks the groups in turn and keeps the
// first of two equally near nodes. A node that belongs to several groups is simply tested again,
// with no effect on the result.
constexpr const char* TARGET_GROUPS[] = {"elastic_launch_targets", "sheep_targets", "pushable_rocks", "seesaw_boxes",
                                         "game_items"};
constexpr double PI = 3.14159265358979323846;

// Eases from 0 to 1 with a flat slope at both ends and clamps outside the range, so x = from gives
// 0, the halfway point gives 0.5 and anything past to gives 1. The two edges must differ, since
// their difference is the divisor.
double smoothstep(double from, double to, double x) {
    const double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// A record that is no object, a missing key, a value that is no number and a non-finite number all
// end in the fallback, so callers can use the result in arithmetic without checking it again.
double number_or(const nlohmann::json& record, const char* key, double fallback) {
    if (!record.is_object() || !record.contains(key)) return fallback;
    const auto n = engine::JsonAccess::as_number(record[key]);
    return n && std::isfinite(*n) ? *n : fallback;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Letting go

void OriginalElasticController::release_pull() {
    if (!pulling) return;
    // Cleared before anything else, so a second call for the same pull returns at the guard above.
    pulling = false;
    own_pull(false);
    mode = Mode::Strung;
    WolfBody* wolf = bound_wolf();
    if (wolf) {
        wolf->set_state(WolfState::IDLE);
        if (auto* band_body = dynamic_cast<WolfBandBody*>(wolf)) band_body->band_reset_idle();
    }
    // An engaged band keeps its charge here: no vibration, no pending shot and no snap. Without a
    // wolf there is no pulled point to shoot from either.
    if (engaged || !wolf) return;
    const Vec3 at = wolf->body().global_position();
    const Vec3 middle = midpoint();
    start_vibration(at, middle);
    // Twice the vector from the band's rest point to the wolf, so a wolf 2 units out gives a
    // length of 4. start_launch takes only the direction from it and rejects a near-zero length;
    // the range comes from the ratio.
    const Vec3 amount = (at - middle) * 2.0f;
    // A pull below the minimum charge becomes 0 rather than a weak shot: the band still vibrates
    // and snaps, but nothing is thrown.
    const double ratio = tension >= minimum_launch_charge ? tension : 0.0;
    // Stored even when no target is near yet, because step_vibration looks for one again while the
    // band swings. The shot expires when the vibration ends.
    pending_shot = PendingShot{amount, ratio};
    if (ratio > 0.0)
        if (engine::Node* target = find_launch_target(at)) start_launch(target, amount, ratio);
    play_snap();
}

// ------------------------------------------------------------------------------------------------
// Launch targets and profiles

engine::Node* OriginalElasticController::find_launch_target(const Vec3& point) const {
    engine::SceneTree* t = tree();
    if (!t) return nullptr;
    engine::Node* best = nullptr;
    float best_squared = 0.0f;
    for (const char* group : TARGET_GROUPS) {
        for (engine::Node* member : t->group_members(group)) {
            // The band itself and the wolf can't be picked as targets here, nor can a node that
            // lives in another world.
            if (member == item || member == wolf_.get() || member->world() != world()) continue;
            auto* node = dynamic_cast<engine::Node3D*>(member);
            if (!node || !node->is_visible_in_tree()) continue;
            // An item that is unavailable or in somebody's hands is passed over.
            if (auto* game_item = dynamic_cast<GameItemContract*>(member); game_item && (!game_item->available() || game_item->holder()))
                continue;
            if (auto* sheep = dynamic_cast<SheepContract*>(member); sheep && (sheep->dead() || sheep->carried_by())) continue;
            const Vec3 d = node->global_position() - point;
            // Nearness is measured on the ground plane only and height has its own limit below. A
            // target 3 along x and 4 along z away has a squared distance of 25, whatever its
            // height difference.
            const float squared = d.x * d.x + d.z * d.z;
            if (std::fabs(d.y) > TARGET_HEIGHT || squared > TARGET_RADIUS_SQUARED) continue;
            // The strict comparison keeps the earlier find when two targets are equally near.
            if (!best || squared < best_squared) {
                best = member;
                best_squared = squared;
            }
        }
    }
    return best;
}

OriginalElasticController::FlightProfile OriginalElasticController::projection_for(const engine::Node* target) const {
    // Starts from the controller's own distance and height, which stay in force when a tree is
    // missing, no profile matches or a matching profile leaves a value out.
    FlightProfile profile{projection_distance, projection_height};
    const OriginalElasticTree* ta = tree_a();
    const OriginalElasticTree* tb = tree_b();
    if (!ta || !tb || !definition.contains("launch_profiles") || !definition["launch_profiles"].is_array()) return profile;
    const int a = ta->resource(), b = tb->resource();
    for (const nlohmann::json& entry : definition["launch_profiles"]) {
        if (!entry.is_object() || !entry.contains("anchors") || !entry["anchors"].is_array() || entry["anchors"].size() != 2)
            continue;
        const auto first = engine::JsonAccess::as_int(entry["anchors"][0]);
        const auto second = engine::JsonAccess::as_int(entry["anchors"][1]);
        if (!first || !second) continue;
        // The anchor pair has no order: an entry of [3, 7] fits trees 3 and 7 whichever of them is
        // the first.
        const bool matches = (*first == a && *second == b) || (*first == b && *second == a);
        const bool wolf_only = entry.contains("wolf_only") && entry["wolf_only"].is_boolean() && entry["wolf_only"].get<bool>();
        if (!matches || (wolf_only && target != wolf_.get())) continue;
        profile.distance = number_or(entry, "distance", profile.distance);
        profile.height = number_or(entry, "height", profile.height);
        // The first fitting entry wins, so order in the data counts: a wolf_only entry placed
        // after a general one for the same pair is never reached.
        break;
    }
    return profile;
}

// ------------------------------------------------------------------------------------------------
// Launches

void OriginalElasticController::start_launch(engine::Node* target, const Vec3& amount, double ratio) {
    auto* node = dynamic_cast<engine::Node3D*>(target);
    // The squared length limit of 1e-8 means a pull shorter than 0.0001. Normalising a zero vector
    // would give NaN and spread it into every position of the flight.
    if (!node || ratio <= 0.0 || glm::dot(amount, amount) < 1e-8f) return;
    pending_shot.reset();
    // A flight still running is closed first, so that its target gets its physics back and the
    // controls lock and camera are restored before this launch records them as the previous ones.
    if (flight) finish_launch();
    // The throw goes against the pull. Height is removed here because step_flight adds its own arc
    // on top of the start height.
    Vec3 direction = -glm::normalize(amount);
    direction.y = 0.0f;
    const FlightProfile profile = projection_for(target);
    Flight f;
    f.target = target;
    f.start = node->global_position();
    f.direction = direction;
    f.charge = ratio;
    // Charge scales range and arc alike: a profile of 10 by 4 at ratio 0.5 flies 5 far and 2 high.
    f.distance = profile.distance * ratio;
    f.height = profile.height * ratio;
    // Must be read before physics processing is switched off further down, as finish_launch puts
    // this value back.
    f.physics = target->is_physics_processing();
    WolfBody* wolf = bound_wolf();
    const bool is_wolf = target == wolf_.get();
    if (auto* body = dynamic_cast<engine::PhysicsBody*>(target); body && !is_wolf && wolf) {
        // The flag is set only when the exception is added here, so finish_launch won't remove one
        // that already existed for another reason.
        if (!body->has_collision_exception_with(&wolf->body())) {
            body->add_collision_exception_with(&wolf->body());
            f.ignore_wolf = true;
        }
    }
    flight = f;
    engaged = false;
    hold_time = 0.0;
    // The wolf's own launch takes over its motion but gets no shot camera and no controls lock;
    // those belong to launches of something else, which the player watches.
    if (is_wolf && wolf) {
        own_motion(true);
        wolf->set_state(WolfState::FALL);
        if (wolf->takeovers().carried_sheep) wolf->play_anim(CARRY_FALL_CLIP);
    } else {
        // step_flight places the target itself, so the target's own physics step must not move it
        // at the same time.
        target->set_physics_process(false);
        if (auto* creature = dynamic_cast<BandLaunchTarget*>(target)) creature->begin_band_flight();
        if (wolf) {
            // The old lock state is saved before it is overwritten, so controls that were already
            // locked stay locked after the flight.
            previous_lock_ = wolf->launch_controls_locked();
            wolf->set_launch_controls_locked(true);
        }
        engine::World3D* space = world();
        engine::RenderScene* scene = space ? space->find_ext<engine::RenderScene>() : nullptr;
        previous_camera_ = scene ? scene->current_camera() : nullptr;
        if (engine::Camera* old = shot_camera()) old->queue_free();
        auto camera = std::make_unique<engine::Camera>(SHOT_CAMERA_NAME);
        // Default viewpoint, used unless the definition supplies three finite coordinates. One bad
        // component rejects the whole eye instead of mixing both sources.
        Vec3 eye = f.start + Vec3(5.0f, 4.0f, 5.0f);
        if (definition.contains("camera") && definition["camera"].is_object()) {
            const nlohmann::json& record = definition["camera"];
            if (record.contains("eye") && record["eye"].is_array() && record["eye"].size() == 3) {
                Vec3 raw(0.0f);
                bool ok = true;
                for (int i = 0; i < 3; ++i) {
                    const auto n = engine::JsonAccess::as_number(record["eye"][size_t(i)]);
                    ok = ok && n && std::isfinite(*n);
                    if (ok) raw[i] = float(*n);
                }
                if (ok) eye = GameSpace::original_point(raw);
            }
            const double focal = number_or(record, "focal", 0.0);
            // Converts a focal length into a field of view in degrees: a focal equal to
            // FOCAL_HALF_HEIGHT gives 2 * atan(1), which is 90. Zero, negative or missing values
            // leave the camera's own setting alone.
            if (focal > 0.0) camera->set_fov(float(2.0 * std::atan(FOCAL_HALF_HEIGHT / focal) * 180.0 / PI));
        }
        engine::Camera* made = static_cast<engine::Camera*>(add_child(std::move(camera)));
        made->set_global_position(eye);
        made->make_current();
        shot_camera_ = made;
    }
    play_snap();
}

void OriginalElasticController::step_flight(double delta) {
    if (!flight) return;
    engine::Node* target = flight->target.get();
    auto* node = dynamic_cast<engine::Node3D*>(target);
    auto* sheep = dynamic_cast<SheepContract*>(target);
    // A target that is gone, a sheep that died in flight or an unusable distance or speed ends the
    // launch through finish_launch, so the cleanup still runs. The distance check also protects
    // the division in the arc below.
    if (!node || (sheep && sheep->dead()) || flight->distance <= 0.0 || projection_speed <= 0.0) {
        finish_launch();
        return;
    }
    bool stopped = false;
    WolfBody* wolf = bound_wolf();
    // One step is cut into smaller moves, so the curved path is followed more closely and
    // collisions are tested along it rather than along one long chord.
    for (int i = 0; i < FLIGHT_SUBSTEPS && !stopped; ++i) {
        // Capped at the full distance, so the last move ends on the end of the arc and the test
        // after the loop is met.
        flight->travelled = std::min(flight->distance, flight->travelled + projection_speed * delta / FLIGHT_SUBSTEPS);
        Vec3 next = flight->start + flight->direction * float(flight->travelled);
        // Half a sine wave over the distance. With distance 10 and height 3, the target is 3 above
        // its start at 5 travelled and back at start height at 10.
        next.y = flight->start.y + float(flight->height * std::sin(PI * flight->travelled / flight->distance));
        if (auto* body = dynamic_cast<engine::PhysicsBody*>(target)) {
            // The motion is taken from the body's actual position, not from the previous planned
            // point. The first collision ends the flight.
            if (body->move_and_collide(next - body->global_position())) stopped = true;
        } else {
            engine::World3D* space = world();
            // A target without a physics body can't collide by itself, so a ray over the coming
            // move stands in for it. When blocked, the node stays at its last free position. The
            // wolf is left out of the ray, much like the collision exception used for bodies.
            engine::ExcludeList exclude;
            if (wolf) exclude.push_back(&wolf->body());
            const bool blocked = space && space->ext<engine::PhysicsWorld>().intersect_ray(node->global_position(), next,
                                                                                             WORLD_LAYER, exclude);
            if (blocked) stopped = true;
            else node->set_global_position(next);
        }
    }
    if (engine::Camera* camera = shot_camera()) camera->look_at(node->global_position() + Vec3(0.0f, CAMERA_LOOK_RISE, 0.0f));
    if (stopped || flight->travelled >= flight->distance) finish_launch();
}

void OriginalElasticController::finish_launch() {
    // The target may have vanished by now. In that case only the flight record is dropped, and the
    // camera and lock below are still put back.
    if (flight) {
        engine::Node* target = flight->target.get();
        WolfBody* wolf = bound_wolf();
        if (target) {
            if (auto* body = dynamic_cast<engine::PhysicsBody*>(target); body && flight->ignore_wolf && wolf)
                body->remove_collision_exception_with(&wolf->body());
            // Gives back the processing state from before the launch, so a target that was
            // switched off stays off.
            target->set_physics_process(flight->physics);
            if (wolf && target == &wolf->body()) {
                own_motion(false);
                wolf->body().velocity = Vec3(0.0f, LANDED_FALL_SPEED, 0.0f);
                if (auto* band_body = dynamic_cast<WolfBandBody*>(wolf)) band_body->band_set_floor_probe_warmup(FLOOR_PROBE_WARMUP);
            } else if (auto* creature = dynamic_cast<BandLaunchTarget*>(target)) {
                creature->end_band_flight();
            } else if (auto* character = dynamic_cast<engine::CharacterBody*>(target)) {
                // Other characters have their velocity cleared, so that speed left from before or
                // during the flight doesn't carry them on once their physics resumes.
                character->velocity = Vec3(0.0f);
            }
        }
        flight.reset();
    }
    // Outside the flight check on purpose of order: the camera and the lock were set in the same
    // branch of start_launch and are undone together. After a wolf launch there is no shot camera,
    // so the lock isn't touched.
    if (engine::Camera* camera = shot_camera()) {
        // The earlier camera returns only if the shot camera is still the current one; a switch
        // made during the flight is respected.
        if (camera->is_current())
            if (auto* previous = dynamic_cast<engine::Camera*>(previous_camera_.get())) previous->make_current();
        camera->queue_free();
        shot_camera_.reset();
        if (WolfBody* wolf = bound_wolf()) wolf->set_launch_controls_locked(previous_lock_);
    }
}

// ------------------------------------------------------------------------------------------------
// The vibration

void OriginalElasticController::start_vibration(const Vec3& from, const Vec3& middle) {
    Vibration v;
    v.from = from;
    // The far end is the start mirrored through the middle, then lowered: from x = 2 with the
    // middle at 0, the band swings to x = -2.
    v.to = middle * 2.0f - from - Vec3(0.0f, VIBRATION_DROP, 0.0f);
    vibration = v;
}

void OriginalElasticController::step_vibration(double delta) {
    if (!vibration) return;
    if (pending_shot && pending_shot->ratio > 0.0)
        if (engine::Node* target = find_launch_target(handle)) start_launch(target, pending_shot->amount, pending_shot->ratio);
    Vibration& v = *vibration;
    v.t += v.rate * delta;
    // t swings around 0.5, and reaching the amplitude on either side turns it back.
    if (std::fabs(v.t - 0.5) >= v.amp) {
        v.rate = -v.rate;
        // Rounding down to whole units makes the swing end. Plain damping would only approach 0,
        // while here the amplitude drops to exactly 0 once less than one unit is left, which is
        // what the check at the end waits for.
        v.amp = std::floor(v.amp * AMPLITUDE_UNITS * VIBRATION_DAMPING) / AMPLITUDE_UNITS;
        // Pulled in to the new, smaller amplitude on the same side, so the next swing starts from
        // its own limit and an overshoot from a long step is lost.
        v.t = 0.5 + (v.t >= 0.5 ? 1.0 : -1.0) * v.amp;
    }
    handle = glm::mix(v.from, v.to, float(v.t));
    if (v.amp <= 0.0) {
        vibration.reset();
        pending_shot.reset();
    }
}

// ------------------------------------------------------------------------------------------------
// The yo-yo return

void OriginalElasticController::start_retract(WolfBody& wolf) {
    OriginalElasticTree* ta = tree_a();
    if (!ta) return;
    const Vec3 at = wolf.body().global_position();
    // The same easing as in step_retract, taken at the last progress value, so the landing search
    // starts around the place where the path would end by itself.
    const double eased_end = 0.5 - std::cos(RETURN_END * PI) * 0.5;
    const Vec3 end = glm::mix(at, ta->pull_up_point, float(eased_end));
    const double speed = return_speed > 0.0 ? return_speed : DEFAULT_RETURN_SPEED;
    Retract r;
    r.start = at;
    // Time is the climb to the anchor divided by speed: 10 units at speed 5 take 2 seconds. The
    // minimum covers a wolf level with the anchor or above it, where the quotient would be zero or
    // negative and step_retract divides by it.
    r.duration = std::max(MIN_RETURN_DURATION, double(ta->anchor().y - at.y) / speed);
    r.landing = safe_return_landing(wolf, end);
    retract = r;
    own_motion(true);
    wolf.set_state(WolfState::FALL);
    if (wolf.takeovers().carried_sheep) wolf.play_anim(CARRY_FALL_CLIP);
    play_snap();
}

// Searches outwards from end in growing rings and returns the first spot that has firm ground
// under all five probes and room for the wolf's shapes. Nearer rings come first, so the landing
// moves no further than the ring that first fits. If nothing fits, end comes back unchanged.
Vec3 OriginalElasticController::safe_return_landing(WolfBody& wolf, const Vec3& end) const {
    const OriginalElasticTree* ta = tree_a();
    engine::World3D* space = world();
    if (!ta || !space) return end;
    const engine::PhysicsWorld& physics = space->ext<engine::PhysicsWorld>();
    engine::CharacterBody& body = wolf.body();
    const engine::ExcludeList exclude{&body};
    const float base = ta->global_position().y;
    // The centre comes first because its hit sets the landing height; the other four probe the
    // footing around it.
    const Vec3 offsets[] = {Vec3(0.0f), Vec3(LANDING_FOOT_OFFSET, 0, 0), Vec3(-LANDING_FOOT_OFFSET, 0, 0),
                            Vec3(0, 0, LANDING_FOOT_OFFSET), Vec3(0, 0, -LANDING_FOOT_OFFSET)};
    for (int ring = 0; ring < LANDING_RADII; ++ring) {
        const float radius = float(ring) * LANDING_RADIUS_STEP;
        for (int i = 0; i < LANDING_DIRECTIONS; ++i) {
            const double angle = double(i) * 2.0 * PI / LANDING_DIRECTIONS;
            const Vec3 point = end + Vec3(float(std::cos(angle)), 0.0f, float(std::sin(angle))) * radius;
            std::optional<float> first_height;
            bool safe = true;
            for (const Vec3& offset : offsets) {
                const Vec3 from(point.x + offset.x, base + LANDING_RAY_ABOVE, point.z + offset.z);
                const auto hit = physics.intersect_ray(from, from - Vec3(0.0f, LANDING_RAY_LENGTH, 0.0f), WORLD_LAYER, exclude);
                // Rejects a spot with no ground, with ground too steep to stand on or with ground
                // too far below the tree's base, such as over an edge.
                if (!hit || hit->normal.y < LANDING_MIN_NORMAL_Y || hit->point.y < base - LANDING_MAX_BELOW) {
                    safe = false;
                    break;
                }
                if (!first_height) first_height = hit->point.y;
            }
            if (!safe) continue;
            // Raised slightly above the ground, so the floor itself is less likely to count as an
            // obstacle in the overlap test.
            const Vec3 landing(point.x, *first_height + LANDING_LIFT, point.z);
            bool clear = true;
            for (int s = 0; s < body.shape_count() && clear; ++s) {
                const engine::CollisionShape& entry = body.shape_entry(s);
                if (!entry.shape) continue;
                // Keeps the wolf's present rotation and changes only the position, so the shapes
                // are tested as they would stand there.
                const engine::Transform placed(body.global_transform().basis, landing);
                clear = physics.intersect_shape(*entry.shape, placed * entry.local, body.collision_mask(), exclude, 0.0f, 1).empty();
            }
            if (clear) return landing;
        }
    }
    return end;
}

void OriginalElasticController::step_retract(double delta) {
    if (!retract) return;
    WolfBody* wolf = bound_wolf();
    OriginalElasticTree* ta = tree_a();
    // Losing the wolf or the tree cancels the return, and motion ownership is handed back so that
    // it doesn't stay claimed.
    if (!wolf || !ta) {
        retract.reset();
        own_motion(false);
        return;
    }
    Retract& r = *retract;
    const double progress = std::min(r.time / r.duration, RETURN_END);
    const double angle = progress * PI;
    // Cosine easing from the start to the pull-up point: progress 0 gives 0, 0.5 gives half the
    // way and 1 the whole way. Progress beyond 1 comes back down along the same curve.
    Vec3 at = glm::mix(r.start, ta->pull_up_point, float(0.5 - std::cos(angle) * 0.5));
    // Stays 0 until the angle passes PI, so the climb is untouched. After that x and z blend
    // towards the landing found at the start, while the height still follows the curve.
    const float settle = float(smoothstep(PI, RETURN_END * PI, angle));
    at.x = glm::mix(at.x, r.landing.x, settle);
    at.z = glm::mix(at.z, r.landing.z, settle);
    wolf->body().set_global_position(at);
    handle = at;
    r.time += delta;
    // Time advances after the wolf is placed, so the first step sets it at the start point. The
    // small tolerance keeps rounding from costing an extra step.
    if (r.time / r.duration >= RETURN_END - 1e-9) finish_retract(*wolf);
}

void OriginalElasticController::finish_retract(WolfBody& wolf) {
    // The path set positions directly, so any velocity left from before the return is dropped
    // before normal motion resumes.
    wolf.body().velocity = Vec3(0.0f);
    if (auto* band_body = dynamic_cast<WolfBandBody*>(&wolf)) {
        band_body->band_clear_jump_origin();
        band_body->band_set_floor_probe_warmup(FLOOR_PROBE_WARMUP);
    }
    retract.reset();
    own_motion(false);
}

// ------------------------------------------------------------------------------------------------
// Sounds

void OriginalElasticController::play_snap() {
    // The stretch sound stops even when there is no item to play the snap.
    if (engine::AudioPlayer3D* player = stretch_player()) player->stop();
    if (!item) return;
    if (engine::AudioPlayer3D* own = item->sound()) own->set_global_position(handle);
    item->play_item_sound(snap_sound());
}

void OriginalElasticController::update_stretch_audio() {
    engine::AudioPlayer3D* player = stretch_player();
    if (!player) return;
    player->set_global_position(handle + Vec3(0.0f, BAND_HEIGHT, 0.0f));
    // Sounds only for a requested stretch above the minimum tension, in a mode where the band is
    // held or engaged, and not during a motion the controller runs. Play and stop are called only
    // on a change, so a running sound isn't restarted.
    const bool stretched = stretch_requested && tension > STRETCH_MIN_TENSION &&
                           (mode == Mode::One || mode == Mode::Pulled || engaged) && !motion_running() && player->has_sound();
    if (stretched && !player->is_playing()) player->play();
    else if (!stretched && player->is_playing()) player->stop();
}

// ------------------------------------------------------------------------------------------------
// Drawing

void OriginalElasticController::draw_band() {
    engine::MeshInstance* mesh = band();
    if (!mesh) return;
    const OriginalElasticTree* ta = tree_a();
    if (mode == Mode::Item || !ta) {
        mesh->set_visible(false);
        return;
    }
    mesh->set_visible(true);
    mesh->set_global_transform(engine::Transform());   // drawn in world space wherever the item is
    const Vec3 lift(0.0f, BAND_HEIGHT, 0.0f), down(0.0f, RIBBON_WIDTH, 0.0f);
    const OriginalElasticTree* tb = tree_b();
    const Vec3 a = ta->anchor();
    // With a single tree the free end is the handle.
    const Vec3 b = tb ? tb->anchor() : handle + lift;
    // While pulled, engaged or vibrating the band bends at the handle; otherwise the middle lies
    // halfway, and the two ribbons form one straight line.
    const Vec3 middle = (pulling || engaged || vibration) ? handle + lift : (a + b) * 0.5f;
    const float t = float(std::clamp(tension, 0.0, 1.0));
    // Runs from orange (1, 0.25, 0) at rest to dark red (0.816, 0, 0) at full tension; at 0.5 it
    // is (0.908, 0.125, 0). The clamp above keeps tension beyond 1 from pushing green below zero.
    const engine::Color colour(1.0f + (0.816f - 1.0f) * t, 0.25f * (1.0f - t), 0.0f, 1.0f);
    engine::MeshBuilder builder;
    builder.set_color(colour);
    // Each ribbon is an upright strip, RIBBON_WIDTH tall, made of two triangles that share the
    // diagonal from x - down to y.
    auto ribbon = [&](const Vec3& x, const Vec3& y) {
        const uint32_t i0 = builder.add_vertex(x), i1 = builder.add_vertex(x - down), i2 = builder.add_vertex(y);
        builder.add_triangle(i0, i1, i2);
        const uint32_t j0 = builder.add_vertex(y), j1 = builder.add_vertex(x - down), j2 = builder.add_vertex(y - down);
        builder.add_triangle(j0, j1, j2);
    };
    ribbon(a, middle);
    ribbon(middle, b);
    mesh->set_mesh(builder.build(nullptr, BAND_NAME));
}

// ------------------------------------------------------------------------------------------------
// The trip measurement

void OriginalElasticController::measure_trip(double delta) {
    const OriginalElasticTree* ta = tree_a();
    WolfBody* wolf = bound_wolf();
    if (mode != Mode::One || !ta || !wolf) return;
    const engine::CharacterBody& body = wolf->body();
    const float below = ta->anchor().y - body.global_position().y;
    if (!measurement) {
        // A trip begins only in the air, either falling fast enough or already in the fall state,
        // so standing beneath the tree doesn't start one. The step that starts it adds no time.
        if (!body.is_on_floor() && (body.velocity.y < -TRIP_FALL_SPEED || wolf->current_state() == WolfState::FALL))
            measurement = TripMeasurement{};
        return;
    }
    TripMeasurement& m = *measurement;
    m.elapsed += delta;
    // Each later step adds its time to exactly one share. Once the return has started, all time
    // counts as return, including the wait for the ground after the retract has ended; before
    // that, busy companions decide between interaction and descent.
    if (retract) {
        m.return_started = true;
        m.return_time += delta;
    } else if (m.return_started) {
        m.return_time += delta;
    } else if (wolf->companions().actions_busy()) {
        m.interaction += delta;
    } else {
        m.descent += delta;
    }
    const auto* band_body = dynamic_cast<const WolfBandBody*>(wolf);
    const float drop = band_body ? band_body->band_ground_drop() : 0.0f;
    // The trip is complete only when the wolf has returned, stands on the floor and is close
    // enough below the anchor. Coming down somewhere lower keeps the measurement open. Without a
    // band body the drop counts as 0 and doesn't hold it up.
    if (m.return_started && !retract && body.is_on_floor() && drop < TRIP_LANDED_DROP && below < PULL_RELEASE_DROP) {
        last_measurement = m;
        measurement.reset();
    }
}

}  // namespace woolbane
