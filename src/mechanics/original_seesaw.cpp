// The seesaw board: its set-up, its surfaces and its step.
#include "mechanics/original_seesaw.h"

#include <algorithm>
#include <cmath>

#include "contracts/flight_arc.h"
#include "contracts/seesaw_manager.h"
#include "contracts/seesaw_rider.h"
#include "contracts/wolf_body.h"
#include "data/level_object_registry.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/physics/character_body.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {

using engine::PI;
constexpr float DEGREES_PER_TURN = 360.0f;
constexpr int HALF_TURN_UNITS = 2048, QUARTER_TURN_UNITS = 1024, EIGHTH_TURN_UNITS = 512;
constexpr double TICK_SLACK = 1e-9;   // 0.04 s of 1/60 s steps must tick on the third step

// A side of 0 also gives index 1, so callers must rule out the dead zone before they act on the
// entry.
int side_index(int side) { return side < 0 ? 0 : 1; }

}  // namespace

OriginalSeesaw::OriginalSeesaw() : engine::AnimatableBody("OriginalSeesaw") {}

OriginalSeesaw::~OriginalSeesaw() = default;

engine::Vec3 OriginalSeesaw::source_point(const engine::Vec3& raw) { return GameSpace::original_point(raw); }

engine::Vec3 OriginalSeesaw::arc_point(const engine::Vec3& start, const engine::Vec3& middle, const engine::Vec3& end, float t) {
    return FlightArc::point(start, middle, end, t);
}

// True when the yaw is nearer to a quarter turn than to a half turn. 90 degrees is 1024 units,
// which leaves 0 and gives true; 180 degrees leaves 1024 and gives false; exactly 45 degrees
// leaves 512 and gives false. A negative yaw gives false.
bool OriginalSeesaw::runs_along_z(double yaw_degrees) {
    const auto r = int64_t(std::llround(yaw_degrees * UNITS_PER_TURN / DEGREES_PER_TURN));
    return std::llabs(r % HALF_TURN_UNITS - QUARTER_TURN_UNITS) < EIGHTH_TURN_UNITS;   // % keeps r's sign
}

// ------------------------------------------------------------------------------------------------
// [SECTION] set-up

void OriginalSeesaw::on_enter_tree() {
    engine::AnimatableBody::on_enter_tree();
    add_to_group(GROUP);
    if (built_) return;
    built_ = true;
    const GameSpace::WorldBox& box = definition.board_box;
    half_length = box.size().x * 0.5f;
    half_width = box.size().z * 0.5f;
    top_offset = box.upper.y;
    axis_z = runs_along_z(definition.yaw_degrees);
    // Both limits are held as positive sizes in turn units, 30 degrees being about 341; the
    // negative one gets its sign where it is used. A positive limit of 0 means the same limit as
    // on the negative side.
    max_negative = float(definition.negative_limit_degrees) * UNITS_PER_TURN / DEGREES_PER_TURN;
    max_positive = definition.positive_limit_degrees == 0.0 ? max_negative
                                                            : float(definition.positive_limit_degrees) * UNITS_PER_TURN / DEGREES_PER_TURN;
    set_meta("original_class", CLASS_NAME);
    set_meta("original_resource", definition.res);
    set_meta("original_solid_top", top_offset);
    // The minimum half extents keep the shape from being flat when the record's box has no length
    // or width.
    const engine::Vec3 half(std::max(half_length, 0.01f), THICKNESS * 0.5f, std::max(half_width, 0.01f));
    // The shape's centre lies half a thickness below top_offset, so its upper face is the same
    // plane that surface_height computes.
    add_shape(engine::Shape::box(half), engine::Transform(engine::Basis(1.0f), engine::Vec3(0.0f, top_offset - THICKNESS * 0.5f, 0.0f)));
    if (!definition.directory.empty()) {
        if (auto visual = LevelObjectRegistry::make_model_actor(definition.directory + "/worn")) {
            if (auto* actor = dynamic_cast<OriginalCinematicActor*>(visual.get())) actor->sample_animation(POSE_CLIP, 0.0);
            add_child(std::move(visual));
        }
    }
    sound = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("TiltSound")));
    // Replaces the placed rotation by the axis-aligned one, so the board agrees with axis_z before
    // its first step.
    apply_tilt();
}

