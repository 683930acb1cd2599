/*
 * Runs a guard that watches for the wolf, chases and catches it, and returns home or patrols
 * between points. Each physics step updates the head, the angle to the wolf and the alert level,
 * lets the current state's rule set a velocity or change state through enter, and then slides the
 * body. The frame update separately plays the clip the state chose, turns the head and fires sound
 * cues. Rules and wolf are set up on entering the tree, and home must be remembered before a
 * return or reset uses it. An active sheep recovery can take over the whole physics step.
 */
#include "actors/original_dulo.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/dulo_flock_navigation.h"
#include "actors/guard_sheep_recovery.h"
#include "actors/original_dulo_indicator.h"
#include "actors/original_dulo_sheep_recovery.h"
#include "actors/resource_seed.h"
#include "audio/original_character_audio.h"
#include "models/clip_cue_tracker.h"
#include "models/original_cinematic_actor.h"
#include "effects/original_burnt_tint.h"
#include "engine/render/skeleton.h"
#include "engine/scene/node_cast.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "contracts/bush_contract.h"
#include "data/game_space.h"
#include "contracts/wolf_contract.h"

namespace woolbane {

namespace {
using DuloState = OriginalDulo::State;

// Movements the guard can hear; any state not listed counts as silent. can_detect_player also asks
// for real speed, so running on the spot is not heard.
bool noisy_state(WolfState s) {
    switch (s) {
        case WolfState::WALK: case WolfState::RUN_START: case WolfState::RUN:
        case WolfState::RUN_AIR: case WolfState::JUMP: case WolfState::LAND: return true;
        default: return false;
    }
}
}  // namespace

OriginalDulo::OriginalDulo() : OriginalGroundedActor("OriginalDulo") {
    // The wolf is not known yet, so the physics starts with an empty reference that on_enter_tree
    // fills. physics_ owns the object; world_physics_ is only a typed view of it.
    auto world = std::make_unique<WorldGuardPhysics>(*this, engine::WeakRef<engine::Node>());
    world_physics_ = world.get();
    physics_ = std::move(world);
    navigator_.set_physics(physics_.get());
}

OriginalDulo::~OriginalDulo() = default;

void OriginalDulo::set_physics(std::unique_ptr<GuardPhysics> physics) {
    physics_ = std::move(physics);
    // Null for any other implementation, in which case on_enter_tree has no wolf to pass on. The
    // navigator is pointed at the new object too, because the old one has been destroyed by the
    // assignment.
    world_physics_ = dynamic_cast<WorldGuardPhysics*>(physics_.get());
    navigator_.set_physics(physics_.get());
}

void OriginalDulo::apply_settings(const nlohmann::json& settings) {
    OriginalGroundedActor::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "rules_path", rules_path, *this);
    engine::SettingsReader::read_string(settings, "audio_path", audio_path, *this);
    float multiplier = chase_speed_multiplier;
    if (engine::SettingsReader::read_float(settings, "chase_speed_multiplier", multiplier, *this)) {
        // Clamped first, then rounded to the nearest multiple of the step; a setting that cannot
        // be read leaves the present multiplier alone.
        multiplier = std::clamp(multiplier, CHASE_MULTIPLIER_MIN, CHASE_MULTIPLIER_MAX);
        chase_speed_multiplier = std::round(multiplier / CHASE_MULTIPLIER_STEP) * CHASE_MULTIPLIER_STEP;
    }
    float leash = chase_leash_distance;
    if (engine::SettingsReader::read_float(settings, "chase_leash_distance", leash, *this))
        chase_leash_distance = std::max(0.0f, leash);
}

WolfContract* OriginalDulo::player() const { return engine::node_cast<WolfContract>(player_.get()); }

// Gives the world origin when there is no wolf, so callers must test player() before trusting the
// distance or zone results drawn from it.
engine::Vec3 OriginalDulo::player_position() const {
    const auto* node = engine::node_cast<engine::Node3D>(player_.get());
    return node ? node->global_position() : engine::Vec3(0.0f);
}

