// Level 03's camera assists: its camera zones and the shots of the gate button and the seesaw. The
// stone that the same button drops has no shot of its own: it would take the view from the gate's.
#include "tools/demo_content/level03_cameras.h"

#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/level03_shared.h"
#include "tools/demo_content/mailbox_content.h"

namespace demo {
namespace {

constexpr int APPROACH_ZONE = 1, RAIL_ZONE = 2;

// The gate seen straight down the path, through the stone's gantry, the button on the right.
constexpr Vec3 GATE_EYE{-8.0f, 2.6f, -15.5f}, GATE_TARGET{-8.0f, 0.6f, -8.0f};
// The sheep's flight over the wall, from the left of the seesaw.
constexpr Vec3 THROW_EYE{7.0f, 5.0f, -3.0f}, THROW_TARGET{0.0f, 3.0f, 5.0f};

// On the way from the start to the front button the view is held towards the gate.
constexpr Vec3 APPROACH_LOWER{-12.0f, -1.0f, -17.0f}, APPROACH_UPPER{-4.0f, 3.0f, -9.0f};
// Behind the gate's wall, in front of the lift: the eye runs on a rail above the wall.
constexpr Vec3 RAIL_LOWER{-16.0f, -1.0f, -7.4f}, RAIL_UPPER{-9.0f, 3.0f, -3.0f};
constexpr Vec3 RAIL_FROM{-17.0f, 3.2f, -9.0f}, RAIL_TO{-8.0f, 3.2f, -9.0f};
constexpr float ZONE_FOCAL = 220.0f;   // a 82-degree view

json camera_zones() {
    const json approach = {{"resource", APPROACH_ZONE}, {"follow", true},
                           {"boxes", json::array({raw_box(APPROACH_LOWER, APPROACH_UPPER)})},
                           {"pitch", {10, 35}}, {"yaw", {140, 220}}, {"distance", {3, 5}},
                           {"aim_offset", {0, 0.2, 0}}, {"focal", ZONE_FOCAL}};
    const json rail = {{"resource", RAIL_ZONE}, {"follow", true},
                       {"boxes", json::array({raw_box(RAIL_LOWER, RAIL_UPPER)})},
                       {"pitch", {-90, 90}}, {"yaw", {-180, 180}}, {"distance", {2, 8}},
                       {"trajectory", json::array({raw_point(RAIL_FROM), raw_point(RAIL_TO)})},
                       {"snap_yaw", true}, {"focal", 0}};
    return {{"cameras", json::array({approach, rail})}};
}

// Sets `key` of the record with resource `res` in `list`.
void set_on(json& list, int res, const char* key, const json& value) {
    if (!list.is_array()) return;
    for (json& record : list)
        if (record.is_object() && record.value("res", -1) == res) record[key] = value;
}

}  // namespace

bool write_level03_cameras(const std::filesystem::path& data) {
    bool ok = write_json(data / "camera_zones.json", camera_zones());
    json switches = mailbox::read_json(data / "switches.json", json::object());
    set_on(switches["buttons"], LEVEL03_FRONT_BUTTON_RES, "camera", mailbox::camera_shot(GATE_EYE, GATE_TARGET));
    ok = write_json(data / "switches.json", switches) && ok;
    json environment = mailbox::read_json(data / "environment.json", json::object());
    set_on(environment["seesaws"], LEVEL03_SEESAW_RES, "launch_cameras",
           json::array({mailbox::camera_shot(THROW_EYE, THROW_TARGET), nullptr}));
    ok = write_json(data / "environment.json", environment) && ok;
    return ok;
}

}  // namespace demo
