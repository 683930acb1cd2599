// The raft: its record, the current it reads, its riders, the fan's push and the gliding drift.
#include "mechanics/original_raft.h"

#include <algorithm>
#include <cmath>

#include "contracts/game_item_contract.h"
#include "contracts/level_environment_contract.h"
#include "contracts/level_root.h"
#include "contracts/sheep_contract.h"
#include "contracts/wolf_contract.h"
#include "effects/original_sprite_emitter.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/io/json_access.h"
#include "engine/physics/character_body.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

using json = nlohmann::json;

namespace {

// The search starts at the node itself and stops at the nearest level. Comparing the results keeps
// a raft from reacting to wolves, water or riders of another level; two nodes outside any level
// both give null and compare as equal.
LevelRoot* level_of(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->parent())
        if (auto* level = dynamic_cast<LevelRoot*>(const_cast<engine::Node*>(n))) return level;
    return nullptr;
}

// Never overshoots: with a rate of 2 and a step of 0.1 s, 0.5 goes to 0.7, and 0.95 stops at a
// target of 1. This relies on rates of zero or more, which read_record ensures.
float step_toward(float value, float target, float rate_up, float rate_down, float dt) {
    if (target > value) return std::min(target, value + rate_up * dt);
    return std::max(target, value - rate_down * dt);
}

using engine::math::flat;

}  // namespace

OriginalRaft::OriginalRaft() : engine::AnimatableBody("OriginalRaft") {}

void OriginalRaft::apply_settings(const json& settings) {
    engine::AnimatableBody::apply_settings(settings);
    // The definition is only stored here. It is evaluated on the first entry into the tree, so it
    // has to be set before that.
    if (settings.is_object() && settings.contains("definition") && settings["definition"].is_object())
        definition = settings["definition"];
}

// ------------------------------------------------------------------------------------------------
// [SECTION] set-up

// Rates must be numbers of zero or more: a negative rate would drive a speed away from its target for
// ever. A bad one keeps its default, with one warning naming it.
void OriginalRaft::read_record() {
    const std::string where = "rafts.json: raft " + name();
    const auto rate = [&](const char* key, float& field) {
        // An absent key keeps the default silently; only a value that is present and unusable is
        // worth a warning.
        if (!definition.contains(key)) return;
        const auto value = engine::JsonAccess::as_number(definition[key]);
        if (value && std::isfinite(*value) && *value >= 0.0) field = float(*value);
        else engine::Log::warning(where + ": bad field " + key + "; the default is used");
    };
    rate("fan_speed", fan_speed_max);
    rate("fan_acceleration", fan_acceleration);
    rate("fan_deceleration", fan_deceleration);
    // The record gives turns per second, while the steering works in radians: 0.25 becomes about
    // 1.57.
    float turns = DEFAULT_FLOW_TURN_TURNS;
    rate("flow_turn_speed", turns);
    flow_turn_speed = turns * engine::TAU;
    rate("flow_acceleration", flow_acceleration);
    rate("flow_deceleration", flow_deceleration);
    rate("anchor_radius", anchor_radius);
    rate("rider_tolerance", rider_tolerance);
    if (definition.contains("reset_position") && definition["reset_position"].is_boolean())
        reset_position = definition["reset_position"].get<bool>();
    wake_frames.clear();
    if (definition.contains("wake_frames") && definition["wake_frames"].is_array())
        for (const json& f : definition["wake_frames"])
            if (f.is_string()) wake_frames.push_back(f.get<std::string>());
}