// ------------------------------------------------------------------------------------------------
// [SECTION] surfaces

engine::Vec3 OriginalSeesaw::up_axis() const { return glm::normalize(global_transform().basis * engine::Vec3(0, 1, 0)); }

// Solves the plane of the board's top for y at the point's x and z; the point's own y plays no
// part. With a normal of (0.6, 0.8, 0), 1 m along x from the centre lies 0.75 m lower. The plane
// has no edges here, so callers need covers() to know whether the board is there. A board standing
// on edge gives its centre's height.
float OriginalSeesaw::surface_height(const engine::Vec3& point) const {
    const engine::Transform t = global_transform();
    const engine::Vec3 n = up_axis();
    const engine::Vec3 c = t.xform(engine::Vec3(0.0f, top_offset, 0.0f));
    if (std::fabs(n.y) < 1e-6f) return c.y;
    return (glm::dot(n, c) - n.x * point.x - n.z * point.z) / n.y;
}

// A sheep has width, so on a slope its uphill side touches first. The highest of the four corners
// around it is taken, which keeps that side out of the board.
float OriginalSeesaw::sheep_surface_height(const engine::Node& sheep) const {
    const auto* body = dynamic_cast<const engine::Node3D*>(&sheep);
    const engine::Vec3 p = body ? body->global_position() : global_position();
    float best = -std::numeric_limits<float>::infinity();
    for (float dx : {-BODY_MARGIN, BODY_MARGIN})
        for (float dz : {-BODY_MARGIN, BODY_MARGIN}) best = std::max(best, surface_height(p + engine::Vec3(dx, 0.0f, dz)));
    return best;
}

bool OriginalSeesaw::covers(const engine::Vec3& point, float margin) const {
    const engine::Transform t = global_transform();
    // The point is first moved vertically onto the top plane. Otherwise its height above a tilted
    // board would shift its local x and put it off the board too early or too late.
    const engine::Vec3 on_top(point.x, surface_height(point), point.z);
    const engine::Vec3 local = t.affine_inverse().xform(on_top);
    const engine::Vec3 length_axis = glm::normalize(t.basis * engine::Vec3(1, 0, 0));
    const float horizontal = std::fabs(axis_z ? length_axis.z : length_axis.x);
    // The margin is a horizontal distance while local.x runs along the slope, so it is divided by
    // the cosine of the tilt. MIN_COS keeps that quotient bounded on a steep board. The width axis
    // stays level and needs no such correction.
    return std::fabs(local.x) < half_length + margin / std::max(MIN_COS, horizontal) && std::fabs(local.z) < half_width + margin;
}

// The slide goes towards the lower end at the sine of the tilt in m/s: 30 degrees gives 0.5. Up to
// SLIDE_TILT, or on a board that doesn't slide, it is zero.
engine::Vec3 OriginalSeesaw::slide_velocity() const {
    if (!sliding_board() || std::fabs(tilt) <= SLIDE_TILT) return engine::Vec3(0.0f);
    const float v = std::sin(tilt * 2.0f * PI / UNITS_PER_TURN);
    return axis_z ? engine::Vec3(0.0f, 0.0f, -v) : engine::Vec3(v, 0.0f, 0.0f);
}

void OriginalSeesaw::register_landing(engine::Node& actor, float downward_speed) {
    if (downward_speed <= LANDING_MIN_SPEED) return;
    // Kept until a step finds the actor on the board or it grows too old. A second landing of the
    // same actor replaces the first.
    pending_landings[&actor] = Landing{downward_speed, physics_step()};
}

// Signed distance from the pivot along the board's own x axis. A quarter turn points that axis at
// -z, hence the swapped order: a pivot at z 10 and a point at z 8 give +2. It must match the yaw
// in apply_tilt, or bodies would press down the wrong end.
float OriginalSeesaw::offset_of(const engine::Vec3& point) const {
    const engine::Vec3 pivot = global_position();
    return axis_z ? pivot.z - point.z : point.x - pivot.x;
}

