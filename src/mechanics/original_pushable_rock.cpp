// The pushable rock: its record, its push, its own physics step and what seesaws do with it.
#include "mechanics/original_pushable_rock.h"

#include <algorithm>
#include <cmath>

#include "contracts/rock_movie_director.h"
#include "contracts/sheep_seesaw.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"
#include "data/level_object_registry.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "mechanics/looping_stream.h"

namespace woolbane {

using nlohmann::json;

namespace {

using engine::JsonAccess;

int64_t prop(const json& definition, const char* key) {
    // A prop that is absent or does not read as an integer counts as 0, so a record without props
    // gives a rock that cannot be pushed along either axis and is not moved back on a reset.
    return engine::JsonAccess::as_int(JsonAccess::member(JsonAccess::member(definition, "props"), key)).value_or(0);
}

// Zero stays zero, so an offset of nothing along the allowed axis gives no direction, and
// begin_push_action refuses to start on that.
float sign_of(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

using engine::math::flat;

}  // namespace

OriginalPushableRock::OriginalPushableRock() : engine::CharacterBody("PushableRock") {}

OriginalPushableRock::~OriginalPushableRock() = default;

// ------------------------------------------------------------------------------------------------
// [SECTION] set-up

OriginalPushableRock::Record OriginalPushableRock::read_record(const json& definition, const std::string& source) {
    Record out;
    out.box = GameSpace::original_box(JsonAccess::member(definition, "box"));
    // A box without volume is treated like an unreadable one, so the radius falls back to its
    // default rather than shrinking to nothing; push_step divides by that radius.
    if (out.box && !out.box->has_volume()) out.box.reset();
    if (!out.box)
        engine::Log::warning(source + ": bad field definition.box; it keeps a radius of 0.85 m and crushes nothing");
    out.push_x = prop(definition, "0x4") != 0;
    out.push_z = prop(definition, "0x8") != 0;
    out.cine_delivered = prop(definition, "0x24");
    out.cine_before = prop(definition, "0x28");
    out.goes_home = prop(definition, "0x2c") != 0;
    // Unreadable zones are skipped one by one. If the list ends up empty, allows_position sets no
    // limit at all.
    if (const json& zones = JsonAccess::member(definition, "push_zones"); zones.is_array())
        for (const json& zone : zones)
            if (const auto box = GameSpace::original_box(zone)) out.push_zones.push_back(*box);
    // Only the first element counts. Without a readable one there is no trigger, and
    // try_native_cinematic gives up at once.
    if (const json& trigger = JsonAccess::member(definition, "cine_trigger"); trigger.is_array() && !trigger.empty())
        out.cine_trigger = GameSpace::original_box(trigger[0]);
    return out;
}

void OriginalPushableRock::apply_settings(const json& settings) {
    engine::CharacterBody::apply_settings(settings);
    if (!settings.is_object()) return;
    // A setting that is absent or not a string leaves the field as it was.
    const auto text = [&](const char* key, std::string& field) {
        if (const auto value = engine::JsonAccess::as_string(JsonAccess::member(settings, key))) field = *value;
    };
    text("visual_scene", visual_scene);
    text("sound_path", sound_path);
    text("impact_sound_path", impact_sound_path);
    // A new definition replaces the whole record and sets the radius to half the box's x size: a
    // box 2 m wide gives 1 m. Only the field changes here. set_up builds the sphere from it on
    // entering, and apply_radius is what resizes a sphere that already exists.
    if (settings.contains("definition")) {
        definition = settings["definition"];
        const int64_t res = engine::JsonAccess::as_int(JsonAccess::member(definition, "res")).value_or(-1);
        record = read_record(definition, std::string(type_name()) + " " + std::to_string(res));
        radius = record.box ? record.box->size().x * 0.5f : DEFAULT_RADIUS;
    }
}

void OriginalPushableRock::on_enter_tree() {
    engine::CharacterBody::on_enter_tree();
    add_to_group(GROUP);
    add_to_group(ROCKS_GROUP);
    // A rock that leaves the tree and comes back joins its groups again but keeps its shape, its
    // children and the home it had.
    if (built_) return;
    built_ = true;
    set_up();
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { settle_home(); });
    else settle_home();
}

void OriginalPushableRock::set_up() {
    set_collision_layer(WORLD_LAYER);
    set_collision_mask(WORLD_LAYER);
    floor_snap_length = FLOOR_SNAP;
    // apply_radius later replaces shape 0, so this sphere has to stay the first shape of the body.
    add_shape(engine::Shape::sphere(radius));
    // The tree owns the model and the two players; the fields only point at them. Without a model
    // `visual` stays null and pose_visual does nothing, while the rock still moves and collides.
    if (!visual_scene.empty())
        if (auto model = LevelObjectRegistry::make_model_actor(visual_scene))
            visual = dynamic_cast<engine::Node3D*>(add_child(std::move(model)));
    sound = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("RollSound")));
    impact_sound = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("ImpactSound")));
}

