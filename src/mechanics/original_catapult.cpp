// The catapult: set-up and the throw axis, the bucket and its contents, the wolf at the controls, the
// launch with its landing search, the flight, the swing and the return.
#include "mechanics/original_catapult.h"

#include <algorithm>
#include <cmath>

#include "contracts/camera_shot_factory.h"
#include "contracts/catapult_passenger.h"
#include "contracts/flight_arc.h"
#include "contracts/sheep_contract.h"
#include "contracts/wolf_body.h"
#include "contracts/wolf_catapult_body.h"
#include "data/catapult_record.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/physics/animatable_body.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world3d.h"
#include "mechanics/catapult_chassis.h"
#include "mechanics/looping_stream.h"
#include "mechanics/original_catapult_gauge.h"
#include "models/original_cinematic_actor.h"
#include "text/game_localization.h"

namespace woolbane {

using nlohmann::json;

namespace {

// The data's angles count 4096 units to a full turn, so 1024 is a quarter turn. Because 4096 is a
// power of two, masking with the low 12 bits wraps any whole angle into 0..4095, negative ones
// too: -1024 becomes 3072.
constexpr double TURN = 4096.0;
constexpr uint32_t LOW_12_BITS = 4095;

float radians(double units) { return float(units * 2.0 * M_PI / TURN); }

// The fallback also covers a record that is not an object and a value that is not a number, so
// callers need not check the data first.
double number(const json& record, const char* key, double fallback = 0.0) {
    return record.is_object() && record.contains(key) && record[key].is_number() ? record[key].get<double>() : fallback;
}

// A missing table, key or number reads as 0, so a gap in the data only drops that term from the
// sums in update_bucket.
double prop(const json& record, const char* key) {
    if (!record.is_object() || !record.contains("props") || !record["props"].is_object()) return 0.0;
    return number(record["props"], key);
}

// In these states the wolf is neither loaded as a projectile nor given the normal
// catapult_release, and the physics step takes the controls away from it.
bool death_state(WolfState s) { return s == WolfState::PIT_FALL || s == WolfState::DULO_DEATH || s == WolfState::BLAST_DEATH; }

}  // namespace

OriginalCatapult::OriginalCatapult() : engine::Node3D("Catapult") {}

void OriginalCatapult::apply_settings(const json& settings) {
    engine::Node3D::apply_settings(settings);
    if (settings.contains("definition")) definition = settings["definition"];
    if (settings.contains("sounds")) sounds = PropSoundTable::parse(settings["sounds"], "runtime.json");
}

// The nodes are held weakly and cast at each use, so these three return null once the node is
// gone. Callers have to test the result every time.
WolfBody* OriginalCatapult::wolf() const { return dynamic_cast<WolfBody*>(wolf_.get()); }
OriginalCinematicActor* OriginalCatapult::model() const { return dynamic_cast<OriginalCinematicActor*>(model_.get()); }
engine::AnimatableBody* OriginalCatapult::bucket() const { return dynamic_cast<engine::AnimatableBody*>(bucket_.get()); }

// The held state lives in the node's metadata rather than in a field. A missing entry, or one that
// is not a bool, counts as not held.
bool OriginalCatapult::switch_held() const {
    const engine::Variant* held = get_meta(SWITCH_HELD);
    const bool* on = held ? std::get_if<bool>(held) : nullptr;
    return on && *on;
}

// The shift from the position written in the data to where the node really stands. Trajectory
// points, activation boxes and the camera request all get it, so they follow a catapult placed
// elsewhere than its record says.
engine::Vec3 OriginalCatapult::fixture_offset() const {
    const auto pos = definition.contains("pos") ? GameSpace::vector_from_json(definition["pos"]) : std::nullopt;
    return global_position() - GameSpace::from_export(pos.value_or(engine::Vec3(0.0f)));
}

// The trajectory must hold an entry at this index, as that is not checked here. An entry that
// cannot be read as a vector counts as the zero point, still moved by the offset.
engine::Vec3 OriginalCatapult::source(int index) const {
    const auto raw = GameSpace::vector_from_json(definition["trajectory"][size_t(index)]);
    return GameSpace::original_point(raw.value_or(engine::Vec3(0.0f))) + fixture_offset();
}

// ------------------------------------------------------------------------------------------------
// The throw axis

bool OriginalCatapult::sideways(double yaw_units) {
    // The cast drops the fraction and the mask wraps the turn. A yaw within the tolerance of 1024
    // or 3072, the two odd quarter turns, means the catapult throws along Z instead of X.
    const double r = double(int64_t(yaw_units) & LOW_12_BITS);
    return std::fabs(r - 1024.0) < SIDEWAYS_TOLERANCE || std::fabs(r - 3072.0) < SIDEWAYS_TOLERANCE;
}

// Snaps the yaw to one of four axis directions: 0 gives +X, 1024 gives +Z, 2048 gives -X and 3072
// gives -Z. The result has length 1 and a single non-zero component, which update_bucket relies on
// to choose the bucket's side.
engine::Vec3 OriginalCatapult::bucket_direction(double yaw_units) {
    const double r = double(int64_t(yaw_units) & LOW_12_BITS);
    const bool reversed = 924.0 < r && r < 2148.0;
    if (sideways(yaw_units)) return engine::Vec3(0.0f, 0.0f, reversed ? 1.0f : -1.0f);
    return engine::Vec3(reversed ? -1.0f : 1.0f, 0.0f, 0.0f);
}

namespace {
double yaw_of(const json& record) {
    if (!record.is_object() || !record.contains("rot") || !record["rot"].is_array() || record["rot"].size() < 2 ||
        !record["rot"][1].is_number())
        return 0.0;
    return record["rot"][1].get<double>();
}
}  // namespace

// ------------------------------------------------------------------------------------------------
// Entering and leaving the level

void OriginalCatapult::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    // Entering the tree a second time must not add another model, bucket, gauge or respawn
    // connection.
    if (entered_) return;
    entered_ = true;
    add_to_group(WorldInteractableContract::GROUP);
    add_to_group(GROUP);
    set_meta("original_class", std::string(CLASS_NAME));
    if (definition.contains("res") && definition["res"].is_number_integer()) set_meta("original_resource", definition["res"].get<int64_t>());
    // A value already present is kept, so a held state set before entry is not lost.
    if (!get_meta(SWITCH_HELD)) set_meta(SWITCH_HELD, false);
    // Without a box in the record update_bucket does nothing, and the bucket keeps its empty
    // default bounds.
    bucket_source_ = CatapultRecord::bucket_box(definition);
    engine::SceneTree* t = tree();
    if (t) {
        // The wolf is looked up only here. If no player is in the tree yet the reference stays
        // empty, and freezing, releasing and the controls' step do nothing.
        const auto players = t->group_members("player");
        if (!players.empty()) wolf_ = engine::WeakRef<engine::Node>(players.front());
    }
    // The model, posed by the catapult itself.
    if (definition.contains("directory") && definition["directory"].is_string()) {
        auto made = OriginalCinematicActor::instantiate_model(definition["directory"].get<std::string>() + "/worn");
        made->set_name("Model");
        made->set_process(false);
        model_ = engine::WeakRef<engine::Node>(add_child(std::move(made)));
    }
    // The bucket's floor, which carries what lies in it.
    auto floor = std::make_unique<engine::AnimatableBody>(BUCKET_NAME);
    // A placeholder size: update_bucket replaces shape 0 with the real slab once the box is known.
    // The shape must exist already, because both set_shape and set_shape_disabled address index 0.
    floor->add_shape(engine::Shape::box(engine::Vec3(0.1f)));
    floor->add_to_group(SUPPORTS_GROUP);
    bucket_ = engine::WeakRef<engine::Node>(add_child(std::move(floor)));
    // The winding loop and the firing sound.
    const std::string power_path = PropSoundTable::find(sounds, std::stoi(POWER_SOUND));
    const std::string fire_path = PropSoundTable::find(sounds, std::stoi(FIRE_SOUND));
    // A sound the table does not have leaves its player null, which is why each later use tests
    // the pointer.
    if (!power_path.empty()) {
        power_sound_ = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("PowerSound")));
        power_sound_->set_stream(LoopingStream::load(power_path));
    }
    if (!fire_path.empty()) {
        fire_sound_ = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("FireSound")));
        fire_sound_->set_stream_path(fire_path);
    }
    auto gauge = std::make_unique<OriginalCatapultGauge>();
    gauge->catapult = engine::WeakRef<engine::Node>(this);
    add_child(std::move(gauge));
    set_physics_process_priority(PHYSICS_PRIORITY);
    set_physics_process(true);
    // A respawn can come in the middle of a throw or at the controls, so it runs the full reset.
    if (auto* w = dynamic_cast<WolfContract*>(wolf_.get())) w->respawned().connect(this, [this] { reset_controller(); });
    // The order matters: build_chassis leaves the model in the rest pose, so the last call puts
    // the arm back at its current angle.
    auto settle = [this] {
        update_bucket();
        build_chassis();
        apply_pose(arm_angle_);
    };
    if (t) t->call_deferred(this, settle);
    else settle();
}