int OriginalSeesaw::side_of(float offset) {
    if (offset < -SIDE_DEAD_ZONE) return -1;
    if (offset > SIDE_DEAD_ZONE) return 1;
    return 0;
}

// The basis is built anew from tilt each time, so rounding can't pile up over many ticks. The roll
// acts in the board's own axes before the yaw turns it, and its minus sign makes a positive tilt
// lower the end at positive offsets.
void OriginalSeesaw::apply_tilt() {
    const engine::Basis yaw = glm::mat3(glm::rotate(glm::mat4(1.0f), axis_z ? PI / 2.0f : 0.0f, engine::Vec3(0, 1, 0)));
    const engine::Basis roll = glm::mat3(glm::rotate(glm::mat4(1.0f), -tilt * 2.0f * PI / UNITS_PER_TURN, engine::Vec3(0, 0, 1)));
    engine::Transform t = global_transform();
    t.basis = yaw * roll;
    set_global_transform(t);
}

// With the contacts forgotten, a body still on the board counts as a new contact in the next step.
// The ejection timers and the tick accumulator are left as they are.
void OriginalSeesaw::level_out() {
    tilt = tilt_velocity = tipping_moment = pending_impulse = 0.0f;
    contact_ids.clear();
    pending_landings.clear();
    apply_tilt();
}

uint64_t OriginalSeesaw::physics_step() const {
    const engine::SceneTree* t = tree();
    return t ? t->physics_step_count() : 0;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] stepping