void OriginalPushableRock::settle_home() { home = global_position(); }

void OriginalPushableRock::apply_radius() {
    if (shape_count() > 0) set_shape(0, engine::Shape::sphere(radius));
}

// Only the model is turned. The body keeps its orientation, which is why the record's box can be
// added to the rock's position without any rotation.
void OriginalPushableRock::pose_visual() {
    if (visual) visual->set_basis(roll);
}

// ------------------------------------------------------------------------------------------------
// [SECTION] pushing

bool OriginalPushableRock::can_interact(WolfBody& wolf) {
    // A rock that its movie rolls is not the wolf's to push meanwhile.
    if (movie_active || arc || seesaw_support.get()) return false;
    // The wolf needs free hands and firm ground: a carried sheep or a wolf in the air rules the
    // push out.
    if (!wolf.can_use_item() || wolf.takeovers().carried_sheep.get() || !wolf.body().is_on_floor()) return false;
    if (!record.push_x && !record.push_z) return false;
    const engine::Vec3 d = global_position() - wolf.body().global_position();
    // The reach is measured between the two origins: horizontally up to the radius plus 0.7 m, so
    // 1.55 m for the default radius, and less than 1.5 m apart in height.
    return glm::length(flat(d)) <= radius + REACH && std::fabs(d.y) < REACH_HEIGHT;
}

// With both axes allowed the larger offset wins: (1.2, 0, -0.5) gives (1, 0, 0). If only z is
// allowed, the same offset gives (0, 0, -1), however far the wolf stands to the side.
engine::Vec3 OriginalPushableRock::push_direction_for(const engine::Vec3& d) const {
    if (!record.push_x) return engine::Vec3(0.0f, 0.0f, sign_of(d.z));
    if (!record.push_z) return engine::Vec3(sign_of(d.x), 0.0f, 0.0f);
    // Equal offsets go along z.
    return std::fabs(d.x) > std::fabs(d.z) ? engine::Vec3(sign_of(d.x), 0.0f, 0.0f) : engine::Vec3(0.0f, 0.0f, sign_of(d.z));
}

// The direction is fixed here, when the key is pressed, and is not worked out again after the
// start clip.
bool OriginalPushableRock::interact(WolfBody& wolf) {
    if (!can_interact(wolf)) return false;
    return begin_push_action(wolf, push_direction_for(global_position() - wolf.body().global_position()));
}

// Queues a single stage with the start clip; the push itself begins when that stage exits. Returns
// false, with nothing started, when there is no direction or the wolf has no item actions.
bool OriginalPushableRock::begin_push_action(WolfBody& wolf, const engine::Vec3& direction) {
    if (direction == engine::Vec3(0.0f)) return false;
    WolfActions* actions = wolf.companions().item_actions();
    if (!actions) return false;
    auto stages = std::make_shared<ActionStages>();
    ActionStage stage;
    stage.clip = PUSH_START;
    // The stage outlives this call, so its callbacks hold the rock and the wolf weakly and look
    // them up again when they run. If either is gone by then, no push begins.
    const engine::WeakRef<engine::Node> self(this);
    stage.enter = [self, actions] {
        if (auto* rock = dynamic_cast<engine::Node3D*>(self.get())) actions->face(rock->global_position());
    };
    engine::Node* wolf_node = &wolf.body();
    const engine::WeakRef<engine::Node> pusher(wolf_node);
    stage.exit = [self, pusher, direction] {
        auto* rock = dynamic_cast<OriginalPushableRock*>(self.get());
        auto* w = dynamic_cast<WolfBody*>(pusher.get());
        if (rock && w) rock->begin_push(*w, direction);
    };
    stages->push_back(std::move(stage));
    return actions->begin(stages);
}

