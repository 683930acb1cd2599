// Level 02's snow hazards: the ice block and its plate and door, thin ice, a crust and a minefield.
#include "tools/demo_content/level02_snow.h"

#include <fstream>
#include <string>

#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/level02_shared.h"

namespace demo {
namespace {

// +x is on the player's left looking from the start along +z; the pen's left side is its fence at
// x -8, from z 2 to 10.
constexpr int THIN_ICE_CLASS = 76, CRUST_CLASS = 77, MINES_CLASS = 88, BUTTON_CLASS = 24, GATE_CLASS = 26;
constexpr int ICE_RES = 410, LANE_ICE_RES = 411, BALL_ICE_RES = 412, CRUST_RES = 413, MINES_RES = 414, SNOW_BUTTON_RES = 415,
              ICE_DOOR_RES = 416;
constexpr int THIN_ICE_MODEL = 411, CRUST_MODEL = 412, PLATE_MODEL = 413, ICE_DOOR_MODEL = 414;

// The block's lane: along x at z 6, from its place to the pen's fence; the block is 1.2 m a side.
constexpr Vec3 ICE_AT{-2.0f, 0.0f, 6.0f};
constexpr float ICE_HALF = 0.6f;
constexpr Vec3 LANE_LOWER{-7.7f, -1.0f, 5.2f}, LANE_UPPER{-1.0f, 3.0f, 6.8f};
// It knocks the fence with its centre near x -7.3 and comes back 0.9 m onto the plate.
constexpr Vec3 PLATE_AT{-6.4f, 0.0f, 6.0f};
constexpr Vec3 LANE_ICE_AT{-4.6f, 0.0f, 6.0f};
// The snowball's sheet, where it can be rolled from its place toward +z.
constexpr Vec3 BALL_ICE_AT{-3.0f, 0.0f, -1.8f};
constexpr float SHEET_HALF = 1.0f, SHEET_DEPTH = 0.06f;
// The door and the crust side by side behind the lane.
constexpr Vec3 DOOR_AT{-1.8f, 0.0f, 9.4f};
constexpr Vec3 CRUST_AT{-5.0f, 0.0f, 9.4f};
constexpr Vec3 CRUST_HALF{1.0f, 0.7f, 0.35f};
// The minefield left of the start, and its safe path along x between the flags.
constexpr Vec3 FIELD_LOWER{4.5f, -1.0f, -7.6f}, FIELD_UPPER{10.0f, 2.0f, -4.6f};
constexpr float PATH_Z0 = -6.9f, PATH_Z1 = -5.3f;
constexpr float FLAG_STEP = 1.1f;

constexpr const char* EXPLOSION_DIRECTORY = "assets/items/dynamite/explosion";
constexpr int CRACK_SOUND = 128;
constexpr int NO_LURE_MODE = 14;   // the plate beside the pen must not draw its sheep out

// A list's records by res: ours replace any of the same res, the others are kept.
void merge_records(json& list, const json& ours) {
    if (!list.is_array()) list = json::array();
    for (const json& record : ours) {
        bool replaced = false;
        for (json& existing : list)
            if (existing.is_object() && existing.value("res", -1) == record["res"].get<int>()) {
                existing = record;
                replaced = true;
            }
        if (!replaced) list.push_back(record);
    }
}

json sheet(int res, const char* class_name, int class_id, const char* directory, Vec3 half) {
    return {{"res", res}, {"class_id", class_id}, {"class_name", class_name}, {"directory", directory},
            {"boxes", json::array({raw_box(Vec3(-half.x, -half.y, -half.z), Vec3(half.x, 0.0f, half.z))})}};
}

json snow_records() {
    const Vec3 sheet_half(SHEET_HALF, SHEET_DEPTH, SHEET_HALF);
    json crust = sheet(CRUST_RES, "SnowyGround", CRUST_CLASS, "assets/models/snow_crust", CRUST_HALF);
    crust["boxes"] = json::array({raw_box(Vec3(-CRUST_HALF.x, 0.0f, -CRUST_HALF.z), Vec3(CRUST_HALF.x, 2.0f * CRUST_HALF.y, CRUST_HALF.z))});
    return json::array({
        {{"res", ICE_RES},
         {"directory", "assets/models/ice_block"},
         {"boxes", json::array({raw_box(Vec3(-ICE_HALF, 0.0f, -ICE_HALF), Vec3(ICE_HALF, 2.0f * ICE_HALF, ICE_HALF))})},
         {"props", {{"0x4", 1}, {"0x8", 0}}},
         {"zones", json::array({raw_box(LANE_LOWER, LANE_UPPER)})}},
        sheet(LANE_ICE_RES, "IceGround", THIN_ICE_CLASS, "assets/models/thin_ice", sheet_half),
        sheet(BALL_ICE_RES, "IceGround", THIN_ICE_CLASS, "assets/models/thin_ice", sheet_half),
        std::move(crust),
        {{"res", MINES_RES},
         {"zones", json::array({raw_box(FIELD_LOWER, FIELD_UPPER)})},
         {"safe_zones", json::array({raw_box(Vec3(FIELD_LOWER.x - 0.5f, FIELD_LOWER.y, PATH_Z0),
                                             Vec3(FIELD_UPPER.x + 0.5f, FIELD_UPPER.y, PATH_Z1))})}},
    });
}

json switch_records(json switches) {
    merge_records(switches["buttons"], json::array({{{"res", SNOW_BUTTON_RES},
                                                     {"directory", "assets/models/ice_plate"},
                                                     {"boxes", json::array({raw_box(Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0.4f, 0.5f))})},
                                                     {"props", {{"0x8", NO_LURE_MODE}}},
                                                     {"targets", json::array({ICE_DOOR_RES})}}}));
    merge_records(switches["gates"], json::array({{{"res", ICE_DOOR_RES},
                                                   {"class_name", "FallingGate"},
                                                   {"directory", "assets/models/ice_door"},
                                                   {"boxes", json::array({raw_box(Vec3(-1.0f, 0, -0.1f), Vec3(1.0f, 2.0f, 0.1f))})},
                                                   {"props", {{"0xc", 0}}}}}));
    return switches;
}

}  // namespace