void OriginalSeesaw::step(double delta, WolfBody* player, const std::vector<engine::Node*>& objects, SeesawManager& manager) {
    // 1. A movie drives the board.
    if (movie_active) return;
    // 2. The ejection timers.
    const engine::Vec3 wolf_at = player ? player->body().global_position() : engine::Vec3(0.0f);
    // Entry 0 belongs to the negative side and entry 1 to the positive one. A timer is held full
    // while the wolf is in the box and then runs down, so the wolf has EJECTION_SECONDS to get
    // from the box onto the board.
    for (int i = 0; i < 2; ++i) {
        const std::optional<GameSpace::WorldBox>& box = definition.ejection_boxes[size_t(i)];
        if (!box) continue;
        if (player && box->holds(wolf_at)) timers[size_t(i)] = EJECTION_SECONDS;
        else timers[size_t(i)] = std::max(0.0, timers[size_t(i)] - delta);
    }
    // 3. Old landings are forgotten.
    const uint64_t now = physics_step();
    for (auto it = pending_landings.begin(); it != pending_landings.end();)
        it = now - it->second.frame > LANDING_STEPS ? pending_landings.erase(it) : std::next(it);
    // 4. This step's totals.
    float torque = 0.0f, impulse = 0.0f;
    int impact_side = 0;
    bool rock_impact = false;
    std::vector<Entry> entries;
    std::set<const engine::Node*> seen;
    // 5. The bodies, the wolf first.
    std::vector<engine::Node*> candidates;
    if (player) candidates.push_back(&player->body());
    candidates.insert(candidates.end(), objects.begin(), objects.end());
    for (engine::Node* node : candidates) {
        const bool is_wolf = player && node == &player->body();
        SeesawRider* rider = is_wolf ? nullptr : dynamic_cast<SeesawRider*>(node);
        if (!is_wolf && !rider) continue;
        // 5.1 Skipped bodies.
        if (is_wolf && (manager.player_launching() || player->is_dying())) continue;
        if (rider && rider->ignored_by_seesaws()) continue;
        // The wolf has no rider and gets SHEEP as a filler here, which is why the tests below also
        // ask for !is_wolf.
        const SeesawRider::Kind kind = rider ? rider->seesaw_kind() : SeesawRider::Kind::SHEEP;
        const engine::Vec3 position = is_wolf ? wolf_at : rider->seesaw_position();
        const engine::Vec3 velocity = is_wolf ? player->body().velocity : rider->seesaw_velocity();
        const bool on_floor = is_wolf ? player->body().is_on_floor() : rider->seesaw_on_floor();
        const float feet = is_wolf ? position.y : rider->feet_height();
        const bool sheep = !is_wolf && kind == SeesawRider::Kind::SHEEP;
        const bool rock = !is_wolf && kind == SeesawRider::Kind::ROCK;
        const float surface = sheep ? sheep_surface_height(*node) : surface_height(position);
        const float margin = is_wolf || sheep ? BODY_MARGIN : 0.0f;
        const float weight = is_wolf ? WOLF_WEIGHT : sheep ? SHEEP_WEIGHT : rock ? ROCK_WEIGHT : BOX_WEIGHT;
        // 5.2 .. 5.4 Does it stand on the board?
        const auto pending = pending_landings.find(node);
        const bool registered = pending != pending_landings.end();
        // A body off the board is passed over before its registered landing is used up, so the
        // landing can still count in a later step until it expires.
        if (!covers(position, margin)) continue;
        const float above = feet - surface;
        // A registered landing has already shown contact, so it skips the height and rise tests; a
        // fast body may have sunk in or bounced by now.
        if (!registered && (above < -FEET_BELOW || above > FEET_ABOVE)) continue;
        const bool jumping = is_wolf && player->current_state() == WolfState::JUMP;
        // A body on a rising end moves up too and still counts while it is on the floor. A jumping
        // wolf doesn't, even if its floor state is still set.
        if (!registered && velocity.y > MAX_RISE && !(on_floor && !jumping)) continue;
        // 5.5 It stands on it.
        seen.insert(node);
        const float offset = offset_of(position);
        const int side = side_of(offset);
        const bool new_contact = !contact_ids.count(node);
        // 5.6 How hard it came down.
        float landing = REST_LANDING;
        const float registered_speed = registered ? pending->second.speed : 0.0f;
        // The wolf's fresh step onto a side whose timer is running counts as a hard impact. Both
        // timers are then cleared, so one visit to a box gives one ejection.
        if (is_wolf && new_contact && side != 0 && timers[size_t(side_index(side))] > 0.0) {
            impact_side = side;
            landing = EJECTION_LANDING;
            timers = {0.0, 0.0};
        } else if (rock && (registered || rider->landed_speed() > 0.0f || (new_contact && -velocity.y > LANDING_MIN_SPEED))) {
            impact_side = side;
            rock_impact = true;
            // The speed can reach the board by three ways, and the move may already have stopped
            // the rock, so the greatest is used.
            const float fastest = std::max({registered_speed, rider->landed_speed(), -velocity.y});
            landing = std::max(REST_LANDING, LANDING_PER_SPEED * fastest);
            rider->clear_landed_speed();
        } else if (sheep && registered) {
            // A sheep's landing adds impulse but sets no impact_side, so it can tip the board
            // without launching what stands on the other end.
            landing = std::max(REST_LANDING, LANDING_PER_SPEED * registered_speed);
        }
        // 5.7, 5.8
        torque += offset * CM_PER_M * weight * REST_LANDING / WEIGHT_SCALE;
        impulse += offset * CM_PER_M * weight * (landing - REST_LANDING) / WEIGHT_SCALE;
        if (registered) pending_landings.erase(pending);
        entries.push_back(Entry{node, side});
    }
    // 6.
    contact_ids = std::move(seen);
    // Added up because a step may pass without a tick; the impulse then waits for the next one.
    pending_impulse += impulse;
    accumulator += delta;
    // 7. The ticks.
    while (accumulator >= TICK - TICK_SLACK) {
        // The remainder is carried over, which keeps the tick rate apart from the step rate. A
        // long step may run several ticks with the same torque.
        accumulator -= TICK;
        tick(!entries.empty(), torque, manager);
    }
    // 8. Launches and rests.
    settle(entries, player, impact_side, rock_impact, manager);
}