void OriginalCatapult::on_exit_tree() {
    // The shot and the movement lock reach beyond this node, so both are undone before it leaves
    // the tree; otherwise the wolf would stay locked.
    if (wolf()) {
        close_camera();
        release_player();
    }
    engine::Node3D::on_exit_tree();
}

// The frame's solid, built once in the pose of the arm at rest for power 0.
void OriginalCatapult::build_chassis() {
    OriginalCinematicActor* m = model();
    // The named child marks the body as built, so a second call adds nothing.
    if (!m || find_child(CatapultChassis::BODY_NAME)) return;
    apply_pose(REST_ANGLE);
    if (auto body = CatapultChassis::make_body(*m, LAST_FRAME_JOINT, *this)) add_child(std::move(body));
}

// ------------------------------------------------------------------------------------------------
// The arm and the bucket

void OriginalCatapult::apply_pose(float angle) {
    OriginalCinematicActor* m = model();
    if (!m) return;
    // The clip is sampled first and the joints below are overwritten afterwards. In the other
    // order the clip would undo the arm's pose.
    m->sample_animation(STAND_CLIP, visual_time_, true);
    engine::Skeleton* skeleton = m->skeleton;
    if (!skeleton) return;
    // The arm bends in whole steps of 8 angle units, and the three joints turn at different shares
    // of it. For angle 800, e is 100 and joints 7, 8 and 9 get -190, -421 and -388 units. The
    // wheel gets 12800, wrapped to 512, an eighth of a turn, so it goes round once per 256 angle
    // units.
    const int e = int(std::floor(angle / 8.0f));
    const std::pair<int, double> joints[] = {
        {7, -(290 - e)},
        {8, -(501 - int(std::floor(e * 8 / 10.0)))},
        {9, -(452 - int(std::floor(e * 64 / 100.0)))},
        {WHEEL_JOINT, double(int64_t(std::trunc(angle * 16.0f)) & LOW_12_BITS)},
    };
    for (const auto& [joint, units] : joints) {
        // A model with fewer joints is posed as far as its skeleton goes.
        if (joint >= skeleton->joint_count()) continue;
        skeleton->set_joint_pose_position(joint, skeleton->joint_rest(joint).origin);
        skeleton->set_joint_pose_rotation(joint, glm::angleAxis(radians(units), engine::Vec3(0, 0, -1)));
        skeleton->set_joint_pose_scale(joint, engine::Vec3(1.0f));
    }
    // The legacy skin has to be refreshed after the joints are written, or it would still show the
    // pose from before.
    if (m->legacy_skin) m->legacy_skin->update_pose();
}

