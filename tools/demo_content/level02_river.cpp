// Level 02's frozen river: its dip in the plateau, its freezing water, the crane, the floes and the
// river's file.
#include "tools/demo_content/level02_river.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/level02_shared.h"

namespace demo {
namespace {

// +x is on the player's left looking from the start along +z; the plateau lies at 4 m from x 8 to 16
// and z 2 to 14, the goal on it at x 10 to 14, z 6 to 10.
constexpr float PLATEAU = 4.0f;
constexpr Vec2 RIVER_LOWER{8.4f, 11.4f}, RIVER_UPPER{15.5f, 13.8f};
constexpr float RIVER_DEPTH = 1.5f, RIVER_BANK = 0.8f, RIVER_SURFACE = PLATEAU - 0.3f;
constexpr int64_t TOWARD_MINUS_X = int64_t(1) << 27;
constexpr int CRANE_CLASS = 131, CRANE_RES = 440, CRANE_MODEL = 440;
constexpr int FLOE_RES[] = {441, 442, 443};
constexpr float FLOE_HALF = 0.5f;
// The crane stands on the plateau's edge; its jib, 3.46 m long, rests over the river's last node and
// swings round to set the wolf down at (9.5, 6.74) and the floes at (5.31, 7.84), on the slope.
constexpr Vec3 CRANE_AT{8.1f, PLATEAU, 9.9f};
// Hidden floes wait on the far bank until the river lets them in.
constexpr Vec3 FLOE_AT[] = {{15.2f, PLATEAU, 11.0f}, {14.0f, PLATEAU, 11.0f}, {12.8f, PLATEAU, 11.0f}};
// Downstream along the river's middle, the last under the crane's resting hook.
constexpr Vec3 NODES[] = {{15.0f, 3.0f, 12.6f}, {13.4f, 3.0f, 12.8f}, {11.8f, 3.0f, 12.4f}, {10.3f, 3.0f, 12.8f}, {9.0f, 3.0f, 13.24f}};
constexpr Vec3 RIVER_SHOT_EYE{8.5f, 7.5f, 3.5f};
constexpr int RIVER_SHOT_FOCAL = 420;
constexpr int SHOT_PITCH = 228, SHOT_YAW = 2048;   // angle units: looking up the plateau, a little down
constexpr int HUM_SOUND = 292;

}  // namespace

float level02_river_dip(float x, float z) {
    const float in = std::min({x - RIVER_LOWER.x, RIVER_UPPER.x - x, z - RIVER_LOWER.y, RIVER_UPPER.y - z});
    return in > 0.0f ? -RIVER_DEPTH * std::clamp(in / RIVER_BANK, 0.0f, 1.0f) : 0.0f;
}

void add_level02_river_surface(engine::MeshBuilder& b) {
    const Color frost(0.2f, 0.26f, 0.32f, 1.0f);
    add_block(b, Vec3(RIVER_LOWER.x, RIVER_SURFACE - 0.01f, RIVER_LOWER.y), Vec3(RIVER_UPPER.x, RIVER_SURFACE, RIVER_UPPER.y), frost, frost);
}

nlohmann::json level02_river_water_box() {
    return {{"min", {RIVER_LOWER.x * 100.0f, -RIVER_SURFACE * 100.0f, -RIVER_UPPER.y * 100.0f}},
            {"max", {RIVER_UPPER.x * 100.0f, -(PLATEAU - RIVER_DEPTH) * 100.0f, -RIVER_LOWER.y * 100.0f}},
            {"flags", FREEZING | TOWARD_MINUS_X}};
}

void add_level02_river_entities(nlohmann::json& entities) {
    entities.push_back(entity(CRANE_CLASS, "Crane", CRANE_MODEL, CRANE_RES, CRANE_AT));
    for (size_t i = 0; i < std::size(FLOE_RES); ++i)
        entities.push_back(entity(ICE_CLASS, "SlidingIceCube", LEVEL02_ICE_MODEL, FLOE_RES[i], FLOE_AT[i]));
}

void add_level02_river_models(nlohmann::json& models) {
    models[std::to_string(CRANE_MODEL)] = {{"directory", "assets/models/crane"}, {"idle", "stand"}};
}

bool write_level02_river(const std::filesystem::path& root) {
    const std::filesystem::path data = root / "assets/levels/lvl_02/data";
    json nodes = json::array();
    for (const Vec3& n : NODES) nodes.push_back(raw_point(n));
    json floes = json::array();
    for (int res : FLOE_RES) floes.push_back(res);
    const json river = {
        {"crane", {{"res", CRANE_RES}}},
        {"floes", floes},
        {"water", json::array({level02_river_water_box()})},
        {"trajectory", nodes},
        {"crane_camera", {{"eye", raw_point(RIVER_SHOT_EYE)}, {"rotation", {SHOT_PITCH, SHOT_YAW, 0}}, {"focal", RIVER_SHOT_FOCAL}}}};
    bool ok = write_json(data / "frozen_river.json", river);
    // The floes are sliding ice blocks: our records replace any of the same res, the others are kept.
    json snow = read_object(data / "snow.json");
    json& records = snow["records"];
    if (!records.is_array()) records = json::array();
    for (int res : FLOE_RES) {
        const json record = {{"res", res},
                             {"directory", "assets/models/ice_block"},
                             {"boxes", json::array({raw_box(Vec3(-FLOE_HALF, 0.0f, -FLOE_HALF), Vec3(FLOE_HALF, 2.0f * FLOE_HALF, FLOE_HALF))})},
                             {"props", {{"0x4", 1}, {"0x8", 0}}}};
        auto same = std::find_if(records.begin(), records.end(), [&](const json& r) { return r.is_object() && r.value("res", -1) == res; });
        if (same != records.end()) *same = record;
        else records.push_back(record);
    }
    ok = write_json(data / "snow.json", snow) && ok;
    json bank = read_object(data / "ai_audio.json");
    bank[std::to_string(HUM_SOUND)] = "assets/levels/lvl_02/audio/292.wav";
    ok = write_json(data / "ai_audio.json", bank) && ok;
    return ok;
}

}  // namespace demo
