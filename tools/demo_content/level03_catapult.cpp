#include "tools/demo_content/level03_catapult.h"

#include <cmath>
#include <fstream>
#include <utility>
#include <string>

#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/level03_shared.h"

namespace demo {
namespace {

constexpr int CATAPULT_MODEL = 556, CATAPULT_ROCK_MODEL = 565, CATAPULT_GUARD_MODEL = 566;
constexpr int CATAPULT_RES = 560, ROCK_A_RES = 561, ROCK_B_RES = 562, CATAPULT_BUTTON_RES = 563, CATAPULT_SHEEP_RES = 564, CATAPULT_GUARD_RES = 569;
constexpr int SIDEWAYS_REVERSED_YAW = 1024;   // the bucket toward +z

constexpr Vec3 CATAPULT{16.0f, 0.0f, -14.0f};
// The arm: its base 0.8 m up, segments of 1.2, 1.0 and 0.8 m; the bucket 0.9 x 0.35 x 0.9.
constexpr float ARM_BASE_CM = 80.0f;
constexpr float ARM[3] = {1.2f, 1.0f, 0.8f};
constexpr Vec3 BUCKET_HALF{0.45f, 0.175f, 0.45f};
// The throw at power 512 lands in front of the pen; 3 m more or less at full or no power.
constexpr Vec3 ARC_MIDDLE{16.0f, 7.0f, -2.0f}, ARC_END{16.0f, 0.0f, 5.0f};
constexpr float MAX_THROW_OFFSET = 3.0f;
// The plate on the ground beside the bucket, on the side away from the stair: the wolf steps on it to
// throw what lies in the bucket, or from inside the bucket puts a rock down onto it to be thrown itself.
// (A second plate wired to the catapult would fight this one over its single switch.)
constexpr Vec3 BUTTON{15.0f, 0.0f, -11.0f};
// By the stair, off the walk from the start and clear of the quarry's back wall, where the camera would be.
constexpr Vec3 ROCK_A{18.8f, 0.0f, -8.5f}, ROCK_B{18.9f, 0.0f, -7.0f};
constexpr Vec3 CATAPULT_SHEEP{16.0f, 0.0f, 9.5f};
// The flight's shot: high behind the catapult and to its left, where it sees over the rock wall into
// the pen, looking down the throw.
constexpr Vec3 CATAPULT_SHOT_EYE{13.0f, 8.0f, -16.5f};
constexpr float CATAPULT_SHOT_FOCAL = 1000.0f;   // about 42 degrees
// The pen's guard stands where a full-power throw comes down, looking back at the catapult; it sees and
// catches the wolf only inside the pen.
constexpr Vec3 GUARD{16.0f, 0.0f, 8.5f};
constexpr int GUARD_YAW = 2048;        // faces -z
constexpr Vec3 CATAPULT_PEN_LOWER{13.7f, -1.0f, 6.2f}, CATAPULT_PEN_UPPER{18.3f, 5.0f, 11.8f};
constexpr int CATAPULT_GUARD_MODE = 0x2000;     // pen guard: the chase ends at the pen's fence
constexpr int CATAPULT_GUARD_HEAD_SPEED = 2, CATAPULT_GUARD_MAX_ANGLE = 45, GUARD_KNOCKOUT_SECONDS = 6;

struct CatapultBlock {
    const char* name;
    int res;
    Vec3 lower, upper;
    bool wood;
};

// The wall the throw clears, the stair beside the bucket (climbed from the wall's side toward the
// catapult: 0.7, 1.35 and 2.0 m, its top step just under the bucket's floor, so a rock put down from it
// lands in the bucket and the wolf walks in) and the pen's fences.
const CatapultBlock CATAPULT_BLOCKS[] = {
    {"CatapultWall", 570, {12.0f, 0, -4.0f}, {19.6f, 3.2f, -3.0f}, false},
    {"CatapultStairLow", 571, {16.7f, 0, -9.4f}, {17.6f, 0.7f, -8.6f}, false},
    {"CatapultStairMiddle", 578, {16.7f, 0, -10.2f}, {17.6f, 1.35f, -9.4f}, false},
    {"CatapultStairHigh", 572, {16.7f, 0, -11.8f}, {17.6f, 2.0f, -10.2f}, false},
    {"PenFenceFront", 573, {13.5f, 0, 6.0f}, {15.0f, 0.7f, 6.2f}, true},
    {"PenFenceFrontB", 574, {17.0f, 0, 6.0f}, {18.5f, 0.7f, 6.2f}, true},
    {"PenFenceLeft", 575, {18.3f, 0, 6.0f}, {18.5f, 0.7f, 12.0f}, true},
    {"PenFenceRight", 576, {13.5f, 0, 6.0f}, {13.7f, 0.7f, 12.0f}, true},
    {"PenFenceBack", 577, {13.5f, 0, 11.8f}, {18.5f, 0.7f, 12.0f}, true},
};

json read_or(const std::filesystem::path& path, json fallback) {
    std::ifstream in(path);
    json doc = json::parse(in, nullptr, false);
    return doc.is_discarded() || doc.type() != fallback.type() ? fallback : doc;
}

json catapult_record() {
    const Vec3 bucket_at = CATAPULT + Vec3(0.0f, 1.9f, 3.0f);
    return {{"res", CATAPULT_RES},
            {"directory", level03_model_folder(CATAPULT_MODEL)},
            {"pos", export_point(CATAPULT)},
            {"rot", {0, SIDEWAYS_REVERSED_YAW, 0}},
            {"props", {{"0x10", ARM_BASE_CM}, {"0x20", 0}}},
            {"arm_lengths", {ARM[0], ARM[1], ARM[2]}},
            {"model_boxes", json::array({raw_box(-BUCKET_HALF, BUCKET_HALF, 1)})},
            // At the winding wheel, on the catapult's right-hand side (+x).
            {"activation", json::array({raw_box(CATAPULT + Vec3(0.3f, 0.0f, -1.0f), CATAPULT + Vec3(2.5f, 1.5f, 0.5f))})},
            {"trajectory", json::array({raw_point(bucket_at), raw_point(ARC_MIDDLE), raw_point(ARC_END)})},
            {"max_throw_offset", MAX_THROW_OFFSET},
            {"camera", {{"eye", raw_point(CATAPULT_SHOT_EYE)}, {"focal", CATAPULT_SHOT_FOCAL}}}};
}

json catapult_guard_rules() {
    const json pen = json::array({raw_box(CATAPULT_PEN_LOWER, CATAPULT_PEN_UPPER)});
    const json beat = json::array({route_point(GUARD.x, GUARD.z), route_point(GUARD.x - 1.0f, GUARD.z),
                                   route_point(GUARD.x + 1.0f, GUARD.z), route_point(GUARD.x, GUARD.z)});
    return {{"green", pen},        {"orange", pen},   {"hiding", json::array()}, {"hit", pen},
            {"authorized", pen},   {"routes", json::array({beat})},              {"mode", CATAPULT_GUARD_MODE},
            {"knockout_seconds", GUARD_KNOCKOUT_SECONDS},                        {"head_speed", CATAPULT_GUARD_HEAD_SPEED},
            {"max_angle", CATAPULT_GUARD_MAX_ANGLE}, {"head_directory", "assets/models/dulo"}};
}

json rock_record(int res) {
    return {{"res", res}, {"directory", level03_model_folder(CATAPULT_ROCK_MODEL)},
            {"boxes", json::array({raw_box(Vec3(-0.25f, 0.0f, -0.25f), Vec3(0.25f, 0.4f, 0.25f))})}};
}

}  // namespace

void add_level03_catapult_scenery(engine::MeshBuilder& b) {
    for (const CatapultBlock& block : CATAPULT_BLOCKS)
        add_block(b, block.lower, block.upper, block.wood ? WOOD : QUARRY_ROCK, block.wood ? lit(WOOD, 1.1f) : lit(QUARRY_DARK, 1.2f));
}

void add_level03_catapult_models(json& models) {
    models[std::to_string(CATAPULT_MODEL)] = {{"directory", level03_model_folder(CATAPULT_MODEL)}, {"idle", "stand1"}};
    models[std::to_string(CATAPULT_ROCK_MODEL)] = {{"directory", level03_model_folder(CATAPULT_ROCK_MODEL)}, {"idle", "stand"}};
    models[std::to_string(CATAPULT_GUARD_MODEL)] = {{"directory", "assets/models/dulo"}, {"idle", "head2"}};
    if (!models.contains(std::to_string(LEVEL03_BUTTON_MODEL)))
        models[std::to_string(LEVEL03_BUTTON_MODEL)] = {{"directory", level03_model_folder(LEVEL03_BUTTON_MODEL)}, {"idle", ""}};
}

void add_level03_catapult_entities(json& entities) {
    entities.push_back(entity(56, "Catapult", CATAPULT_MODEL, CATAPULT_RES, CATAPULT, SIDEWAYS_REVERSED_YAW));
    entities.push_back(entity(65, "SmallRock", CATAPULT_ROCK_MODEL, ROCK_A_RES, ROCK_A));
    entities.push_back(entity(65, "SmallRock", CATAPULT_ROCK_MODEL, ROCK_B_RES, ROCK_B));
    entities.push_back(entity(24, "SensibleButton", LEVEL03_BUTTON_MODEL, CATAPULT_BUTTON_RES, BUTTON));
    entities.push_back(entity(11, "Sheep", LEVEL03_SHEEP_MODEL, CATAPULT_SHEEP_RES, CATAPULT_SHEEP));
    entities.push_back(entity(GUARD_CLASS, "Dulo", CATAPULT_GUARD_MODEL, CATAPULT_GUARD_RES, GUARD, GUARD_YAW));
}

void add_level03_catapult_solids(json& solids) {
    for (const CatapultBlock& s : CATAPULT_BLOCKS) {
        const Vec3 at((s.lower.x + s.upper.x) * 0.5f, 0.0f, (s.lower.z + s.upper.z) * 0.5f);
        solids.push_back({{"class_name", s.name}, {"res", s.res}, {"position", export_point(at)},
                          {"boxes", json::array({raw_box(s.lower - at, s.upper - at)})}});
    }
}

bool write_level03_catapult(const std::filesystem::path& data) {
    bool ok = write_json(data / "catapults.json", {{"rules", json::object()},
                                                   {"catapults", json::array({catapult_record()})},
                                                   {"small_rocks", json::array({rock_record(ROCK_A_RES), rock_record(ROCK_B_RES)})}});
    // The button joins the level's switches; the winding, firing and crack sounds its sound table.
    json switches = read_or(data / "switches.json", json::object());
    json& buttons = switches["buttons"];
    if (!buttons.is_array()) buttons = json::array();
    buttons.push_back({{"res", CATAPULT_BUTTON_RES},
                       {"directory", level03_model_folder(LEVEL03_BUTTON_MODEL)},
                       {"boxes", json::array({raw_box(Vec3(-0.5f, 0.0f, -0.5f), Vec3(0.5f, 0.4f, 0.5f))})},
                       {"props", {{"0x8", 0}}},
                       {"targets", {CATAPULT_RES}}});
    ok = write_json(data / "switches.json", switches) && ok;
    json runtime = read_or(data / "runtime.json", json::object());
    runtime["sounds"]["118"] = "assets/levels/lvl_03/audio/118.wav";
    runtime["sounds"]["263"] = "assets/levels/lvl_03/audio/263.wav";
    runtime["sounds"]["171"] = "assets/levels/lvl_03/audio/171.wav";
    ok = write_json(data / "runtime.json", runtime) && ok;
    // The pen's guard: its rules, and its steps and bark where the level has none of its own.
    ok = write_json(data / "dulo.json", catapult_guard_rules()) && ok;
    json bank = read_or(data / "ai_audio.json", json::object());
    for (const auto& [id, path] : {std::pair<const char*, const char*>{"301", "assets/audio/sfx/footstep.wav"},
                                   {"302", "assets/audio/sfx/run_crash.wav"}, {"303", "assets/audio/sfx/howl.wav"}})
        if (!bank.contains(id)) bank[id] = path;
    ok = write_json(data / "ai_audio.json", bank) && ok;
    return ok;
}

}  // namespace demo