void OriginalRaft::on_enter_tree() {
    engine::AnimatableBody::on_enter_tree();
    // The record, shapes and children are made once; entering the tree again adds no second set.
    if (entered_) return;
    entered_ = true;
    set_collision_layer(LAYERS);
    set_collision_mask(MASK);
    set_physics_process_priority(PHYSICS_PRIORITY);
    read_record();
    const std::string directory =
        definition.contains("directory") && definition["directory"].is_string() ? definition["directory"].get<std::string>() : "";
    if (!directory.empty()) model_ = engine::WeakRef<engine::Node>(add_child(OriginalCinematicActor::instantiate_model(directory + "/worn")));
    if (definition.contains("boxes") && definition["boxes"].is_array())
        for (const json& raw : definition["boxes"]) {
            const auto box = GameSpace::original_box(raw);
            if (!box || !box->has_volume()) continue;
            // The first usable box is the deck, which the rider tests, the surface height and the
            // wake refer to. Further boxes only add collision shapes.
            if (!has_deck) deck = *box;
            has_deck = true;
            // The shape takes half sizes around a centre: a box from -2 to 4 along an axis becomes
            // a half size of 3 centred on 1.
            add_shape(engine::Shape::box(box->size() * 0.5f), engine::Transform(engine::Basis(1.0f), (box->lower + box->upper) * 0.5f));
        }
    // Without a deck it is only its model: it floats nowhere, and neither fans nor items see it.
    if (!has_deck) {
        engine::Log::warning("rafts.json: raft " + name() + ": no box of non-zero size; it stays a plain model");
        // Posed once and then left still: without a deck initialize returns early, so the physics
        // step does nothing either.
        if (auto* model = dynamic_cast<OriginalCinematicActor*>(model_.get())) model->sample_animation(REST_CLIP, 0.0, true);
        return;
    }
    auto emitter = std::make_unique<OriginalSpriteEmitter>("Wake");
    emitter->life = WAKE_LIFE;
    emitter->period = WAKE_PERIOD;
    emitter->rise_speed = 0.0f;
    emitter->size_start = WAKE_SIZE_START;
    emitter->size_end = WAKE_SIZE_END;
    emitter->world_space = true;
    emitter->configure(wake_frames, WAKE_CAPACITY);
    // The sprites lie flat on the water.
    emitter->set_basis(engine::Basis(engine::Vec3(1.0f, 0.0f, 0.0f), engine::Vec3(0.0f, 0.0f, -1.0f), engine::Vec3(0.0f, 1.0f, 0.0f)));   // -90° about x
    wake = static_cast<OriginalSpriteEmitter*>(add_child(std::move(emitter)));
    pose(0.0);
    add_to_group(GROUP);
    add_to_group(FanTarget::GROUP);
    add_to_group(SUPPORTS_GROUP);
    set_physics_process(true);
}

void OriginalRaft::on_ready() {
    engine::AnimatableBody::on_ready();
    // Waiting until the call is run later gives the wolves entering together with the raft a
    // chance to be in their group when initialize looks for them. Until then the physics step
    // returns at once.
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { initialize(); });
    else initialize();
}

// The model takes the raft's turn so that the deck stays on the world axes.
void OriginalRaft::initialize() {
    if (initialized || !has_deck) return;
    // The order matters: the model must take over the raft's turn before the raft loses it. The
    // picture looks the same afterwards, while covers and place_wake can compare world offsets
    // with the deck without rotating them.
    if (auto* model = dynamic_cast<engine::Node3D*>(model_.get())) model->set_basis(basis() * model->basis());
    set_basis(engine::Basis(1.0f));
    // This is the place reset_to_home returns to, so it is taken before the raft has moved.
    start_position = global_position();
    initialized = true;
    engine::SceneTree* t = tree();
    LevelRoot* level = level_of(this);
    // The raft floats even without a level around it; it just has no respawn to listen to.
    if (!t || !level) return;
    for (engine::Node* member : t->group_members(WolfContract::GROUP)) {
        auto* wolf = dynamic_cast<WolfContract*>(member);
        if (!wolf || level_of(member) != level) continue;
        // A wolf already listened to is not connected a second time, so one respawn causes one
        // reset.
        if (std::any_of(listened_.begin(), listened_.end(), [&](const auto& r) { return r.get() == member; })) continue;
        listened_.emplace_back(member);
        wolf->respawned().connect(this, [this] { reset_to_home(); });
    }
}

// ------------------------------------------------------------------------------------------------
// [SECTION] current