bool OriginalDulo::recovery_active() const { return sheep_recovery && sheep_recovery->active(); }

// ------------------------------------------------------------------------------------------------
// [SECTION] zone boxes

bool OriginalDulo::contains(const engine::Vec3& point, const nlohmann::json& boxes, bool height) {
    // The boxes are converted from JSON at each call, which makes a zone test dearer than a plain
    // comparison.
    return GameSpace::any_holds(GameSpace::original_boxes(boxes), point, height);
}

// ------------------------------------------------------------------------------------------------
// [SECTION] construction

void OriginalDulo::on_enter_tree() {
    OriginalGroundedActor::on_enter_tree();
    // A second entry must not add another voice, indicator or respawn connection.
    if (set_up_) return;
    set_up_ = true;
    add_to_group(GUARDS_GROUP);
    add_to_group(BLAST_GROUP);
    add_to_group(NOISE_GROUP);
    player_ = engine::WeakRef<engine::Node>(parent() ? parent()->find_child(PLAYER_NODE) : nullptr);
    if (world_physics_) world_physics_->set_wolf(player_);
    // Reading the rules also builds the navigator's graph and, for a pen guard, the sheep
    // recovery.
    apply_rules(DuloRules::read(rules_path));
    sounds = DuloRules::read_sounds(audio_path);
    floor_snap_length = FLOOR_SNAP;
    // Each guard draws its own numbers: the run's seed mixed with its resource id.
    rng.set_seed(ResourceSeed::of(*this));
    auto voice = std::make_unique<OriginalCharacterAudio>("Voice");
    voice->configure_native(true);
    voices_.push_back({engine::WeakRef<OriginalCharacterAudio>(voice.get()), ""});
    add_child(std::move(voice));
    if (WolfContract* wolf = player()) wolf->respawned().connect(this, [this] { reset_guard(); });
    // Deferred, so home is taken after this entry has run rather than in the middle of it. The
    // leash, the way back and reset_guard all measure from it.
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { remember_home(); });
    auto shown = std::make_unique<OriginalDuloIndicator>(this);
    indicator_ = shown.get();
    add_child(std::move(shown));
    if (OriginalCinematicActor* v = visual()) {
        // The model's own idle clip and update are switched off because process here samples the
        // clips; otherwise two updates would fight over the pose.
        v->idle_clip.clear();
        v->set_process(false);
        v->sample_animation(idle, 0.0, false);
    }
}

// Recovery exists only while the pen guard rule is set. One that is already there is kept when the
// new rules have the rule too; when they lack it, it is reset before being destroyed. The graph is
// built last, from the new routes and after the new authorized zones are in place.
void OriginalDulo::apply_rules(DuloRules next) {
    rules = std::move(next);
    if (rules.has(DuloRules::PEN_GUARD)) {
        if (!sheep_recovery) sheep_recovery = std::make_unique<OriginalDuloSheepRecovery>(*this);
    } else if (sheep_recovery) {
        sheep_recovery->reset();
        sheep_recovery.reset();
    }
    navigator_.set_authorized(rules.authorized);
    navigator_.build_graph(rules.routes);
}

void OriginalDulo::remember_home() {
    home = global_position();
    home_yaw = yaw();
}

// ------------------------------------------------------------------------------------------------
// [SECTION] senses

bool OriginalDulo::inside_hit_zone(const engine::Vec3& point) const {
    // A guard without hit boxes is not limited by them; the pursuit zone follows the same rule.
    return rules.hit.empty() || contains(point, rules.hit);
}

bool OriginalDulo::inside_pursuit_zone(const engine::Vec3& point) const {
    return rules.pursuit.empty() || contains(point, rules.pursuit);
}

// A leash of 0 means no limit, which is also what apply_settings makes of a negative value. A
// point exactly at the leash's length still counts as inside.
bool OriginalDulo::outside_chase_leash(const engine::Vec3& point) const {
    return chase_leash_distance > 0.0f && horizontal_distance(home, point) > chase_leash_distance;
}