// Ties the two together: the rock remembers its pusher, the wolf its push target, and each ignores
// the other in collisions. stop_push undoes all of these links, so anything added here needs its
// counterpart there.
void OriginalPushableRock::begin_push(WolfBody& wolf, const engine::Vec3& direction) {
    engine::CharacterBody& body = wolf.body();
    pushing_actor = engine::WeakRef<engine::Node>(&body);
    push_direction = direction;
    wolf.takeovers().push_target = engine::WeakRef<engine::Node>(this);
    push_speed = 0.0f;
    // The two move one after the other while touching. Without an exception on both sides each
    // would block the other's movement.
    body.add_collision_exception_with(this);
    add_collision_exception_with(&body);
    // A yaw of 0 faces +z, so pushing along (1, 0, 0) turns the wolf by a quarter turn.
    wolf.set_skeleton_yaw(std::atan2(direction.x, direction.z));
    wolf.play_anim(PUSH_LOOP);
}

bool OriginalPushableRock::allows_position(const engine::Vec3& point) const {
    if (record.push_zones.empty()) return true;
    for (const GameSpace::WorldBox& zone : record.push_zones) {
        bool overlaps = true;
        for (int a = 0; a < 3; ++a)
            if (!(point[a] + radius > zone.lower[a] && point[a] - radius < zone.upper[a])) overlaps = false;
        if (overlaps) return true;
    }
    return false;
}

// The speed follows from the time fallen: 0.1 s gives 4 m/s, anything under 0.05 s gives 2, and
// from 0.75 s on it stays at 30. Each call advances fall_time, so call it once per step; contact
// with the floor sets the time back to zero.
float OriginalPushableRock::fall_speed(double delta) {
    fall_time += delta;
    return std::clamp(float(fall_time) * FALL_RATE, MIN_FALL, MAX_FALL);
}

// The rock's own step returns early while it is pushed, so the movie trigger has to be tested
// here. After a push that ended in this step, the test is left to the rock's own steps.
void OriginalPushableRock::step_pusher(WolfBody& wolf, double delta) {
    if (!push_step(wolf, delta)) return;
    try_native_cinematic();
}