OriginalRaft::Current OriginalRaft::current_from_flags(int64_t flags) {
    constexpr int64_t DIRECTIONS = WaterZone::CURRENT_WEST | WaterZone::CURRENT_EAST | WaterZone::CURRENT_SOUTH |
                                   WaterZone::CURRENT_NORTH;
    // A speed flag without a direction gives no current.
    if (!(flags & DIRECTIONS)) return {};
    // With both speed flags set, slow wins over fast.
    const float speed = (flags & WaterZone::SLOW_CURRENT) ? WaterZone::SLOW_CURRENT_SPEED
                        : (flags & WaterZone::FAST_CURRENT) ? WaterZone::FAST_CURRENT_SPEED
                                                            : WaterZone::PLAIN_CURRENT_SPEED;
    const bool north = flags & WaterZone::CURRENT_NORTH, south = flags & WaterZone::CURRENT_SOUTH;
    const bool east = flags & WaterZone::CURRENT_EAST, west = flags & WaterZone::CURRENT_WEST;
    // Headings count from south over west and north to east in steps of 1024, with the diagonals
    // halfway: north and east together give 2560, between 2048 and 3072. Of opposite flags, north
    // wins over south and east over west.
    int heading = 0;
    if (north) heading = east ? 2560 : west ? 1536 : 2048;
    else if (south) heading = east ? 3584 : west ? 512 : 0;
    else heading = east ? 3072 : 1024;
    return {float(heading) * engine::TAU / HEADING_UNITS, speed};
}

engine::Vec3 OriginalRaft::heading_direction(float heading) {
    // A heading of 0 points to +z and a quarter turn to -x. The result has length 1 and no height,
    // so it can be multiplied directly by a speed.
    return engine::Vec3(-std::sin(heading), 0.0f, std::cos(heading));
}

OriginalRaft::Current OriginalRaft::current_here() const {
    const engine::SceneTree* t = tree();
    LevelRoot* level = level_of(this);
    if (!t) return {};
    for (engine::Node* member : t->group_members(WATER_GROUP)) {
        auto* water = dynamic_cast<LevelEnvironmentContract*>(member);
        if (!water || level_of(member) != level) continue;
        // The first water node of this level decides, sampled at the raft's origin. If it has no
        // zone there, the raft is in still water and no other node is asked.
        const auto zone = water->water_at(global_position());
        return zone ? current_from_flags(zone->flags) : Current{};
    }
    return {};
}

// ------------------------------------------------------------------------------------------------
// [SECTION] riders

float OriginalRaft::surface_height(const engine::Vec3&) const { return global_position().y + deck.upper.y; }

// Looks only at x and z; the height is up to the caller. The margin widens the deck on every side,
// so an edge at -2 with a margin of 0.3 accepts points down to -2.3.
bool OriginalRaft::covers(const engine::Vec3& point, float margin) const {
    const engine::Vec3 p = point - global_position();
    return p.x >= deck.lower.x - margin && p.x <= deck.upper.x + margin && p.z >= deck.lower.z - margin &&
           p.z <= deck.upper.z + margin;
}

// Decides who bobs the raft, is carried by it and may drive it with the fan. The actor must be in
// the same level, free to ride, not jumping, over the deck and near its surface.
bool OriginalRaft::is_rider(const engine::Node& actor) const {
    if (&actor == this || level_of(&actor) != level_of(this)) return false;
    const auto* body = dynamic_cast<const engine::Node3D*>(&actor);
    if (!body) return false;
    // A carried sheep or a held item already moves with its holder; counting it as a rider would
    // shift it a second time.
    if (const auto* sheep = dynamic_cast<const SheepContract*>(&actor); sheep && (sheep->dead() || sheep->carried_by()))
        return false;
    if (const auto* item = dynamic_cast<const GameItemContract*>(&actor); item && (item->holder() || !item->available()))
        return false;
    if (const auto* wolf = dynamic_cast<const WolfContract*>(&actor); wolf && is_death_state(wolf->current_state()))
        return false;
    const auto* kinematic = dynamic_cast<const engine::CharacterBody*>(&actor);
    // A body rising this fast is jumping off, so it stops riding before it has left the deck's
    // height range. Things that are not character bodies have no such test.
    if (kinematic && kinematic->velocity.y > MAX_RIDER_RISE) return false;
    const engine::Vec3 p = body->global_position();
    return covers(p, kinematic ? BODY_MARGIN : OTHER_MARGIN) &&
           std::fabs(p.y - surface_height(p)) <= rider_tolerance + RIDER_EXTRA_TOLERANCE;
}

// A node in more than one of the groups is listed once; otherwise carry would move it twice and
// the rider count would be wrong.
std::vector<engine::Node*> OriginalRaft::riders() const {
    std::vector<engine::Node*> out;
    const engine::SceneTree* t = tree();
    if (!t) return out;
    for (const char* group : {WolfContract::GROUP, SHEEP_GROUP, ITEMS_GROUP})
        for (engine::Node* node : t->group_members(group))
            if (is_rider(*node) && std::find(out.begin(), out.end(), node) == out.end()) out.push_back(node);
    return out;
}