// No wolf, locked controls, a death or a running fade all rule out detection and end a chase.
bool OriginalDulo::player_unavailable() const {
    const WolfContract* wolf = player();
    if (!wolf) return true;
    return wolf->cinematic_controls_locked() || wolf->tutorial_movement_locked() ||
           is_death_state(wolf->current_state()) || wolf->fade_remaining() > 0.0f;
}

// Levels: -1 unaware, 0 in the green zone only, 1 in green and orange, 2 chasing or catching.
// Orange alone does nothing, since it is looked at only inside green. A stunned or hypnotized
// guard drops to -1 wherever the wolf stands.
void OriginalDulo::update_alert() {
    int level = -1;
    const engine::Vec3 wolf = player_position();
    if (state == DuloState::CHASE || state == DuloState::CATCH) level = 2;
    else if (player() && contains(wolf, rules.green)) level = contains(wolf, rules.orange) ? 1 : 0;
    if (state == DuloState::STUNNED || state == DuloState::HYPNOTIZED) level = -1;
    alert_level = level;
}

// Zero means the head points straight at the wolf: body yaw 0.5, bearing 0.2 and head yaw 0.3 give
// 0. The wrap keeps the result comparable with SIGHT_HALF_ANGLE across the half-turn seam.
void OriginalDulo::update_relative_angle() {
    relative_angle = engine::math::wrap_angle(yaw() - bearing(global_position(), player_position()) - head_yaw);
}

void OriginalDulo::advance_watch_head(double delta) {
    // Only whole ticks count, and the rest of the step is dropped. The small addition keeps a step
    // of exactly one tick from rounding down to none.
    const double ticks = std::floor(delta / HEAD_TICK_SECONDS + 1e-9);
    // head_speed is in 4096ths of a turn per tick, so a speed of 16 swings the head through a full
    // cycle in 256 ticks. The sine reaches max_angle degrees at a quarter of the cycle.
    head_phase = std::fmod(head_phase + rules.head_speed * ticks * engine::TAU / 4096.0, double(engine::TAU));
    if (head_phase < 0.0) head_phase += engine::TAU;
    head_yaw = float(std::sin(head_phase) * rules.max_angle * engine::PI / 180.0);
}

// Both ends are raised to eye height, and only the world layer blocks the view. Without physics
// nothing counts as seen.
bool OriginalDulo::line_of_sight_clear() const {
    if (!physics_) return false;
    const engine::Vec3 eye(0.0f, EYE_HEIGHT, 0.0f);
    return !physics_->ray(global_position() + eye, player_position() + eye, OriginalGroundedActor::WORLD_LAYER);
}

bool OriginalDulo::can_detect_player() const {
    const WolfContract* wolf = player();
    if (!wolf) return false;
    const engine::Vec3 at = player_position(), here = global_position();
    if (player_unavailable() || outside_chase_leash(at) || !inside_pursuit_zone(at)) return false;
    if (wolf->hidden_from_observer(here)) return false;
    // A forced alert skips the alert level, costume, noise and sight tests; the wolf need only be
    // in the hit zone.
    if (forced_alert) return inside_hit_zone(at);
    const auto* bush = dynamic_cast<const BushContract*>(wolf->worn_bush());
    // A bush that hides from the guard fails only at close range, and this distance includes
    // height, unlike the one further down.
    if (bush && bush->hidden_from_dulo()) return glm::length(at - here) < CLOSE_DISTANCE && inside_hit_zone(at);
    // Exactly 1 is wanted: in green alone the wolf goes unnoticed.
    if (alert_level != 1) return false;
    if (wolf->costume() == "sheep") return false;
    if (!inside_hit_zone(at)) return false;
    // Close by, or noisy and moving, the wolf is noticed even behind the guard's back. Only a
    // quiet wolf at a distance gets the sight test, whose ray is cast last, after the cheaper
    // angle and hiding tests.
    if (horizontal_distance(at, here) < CLOSE_DISTANCE) return true;
    const auto* body = dynamic_cast<const engine::CharacterBody*>(player_.get());
    const engine::Vec3 v = body ? body->velocity : engine::Vec3(0.0f);
    if (noisy_state(wolf->current_state()) && glm::dot(v, v) > NOISY_SPEED_SQUARED) return true;
    return std::fabs(relative_angle) < SIGHT_HALF_ANGLE && !contains(at, rules.hiding) && line_of_sight_clear();
}