// Works out the bucket's place from the three arm lengths instead of reading the model's joints.
// Each segment's height is its length times the sine of its angle, and its reach the length times
// the cosine. At arm angle 0 all three stand upright at 1024 units and add height only.
void OriginalCatapult::update_bucket() {
    if (!bucket_source_ || !definition.contains("arm_lengths")) return;
    const int e = int(std::floor(arm_angle_ / 8.0f));
    // The outer segments tip further than the inner one. With e at 100 the angles are 924, 844 and
    // 780 units, so raising the arm angle lowers the bucket and carries it outwards.
    const double a1 = radians(1024 - e), a2 = radians(1024 - int(std::floor(e * 18 / 10.0))),
                 a3 = radians(1024 - int(std::floor(e * 244 / 100.0)));
    const json& lengths = definition["arm_lengths"];
    const double l1 = lengths[0].get<double>(), l2 = lengths[1].get<double>(), l3 = lengths[2].get<double>();
    double along = prop(definition, "0x20");
    // A negative value is stored as an unsigned 32-bit number: 4294967196 becomes -100, which the
    // factor 0.01 turns into -1.
    if (along > 2147483647.0) along -= 4294967296.0;
    const float height = float(prop(definition, "0x10") * 0.01 + l1 * std::sin(a1) + l2 * std::sin(a2) + l3 * std::sin(a3));
    const float reach = float(along * 0.01 + l1 * std::cos(a1) + l2 * std::cos(a2) + l3 * std::cos(a3));
    const engine::Vec3 size = bucket_source_->size();
    const engine::Vec3 dir = bucket_direction(yaw_of(definition));
    // Adding half the bucket's size along the throw puts its near edge, not its centre, at the
    // arm's reach.
    const float half_along = std::fabs(dir.x) > 0.5f ? size.x * 0.5f : size.z * 0.5f;
    const engine::Vec3 centre = global_position() + engine::Vec3(0.0f, height, 0.0f) + dir * (reach + half_along);
    bucket_box_.lower = centre - size * 0.5f;
    bucket_box_.upper = centre + size * 0.5f;
    if (engine::AnimatableBody* floor = bucket()) {
        // The slab's top is level with the upper face of the bucket box, the same height
        // scan_bucket seats bodies from. Moving one without the other would leave the load sunk or
        // floating.
        floor->teleport(engine::Transform(engine::Basis(1.0f), engine::Vec3(centre.x, bucket_box_.upper.y - BUCKET_FLOOR * 0.5f, centre.z)));
        floor->set_shape(0, engine::Shape::box(engine::Vec3(size.x * 0.5f, BUCKET_FLOOR * 0.5f, size.z * 0.5f)));
    }
}