engine::Node* OriginalRaft::wolf_node() const {
    const engine::SceneTree* t = tree();
    if (!t) return nullptr;
    for (engine::Node* member : t->group_members(WolfContract::GROUP))
        if (level_of(member) == level_of(this)) return member;
    return nullptr;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] fan

bool OriginalRaft::receives_fan_from(const engine::Node* holder, const engine::Vec3&) const {
    // Only this level's wolf, standing on this raft, can drive it. A fan blown from the shore has
    // no effect.
    return initialized && holder && holder == wolf_node() && is_rider(*holder);
}

// The raft moves against the blow's horizontal part; a blow straight up or down pushes nowhere.
void OriginalRaft::on_fan_blow(const engine::Vec3& direction, double) {
    const engine::Vec3 horizontal = flat(direction);
    const float length = glm::length(horizontal);
    // A blow along (3, -1, 4) has a horizontal length of 5 and gives (-0.6, 0, -0.8). The
    // direction is kept after the blowing stops, so the raft coasts on along it while fan_speed
    // runs down.
    fan_direction = length > STILL && std::isfinite(length) ? -horizontal / length : engine::Vec3(0.0f);
    fan_received = true;
}

void OriginalRaft::reset_to_home() {
    // A raft whose record switches this off stays where it drifted, but still comes to a halt.
    if (reset_position) set_global_position(start_position);
    reset_motion();
}

// With the flow speed at zero, the next step takes the water's heading at once. With the rider
// count at zero, riders still on board set off the bob again.
void OriginalRaft::reset_motion() {
    fan_speed = flow_speed = 0.0f;
    fan_received = false;
    fan_direction = travel_velocity = engine::Vec3(0.0f);
    rider_count = 0;
    clip = REST_CLIP;
    clip_time = 0.0;
    pose(0.0);
    if (wake) {
        wake->emitting = false;
        wake->clear();
    }
}

// ------------------------------------------------------------------------------------------------
// [SECTION] physics step

double OriginalRaft::clip_seconds(const std::string& name) const {
    const auto* model = dynamic_cast<const OriginalCinematicActor*>(model_.get());
    // Without a model or its player the length is 0, so the bob gives way to rest on the next step
    // with an unchanged rider count.
    if (!model || !model->animation_player) return 0.0;
    return model->animation_player->clip_length(name);
}

void OriginalRaft::pose(double time) {
    if (auto* model = dynamic_cast<OriginalCinematicActor*>(model_.get())) model->sample_animation(clip, time, clip == REST_CLIP);
}

// Moves by `motion`, gliding along what it meets, and keeps its height; the displacement made.
engine::Vec3 OriginalRaft::move_gliding(const engine::Vec3& motion) {
    const engine::Vec3 before = global_position();
    if (const auto hit = move_and_collide(motion)) {
        engine::Vec3 rest = hit->remainder;
        // Takes out the part that runs into the obstacle: a remainder of (0.3, 0, 0.4) against a
        // wall with normal (0, 0, -1) leaves (0.3, 0, 0). A second obstacle simply stops the raft,
        // since only one glide is tried.
        rest -= hit->normal * glm::dot(rest, hit->normal);
        rest.y = 0.0f;
        if (glm::dot(rest, rest) > STILL) move_and_collide(rest);
    }
    engine::Vec3 after = global_position();
    // Sloped contacts may have lifted or lowered the raft. Putting the height back keeps it on the
    // water and makes the returned shift purely horizontal.
    after.y = before.y;
    set_global_position(after);
    return after - before;
}

// Moves along those riders that nothing else moves. The shift is the one the raft really made, so
// a raft stuck at the bank drags nobody off the deck.
void OriginalRaft::carry(const std::vector<engine::Node*>& current, const engine::Vec3& shift) {
    for (engine::Node* rider : current) {
        auto* body = dynamic_cast<engine::Node3D*>(rider);
        if (!body) continue;
        if (auto* sheep = dynamic_cast<SheepContract*>(rider)) {
            sheep->set_moving_anchor(*this, anchor_radius);
            body->set_global_position(body->global_position() + shift);
            continue;
        }
        // An item lying in the world has its own follower, which carries it along this raft.
        if (dynamic_cast<GameItemContract*>(rider) && rider->find_child(FOLLOWER_NODE)) continue;
        const bool kinematic = dynamic_cast<engine::CharacterBody*>(rider) != nullptr;
        // A character body running its own physics is carried by the floor under it, and moving it
        // here as well would double its way. One with physics switched off, or a loose item, has
        // to be moved by hand.
        if (!kinematic || !rider->is_physics_processing()) body->set_global_position(body->global_position() + shift);
        // The wolf rides its floor contact like on any moving floor.
    }
}