// ------------------------------------------------------------------------------------------------
// [SECTION] states

void OriginalDulo::enter(State next, const std::string& clip_name) {
    // A negative flute_timer means no flute is at work. Patrol and hypnosis are left out, so
    // entering them keeps a running timer.
    if (next == DuloState::GUARD || next == DuloState::CHASE || next == DuloState::RETURN_HOME || next == DuloState::CATCH || next == DuloState::STUNNED)
        flute_timer = -1.0;
    state = next;
    state_elapsed = 0.0;
    clip = clip_name;
    // The clip restarts here even under the same name, unlike in set_clip.
    clip_time = ClipCueTracker::FRESH_CLIP_TIME;
    navigator_.reset(global_position());
    head_yaw = 0.0f;
    // Comes after state is set, because the level depends on the new state.
    update_alert();
}

// Changes the clip without touching state or state_elapsed. step_movement asks for the same clip
// step after step, so an unchanged name must not restart it.
void OriginalDulo::set_clip(const std::string& name) {
    if (clip == name) return;
    clip = name;
    clip_time = ClipCueTracker::FRESH_CLIP_TIME;
}

void OriginalDulo::reset_guard() {
    if (sheep_recovery) sheep_recovery->reset();
    flute_timer = -1.0;
    flute_stop_delay = 0.0;
    knockout_phase = KnockoutPhase::FALL;
    knockout_remaining = 0.0;
    // The position is put back before enter, which resets the navigator from wherever the guard
    // stands.
    set_global_position(home);
    set_yaw(home_yaw);
    velocity = engine::Vec3(0.0f);
    // Undoes the exception catch_player made; without this the guard and the respawned wolf would
    // pass through each other.
    if (engine::Node* wolf = player_.get()) remove_collision_exception_with(wolf);
    head_phase = 0.0;
    catch_punched = false;
    forced_alert = false;
    set_burnt(false);
    for (const Voice& voice : voices_)
        if (OriginalCharacterAudio* p = voice.player.get()) p->stop();
    enter(DuloState::GUARD, idle);
    // A patrolling guard goes through GUARD first and then resumes with the patrol point it was
    // heading for.
    if (!patrol_points.empty()) enter(DuloState::PATROL, "walk1");
}

void OriginalDulo::configure_patrol(std::vector<engine::Vec3> points, float speed) {
    patrol_points = std::move(points);
    patrol_speed = speed;
    patrol_index = 0;
    const engine::Vec3 here = global_position();
    // Starts at the nearest point: with distances of 9, 4 and 6 metres it picks index 1. Squared
    // lengths are enough for the comparison, and a tie keeps the earlier point.
    for (size_t i = 1; i < patrol_points.size(); ++i) {
        const engine::Vec3 a = patrol_points[i] - here, b = patrol_points[size_t(patrol_index)] - here;
        if (glm::dot(a, a) < glm::dot(b, b)) patrol_index = int(i);
    }
    // Cleared here because entering PATROL does not do it. Setting initialized skips the start
    // clip.
    flute_timer = -1.0;
    initialized = true;
    enter(DuloState::PATROL, "walk1");
}