void OriginalSeesaw::tick(bool bodies_present, float torque, SeesawManager& manager) {
    float moment = torque + pending_impulse;
    if (definition.free_tilt) {
        // A free board keeps turning by the last moment it felt, also once its bodies have left.
        if (bodies_present) tipping_moment = moment;
        // The target moves along with the tilt: at tilt 100 with a moment of 50 it is 150, and at
        // 150 it is 200. The error stays at 50 until a limit stops the board.
        moment = tilt + tipping_moment;
    }
    const float target = std::clamp(moment, -max_negative, max_positive);
    pending_impulse = 0.0f;
    const float error = target - tilt;
    // A large error sets the velocity directly for a quick response, while a small one is blended
    // with the last velocity. In the blended case an error of 40 and a velocity of 8 give (40 +
    // 24) / 4 = 16.
    tilt_velocity = std::fabs(error) > FAST_ERROR ? 3.0f * error : (error + 3.0f * tilt_velocity) / 4.0f;
    const float before = tilt;
    // The inner clamp bounds the turn of one tick and the outer one holds the end stops, which the
    // added velocity could otherwise overrun.
    tilt = std::clamp(tilt + std::clamp((error + tilt_velocity) / TICK_DIVISOR, -MAX_TICK_TURN, MAX_TICK_TURN), -max_negative,
                      max_positive);
    apply_tilt();
    // Sounds when the tilt crosses SOUND_TILT in either direction, not while it stays beyond it. A
    // sound still playing isn't restarted.
    if ((std::fabs(before) > SOUND_TILT) != (std::fabs(tilt) > SOUND_TILT) && sound && !sound->is_playing()) {
        const nlohmann::json& data = manager.seesaw_data();
        const nlohmann::json* path = nullptr;
        if (data.is_object() && data.contains("sounds") && data["sounds"].is_object() && data["sounds"].contains(TILT_SOUND))
            path = &data["sounds"][TILT_SOUND];
        if (path && path->is_string()) {
            sound->set_stream_path(path->get<std::string>());
            if (sound->has_sound()) sound->play();
        }
    }
}

// Runs after the ticks, so bodies are placed on the board as it now lies. Called before them, it
// would leave bodies at the old tilt's height.
void OriginalSeesaw::settle(const std::vector<Entry>& entries, WolfBody* player, int impact_side, bool rock_impact,
                            SeesawManager& manager) {
    for (const Entry& entry : entries) {
        const bool is_wolf = player && entry.body == &player->body();
        SeesawRider* rider = is_wolf ? nullptr : dynamic_cast<SeesawRider*>(entry.body);
        const SeesawRider::Kind kind = rider ? rider->seesaw_kind() : SeesawRider::Kind::SHEEP;
        const bool sheep = rider && kind == SeesawRider::Kind::SHEEP;
        const bool box = rider && kind == SeesawRider::Kind::BOX;
        // 8.1 A sheep is borne first.
        if (sheep) rider->rest_on_seesaw(*this);
        // 8.2 The far end of an impact flies; a delivery box never does.
        const size_t index = size_t(side_index(entry.side));
        const auto& trajectory = definition.trajectories[index];
        // The far end has the opposite sign: an impact on side 1 launches bodies on side -1. The
        // body that struck stays, and so does one in the dead zone, whose side 0 matches neither.
        if (!box && impact_side != 0 && entry.side == -impact_side && trajectory) {
            if (sheep) rider->launch_from_seesaw(*this, *trajectory, rock_impact);
            else manager.launch(*entry.body, *trajectory);
            const nlohmann::json& camera = definition.launch_cameras[index];
            if (auto* starter = dynamic_cast<LaunchCameraStarter*>(&manager); starter && !camera.is_null())
                starter->start_launch_camera(camera, (definition.flags & SeesawRecord::CAMERA_FREE_FLAG) != 0, *entry.body);
            // A launched body must not reach the placing below, which would set it back on the
            // board at the start of its flight.
            continue;
        }
        // 8.3 Otherwise it is borne.
        if (rider && !sheep) {
            rider->rest_on_seesaw(*this);
        } else if (is_wolf && (player->cinematic_controls_locked() || player->launch_controls_locked() ||
                               player->tutorial_movement_locked() || definition.free_tilt)) {
            engine::CharacterBody& body = player->body();
            engine::Vec3 at = body.global_position();
            at.y = surface_height(at);
            body.set_global_position(at);
        }
    }
}

}  // namespace woolbane