bool OriginalPushableRock::push_step(WolfBody& wolf, double delta) {
    engine::CharacterBody& body = wolf.body();
    // 1. Let go of the key or leave the floor: the push ends.
    if (!wolf.action_pressed(ACTION) || !body.is_on_floor()) {
        stop_push(true);
        return false;
    }
    // 2., 3.
    if (wolf.current_clip() != PUSH_LOOP) wolf.play_anim(PUSH_LOOP);
    // Full speed comes quickly: at 60 steps a second each adds about 0.13 m/s, so 1.5 m/s is
    // reached on the twelfth.
    push_speed = std::min(PUSH_SPEED, push_speed + PUSH_ACCELERATION * float(delta));
    // 4. Along the push while the place ahead is allowed.
    const engine::Vec3 before = global_position();
    // A forbidden place ahead only cancels the sideways part. The rock still falls and the push
    // goes on, so the wolf stays attached until the key is released.
    const bool ahead = allows_position(before + push_direction * push_speed * float(delta));
    const engine::Vec3 horizontal = ahead ? push_direction * push_speed : engine::Vec3(0.0f);
    // 5. Gravity; no crushing, landing reports or sounds while pushed.
    const float down = fall_speed(delta);
    velocity = engine::Vec3(horizontal.x, -down, horizontal.z);
    // This is the result of the previous move and must be read before move_and_slide overwrites
    // it.
    const bool was_on_floor = is_on_floor();
    move_and_slide(delta);
    if (is_on_floor()) {
        if (!was_on_floor) landed_speed_ = down;   // a touchdown, not every step on the ground
        fall_time = 0.0;
    }
    // 6. The roll.
    const engine::Vec3 h = flat(global_position() - before);
    // The roll comes from the distance really covered, so a rock held by a wall neither turns nor
    // sounds. The threshold also keeps normalize away from a zero vector.
    const float moved = glm::length(h);
    if (moved > MIN_ROLL) {
        const engine::Vec3 axis = glm::normalize(glm::cross(h, engine::Vec3(0, 1, 0)));
        // Moving along +x gives the axis +z, and the negative angle carries the top of the rock
        // forward. A distance equal to the radius turns it by one radian. The new turn is
        // multiplied from the left because the axis is given in world space.
        roll = engine::Basis(glm::rotate(glm::mat4(1.0f), -moved / radius, axis)) * roll;
        pose_visual();
    }
    play_rolling(moved > MIN_ROLL);
    // 7. The wolf follows by exactly the rock's displacement.
    const float dt = std::max(float(delta), 0.0001f);
    // Off the floor the wolf gains fall speed by its own gravity, up to 20 m/s. Sideways its speed
    // is the rock's displacement over the step: 0.02 m in 0.02 s becomes 1 m/s.
    const float vertical = body.is_on_floor() ? 0.0f : std::max(body.velocity.y - WOLF_GRAVITY * float(delta), -WOLF_MAX_FALL);
    body.velocity = engine::Vec3(h.x / dt, vertical, h.z / dt);
    body.move_and_slide(delta);
    return true;
}

void OriginalPushableRock::play_rolling(bool moving) {
    if (!sound) return;
    if (!moving) {
        sound->stop();
        return;
    }
    // This runs on each push step, so a loop that is already playing is left alone instead of
    // being restarted.
    if (sound->is_playing() || sound_path.empty()) return;
    std::shared_ptr<engine::AudioStream> looping = LoopingStream::load(sound_path);
    if (!looping) return;
    sound->set_stream(looping);
    sound->play();
}

// Does nothing when nobody pushes, so launch, reset_to_home and the others call it without asking
// first. `animate` only decides about the end clip; the links are cut either way.
void OriginalPushableRock::stop_push(bool animate) {
    engine::Node* node = pushing_actor.get();
    if (!node) return;
    pushing_actor.reset();
    auto* wolf = dynamic_cast<WolfBody*>(node);
    // The wolf's target is cleared only while it is still this rock, so a newer target survives.
    if (wolf && wolf->takeovers().push_target.get() == this) wolf->takeovers().push_target.reset();
    remove_collision_exception_with(node);
    if (auto* body = dynamic_cast<engine::PhysicsBody*>(node)) body->remove_collision_exception_with(this);
    if (sound) sound->stop();
    if (!animate || !wolf || !wolf->can_use_inventory()) return;
    if (WolfActions* actions = wolf->companions().item_actions()) {
        auto stages = std::make_shared<ActionStages>();
        ActionStage stage;
        stage.clip = PUSH_END;
        stages->push_back(std::move(stage));
        actions->begin(stages);
    }
}

// ------------------------------------------------------------------------------------------------
// [SECTION] physics step