// The multiplier applies to a chase only. Near home the distance is |dx| + |dz|, so offsets of 3
// and 4 count as 7, and SLOW_NEAR_HOME takes precedence over SLOW_WALKER.
float OriginalDulo::movement_speed() const {
    if (state == DuloState::CHASE) return (rules.has(DuloRules::FAST_CHASE) ? FAST_CHASE_SPEED : RUN_SPEED) * chase_speed_multiplier;
    if (state == DuloState::PATROL) return patrol_speed;
    if (rules.has(DuloRules::SLOW_NEAR_HOME)) {
        const engine::Vec3 here = global_position();
        return std::fabs(home.x - here.x) + std::fabs(home.z - here.z) < NEAR_HOME ? WALK_SPEED : RUN_SPEED;
    }
    return rules.has(DuloRules::SLOW_WALKER) ? WALK_SPEED : RUN_SPEED;
}

void OriginalDulo::slide(double delta) {
    // The fall goes into the velocity first, so that the same slide carries it out.
    fall(delta);
    move_and_slide(delta);
}

void OriginalDulo::turn_toward(const engine::Vec3& point, double delta) {
    const float wanted = bearing(global_position(), point);
    // Closes a share of the remaining angle: at a share of 0.25, a gap of 40 degrees shrinks by
    // 10, then by 7.5. The cap at 1 stops a long step from swinging past the target.
    set_yaw(engine::math::wrap_angle(yaw() + engine::math::angle_difference(yaw(), wanted) * std::min(1.0f, TURN_RATE * float(delta))));
}

// The physics step, in a fixed order.
void OriginalDulo::physics_process(double delta) {
    WolfContract* wolf = player();
    if (!wolf) return;
    // A movie or a staged action holds the guard where it stands; only the start clip and the head go on.
    if (wolf->cinematic_controls_locked() && state != DuloState::CATCH && !recovery_active()) {
        // The start clip must run out even under a lock, or the guard would still be uninitialized
        // when control comes back.
        if (!initialized) {
            state_elapsed += delta;
            if (state_elapsed >= clip_duration(START_CLIP)) {
                initialized = true;
                enter(DuloState::GUARD, idle);
            }
        }
        if (state == DuloState::GUARD) advance_watch_head(delta);
        return;
    }
    // When the recovery handles the step, only the slide follows and state_elapsed stands still;
    // when it returns false, the ordinary step runs.
    if (sheep_recovery && sheep_recovery->active() && sheep_recovery->step(delta)) {
        slide(delta);
        return;
    }
    state_elapsed += delta;
    navigator_.count_down(delta);
    if (state == DuloState::GUARD) advance_watch_head(delta);
    else head_yaw = 0.0f;
    // Needs this step's head_yaw and must precede step_state, whose detection reads both the angle
    // and the alert level.
    update_relative_angle();
    update_alert();
    // Horizontal speed starts from zero each step, so a state that asks for no motion stands
    // still. The vertical part is kept for the fall.
    velocity.x = velocity.z = 0.0f;
    if (!initialized) {
        if (state_elapsed >= clip_duration(START_CLIP)) {
            initialized = true;
            enter(DuloState::GUARD, idle);
        }
    } else {
        step_state(delta);
    }
    // The motion asked for is noted before the slide, which zeroes it against whatever blocks the way
    // head-on (a sheep, a gate): that is exactly the stall the check is for.
    const bool moving = velocity.x * velocity.x + velocity.z * velocity.z > MOVING_SQUARED;
    slide(delta);
    if (moving && (state == DuloState::CHASE || state == DuloState::RETURN_HOME)) navigator_.check_stall(global_position(), delta);
}

void OriginalDulo::step_state(double delta) {
    switch (state) {
        case DuloState::GUARD:
            // The flute comes before detection, and stray sheep are looked for only when the wolf
            // has not been noticed.
            if (flute_timer >= 0.0) enter(DuloState::HYPNOTIZED, "hypnos1");
            else if (can_detect_player()) enter(DuloState::CHASE, START_CLIP);
            else if (sheep_recovery) sheep_recovery->observe();
            break;
        case DuloState::PATROL: step_patrol(delta); break;
        case DuloState::CHASE:
        case DuloState::RETURN_HOME: step_movement(delta); break;
        case DuloState::CATCH: step_catch(); break;
        case DuloState::HYPNOTIZED: step_hypnosis(delta); break;
        case DuloState::STUNNED: step_knockout(delta); break;
        // Only while a recovery holds the step, which it does itself.
        case DuloState::INVESTIGATE: break;
    }
}