// The change is deferred while there is a tree, so the shape may still have its old state when
// this returns. The bucket is looked up again when the call runs, as it may be gone by then.
void OriginalCatapult::set_bucket_collision(bool on) {
    auto apply = [this, on] {
        if (engine::AnimatableBody* floor = bucket()) floor->set_shape_disabled(0, !on);
    };
    if (engine::SceneTree* t = tree()) t->call_deferred(this, apply);
    else apply();
}

// Finds the bodies whose position lies in the slightly enlarged bucket box. With seat they are
// also set down on the floor; launch passes false because it only needs to know the load.
std::vector<engine::CharacterBody*> OriginalCatapult::scan_bucket(bool seat) {
    std::vector<engine::CharacterBody*> found;
    engine::SceneTree* t = tree();
    if (!t) return found;
    GameSpace::WorldBox grown = bucket_box_;
    grown.lower -= engine::Vec3(BUCKET_GROW_XZ, BUCKET_GROW_Y, BUCKET_GROW_XZ);
    grown.upper += engine::Vec3(BUCKET_GROW_XZ, BUCKET_GROW_Y, BUCKET_GROW_XZ);
    for (const char* group : {"player", "sheep_targets", CatapultPassenger::ROCKS_GROUP}) {
        for (engine::Node* node : t->group_members(group)) {
            auto* body = dynamic_cast<engine::CharacterBody*>(node);
            // A body may belong to more than one of the groups. Counted twice, a single load would
            // look like two and launch would refuse it.
            if (!body || body->world() != world() || std::find(found.begin(), found.end(), body) != found.end()) continue;
            if (auto* w = dynamic_cast<WolfBody*>(node); w && death_state(w->current_state())) continue;
            if (auto* passenger = dynamic_cast<CatapultPassenger*>(node); passenger && !passenger->catapult_may_throw()) continue;
            if (!grown.holds(body->global_position())) continue;
            found.push_back(body);
        }
    }
    if (seat)
        for (engine::CharacterBody* body : found) {
            const engine::Vec3 p = body->global_position();
            // Only the height is set, so the body keeps its place across the bucket. Clearing the
            // vertical speed stops a fall from building up while it is held there each step.
            body->set_global_position(engine::Vec3(p.x, bucket_box_.upper.y + SEAT_LIFT, p.z));
            body->velocity.y = 0.0f;
        }
    return found;
}

// ------------------------------------------------------------------------------------------------
// The wolf at the controls

bool OriginalCatapult::can_interact(WolfBody& w) {
    // The controls can be taken only at rest, by a wolf on the ground with its hands free.
    if (state_ != State::IDLE || !w.body().is_on_floor() || !w.can_use_item()) return false;
    if (w.takeovers().carried_sheep.get() || w.takeovers().carried_object.get()) return false;
    if (!definition.contains("activation") || !definition["activation"].is_array()) return false;
    const engine::Vec3 here = w.body().global_position(), offset = fixture_offset();
    // Height is compared with the catapult's own origin, since the boxes below are tested in X and
    // Z only.
    if (std::fabs(here.y - global_position().y) >= ACTIVATION_HEIGHT) return false;
    for (const json& raw : definition["activation"]) {
        const auto box = GameSpace::original_box(raw);
        if (!box) continue;
        const engine::Vec3 lo = box->lower + offset - ACTIVATION_GROW, hi = box->upper + offset + ACTIVATION_GROW;
        if (lo.x <= here.x && here.x <= hi.x && lo.z <= here.z && here.z <= hi.z) return true;
    }
    return false;
}

std::optional<std::string> OriginalCatapult::action_label(WolfBody&) { return GameLocalization::ui(CONTROLS_LABEL); }

