// The defusable mines of level 02. Level 02's camera looks along +z from the start (0, -14); +x is the
// wolf's left. The mines lie right of the way up the valley (x 0) and below the way back along z -3,
// more than 2.5 m from both, and more than 4 m from each other so that a wolf defusing one stands
// outside the other's ring: the three-beat mine at (-9.5, -5.8) before the paddock's front, the
// four-beat one at (-5, -6.5), 4.7 m on from the mine detector (-3, -11) toward the pen.
#include "tools/demo_content/level02_mines.h"

#include <fstream>
#include <string>

#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

constexpr int MINE_CLASS = 64, MINE_MODEL = 94;
constexpr int THREE_BEAT_RES = 194, FOUR_BEAT_RES = 195;
constexpr Vec3 THREE_BEAT_AT{-9.5f, 0.0f, -5.8f};
constexpr Vec3 FOUR_BEAT_AT{-5.0f, 0.0f, -6.5f};
constexpr const char* MINE_FOLDER = "assets/levels/lvl_02/models/mine";
// The dynamite's explosion, with its clip "boom" and the blast's cue (sound 97).
constexpr const char* EXPLOSION_FOLDER = "assets/items/dynamite/explosion";
constexpr const char* PANEL_PICTURE = "assets/levels/lvl_02/textures/mine_panel";
constexpr const char* BEAT_PICTURE = "assets/levels/lvl_02/textures/mine_beat";
constexpr const char* AUDIO = "assets/levels/lvl_02/audio/";
constexpr int MINE_SOUNDS[] = {125, 126, 131, 132, 214};
constexpr int BLAST_SOUND = 97;
constexpr const char* BLAST_FILE = "assets/audio/sfx/blast.wav";

json mine_entity(int res, const Vec3& at) {
    return {{"class_id", MINE_CLASS}, {"class_name", "DefusableMine"}, {"model_res", MINE_MODEL}, {"res", res},
            {"pos", export_point(at)}, {"rot", {0, 0, 0}}, {"props", json::object()}};
}

}  // namespace

void add_level02_mine_models(json& models) {
    models[std::to_string(MINE_MODEL)] = {{"directory", MINE_FOLDER}, {"idle", ""}};
}

void add_level02_mine_entities(json& entities) {
    entities.push_back(mine_entity(THREE_BEAT_RES, THREE_BEAT_AT));
    entities.push_back(mine_entity(FOUR_BEAT_RES, FOUR_BEAT_AT));
}

bool write_level02_mine_data(const std::filesystem::path& root) {
    const std::filesystem::path data = root / "assets/levels/lvl_02/data";
    json mines = read_object(data / "mines.json");
    // Directions: 0 up, 1 right, 2 left, 3 down.
    mines["mines"] = json::array({{{"res", THREE_BEAT_RES}, {"directory", MINE_FOLDER}, {"pattern", {0, 1, 3}}, {"phase_seconds", 0.0}},
                                  {{"res", FOUR_BEAT_RES}, {"directory", MINE_FOLDER}, {"pattern", {2, 0, 3, 1}}, {"phase_seconds", 1.0}}});
    mines["explosion"] = {{"directory", EXPLOSION_FOLDER}};
    mines["sprites"]["panel"] = PANEL_PICTURE;
    mines["sprites"]["beat"] = BEAT_PICTURE;
    bool ok = write_json(data / "mines.json", mines);
    json runtime = read_object(data / "runtime.json");
    for (int id : MINE_SOUNDS) runtime["sounds"][std::to_string(id)] = std::string(AUDIO) + std::to_string(id) + ".wav";
    runtime["sounds"][std::to_string(BLAST_SOUND)] = BLAST_FILE;
    ok = write_json(data / "runtime.json", runtime) && ok;
    return ok;
}

}  // namespace demo