void OriginalDulo::step_patrol(double delta) {
    if (patrol_points.empty()) return;
    // The list is a public setting and may have become shorter than the stored index.
    patrol_index = std::clamp(patrol_index, 0, int(patrol_points.size()) - 1);
    const engine::Vec3 target = patrol_points[size_t(patrol_index)], here = global_position();
    const float distance = horizontal_distance(here, target);
    if (distance <= ARRIVAL) {
        // Wraps round: after index 3 of four points comes 0. The guard stands still for this one
        // step.
        patrol_index = (patrol_index + 1) % int(patrol_points.size());
    } else {
        turn_toward(target, delta);
        // The second limit prevents overshooting: 0.1 m left in a 0.05 s step allows at most 2
        // m/s.
        const engine::Vec3 move = flat_direction(here, target) * std::min(patrol_speed, distance / float(delta));
        velocity.x = move.x;
        velocity.z = move.z;
    }
    if (glm::length(player_position() - here) < PATROL_NOTICE && can_detect_player()) enter(DuloState::CHASE, START_CLIP);
}

// The leash is measured from home to the wolf and to the guard itself, so either one can end the
// chase. Leaving the hit zone counts only after the grace time from the chase's start.
bool OriginalDulo::chase_should_end() const {
    const engine::Vec3 wolf = player_position();
    if (player_unavailable() || !inside_pursuit_zone(wolf)) return true;
    if (rules.has(DuloRules::PEN_GUARD) && !rules.has(DuloRules::CHASE_ANYWHERE) && !rules.authorized.empty() &&
        !navigator_.in_authorized(wolf))
        return true;
    if (outside_chase_leash(wolf) || outside_chase_leash(global_position())) return true;
    return state_elapsed >= HIT_ZONE_GRACE && !inside_hit_zone(wolf);
}

void OriginalDulo::step_movement(double delta) {
    const engine::Vec3 here = global_position(), wolf = player_position();
    const bool bounded = !rules.has(DuloRules::CHASE_ANYWHERE);
    bool stopped = false;
    // The state changes within the step, so the code below already heads for home.
    if (state == DuloState::CHASE && chase_should_end()) enter(DuloState::RETURN_HOME, "run2");
    // With the wolf outside the authorized area the guard may still run up to the border; it gives
    // up when its next step would cross it.
    if (state == DuloState::CHASE && bounded && !navigator_.in_authorized(wolf)) {
        const engine::Vec3 step = here + flat_direction(here, wolf) * (movement_speed() * float(delta));
        if (!navigator_.in_authorized(step)) {
            enter(DuloState::RETURN_HOME, "run2");
            stopped = true;
        }
    }
    const engine::Vec3 target = state == DuloState::CHASE ? wolf : home;
    const float distance = horizontal_distance(here, target);
    const float height = wolf.y - here.y;
    // The wolf must be within reach on the ground plan and inside the height window, so one well
    // above or below is not caught.
    if (state == DuloState::CHASE && distance < CATCH_REACH && height > CATCH_LOWEST && height < CATCH_HIGHEST) {
        catch_player();
        return;
    }
    if (state == DuloState::RETURN_HOME && distance < ARRIVAL) {
        // Reaching home ends a forced alert; otherwise the guard would set off again as soon as
        // the wolf entered the hit zone.
        forced_alert = false;
        set_yaw(home_yaw);
        enter(DuloState::GUARD, idle);
        if (!patrol_points.empty()) enter(DuloState::PATROL, "walk1");
        return;
    }
    if (stopped) return;

    // A plan takes the sheep's positions into account. Passed waypoints are dropped afterwards, so
    // the front of the path is the next one to walk to.
    if (navigator_.needs_plan(target)) navigator_.route(here, target, sheep_in_the_way());
    navigator_.drop_passed(here);
    std::vector<engine::Vec3>& path = navigator_.path;
    // The path has led as near as it can to a wolf outside the authorized area, so waiting there
    // is pointless.
    if (state == DuloState::CHASE && path.size() == 1 && glm::length(path.front() - here) <= LAST_WAYPOINT_REACH && bounded &&
        !navigator_.in_authorized(wolf)) {
        enter(DuloState::RETURN_HOME, "run2");
        return;
    }
    if (path.empty()) return;
    const engine::Vec3 waypoint = path.front();
    turn_toward(waypoint, delta);
    const float speed = std::min(movement_speed(), horizontal_distance(here, waypoint) / float(delta));
    if (state == DuloState::RETURN_HOME) set_clip(movement_speed() > WALK_SPEED ? "run2" : "walk1");
    const engine::Vec3 move = flat_direction(here, waypoint) * speed;
    velocity.x = move.x;
    velocity.z = move.z;
    // The way home is not held to the authorized area; only a chase is.
    if (state != DuloState::CHASE) return;
    // The chase never takes a step out of the area. If the wolf is still inside it, or the guard
    // may chase anywhere, a new route is asked for instead of going home.
    if (!navigator_.in_authorized(here + engine::Vec3(velocity.x, 0.0f, velocity.z) * float(delta))) {
        velocity.x = velocity.z = 0.0f;
        if (bounded && !navigator_.in_authorized(wolf)) {
            enter(DuloState::RETURN_HOME, "run2");
            return;
        }
        navigator_.replan_now();
    }
    // The start clip plays to its end before the running clip takes over, though the guard is
    // already moving.
    if (state_elapsed >= clip_duration(START_CLIP) && clip != "run1") set_clip("run1");
}