void add_level02_snow_models(json& models) {
    models[std::to_string(LEVEL02_ICE_MODEL)] = {{"directory", "assets/models/ice_block"}, {"idle", ""}};
    models[std::to_string(THIN_ICE_MODEL)] = {{"directory", "assets/models/thin_ice"}, {"idle", ""}};
    models[std::to_string(CRUST_MODEL)] = {{"directory", "assets/models/snow_crust"}, {"idle", ""}};
    models[std::to_string(PLATE_MODEL)] = {{"directory", "assets/models/ice_plate"}, {"idle", ""}};
    models[std::to_string(ICE_DOOR_MODEL)] = {{"directory", "assets/models/ice_door"}, {"idle", ""}};
}

void add_level02_snow_entities(json& entities) {
    entities.push_back(entity(ICE_CLASS, "SlidingIceCube", LEVEL02_ICE_MODEL, ICE_RES, ICE_AT));
    entities.push_back(entity(THIN_ICE_CLASS, "IceGround", THIN_ICE_MODEL, LANE_ICE_RES, LANE_ICE_AT));
    entities.push_back(entity(THIN_ICE_CLASS, "IceGround", THIN_ICE_MODEL, BALL_ICE_RES, BALL_ICE_AT));
    entities.push_back(entity(CRUST_CLASS, "SnowyGround", CRUST_MODEL, CRUST_RES, CRUST_AT));
    entities.push_back(entity(MINES_CLASS, "GroundMine", THIN_ICE_MODEL, MINES_RES, (FIELD_LOWER + FIELD_UPPER) * 0.5f * Vec3(1, 0, 1)));
    entities.push_back(entity(BUTTON_CLASS, "SensibleButton", PLATE_MODEL, SNOW_BUTTON_RES, PLATE_AT));
    entities.push_back(entity(GATE_CLASS, "FallingGate", ICE_DOOR_MODEL, ICE_DOOR_RES, DOOR_AT));
}

void add_level02_snow_scenery(engine::MeshBuilder& b) {
    const Color pole(0.95f, 0.95f, 0.95f, 1), red(0.86f, 0.12f, 0.1f, 1);
    for (float z : {PATH_Z0 - 0.1f, PATH_Z1 + 0.1f}) {
        for (float x = FIELD_LOWER.x; x <= FIELD_UPPER.x + 0.01f; x += FLAG_STEP) {
            add_block(b, Vec3(x - 0.03f, 0.0f, z - 0.03f), Vec3(x + 0.03f, 1.1f, z + 0.03f), pole, pole);
            add_block(b, Vec3(x + 0.03f, 0.8f, z - 0.01f), Vec3(x + 0.38f, 1.08f, z + 0.01f), red, red);
        }
    }
}

bool write_level02_snow_data(const std::filesystem::path& root) {
    const std::filesystem::path data = root / "assets/levels/lvl_02/data";
    json snow = read_object(data / "snow.json");
    merge_records(snow["records"], snow_records());
    bool ok = write_json(data / "snow.json", snow);
    ok = write_json(data / "switches.json", switch_records(read_object(data / "switches.json"))) && ok;
    // Shared with the defusable mines: only the explosion is ours, and only when there is none yet.
    json mines = read_object(data / "mines.json");
    if (!mines.contains("explosion")) mines["explosion"] = {{"directory", EXPLOSION_DIRECTORY}};
    ok = write_json(data / "mines.json", mines) && ok;
    json runtime = read_object(data / "runtime.json");
    runtime["sounds"]["124"] = "assets/audio/sfx/snow_roll_loop.wav";   // the block's slide
    runtime["sounds"]["127"] = "assets/audio/sfx/thud.wav";             // its knock
    runtime["sounds"]["97"] = "assets/audio/sfx/blast.wav";             // the mines' blast
    ok = write_json(data / "runtime.json", runtime) && ok;
    json bank = read_object(data / "ai_audio.json");
    bank[std::to_string(CRACK_SOUND)] = "assets/audio/sfx/crunch.wav";
    ok = write_json(data / "ai_audio.json", bank) && ok;
    return ok;
}

}  // namespace demo