void OriginalRaft::place_wake(const engine::Vec3& shift) {
    if (!wake) return;
    // The wake needs both the fan's drive and real movement: drifting with the current leaves
    // none, nor does pushing against a wall.
    const bool on = fan_speed > FAN_STILL && glm::dot(shift, shift) > STILL;
    wake->emitting = on;
    if (!on) return;
    // The random quarter turn to either side makes the wake switch between the two corners at the
    // stern. Heading for -z, the angle without spread is 0, so the quarter is 0 or 3, both at the
    // +z edge.
    const float spread = engine::Rng::global().randf_range(-engine::PI * 0.5f, engine::PI * 0.5f);
    float a = std::atan2(fan_direction.x, -fan_direction.z) + spread;
    a = std::fmod(a, engine::TAU);
    // fmod keeps the sign, so negative angles are lifted by a full turn: -0.3 becomes about 5.98
    // and falls into quarter 3. The clamp below catches an angle rounded up to the full turn.
    if (a < 0.0f) a += engine::TAU;
    const int quarter = std::clamp(int(std::floor(a / (engine::PI * 0.5f))), 0, 3);
    const float x = quarter <= 1 ? deck.lower.x : deck.upper.x;
    const float z = (quarter == 0 || quarter == 3) ? deck.upper.z : deck.lower.z;
    wake->set_position(engine::Vec3(x, deck.upper.y - WAKE_BELOW_TOP, z));
}

void OriginalRaft::physics_process(double delta) {
    if (!initialized) return;
    const float dt = float(delta);
    // 1. Riders.
    const std::vector<engine::Node*> current = riders();
    engine::Node* wolf = wolf_node();
    const bool wolf_rides = wolf && std::find(current.begin(), current.end(), wolf) != current.end();
    // 2. The bob when the riders change.
    if (int(current.size()) != rider_count) {
        rider_count = int(current.size());
        clip = BOB_CLIP;
        clip_time = 0.0;
    } else if (clip == BOB_CLIP && clip_time >= clip_seconds(BOB_CLIP)) {
        clip = REST_CLIP;
        clip_time = 0.0;
    }
    // 3. The fan must blow again on every step.
    const float fan_target = fan_received && wolf_rides ? fan_speed_max : 0.0f;
    fan_speed = step_toward(fan_speed, fan_target, fan_acceleration, fan_deceleration, dt);
    fan_received = false;
    // 4. - 6. The current turns and speeds the drift.
    const Current water = current_here();
    // A raft at rest takes the water's heading directly. A drifting one turns the shorter way by a
    // limited angle per step: from 350° to 10° it goes 20° onwards, not 340° back.
    if (flow_speed == 0.0f) {
        flow_heading = water.heading;
    } else {
        const float turn = engine::math::wrap_angle(water.heading - flow_heading);
        flow_heading += std::clamp(turn, -flow_turn_speed * dt, flow_turn_speed * dt);
    }
    flow_speed = step_toward(flow_speed, water.speed, flow_acceleration, flow_deceleration, dt);
    // 7., 8. The motion, with the riders out of its way.
    travel_velocity = fan_direction * fan_speed + heading_direction(flow_heading) * flow_speed;
    // The riders touch the deck and would otherwise stop the raft. The exceptions last only for
    // this move, because the riders need the deck as their floor again straight afterwards.
    for (engine::Node* rider : current)
        if (dynamic_cast<engine::PhysicsBody*>(rider)) add_collision_exception_with(rider);
    const engine::Vec3 shift = move_gliding(travel_velocity * dt);
    // 9. The riders follow.
    for (engine::Node* rider : current)
        if (dynamic_cast<engine::PhysicsBody*>(rider)) remove_collision_exception_with(rider);
    carry(current, shift);
    // 10. The wake.
    place_wake(shift);
    // 11. The clip.
    clip_time += delta;
    pose(clip_time);
}

}  // namespace woolbane
