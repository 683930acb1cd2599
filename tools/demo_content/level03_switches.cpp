// Level 03's pressure buttons and what they drive.
#include "tools/demo_content/level03_switches.h"

#include <string>

#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/level03_shared.h"

namespace demo {
namespace {

// Model folders (also the manifest's model ids) and resource ids.
constexpr int GATE_MODEL = 472, MOBILE_MODEL = 473, LIFT_MODEL = 474, SLAB_MODEL = 475,
              SWITCH_DOOR_MODEL = 476, STONE_MODEL = 477;
// These ids tie the outputs together: the same number appears on an entity, on its record in
// switches.json or mobile_platforms.json, and in a button's target list. Change one here rather
// than at a use, and keep clear of 490 to 496, which the blocks below take.
constexpr int GATE_RES = 481, MOBILE_RES = 482, BACK_BUTTON_RES = 484,
              LIFT_RES = 485, SLAB_RES = 486, SWITCH_DOOR_RES = 487, SWITCH_SHEEP_RES = 488;
constexpr int DOOR_CLASS = 27;   // a plain model: the slab moves it

// In front of the wall.
constexpr Vec3 FRONT_BUTTON{-6.0f, 0.0f, -12.0f};
// The gate's box is 2 m wide about this point, so it fills the opening from x -9 to -7 exactly;
// moving the gate means moving the inner ends of both gate walls too.
constexpr Vec3 GATE{-8.0f, 0.0f, -8.0f};   // in the wall's opening x -9..-7
constexpr float SWITCH_WALL_Z0 = -8.3f, SWITCH_WALL_Z1 = -7.7f, SWITCH_WALL_TOP = 1.4f;
constexpr float SWITCH_LEDGE_TOP = 0.8f, SWITCH_LEDGE_Z0 = -17.0f, SWITCH_LEDGE_Z1 = -14.0f;
constexpr float NEAR_LEDGE_X0 = -10.0f, NEAR_LEDGE_X1 = -8.0f, FAR_LEDGE_X0 = -18.0f, FAR_LEDGE_X1 = -15.0f;
// The platform reaches 1 m either side of its origin, so it covers x -12..-10 at the start and
// -15..-13 at the end, touching a ledge's edge each time. Its box has its top at the origin, hence
// the ledge's height as y.
constexpr Vec3 MOBILE_FROM{-11.0f, SWITCH_LEDGE_TOP, -15.5f}, MOBILE_TO{-14.0f, SWITCH_LEDGE_TOP, -15.5f};
constexpr float MOBILE_SWITCH_SPEED = 2.0f, MOBILE_SPEED_RATIO = 0.5f;   // 1 m/s
// The stone hangs 3.5 m over the path to the gate and crushes what stands under it.
constexpr Vec3 STONE_AT{-8.0f, 3.5f, -10.0f};
// World corners, centred under the stone in x and z; if STONE_AT moves, these must follow by hand.
constexpr Vec3 CRUSH_LOWER{-9.0f, 0.0f, -11.0f}, CRUSH_UPPER{-7.0f, 2.0f, -9.0f};
constexpr int STONE_DELAY_MS = 800;
constexpr float STONE_CRUSH_FRACTION = 0.6f;
// Behind the wall.
constexpr Vec3 SLAB{-6.0f, 0.3f, -4.0f};   // home 0.3 m up; loaded 0.5 m down
// 2^32 - 50 = 4294967246. The value is too large for a 32-bit int, so the constant is 64 bits wide
// and reaches the file as a positive number.
constexpr int64_t SLAB_LOADED = 4294967246;   // -50 cm as the 32-bit field holds it
constexpr int SLAB_SPEED = 1;                 // 0.3 m/s
constexpr Vec3 DOOR{-6.0f, 0.0f, 1.0f};
constexpr float DOOR_WALL_X0 = -9.0f, DOOR_WALL_X1 = -4.0f;
constexpr Vec3 BACK_BUTTON{-10.0f, 0.0f, 1.0f};
constexpr Vec3 LIFT{-13.0f, 0.0f, 0.0f};
// 240 cm equals HIGH_LEDGE_TOP, so the raised lift ends level with the ledge, after 2.4 / 0.6 = 4
// s. The lift's edge at x -14 also meets the ledge's.
constexpr int LIFT_RAISED_CM = 240, LIFT_SPEED = 2;   // to the high ledge at 0.6 m/s
constexpr float HIGH_LEDGE_X0 = -18.0f, HIGH_LEDGE_X1 = -14.0f, HIGH_LEDGE_Z0 = -2.0f, HIGH_LEDGE_Z1 = 2.0f;
constexpr float HIGH_LEDGE_TOP = 2.4f;

// A fixed block in world metres. The drawn scenery and the solid boxes both read this one record,
// so what is seen and what collides stay the same.
struct SwitchBlock {
    const char* name;
    int res;
    Vec3 lower, upper;
};

const SwitchBlock SWITCH_BLOCKS[] = {
    {"SwitchLedgeNear", 490, {NEAR_LEDGE_X0, 0, SWITCH_LEDGE_Z0}, {NEAR_LEDGE_X1, SWITCH_LEDGE_TOP, SWITCH_LEDGE_Z1}},
    {"SwitchLedgeFar", 491, {FAR_LEDGE_X0, 0, SWITCH_LEDGE_Z0}, {FAR_LEDGE_X1, SWITCH_LEDGE_TOP, SWITCH_LEDGE_Z1}},
    {"GateWallLeft", 492, {-7.0f, 0, SWITCH_WALL_Z0}, {-4.0f, SWITCH_WALL_TOP, SWITCH_WALL_Z1}},
    {"GateWallRight", 493, {-19.6f, 0, SWITCH_WALL_Z0}, {-9.0f, SWITCH_WALL_TOP, SWITCH_WALL_Z1}},
    {"DoorWallLeft", 494, {-5.0f, 0, DOOR.z - 0.3f}, {DOOR_WALL_X1, 2.0f, DOOR.z + 0.3f}},
    {"DoorWallRight", 495, {DOOR_WALL_X0, 0, DOOR.z - 0.3f}, {-7.0f, 2.0f, DOOR.z + 0.3f}},
    {"HighLedge", 496, {HIGH_LEDGE_X0, 0, HIGH_LEDGE_Z0}, {HIGH_LEDGE_X1, HIGH_LEDGE_TOP, HIGH_LEDGE_Z1}},
};

// The box is relative to the button's origin. The targets are resource ids; the callers' braces
// make a JSON array of them, even for a single id.
json button(int res, json targets) {
    return {{"res", res},
            {"directory", level03_model_folder(LEVEL03_BUTTON_MODEL)},
            {"boxes", json::array({raw_box(Vec3(-0.5f, 0.0f, -0.5f), Vec3(0.5f, 0.4f, 0.5f))})},
            {"props", {{"0x8", 0}}},
            {"targets", std::move(targets)}};
}

// Buttons and the stone carry no position here; theirs is written with the entities. The gate's
// key is "position" while the lift's and the slab's is "pos".
json switches() {
    const json gate = {{"class_name", "FallingGate"},
                       {"res", GATE_RES},
                       {"position", export_point(GATE)},
                       {"directory", level03_model_folder(GATE_MODEL)},
                       {"boxes", json::array({raw_box(Vec3(-1.0f, 0.0f, -0.15f), Vec3(1.0f, 2.0f, 0.15f), 0)})},
                       {"props", {{"0xc", 0}}}};
    const json lift = {{"res", LIFT_RES},
                       {"directory", level03_model_folder(LIFT_MODEL)},
                       {"pos", export_point(LIFT)},
                       {"props", {{"0xc", LIFT_RAISED_CM}, {"0x10", LIFT_SPEED}}},
                       {"boxes", json::array({raw_box(Vec3(-1.0f, -0.2f, -1.0f), Vec3(1.0f, 0.0f, 1.0f))})}};
    // The property keys differ from the lift's: "0x10" is the loaded height here but the speed
    // there. The box goes 0.9 m down from the slab's top, so at its home height of 0.3 m it still
    // reaches 0.6 m below the ground and leaves no gap under it.
    const json slab = {{"res", SLAB_RES},
                       {"directory", level03_model_folder(SLAB_MODEL)},
                       {"pos", export_point(SLAB)},
                       {"props", {{"0x10", SLAB_LOADED}, {"0x14", SLAB_SPEED}}},
                       {"boxes", json::array({raw_box(Vec3(-1.0f, -0.9f, -1.0f), Vec3(1.0f, 0.0f, 1.0f))})},
                       {"door_resource", SWITCH_DOOR_RES}};
    // The stone's own box is relative to its origin, but the crush zone is passed in world
    // coordinates.
    const json stone = {{"res", LEVEL03_STONE_RES},
                        {"directory", level03_model_folder(STONE_MODEL)},
                        {"boxes", json::array({raw_box(Vec3(-0.6f, -0.5f, -0.6f), Vec3(0.6f, 0.5f, 0.6f))})},
                        {"trigger_delay_ms", STONE_DELAY_MS},
                        {"crush_fraction", STONE_CRUSH_FRACTION},
                        {"crush_zones", json::array({raw_box(CRUSH_LOWER, CRUSH_UPPER)})}};
    // No button targets the slab: it answers to weight and names its door itself.
    return {{"buttons", json::array({button(LEVEL03_FRONT_BUTTON_RES, {GATE_RES, MOBILE_RES, LEVEL03_STONE_RES}),
                                     button(BACK_BUTTON_RES, {LIFT_RES})})},
            {"gates", json::array({gate})},
            {"lifts", json::array({lift})},
            {"weighted_platforms", json::array({slab})},
            {"triggered_stones", json::array({stone})}};
}

json mobile_platforms() {
    return {{"platforms", json::array({{{"res", MOBILE_RES},
                                        {"directory", level03_model_folder(MOBILE_MODEL)},
                                        {"boxes", json::array({raw_box(Vec3(-1.0f, -0.2f, -1.0f), Vec3(1.0f, 0.0f, 1.0f))})},
                                        {"trajectory", json::array({raw_point(MOBILE_FROM), raw_point(MOBILE_TO)})},
                                        {"switch_speed", MOBILE_SWITCH_SPEED},
                                        {"speed_ratio", MOBILE_SPEED_RATIO}}})}};
}

}  // namespace

void add_level03_switch_scenery(engine::MeshBuilder& b) {
    for (const SwitchBlock& block : SWITCH_BLOCKS) add_block(b, block.lower, block.upper, QUARRY_ROCK, lit(QUARRY_ROCK, 1.15f));
    // The gantry the stone hangs from, astride the path.
    add_block(b, Vec3(STONE_AT.x - 1.4f, 0.0f, STONE_AT.z - 0.15f), Vec3(STONE_AT.x - 1.1f, 4.9f, STONE_AT.z + 0.15f), WOOD, WOOD);
    // The posts' inner faces stand 1.1 m from the middle, outside the crush zone's 1 m and the
    // stone's 0.6 m, which leaves a passage 2.2 m wide.
    add_block(b, Vec3(STONE_AT.x + 1.1f, 0.0f, STONE_AT.z - 0.15f), Vec3(STONE_AT.x + 1.4f, 4.9f, STONE_AT.z + 0.15f), WOOD, WOOD);
    add_block(b, Vec3(STONE_AT.x - 1.5f, 4.9f, STONE_AT.z - 0.2f), Vec3(STONE_AT.x + 1.5f, 5.2f, STONE_AT.z + 0.2f), WOOD, lit(WOOD, 1.1f));
    // The crush zone's flagstones, darker, so the danger shows.
    add_block(b, Vec3(CRUSH_LOWER.x, 0.0f, CRUSH_LOWER.z), Vec3(CRUSH_UPPER.x, 0.012f, CRUSH_UPPER.z), QUARRY_DARK, QUARRY_DARK);
}

// Both buttons share one model. The sheep's model is used by the entities below but is not added
// here.
void add_level03_switch_models(json& models) {
    for (int model : {LEVEL03_BUTTON_MODEL, GATE_MODEL, MOBILE_MODEL, LIFT_MODEL, SLAB_MODEL, SWITCH_DOOR_MODEL, STONE_MODEL})
        models[std::to_string(model)] = {{"directory", level03_model_folder(model)}, {"idle", ""}};
}

void add_level03_switch_entities(json& entities) {
    entities.push_back(entity(24, "SensibleButton", LEVEL03_BUTTON_MODEL, LEVEL03_FRONT_BUTTON_RES, FRONT_BUTTON));
    entities.push_back(entity(24, "SensibleButton", LEVEL03_BUTTON_MODEL, BACK_BUTTON_RES, BACK_BUTTON));
    entities.push_back(entity(26, "FallingGate", GATE_MODEL, GATE_RES, GATE));
    // The entity starts on the first point of the trajectory in mobile_platforms.json.
    entities.push_back(entity(118, "RCarpetMobile", MOBILE_MODEL, MOBILE_RES, MOBILE_FROM));
    entities.push_back(entity(52, "TriggedStone", STONE_MODEL, LEVEL03_STONE_RES, STONE_AT));
    entities.push_back(entity(36, "Wooden Lift", LIFT_MODEL, LIFT_RES, LIFT));
    entities.push_back(entity(DOOR_CLASS, "StoneDoor", SWITCH_DOOR_MODEL, SWITCH_DOOR_RES, DOOR));
    entities.push_back(entity(40, "WoodenPlatForm", SLAB_MODEL, SLAB_RES, SLAB));
    // The slab's origin is its top, so the sheep starts 5 cm above the surface, at y 0.35, and its
    // weight holds the door from the start.
    entities.push_back(entity(11, "Sheep", LEVEL03_SHEEP_MODEL, SWITCH_SHEEP_RES, SLAB + Vec3(0.0f, 0.05f, 0.0f)));
}

void add_level03_switch_solids(json& solids) {
    for (const SwitchBlock& s : SWITCH_BLOCKS) {
        // Boxes are stored relative to their position, so the block's centre in x and z becomes
        // the origin, at ground level. HighLedge, x -18..-14, gets its origin at x -16 and a box
        // from -2 to 2.
        const Vec3 at((s.lower.x + s.upper.x) * 0.5f, 0.0f, (s.lower.z + s.upper.z) * 0.5f);
        solids.push_back({{"class_name", s.name}, {"res", s.res}, {"position", export_point(at)},
                          {"boxes", json::array({raw_box(s.lower - at, s.upper - at)})}});
    }
    // The door's body, which the weighted platform lifts with the door's model.
    solids.push_back({{"class_name", "StoneDoor"}, {"res", SWITCH_DOOR_RES}, {"position", export_point(DOOR)},
                      {"boxes", json::array({raw_box(Vec3(-1.0f, 0.0f, -0.2f), Vec3(1.0f, 1.6f, 0.2f))})}});
}

bool write_level03_switches(const std::filesystem::path& data) {
    bool ok = write_json(data / "switches.json", switches());
    // The write stands before the && so that it runs even when the first file failed; the result
    // is true when both succeeded.
    ok = write_json(data / "mobile_platforms.json", mobile_platforms()) && ok;
    return ok;
}

}  // namespace demo