// OPERATED, entry.
bool OriginalCatapult::interact(WolfBody& w) {
    if (!can_interact(w)) return false;
    // Whatever the wolf was doing ends before the lock and the idle clip are applied.
    w.interrupt_actions();
    if (OriginalCinematicActor* m = model(); m && m->skeleton && WHEEL_JOINT < m->skeleton->joint_count()) {
        const engine::Vec3 wheel = m->global_transform().xform(m->skeleton->joint_global_pose(WHEEL_JOINT).origin);
        const engine::Vec3 here = w.body().global_position();
        // Turns the wolf to the wheel. Almost on top of it the direction means nothing, so the yaw
        // is then left alone.
        if (std::hypot(wheel.x - here.x, wheel.z - here.z) > FACE_MIN) w.set_skeleton_yaw(std::atan2(wheel.x - here.x, wheel.z - here.z));
    }
    freeze_player();
    state_ = State::OPERATED;
    press_taken_ = false;
    w.play_anim(IDLE_CLIP);
    return true;
}

// Locks the wolf's movement, both at the controls and during a throw, even when something else is
// thrown. The guard on controlling_ keeps a second call from saving the catapult's own lock as the
// earlier state, for instance when a new throw starts while the last shot still holds the wolf.
void OriginalCatapult::freeze_player() {
    WolfBody* w = wolf();
    if (!w || controlling_) return;
    saved_locked_ = w->tutorial_movement_locked();
    w->interrupt_actions();
    w->set_tutorial_movement_locked(true);
    w->body().velocity.x = 0.0f;
    w->body().velocity.z = 0.0f;
    controlling_ = true;
}

// Puts back the lock the wolf had before, which may itself have been on.
void OriginalCatapult::release_player() {
    WolfBody* w = wolf();
    if (!w || !controlling_) return;
    w->set_tutorial_movement_locked(saved_locked_);
    controlling_ = false;
    // A wolf still owned by a catapult's flight, or one that is dying, gets its lock back but not
    // the release call, which would interfere with that motion.
    if (w->takeovers().catapult_motion_owner.get() || death_state(w->current_state())) return;
    if (auto* body = dynamic_cast<WolfCatapultBody*>(w)) body->catapult_release();
}

// OPERATED, exit.
void OriginalCatapult::stop_operating() {
    // Does nothing outside OPERATED, so it cannot cut short a throw. The power stays as set, ready
    // for the switch.
    if (state_ != State::OPERATED) return;
    state_ = State::IDLE;
    if (power_sound_) power_sound_->stop();
    release_player();
}

void OriginalCatapult::set_power(float power) {
    // Power 0 gives the rest angle and full power the rest angle plus the whole span, in whole
    // units. Only the numbers change here; the bucket and the pose follow in the same physics
    // step.
    power_ = std::clamp(power, 0.0f, MAX_POWER);
    arm_angle_ = REST_ANGLE + std::floor(power_ * ANGLE_SPAN / MAX_POWER);
}

// OPERATED, step.
void OriginalCatapult::adjust_power(float axis, double delta) {
    set_power(power_ + axis * POWER_RATE * float(delta));
    WolfBody* w = wolf();
    const bool turning = std::fabs(axis) > AXIS_DEAD_ZONE;
    if (power_sound_) {
        // The loop is started only when silent, so holding the axis does not restart it on every
        // step.
        if (turning && !power_sound_->is_playing()) power_sound_->play();
        if (!turning) power_sound_->stop();
    }
    const char* clip = turning ? TURN_CLIP : IDLE_CLIP;
    if (w && w->current_clip() != clip) w->play_anim(clip);
}

// ------------------------------------------------------------------------------------------------
// The switch and the launch

void OriginalCatapult::set_switch(engine::Node&, bool on) {
    // Only the change from off to on fires. A press that comes while the catapult is busy is
    // recorded but not kept for later: the switch must go off and on again.
    const bool was = switch_held();
    set_meta(SWITCH_HELD, on);
    if (on && !was && state_ == State::IDLE) launch();
}

