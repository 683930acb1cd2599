#pragma once
// Level 03's camera assists, shown with "assists" on in language.cfg's [camera] section: the fixed
// shots of the front button (the gate) and of the seesaw's throw over the wall, and
// two camera zones: one that holds the view towards the gate on the approach to the front button,
// and one behind the gate's wall that pins the eye to a rail above the wall.
#include <filesystem>

namespace demo {

// camera_zones.json, and the camera shot records merged into switches.json and environment.json
// (written before it).
bool write_level03_cameras(const std::filesystem::path& data);

}  // namespace demo