std::vector<engine::Vec3> OriginalDulo::sheep_in_the_way() const { return DuloFlockNavigation::sheep_positions(*this); }

void OriginalDulo::catch_player() {
    WolfContract* wolf = player();
    auto* wolf_node = dynamic_cast<engine::Node3D*>(player_.get());
    if (!wolf || !wolf_node) return;
    const engine::Vec3 here = global_position(), at = wolf_node->global_position();
    const float height = at.y - here.y;
    if (!(height > CATCH_LOWEST && height < CATCH_HIGHEST)) return;
    // The number is drawn only when the height allows a grab, since && stops early; otherwise the
    // catch is a plain hit.
    const bool grab = height > GRAB_LOWEST && height < GRAB_HIGHEST && rng.randi_range(0, 99) < GRAB_CHANCE_PERCENT;
    wolf->interrupt_actions();
    wolf->release_carried();
    wolf->set_cinematic_controls_locked(true);
    if (auto* body = dynamic_cast<engine::CharacterBody*>(wolf_node)) body->velocity = engine::Vec3(0.0f);
    // Both bearings must be settled before the wolf is moved: once the two share a spot there is
    // no direction between them. The guard gets the opposite yaw, so they face each other.
    const float facing = bearing(at, here);
    wolf->set_skeleton_yaw(facing);
    set_yaw(engine::math::wrap_angle(facing + engine::PI));
    wolf_node->set_global_position(here);
    // They now stand in the same place, and without the exception their bodies would push each
    // other apart. reset_guard takes it back.
    add_collision_exception_with(wolf_node);
    if (grab) {
        wolf->play_anim("dulo_caught");
    } else {
        // A hit kills at once, so the lock is lifted here. A grab keeps it until step_catch, and
        // physics_process and process both let CATCH run on under the lock.
        wolf->set_cinematic_controls_locked(false);
        wolf->override_death_animation("dulo_hit");
        wolf->set_state(WolfState::DULO_DEATH);
    }
    enter(DuloState::CATCH, grab ? "punch7" : "punch3");
    catch_is_grab = grab;
    catch_punched = false;
}

