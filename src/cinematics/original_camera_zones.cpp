/*
 * Keeps one camera controller per level and, each frame, turns the wolf's position into a pose for
 * the wolf's own camera arm. install parses the level's file into rules; process picks the rule in
 * force, desired_camera turns it into a pose, and that pose is reached first by a timed blend,
 * then by a steady ease. The pose is read through snapshot and written through apply, so blends,
 * easing and release all work on the same four values. saved_camera, blend_, camera_rule and
 * camera_returning together say which phase is running and must change together. Limits are in
 * degrees, while the arm's angles are in radians.
 */
#include "cinematics/original_camera_zones.h"

#include <algorithm>
#include <cmath>

#include "cinematics/wolf_camera_rig.h"
#include "contracts/level_root.h"
#include "contracts/wolf_body.h"
#include "data/game_space.h"
#include "data/level_data_reader.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/character_body.h"
#include "engine/scene/node3d.h"
#include "text/game_localization.h"

namespace woolbane {
namespace {

using engine::Vec3;

// Brings an angle into -180 up to 180, so 190 gives -170. fmod keeps the sign of its input, hence
// the added turn for negative remainders: -190 leaves -10, then 350, then 170.
float wrap_degrees(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

// Measures an angle as a turn in the positive direction only, so -30 becomes 330. angle_limit uses
// it to measure arcs upwards from the lower limit.
float positive_degrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

// Turns the short way round: halfway from 170 to -170 degrees is 180, not 0. The result is not
// wrapped again.
float mix_angle(float from, float to, float amount) { return from + engine::math::wrap_angle(to - from) * amount; }

// Two finite numbers, the first not above the second.
bool read_range(const nlohmann::json& rule, const char* key, float& lo, float& hi) {
    // lo and hi are written only once both numbers have passed. Since the first may not exceed the
    // second, a yaw arc across the half turn has to be given as 170 to 190, not 170 to -170.
    if (!rule.contains(key) || !rule[key].is_array() || rule[key].size() != 2) return false;
    const auto a = GameSpace::coordinate_from_json(rule[key][0]);
    const auto b = GameSpace::coordinate_from_json(rule[key][1]);
    if (!a || !b || *a > *b) return false;
    lo = *a;
    hi = *b;
    return true;
}

}  // namespace

OriginalCameraZones::OriginalCameraZones() : engine::Node(NODE_NAME) { set_process_priority(PROCESS_PRIORITY); }
OriginalCameraZones::~OriginalCameraZones() = default;

// ------------------------------------------------------------------------------------------------
// Data

void OriginalCameraZones::install(LevelRoot& level, const std::string& directory) {
    const std::string path = directory + DATA_FILE;
    engine::Node3D& root = level.level_node();
    // A second install on the same level leaves the existing controller and its state alone.
    if (root.find_child(NODE_NAME)) return;
    auto read = LevelDataReader::read(path, false, nlohmann::json());
    // A level without the file is normal and stays silent; only an unreadable or malformed one is
    // worth a warning.
    if (read.absent) return;
    if (!read.ok() || !read.value.is_object()) {
        engine::Log::warning("Camera zones skipped: " + (read.ok() ? path + ": not an object" : read.error));
        return;
    }
    auto zones = std::make_unique<OriginalCameraZones>();
    zones->rules = read_rules(read.value, path);
    root.add_child(std::move(zones));
}

// Checks each record field by field and keeps the survivors in file order, which matters because
// rule_in_force lets later rules win. A missing pitch, yaw or distance drops the rule, while the
// aim offset, path and focal may be absent but not malformed.
std::vector<OriginalCameraZones::Rule> OriginalCameraZones::read_rules(const nlohmann::json& file,
                                                                        const std::string& source) {
    std::vector<Rule> rules;
    if (!file.contains("cameras")) return rules;
    engine::CappedWarnings warnings(source);
    if (!file["cameras"].is_array()) {
        warnings.warn_line("cameras", source + ": cameras: not a list");
        return rules;
    }
    const nlohmann::json& list = file["cameras"];
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& record = list[i];
        auto bad = [&](const char* field) {
            warnings.warn("rule", [&] { return source + ": cameras[" + std::to_string(i) + "]." + field + ": rule dropped"; });
        };
        if (!record.is_object()) {
            bad("(record)");
            continue;
        }
        Rule rule;
        const auto id = record.contains("resource") ? engine::JsonAccess::as_number(record["resource"]) : std::nullopt;
        // NaN fails the comparison with its own floor and infinity fails the size check, so the
        // cast to an integer below only meets values it can hold.
        if (!id || *id != std::floor(*id) || std::fabs(*id) > double(LevelDataReader::MAX_RESOURCE_ID)) {
            bad("resource");
            continue;
        }
        rule.resource = int64_t(*id);
        // A rule whose follow is missing or not a boolean stays in the list but can never come
        // into force.
        rule.follow = record.contains("follow") && record["follow"].is_boolean() && record["follow"].get<bool>();
        if (!record.contains("boxes") || !record["boxes"].is_array()) {
            bad("boxes");
            continue;
        }
        // The boxes are stored unparsed. rule_in_force reads them one by one and passes over an
        // unreadable one, so a bad box does not cost the whole rule.
        rule.boxes = record["boxes"];
        if (!read_range(record, "pitch", rule.pitch_lo, rule.pitch_hi)) { bad("pitch"); continue; }
        if (!read_range(record, "yaw", rule.yaw_lo, rule.yaw_hi)) { bad("yaw"); continue; }
        if (!read_range(record, "distance", rule.distance_min, rule.distance_max)) { bad("distance"); continue; }
        if (record.contains("aim_offset")) {
            const auto offset = GameSpace::vector_from_json(record["aim_offset"]);
            if (!offset) { bad("aim_offset"); continue; }
            rule.aim_offset = *offset;
        }
        if (record.contains("trajectory")) {
            const nlohmann::json& path = record["trajectory"];
            bool ok = path.is_array();
            // Stops at the first unreadable point, which drops the whole rule. An empty list
            // passes and means the same as no path.
            for (size_t k = 0; ok && k < path.size(); ++k) {
                const auto point = GameSpace::vector_from_json(path[k]);
                if (point) rule.trajectory.push_back(*point);
                ok = point.has_value();
            }
            if (!ok) { bad("trajectory"); continue; }
        }
        rule.snap_yaw = record.contains("snap_yaw") && record["snap_yaw"].is_boolean() && record["snap_yaw"].get<bool>();
        if (record.contains("focal")) {
            const auto focal = engine::JsonAccess::as_number(record["focal"]);
            // Zero and negative numbers pass here; desired_camera then keeps the saved field of
            // view.
            if (!focal || !std::isfinite(*focal)) { bad("focal"); continue; }
            rule.focal = float(*focal);
        }
        rules.push_back(std::move(rule));
    }
    return rules;
}

// ------------------------------------------------------------------------------------------------
// Geometry

float OriginalCameraZones::angle_limit(float value, float lo, float hi) {
    // This test must come first: limits of -180 and 180 are 360 apart, which positive_degrees
    // would turn into an arc of 0.
    if (std::fabs(hi - lo) >= FULL_TURN_DEGREES) return value;
    if (std::fabs(hi - lo) <= EQUAL_LIMITS_DEGREES) return engine::math::deg_to_rad(lo);
    const float degrees = engine::math::rad_to_deg(value);
    const float span = positive_degrees(hi - lo);
    // Both sides are measured upwards from lo, so arcs across the half turn work. With limits 170
    // and 190, a value of -175 lies 15 into an arc of 20 and stays. With -30 and 45, a value of 90
    // lies 120 into an arc of 75; it is 120 from lo and 45 from hi, so it becomes 45.
    if (positive_degrees(degrees - lo) <= span) return value;
    const float to_lo = std::fabs(wrap_degrees(degrees - lo));
    const float to_hi = std::fabs(wrap_degrees(degrees - hi));
    return engine::math::deg_to_rad(to_lo < to_hi ? lo : hi);
}

// Finds the best point on each segment and keeps the one closest to the eye in full 3D distance,
// whatever the axis. The eye is in world metres, so every path point is converted before use. An
// empty path returns the eye itself.
Vec3 OriginalCameraZones::closest_path_point(const Vec3& eye, const std::vector<Vec3>& points, int axis) {
    if (points.empty()) return eye;
    Vec3 best = GameSpace::original_point(points.front());
    float best_distance = glm::length(best - eye);
    // A single point is treated as one segment from the point to itself; the index is capped below
    // for that case.
    const size_t segments = points.size() == 1 ? 1 : points.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Vec3 a = GameSpace::original_point(points[i]);
        const Vec3 b = GameSpace::original_point(points[std::min(i + 1, points.size() - 1)]);
        const Vec3 d = b - a;
        float t = 0.0f;
        // With an axis, t matches the eye's x or z instead of projecting at right angles. For a
        // segment from (0,0,0) to (10,0,10) and an eye at (4,0,0), axis 1 gives t 0.4 and the
        // point (4,0,4), while projection gives 0.2 and (2,0,2). A segment with almost no extent
        // along the chosen axis falls back to projection.
        if (axis == 1 && std::fabs(d.x) > MIN_SEGMENT) t = (eye.x - a.x) / d.x;
        else if (axis == 2 && std::fabs(d.z) > MIN_SEGMENT) t = (eye.z - a.z) / d.z;
        else if (glm::dot(d, d) > MIN_SEGMENT) t = glm::dot(eye - a, d) / glm::dot(d, d);
        const Vec3 candidate = a + d * std::clamp(t, 0.0f, 1.0f);
        const float distance = glm::length(candidate - eye);
        if (distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

// Expects t from 0 to 1, which step_blend ensures. Speed is zero at both ends: 0.25 gives about
// 0.10 and 0.5 gives 0.5.
double OriginalCameraZones::blend_amount(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

OriginalCameraZones::CameraState OriginalCameraZones::desired_camera(const Rule& rule) const {
    const WolfCameraRig rig = WolfCameraRig::find(*this);
    // Starting from the live pose is what lets the player's own turning survive wherever the
    // limits allow it.
    CameraState desired = snapshot();
    if (!rig.complete()) return desired;
    Vec3& r = desired.rotation;
    // A rule's pitch has the opposite sign to the arm's: positive raises the eye above the aim
    // point. With limits 10 to 30, an arm at -50 degrees is tested as 50, limited to 30 and stored
    // as -30.
    r.x = -angle_limit(-r.x, rule.pitch_lo, rule.pitch_hi);
    r.y = angle_limit(r.y, rule.yaw_lo, rule.yaw_hi);
    const CameraState saved = saved_camera.value_or(desired);
    // The offset is added to the saved position, not the live one; otherwise follow would add it
    // again every frame and the aim point would drift away.
    desired.position = saved.position + rule.aim_offset;
    desired.length = std::clamp(desired.length, rule.distance_min, rule.distance_max);
    // The limited pose gives a trial eye in world space, which is moved onto the path and turned
    // back into arm length, pitch and yaw. The path has the last word: its result is not limited
    // again.
    if (!rule.trajectory.empty()) {
        const Vec3 aim = rig.wolf->body().global_transform().xform(desired.position);
        const Vec3 eye = aim + engine::math::basis_from_euler(r) * Vec3(0.0f, 0.0f, desired.length);
        // When the yaw lies almost exactly along z the eye's x picks the path point; at any other
        // yaw its z does.
        const int axis = !rule.snap_yaw ? 0 : (std::fabs(std::sin(r.y)) < AXIS_SIN_EPSILON ? 1 : 2);
        const Vec3 arm = closest_path_point(eye, rule.trajectory, axis) - aim;
        desired.length = std::max(MIN_ARM_LENGTH, glm::length(arm));
        const float flat = std::sqrt(arm.x * arm.x + arm.z * arm.z);
        // Recovers the angles from the vector between aim and eye: (0,3,4) gives length 5, pitch
        // about -36.9 degrees and yaw 0. With the eye almost straight overhead the yaw would be
        // meaningless, so the earlier one stays.
        r.x = -std::atan2(arm.y, flat);
        if (flat > MIN_HORIZONTAL_ARM) r.y = std::atan2(arm.x, arm.z);
    }
    desired.fov = rule.focal > 0.0f ? engine::math::rad_to_deg(2.0f * std::atan(ZONE_LENS_REFERENCE / rule.focal))
                                    : saved.fov;
    return desired;
}

// ------------------------------------------------------------------------------------------------
// The wolf's camera

OriginalCameraZones::CameraState OriginalCameraZones::snapshot() const {
    const WolfCameraRig rig = WolfCameraRig::find(*this);
    CameraState state;
    if (!rig.complete()) return state;
    state.rotation = rig.arm->rotation();
    state.length = rig.arm->length();
    state.fov = rig.camera->fov();
    state.position = rig.arm->position();
    return state;
}

void OriginalCameraZones::apply(const CameraState& state) const {
    const WolfCameraRig rig = WolfCameraRig::find(*this);
    if (!rig.complete()) return;
    rig.arm->set_rotation(state.rotation);
    rig.arm->set_length(state.length);
    rig.arm->set_position(state.position);
    rig.camera->set_fov(state.fov);
}

// The saved pose is applied before it is cleared, and dropping the blend stops a later step from
// overwriting it. Clearing the rule id makes the next zone, even the same one, blend in afresh.
void OriginalCameraZones::release_camera() {
    if (saved_camera) apply(*saved_camera);
    saved_camera.reset();
    blend_.reset();
    camera_returning = false;
    camera_rule = -1;
}

void OriginalCameraZones::start_camera_blend(const CameraState& target, bool returning) {
    // Starts from the live pose, so replacing a half-finished blend causes no jump. The target is
    // a fixed copy; follow makes up any difference afterwards.
    blend_ = Blend{snapshot(), target, 0.0, returning ? CAMERA_EXIT_SECONDS : CAMERA_ENTER_SECONDS};
    camera_returning = returning;
}

void OriginalCameraZones::step_blend(double delta) {
    if (!blend_) return;
    Blend& b = *blend_;
    // Capping the clock makes t end at exactly 1, so the last step lands on the target.
    b.clock = std::min(b.clock + delta, b.length);
    const double t = b.length > 0.0 ? b.clock / b.length : 1.0;
    const float amount = float(blend_amount(t));
    CameraState now;
    for (int i = 0; i < 3; ++i) now.rotation[i] = mix_angle(b.from.rotation[i], b.target.rotation[i], amount);
    now.position = glm::mix(b.from.position, b.target.position, amount);
    now.length = glm::mix(b.from.length, b.target.length, amount);
    now.fov = glm::mix(b.from.fov, b.target.fov, amount);
    apply(now);
    if (t < 1.0) return;
    blend_.reset();
    // Only a finished return forgets the saved camera. After an entering blend it is still needed
    // for the way out.
    if (camera_returning) {
        saved_camera.reset();
        camera_returning = false;
    }
}

void OriginalCameraZones::follow(const CameraState& desired, double delta) {
    // The exponential makes the ease independent of frame rate: one step of 1/60 s covers about
    // 6.4 percent of the gap, as much as two of 1/120 s. Field of view is left out, so only blends
    // change it.
    const float amount = 1.0f - std::exp(-FOLLOW_RATE * float(delta));
    CameraState now = snapshot();
    now.rotation.x = mix_angle(now.rotation.x, desired.rotation.x, amount);
    now.rotation.y = mix_angle(now.rotation.y, desired.rotation.y, amount);
    now.length = glm::mix(now.length, desired.length, amount);
    now.position = glm::mix(now.position, desired.position, amount);
    apply(now);
}

// ------------------------------------------------------------------------------------------------
// Every frame

const OriginalCameraZones::Rule* OriginalCameraZones::rule_in_force() const {
    if (!GameLocalization::camera_assists_enabled()) return nullptr;
    const WolfCameraRig rig = WolfCameraRig::find(*this);
    if (!rig.wolf) return nullptr;
    const Vec3 at = rig.wolf->body().global_position();
    // Searches backwards so that a later rule overrides an earlier one where boxes overlap. The
    // returned pointer refers into rules and holds only while that list is unchanged.
    for (auto it = rules.rbegin(); it != rules.rend(); ++it) {
        if (!it->follow) continue;
        for (const nlohmann::json& record : it->boxes) {
            const auto box = GameSpace::original_box(record);
            if (box && box->holds(at)) return &*it;
        }
    }
    return nullptr;
}

void OriginalCameraZones::watch_respawns() {
    const WolfCameraRig rig = WolfCameraRig::find(*this);
    engine::Node* wolf = rig.wolf ? &rig.wolf->body() : nullptr;
    // Connects once for each new wolf; without this check every frame would add another
    // connection.
    if (!wolf || watched_wolf_.get() == wolf) return;
    watched_wolf_ = engine::WeakRef<engine::Node>(wolf);
    rig.wolf->respawned().connect(this, [this] { release_camera(); });
}

void OriginalCameraZones::process(double delta) {
    watch_respawns();
    const WolfCameraRig rig = WolfCameraRig::find(*this);
    // Returning here freezes a running blend with its clock, which goes on from the same point
    // once the wolf is free.
    if (!rig.complete() || rig.wolf->cinematic_controls_locked() || rig.wolf->is_dying()) return;
    const Rule* rule = rule_in_force();
    if (!rule) {
        // The returning flag keeps the return blend from being restarted, and so never finishing,
        // on every frame outside the zones.
        if (saved_camera && !camera_returning) {
            camera_rule = -1;
            start_camera_blend(*saved_camera, true);
        }
        step_blend(delta);
        return;
    }
    // On re-entry during a return the saved camera is still set, so the half-returned pose is not
    // mistaken for the original.
    if (!saved_camera) saved_camera = snapshot();
    const CameraState desired = desired_camera(*rule);
    if (rule->resource != camera_rule || camera_returning) {
        camera_rule = rule->resource;
        start_camera_blend(desired, false);
    }
    if (blend_) step_blend(delta);
    else follow(desired, delta);
}

}  // namespace woolbane