// THROW, entry.
bool OriginalCatapult::launch() {
    if (state_ != State::IDLE) return false;
    const std::vector<engine::CharacterBody*> load = scan_bucket(false);
    // More than one body blocks the throw before anything has changed, so the catapult stays idle
    // and can still be fired once one of them is gone.
    if (load.size() > 1) return false;
    state_ = State::THROW;
    swing_ = 0.0f;
    set_bucket_collision(false);
    if (fire_sound_) fire_sound_->play();
    // An empty bucket still swings the arm, but nobody is frozen and no shot opens.
    if (load.empty()) return true;
    engine::CharacterBody* body = load.front();
    projectile_ = engine::WeakRef<engine::Node>(body);
    freeze_player();
    if (auto* w = dynamic_cast<WolfBody*>(body)) {
        // Ownership marks the wolf's motion as the catapult's until release_projectile clears it,
        // and keeps release_player from giving the wolf back in mid-air.
        w->takeovers().catapult_motion_owner = engine::WeakRef<engine::Node>(this);
        const bool loaded = w->takeovers().carried_sheep.get() || w->takeovers().carried_object.get();
        w->write_state_quietly(WolfState::FALL);
        w->play_anim(loaded ? CARRY_FALL_CLIP : FALL_CLIP);
    } else if (auto* passenger = dynamic_cast<CatapultPassenger*>(body)) {
        passenger->set_catapult_owner(this);
        passenger->catapult_launched();
    }
    if (engine::AnimatableBody* floor = bucket()) {
        // The exception is set on both sides because the projectile starts on the floor it would
        // otherwise hit. release_projectile removes both.
        body->add_collision_exception_with(floor);
        floor->add_collision_exception_with(body);
    }
    // The arc: the data's, its middle and end moved along the throw by the power.
    const engine::Vec3 start = source(0), middle = source(1), end = source(2);
    const engine::Vec3 flat(end.x - start.x, 0.0f, end.z - start.z);
    const float flat_length = glm::length(flat);
    // If start and end lie above each other there is no direction, and the power then has no
    // effect instead of dividing by zero.
    const engine::Vec3 direction = flat_length > 0.0f ? flat / flat_length : engine::Vec3(0.0f);
    const float max_offset = float(number(definition, "max_throw_offset"));
    // At DATA_POWER the arc is the data's own. Power 0 pulls it back by the full max_offset and
    // twice DATA_POWER pushes it out by as much; with an offset of 6, half of DATA_POWER gives -3.
    const engine::Vec3 displacement = direction * max_offset * (power_ - DATA_POWER) / DATA_POWER;
    // The flight starts where the body really lies, so it does not jump; the data's start point
    // only serves the direction above.
    flight_start_ = body->global_position();
    flight_middle_ = middle + displacement;
    flight_end_ = find_free_landing_spot(*body, end + displacement);
    flight_tick_ = 0.0f;
    open_camera(*body);
    return true;
}

// ------------------------------------------------------------------------------------------------
// The flight's shot

void OriginalCatapult::open_camera(engine::Node& body) {
    // A shot from the previous throw may still be in its hold time, and there is only one
    // reference to keep.
    close_camera();
    if (!definition.contains("camera") || !GameLocalization::camera_assists_enabled()) return;
    CameraShotRequest request;
    request.kind = CameraShotRequest::Kind::CATAPULT;
    request.definition = &definition["camera"];
    request.player = wolf_.get();
    request.subject = &body;
    request.offset = fixture_offset();
    std::unique_ptr<engine::Node> made = CameraShotFactory::make(request);
    if (!made) return;
    shot_ = engine::WeakRef<engine::Node>(add_child(std::move(made)));
    camera_active_ = true;
    // Landing sets the real hold time. If the projectile vanishes in flight instead, this 0 makes
    // the shot close on the next countdown.
    camera_hold_ = 0.0;
}

void OriginalCatapult::track_camera() {
    if (!camera_active_) return;
    // The setting can change during a flight, so it is checked on every step and not only at the
    // launch.
    if (!GameLocalization::camera_assists_enabled()) {
        close_camera();
        return;
    }
    if (auto* shot = dynamic_cast<CameraShot*>(shot_.get()); shot && projectile_.get()) shot->update_view();
}

void OriginalCatapult::close_camera() {
    if (!camera_active_) return;
    // Flag and reference are cleared before the shot is told to close, so calling this again does
    // nothing.
    camera_active_ = false;
    engine::Node* node = shot_.get();
    shot_.reset();
    if (!node) return;
    if (auto* shot = dynamic_cast<CameraShot*>(node)) shot->close_shot();
    node->queue_free();
}