void OriginalPushableRock::physics_process(double delta) {
    // 1.
    landed_speed_ = 0.0f;
    if (movie_active) return;
    // 2. The flight.
    if (arc) {
        // The time is a fraction of the whole flight: a step of 1/60 s adds about 0.016, and the
        // cap at 1 makes the last aim the end point.
        arc->time = std::min(1.0, arc->time + delta / FLIGHT_TIME);
        const engine::Vec3 position = global_position();
        const engine::Vec3 aim = arc->point(float(arc->time));
        if (aim.y < position.y) crush_objects_below(position, aim);
        // The velocity is whatever reaches the aim in this step, so the rock still collides on its
        // way and catches up if it was held back.
        velocity = (aim - position) / float(delta);
        const float down = std::max(0.0f, -velocity.y);
        move_and_slide(delta);
        // Touching the floor ends the flight only on the way down. If the arc runs out in the air
        // instead, the free fall starts next step from its lowest speed.
        if (down > 0.0f && is_on_floor()) {
            landed_speed_ = down;
            report_landing(down);
            arc.reset();
            fall_time = 0.0;
        } else if (arc->time >= 1.0) {
            arc.reset();
            fall_time = 0.0;
        }
        return;
    }
    // 3. Pushed: step_pusher moves it.
    if (pushing_actor.get()) return;
    // 4. The board it rests on.
    if (auto* board = dynamic_cast<SheepSeesaw*>(seesaw_support.get())) {
        const engine::Vec3 p = global_position();
        if (!board->covers(p, 0.0f) || std::fabs(bottom() - board->surface_height(p)) > SEESAW_GAP) seesaw_support.reset();
    } else {
        seesaw_support.reset();
    }
    // 5. The free fall.
    const float down = fall_speed(delta);
    velocity = engine::Vec3(0.0f, -down, 0.0f);
    const bool was_on_floor = is_on_floor();
    const engine::Vec3 before = global_position();
    // The path is checked before the move, using the planned distance. A rock already on the floor
    // or on a board crushes nothing here.
    if (!was_on_floor && !seesaw_support.get()) crush_objects_below(before, before + velocity * float(delta));
    move_and_slide(delta);
    if (is_on_floor()) {
        // It never slides off a tilted board by itself, and a rock at rest is not shoved along by a
        // body pressing on its side.
        if (seesaw_support.get() || was_on_floor) {
            engine::Vec3 at = global_position();
            at.x = before.x;
            at.z = before.z;
            set_global_position(at);
        }
        if (!was_on_floor) {
            landed_speed_ = down;
            report_landing(down);
            // fall_time is still needed here, so it is reset only afterwards.
            if (fall_time > LOUD_FALL && !impact_sound_path.empty() && impact_sound) {
                impact_sound->set_stream_path(impact_sound_path);
                if (impact_sound->has_sound()) impact_sound->play();
            }
        }
        fall_time = 0.0;
    }
    // 6.
    try_native_cinematic();
}

// Reads the contacts of the last move_and_slide, so it must directly follow one. Contacts whose
// normal hardly points upwards, such as walls, are not landings.
void OriginalPushableRock::report_landing(float speed) {
    for (const engine::KinematicCollision& c : slide_collisions())
        if (c.normal.y > LANDING_NORMAL_Y)
            if (auto* board = dynamic_cast<SheepSeesaw*>(c.collider())) board->register_landing(*this, speed);
}

void OriginalPushableRock::crush_objects_below(const engine::Vec3& previous, const engine::Vec3& target) {
    const std::optional<GameSpace::WorldBox> footprint = crush_box();
    if (!footprint) return;   // without a footprint it crushes nothing
    const engine::PhysicsWorld* world = physics_world();
    if (!world) return;
    const GameSpace::WorldBox& box = *footprint;
    const engine::Vec3 size = box.size();
    // The probe is 0.3 m narrower than the box on each side, so brushing past its edge does no
    // harm: 2 m becomes 1.4 m. The minimum keeps a very small box from giving a negative size.
    const float width = std::max(CRUSH_MIN_SIZE, size.x - 2.0f * CRUSH_INSET);
    const float depth = std::max(CRUSH_MIN_SIZE, size.z - 2.0f * CRUSH_INSET);
    const engine::Vec3 centre = (box.lower + box.upper) * 0.5f;
    const float b0 = previous.y + box.lower.y, b1 = target.y + box.lower.y;
    // The probe spans the path of the box's underside plus half a metre above and below: a drop of
    // 0.5 m gives a height of 1.5 m.
    const float height = std::fabs(b0 - b1) + CRUSH_EXTRA_HEIGHT;
    const engine::Vec3 mid = (previous + target) * 0.5f;
    const engine::Vec3 at(mid.x + centre.x, (b0 + b1) * 0.5f, mid.z + centre.z);
    const auto probe = engine::Shape::box(engine::Vec3(width, height, depth) * 0.5f);
    const engine::ExcludeList exclude{this};
    for (engine::Node* found : world->intersect_shape(*probe, engine::Transform(engine::Basis(1.0f), at), WORLD_LAYER, exclude,
                                                      0.0f, CRUSH_MAX_BODIES))
        if (auto* wolf = dynamic_cast<WolfContract*>(found)) wolf->on_rock_crush(this);
}

