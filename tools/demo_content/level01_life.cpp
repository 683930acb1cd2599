// Level 01's ambient life. The camera looks along +z from the start, so +x is on the player's left:
// the pond lies left of the path, the low hill at the far right.
#include "tools/demo_content/level01_life.h"

#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

constexpr int CACTUS_RES = 261;
constexpr Vec3 CACTUS{-2.6f, 0.0f, -6.5f};   // just right of the path, a few steps up it
constexpr int STREAM_SOUND = 501, WIND_SOUND = 502;

// The birds: one over the start, one over the pond and the plateau; each appears at its zone's
// centre while the wolf is in the zone's ground plan, and waits there until it has been out of view.
// The start's bird appears far to the right of the camera at the start, where nobody sees it: its
// arcs and flights carry it in over the path and away, and out of its zone it leaves and comes back.
json birds() {
    return json::array({
        {{"res", 401}, {"directory", "assets/models/bird"}, {"zones", json::array({raw_box(Vec3(-41, 2.5f, -20), Vec3(1, 4.5f, 4))})}},
        {{"res", 402}, {"directory", "assets/models/bird"}, {"zones", json::array({raw_box(Vec3(-2, 3, -6), Vec3(20, 6, 18))})}},
    });
}

// The stream of the pond: heard from the lane to the plateau, loud at the pond; the wind over the
// hill: everywhere in the field, fading linearly with the camera's distance from the hill.
json ambient() {
    return json::array({
        {{"res", 411}, {"sound_id", STREAM_SOUND}, {"pos", export_point(Vec3(7.5f, 0.0f, -2.0f))},
         {"flags", 2 | 8}, {"volume", 220}, {"delay_min", 0}, {"delay_max", 0}, {"max_distance", 0},
         {"boxes", json::array({raw_box(Vec3(-4, -2, -14), Vec3(19, 12, 10))})},
         {"full_volume", json::array({raw_box(Vec3(3.5f, -1, -5.5f), Vec3(11.5f, 9, 1.5f))})}},
        {{"res", 412}, {"sound_id", WIND_SOUND}, {"pos", export_point(Vec3(-11.0f, 1.0f, 11.0f))},
         {"flags", 8 | 16}, {"volume", 110}, {"delay_min", 0}, {"delay_max", 0}, {"max_distance", 45}},
    });
}

json early_polish() {
    return {{"birds", birds()},
            {"ambient", ambient()},
            {"sounds",
             {{std::to_string(STREAM_SOUND), "assets/audio/sfx/stream_loop.wav"},
              {std::to_string(WIND_SOUND), "assets/audio/sfx/wind_loop.wav"}}},
            {"cacti", json::array({{{"res", CACTUS_RES}, {"directory", "assets/models/cactus"}, {"rot_deg", {0, 30, 0}}}})}};
}

// Three butterflies, one of each variant, each fluttering low in its own corner.
json butterflies() {
    auto one = [](int res, int variant, const Vec3& lower, const Vec3& upper) {
        return json{{"res", res}, {"directory", "assets/models/butterfly"}, {"variant", variant},
                    {"zones", json::array({raw_box(lower, upper)})}};
    };
    return {{"radius_m", 1.2},
            {"appearance_frames", 90},
            {"angular_speed", 1.6},
            {"quarter_turn_units", 1024},
            {"vertical_range_m", 0.8},
            {"vertical_speed", 0.4},
            {"butterflies", json::array({one(421, 0, Vec3(-6, 0.4f, -15), Vec3(1.5f, 1.4f, -5)),
                                         one(422, 1, Vec3(4, 0.3f, -6), Vec3(11, 1.3f, 2)),
                                         one(423, 2, Vec3(-16, 1.2f, 6), Vec3(-6, 2.2f, 16))})}};
}

}  // namespace

json level01_life_solids() {
    return json::array({{{"class_name", "Cactus"}, {"res", CACTUS_RES}, {"position", export_point(CACTUS)},
                         {"boxes", json::array({raw_box(Vec3(-0.3f, 0.0f, -0.3f), Vec3(0.3f, 1.9f, 0.3f))})}}});
}

bool write_level01_life(const std::filesystem::path& data) {
    bool ok = write_json(data / "early_polish.json", early_polish());
    ok &= write_json(data / "butterflies.json", butterflies());
    return ok;
}

}  // namespace demo
