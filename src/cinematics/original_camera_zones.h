#pragma once
// OriginalCameraZones ("CameraZones"): with the camera assists on, steers the wolf's own follow
// camera inside the boxes of the level's "camera_zones.json": limits its pitch and yaw, clamps the
// arm's length, can pin the eye to a path, and sets a field of view, blending in and out.
//
// Every frame (after the wolf's own step): nothing while a movie holds the wolf or it is dying. The
// rule in force is the last rule with "follow" true whose boxes hold the wolf (none with the assists
// off).
//   outside: nothing saved.
//   no rule: a saved camera starts a return blend (CAMERA_EXIT_SECONDS) back to it; at its end the
//            saved camera is forgotten.
//   a rule:  the camera as it was is saved once (a chain of zones keeps the first); a new rule id, or
//            a return under way, starts an entering blend (CAMERA_ENTER_SECONDS) to the rule's
//            desired camera; once the blend is done the arm eases towards it every frame, so the
//            player's own camera control still acts within the limits.
// release_camera() (the wolf's respawn) puts the saved camera back at once and forgets all.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

class LevelRoot;
struct WolfCameraRig;

class OriginalCameraZones : public engine::Node {
public:
    static constexpr const char* TYPE_NAME = "OriginalCameraZones";
    static constexpr const char* NODE_NAME = "CameraZones";
    static constexpr const char* DATA_FILE = "/data/camera_zones.json";
    static constexpr double CAMERA_ENTER_SECONDS = 0.9;
    static constexpr double CAMERA_EXIT_SECONDS = 1.0;
    static constexpr int PROCESS_PRIORITY = 150;        // after the wolf's 100
    static constexpr float FOLLOW_RATE = 4.0f;          // the arm's ease towards the rule: 1 - e^(-4 dt)
    static constexpr float ZONE_LENS_REFERENCE = 192.0f;  // a rule's field of view: 2 atan(192 / focal)
    static constexpr float FULL_TURN_DEGREES = 359.9f;  // limits this far apart allow every angle
    static constexpr float EQUAL_LIMITS_DEGREES = 1e-4f;
    static constexpr float MIN_SEGMENT = 0.001f;        // metres: a segment shorter is a point
    static constexpr float MIN_ARM_LENGTH = 0.2f;
    static constexpr float MIN_HORIZONTAL_ARM = 0.01f;  // a shorter flat arm keeps the yaw
    static constexpr float AXIS_SIN_EPSILON = 0.001f;

    // The wolf's camera as the zones read and set it.
    struct CameraState {
        engine::Vec3 rotation{0.0f};   // the arm's Euler angles
        float length = 0.0f;           // the arm's length
        float fov = 0.0f;              // the camera's vertical field of view, degrees
        engine::Vec3 position{0.0f};   // the arm's local position (the point looked at)
    };

    struct Rule {
        int64_t resource = -1;
        bool follow = false;
        nlohmann::json boxes = nlohmann::json::array();
        float pitch_lo = 0.0f, pitch_hi = 0.0f;   // degrees
        float yaw_lo = 0.0f, yaw_hi = 0.0f;       // degrees
        float distance_min = 0.0f, distance_max = 0.0f;
        engine::Vec3 aim_offset{0.0f};
        std::vector<engine::Vec3> trajectory;     // raw centimetres
        bool snap_yaw = false;
        float focal = 0.0f;
    };

    OriginalCameraZones();
    ~OriginalCameraZones() override;
    const char* type_name() const override { return TYPE_NAME; }

    // Makes the controller under `level` when "<directory>/data/camera_zones.json" exists and the level
    // has no "CameraZones" yet.
    static void install(LevelRoot& level, const std::string& directory);
    // The usable rules of a parsed file; a bad rule is dropped with a warning naming `source`.
    static std::vector<Rule> read_rules(const nlohmann::json& file, const std::string& source);

    // `value` in radians, limits in degrees: inside the arc from lo up to hi it stays, else the nearer
    // limit (hi on a tie).
    static float angle_limit(float value, float lo, float hi);
    // The point of the path (raw centimetres) nearest to `eye`; axis 1 snaps along x, axis 2 along z.
    static engine::Vec3 closest_path_point(const engine::Vec3& eye, const std::vector<engine::Vec3>& points, int axis);
    // The smootherstep weight of a blend: 6t^5 - 15t^4 + 10t^3.
    static double blend_amount(double t);

    void release_camera();
    std::vector<Rule> rules;

    // State.
    int64_t camera_rule = -1;
    std::optional<CameraState> saved_camera;
    bool camera_returning = false;
    bool blending() const { return blend_.has_value(); }
    double blend_length() const { return blend_ ? blend_->length : 0.0; }
    CameraState desired_camera(const Rule& rule) const;

protected:
    void process(double delta) override;

private:
    struct Blend {
        CameraState from, target;
        double clock = 0.0, length = 0.0;
    };
    const Rule* rule_in_force() const;
    CameraState snapshot() const;
    void apply(const CameraState& state) const;
    void start_camera_blend(const CameraState& target, bool returning);
    void step_blend(double delta);
    void follow(const CameraState& desired, double delta);
    void watch_respawns();

    std::optional<Blend> blend_;
    engine::WeakRef<engine::Node> watched_wolf_;
};

}  // namespace woolbane