engine::Vec3 OriginalCatapult::find_free_landing_spot(engine::CharacterBody& body, const engine::Vec3& point) const {
    // The test needs a convex first shape; without one the wanted point is used as it is.
    if (body.shape_count() == 0 || !body.shape_entry(0).shape || !body.shape_entry(0).shape->is_convex()) return point;
    const engine::World3D* space = world();
    if (!space) return point;
    const engine::Shape& shape = *body.shape_entry(0).shape;
    const engine::Vec3 local = body.shape_entry(0).local.origin;
    // The search moves across the throw: along X when the catapult throws along Z, otherwise along
    // -Z. The distance thrown stays the same.
    const engine::Vec3 step = sideways(yaw_of(definition)) ? engine::Vec3(LANDING_STEP, 0, 0) : engine::Vec3(0, 0, -LANDING_STEP);
    engine::ExcludeList exclude{&body};
    if (engine::Node* floor = bucket_.get()) exclude.push_back(floor);
    for (int i = 0; i < LANDING_TRIES; ++i) {
        const engine::Vec3 at = point + step * float(i);
        bool blocked = false;
        for (engine::Node* found : const_cast<engine::World3D*>(space)->ext<engine::PhysicsWorld>().intersect_shape(
                 shape, engine::Transform(engine::Basis(1.0f), at + local), WORLD_LAYER, exclude, LANDING_MARGIN)) {
            const engine::Variant* cls = found->get_meta("original_class");
            const auto* name = cls ? std::get_if<std::string>(cls) : nullptr;
            const bool is_static = dynamic_cast<engine::StaticBody*>(found) && !dynamic_cast<engine::AnimatableBody*>(found);
            // Plain scenery does not count, or the ground at the landing point would block every
            // try. Moving platforms, characters and static bodies with another class name do.
            if (is_static && (!name || *name == "MiscStatic")) continue;
            blocked = true;
            break;
        }
        if (!blocked) return at;
    }
    // With every try blocked, the result is one step beyond the last place tested.
    return point + step * float(LANDING_TRIES);
}

// ------------------------------------------------------------------------------------------------
// THROW, step: the swing and the flight

void OriginalCatapult::step_throw(double delta) {
    swing_ = std::min(FULL_SWING, swing_ + THROW_SWING_RATE * float(delta));
    const int phase = int(int64_t(swing_) * SWING_FREQUENCY & LOW_12_BITS);
    // A swing that dies away: at swing 0 the cosine is 1 and the arm is at its set angle, then it
    // rocks to and fro while the divisor grows. arm_angle_ itself is untouched, so the return
    // knows where to go.
    apply_pose(float(std::cos(radians(phase)) * arm_angle_ / (swing_ * SWING_DECAY + 1.0f)));
    if (projectile_.get()) step_flight(delta);
    // The throw ends when both the swing and the flight are over, whichever takes longer.
    if (!projectile_.get() && swing_ >= FULL_SWING) enter_arm_return();   // THROW, exit
}

void OriginalCatapult::step_flight(double delta) {
    auto* body = dynamic_cast<engine::CharacterBody*>(projectile_.get());
    if (!body) return;
    // 1. Fast on the way up, steady on the way down.
    const float rate = flight_tick_ < FLIGHT_HALF ? FLIGHT_RATE * (4.0f - 3.0f * flight_tick_ / FLIGHT_HALF) : FLIGHT_RATE;
    // The rate falls in a straight line from four times FLIGHT_RATE at the start to FLIGHT_RATE at
    // the half; a quarter of the way through it is 2.5 times. The clamp makes the last step end
    // exactly on the arc's end.
    flight_tick_ = std::min(FLIGHT_END, flight_tick_ + float(delta) * rate);
    const engine::Vec3 point = FlightArc::point(flight_start_, flight_middle_, flight_end_, flight_tick_ / FLIGHT_END);
    // 2. Through anything while rising, stopped by the first contact while falling.
    bool contact = false;
    if (flight_tick_ < FLIGHT_HALF) {
        body->set_global_position(point);
    } else {
        // Split into equal parts measured from where the body is now. The first contact ends the
        // moves, and the landing follows in the same step.
        const engine::Vec3 move = (point - body->global_position()) / float(FALL_MOVES);
        for (int i = 0; i < FALL_MOVES && !contact; ++i) contact = body->move_and_collide(move).has_value();
    }
    track_camera();
    if (contact || flight_tick_ >= FLIGHT_END) land(contact);
}

void OriginalCatapult::release_projectile() {
    engine::Node* node = projectile_.get();
    projectile_.reset();
    if (!node) return;
    if (auto* w = dynamic_cast<WolfBody*>(node)) {
        // Ownership is cleared only if it is still this catapult's, so another owner that has
        // taken over is left in place.
        if (w->takeovers().catapult_motion_owner.get() == this) w->takeovers().catapult_motion_owner.reset();
    } else if (auto* passenger = dynamic_cast<CatapultPassenger*>(node)) {
        if (passenger->catapult_owner() == this) passenger->set_catapult_owner(nullptr);
    }
    if (auto* body = dynamic_cast<engine::CharacterBody*>(node)) {
        if (engine::AnimatableBody* floor = bucket()) {
            body->remove_collision_exception_with(floor);
            floor->remove_collision_exception_with(body);
        }
        body->velocity = engine::Vec3(0.0f);
    }
}