// Asks on each free or pushed step while the rock's origin is in the trigger area. The director
// has the last word, and its answer is returned.
bool OriginalPushableRock::try_native_cinematic() {
    if (movie_active || !record.cine_trigger || !parent()) return false;
    const engine::Vec3 p = global_position();
    if (!record.cine_trigger->holds(p, false)) return false;
    auto* director = dynamic_cast<RockMovieDirector*>(parent()->find_child(RockMovieDirector::NODE_NAME));
    if (!director) return false;
    return director->start_rock_movie(box_delivered ? record.cine_delivered : record.cine_before, *this);
}

// ------------------------------------------------------------------------------------------------
// [SECTION] seesaws

void OriginalPushableRock::rest_on_seesaw(engine::Node& node) {
    stop_push(false);
    auto* board = dynamic_cast<SheepSeesaw*>(&node);
    if (!board) return;
    seesaw_support = engine::WeakRef<engine::Node>(&node);
    engine::Vec3 at = global_position();
    // The centre goes one radius above the surface, so 2 m becomes 2.85 m for the default radius.
    // The underside then lies on the board and passes the gap test of the next step.
    at.y = board->surface_height(at) + radius;
    set_global_position(at);
    velocity.y = 0.0f;
}

// Fewer than three points change nothing. The first point is ignored, since the arc starts where
// the rock really is; the other two are converted from the record's coordinates.
void OriginalPushableRock::launch(const std::vector<engine::Vec3>& points) {
    if (points.size() < 3) return;
    stop_push(false);
    seesaw_support.reset();
    FlightArc flight;
    flight.start = global_position();
    flight.middle = GameSpace::original_point(points[1]);
    flight.end = GameSpace::original_point(points[2]);
    arc = flight;
    velocity = engine::Vec3(0.0f);
    fall_time = 0.0;
}

// A rock driven by a movie is left alone. Any other loses its push, flight and fall, even if its
// record does not send it home.
void OriginalPushableRock::reset_to_home() {
    if (movie_active) return;
    stop_push(false);
    arc.reset();
    seesaw_support.reset();
    fall_time = 0.0;
    landed_speed_ = 0.0f;
    if (record.goes_home) {
        set_global_position(home);
        roll = engine::Basis(1.0f);
        pose_visual();
    }
    velocity = engine::Vec3(0.0f);
}

// ------------------------------------------------------------------------------------------------
// [SECTION] the rock movie

std::shared_ptr<engine::AudioStream> OriginalPushableRock::rolling_loop() const {
    return sound_path.empty() ? nullptr : LoopingStream::load(sound_path);
}

std::optional<json> OriginalPushableRock::movie_camera_box() const {
    const json& boxes = JsonAccess::member(definition, "cine_camera_box");
    if (!boxes.is_array() || boxes.empty()) return std::nullopt;
    return boxes[0];
}

void OriginalPushableRock::crush_where_it_is() {
    const engine::Vec3 at = global_position();
    // With both ends equal the probe is 1 m high around the underside, so a rock that does not
    // move can still crush.
    crush_objects_below(at, at);
}

// Takes over the turn the movie reached, so the model does not jump, and clears what was left of
// the earlier states. movie_active is not touched here; set_movie_driven changes it.
void OriginalPushableRock::end_rock_movie(const engine::Basis& rolled) {
    roll = rolled;
    pose_visual();
    stop_push(false);
    seesaw_support.reset();
    fall_time = 0.0;
    velocity = engine::Vec3(0.0f);
}

}  // namespace woolbane