void OriginalDulo::step_catch() {
    // The flag makes this happen once. It is needed because state_elapsed runs on and would also
    // pass the length of the win clip. The guard then stays in CATCH until a reset.
    if (catch_punched || state_elapsed < clip_duration(clip)) return;
    catch_punched = true;
    set_clip(catch_is_grab ? "win" : "win_after_hit");
    if (!catch_is_grab) return;
    if (WolfContract* wolf = player()) {
        // The grabbed wolf dies only now, when the punch clip is over.
        wolf->set_cinematic_controls_locked(false);
        wolf->override_death_animation("");
        wolf->set_state(WolfState::DULO_DEATH);
    }
}

// The per-frame update: the clip, the head, the cues.
void OriginalDulo::process(double delta) {
    WolfContract* wolf = player();
    if (!wolf) return;
    // Under a lock other clips freeze, while the guard's idle, a catch, a recovery and the start
    // clip play on.
    if (wolf->cinematic_controls_locked() && initialized && state != DuloState::GUARD && state != DuloState::CATCH && !recovery_active())
        return;
    const double previous = clip_time;
    clip_time += delta * (recovery_active() ? sheep_recovery->clip_speed() : 1.0);
    // These clips play once and hold their end. Of the knockout phases, only lying on the ground
    // loops.
    const bool looping = !(state == DuloState::CATCH || clip == "hypnos1" || clip.rfind("carry", 0) == 0 || !initialized ||
                           (state == DuloState::STUNNED && knockout_phase != KnockoutPhase::LYING));
    OriginalCinematicActor* v = visual();
    if (v) v->sample_animation(clip, clip_time, looping);
    // Must follow the sampling, which would otherwise overwrite the head's joint.
    if (state == DuloState::GUARD) pose_head();
    if (sheep_recovery) sheep_recovery->place_carried();
    if (const RigClip* data = v ? v->rig().clip(clip) : nullptr) {
        // Cues between the previous and the present clip time fire, so a long frame does not
        // swallow one.
        for (int id : ClipCueTracker::fired(data->sound_cues, previous, clip_time, data->duration, looping))
            play_original_sound(id);
    }
    // The wolf's clip started together with the guard's punch, so its cues run on the guard's
    // clock until the punch ends.
    if (state == DuloState::CATCH && catch_is_grab && !catch_punched) wolf->fire_clip_cues("dulo_caught", previous, clip_time, true);
}

void OriginalDulo::pose_head() {
    OriginalCinematicActor* v = visual();
    // A skeleton with too few joints has no head joint to turn.
    if (!v || !v->skeleton || v->skeleton->joint_count() <= HEAD_JOINT) return;
    v->skeleton->set_joint_pose_rotation(HEAD_JOINT, glm::angleAxis(head_yaw, engine::Vec3(0.0f, 1.0f, 0.0f)));
    // The skin has to be brought up to date after the joint was changed by hand.
    if (v->legacy_skin) v->legacy_skin->update_pose();
}

void OriginalDulo::play_original_sound(int identity) {
    const auto entry = sounds.find(std::to_string(identity));
    // An id without a sound file stays silent.
    if (entry == sounds.end()) return;
    const std::string& file = entry->second;
    Voice* chosen = nullptr;
    for (Voice& voice : voices_) {
        OriginalCharacterAudio* p = voice.player.get();
        if (!p) continue;
        if (p->is_playing() && voice.file == file) return;   // never the same sound twice at once
        if (!p->is_playing()) chosen = &voice;
    }
    // No voice is idle, so one is added; the pool grows only to the most sounds ever needed at
    // once. The entry keeps a weak reference, while the guard owns the player as its child.
    if (!chosen) {
        auto made = std::make_unique<OriginalCharacterAudio>("Voice");
        voices_.push_back({engine::WeakRef<OriginalCharacterAudio>(made.get()), ""});
        add_child(std::move(made));
        chosen = &voices_.back();
    }
    OriginalCharacterAudio* p = chosen->player.get();
    p->configure_native(true);
    p->set_stream_path(file);
    chosen->file = file;
    p->play();
}

}  // namespace woolbane