void OriginalCatapult::land(bool impact) {
    engine::Node* node = projectile_.get();
    // The node is fetched first because this call empties the reference. Releasing before the
    // callbacks means they run with no owner and zero velocity, and a speed they set is not wiped.
    release_projectile();
    if (auto* passenger = dynamic_cast<CatapultPassenger*>(node)) passenger->catapult_landed(impact);
    else if (auto* w = dynamic_cast<WolfCatapultBody*>(node)) w->catapult_landing(LANDING_GRACE);
    camera_hold_ = CAMERA_HOLD;
}

// ------------------------------------------------------------------------------------------------
// ARM_RETURN

void OriginalCatapult::enter_arm_return() {
    state_ = State::ARM_RETURN;
    swing_ = 0.0f;
}

void OriginalCatapult::step_arm_return(double delta) {
    swing_ = std::min(FULL_SWING, swing_ + RETURN_SWING_RATE * float(delta));
    // Runs evenly from angle 0 back to the set angle; halfway through, the arm stands at half of
    // it.
    apply_pose(arm_angle_ * swing_ / FULL_SWING);
    if (swing_ >= FULL_SWING) enter_idle();   // ARM_RETURN, exit
}

// IDLE, entry.
void OriginalCatapult::enter_idle() {
    state_ = State::IDLE;
    swing_ = 0.0f;
    // The floor is put in place before its collision is switched back on.
    update_bucket();
    set_bucket_collision(true);
}

bool OriginalCatapult::wolf_in_death() const {
    const WolfBody* w = wolf();
    return w && death_state(w->current_state());
}

// Breaks off any state without the landing callbacks. Power and arm angle are kept.
void OriginalCatapult::reset_controller() {
    // This comes before release_player, which would skip the wolf's own release while the flight
    // still owned it.
    release_projectile();
    state_ = State::IDLE;
    swing_ = 0.0f;
    if (power_sound_) power_sound_->stop();
    camera_hold_ = 0.0;
    close_camera();
    release_player();
    set_bucket_collision(true);
}

// ------------------------------------------------------------------------------------------------
// The physics step

void OriginalCatapult::physics_process(double delta) {
    // 1. A dying wolf lets go of everything.
    if (controlling_ && wolf_in_death()) {
        reset_controller();
        return;
    }
    // 2. The model's base clip runs on.
    visual_time_ += delta;
    switch (state_) {
    case State::OPERATED: {
        // 3. The controls: the power by the left/right axis; a press of action, cancel or use_item ends.
        WolfBody* w = wolf();
        if (!w) break;
        // The press that took the controls is not the one that lets go of them.
        const bool pressed = w->action_just_pressed("action") || w->action_just_pressed("cancel") || w->action_just_pressed("use_item");
        // In the first step after interact a press of cancel or use_item is ignored too, not just
        // the action key.
        if (!press_taken_) {
            press_taken_ = true;
        } else if (pressed) {
            stop_operating();
            break;
        }
        // Holding both directions cancels out to 0, which counts as not turning.
        const float axis = float(w->action_pressed("move_right")) - float(w->action_pressed("move_left"));
        adjust_power(axis, delta);
        // While operated, the bucket, its load and the pose must follow the power just set, so the
        // idle work runs as well.
        [[fallthrough]];
    }
    case State::IDLE:
        // 4. The bucket follows the arm and seats its contents.
        update_bucket();
        scan_bucket(true);
        apply_pose(arm_angle_);
        break;
    case State::THROW: step_throw(delta); break;
    case State::ARM_RETURN: step_arm_return(delta); break;
    }
    // 7. The shot stays a while after the landing, and the wolf with it.
    if (camera_active_ && !projectile_.get()) {
        // Counts down only once the projectile is gone. The wolf is let go with the shot, which
        // may be before the arm is back.
        camera_hold_ -= delta;
        if (camera_hold_ <= 0.0) {
            close_camera();
            release_player();
        }
    }
    // 8. With no shot to close, the wolf is held until the catapult is idle again.
    if (state_ == State::IDLE && !camera_active_ && controlling_) release_player();
}

}  // namespace woolbane
