// Level 03's movies, played by the level's cinematics director:
// - the intro (cine 2): a sweep from behind the goal over the wall, the seesaw and its sheep and the
//   boulder on its ledge, down to the wolf at the start; it hands over through the iris and may be
//   skipped;
// - the mailbox's hint (cine 5): on the way from the start to the mailbox the view turns to the
//   mailbox and the seesaw while a voice says what the mailbox does; subtitled, it blends back to the
//   wolf's camera over 1.5 s;
// - rock movie 1: once the mailbox has dropped its sealed box onto the seesaw, the boulder rolled to
//   the ledge's edge rolls over it, and its jolt sends the box tumbling down the board's side to the
//   quarry floor, where it opens and frees the lettuce; the boulder is let go over the board's near
//   end, so its landing still throws the sheep. Before the delivery the boulder has no movie.
// The stone over the path to the gate gets its camera shot here too. Every place keeps off the golden
// route (the geyser near x 6, z -13, the ledge's +z push and the path round the wall's left end).
#include "tools/demo_content/level03_movies.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/level03_shared.h"
#include "tools/demo_content/movie_keys.h"
#include "tools/demo_content/mailbox_content.h"

namespace demo {
namespace {

constexpr const char* MOVIES_LEVEL = "assets/levels/lvl_03";
constexpr const char* INTRO_NAME = "lvl_03_intro";
constexpr const char* DIRECTOR = "LevelCinematics";
constexpr int INTRO_ID = 2, MAILBOX_MOVIE_ID = 5, ROCK_MOVIE_ID = 1;
constexpr int NO_MOVIE = 0;   // a tutorial id: the director has no movie for it

constexpr int BOX_RES = 63;

constexpr Vec3 MAILBOX{-3.0f, 0.0f, -12.2f};
// Between the start and the mailbox, short of the place where the wolf strikes it (x -2.25).
constexpr Vec3 HINT_LOWER{-2.0f, -1.0f, -15.5f}, HINT_UPPER{-1.2f, 3.0f, -10.8f};
// The boulder's trigger: the ledge's last half metre before its edge (z -4); its camera box: the
// ledge, the seesaw and the ground either side.
constexpr Vec3 ROCK_TRIGGER_LOWER{-1.0f, 0.0f, -4.6f}, ROCK_TRIGGER_UPPER{1.0f, 3.0f, -4.0f};
constexpr Vec3 ROCK_CAMERA_LOWER{-3.5f, -1.0f, -10.0f}, ROCK_CAMERA_UPPER{3.5f, 4.0f, 3.0f};
// The boulder (radius 0.7) on the ledge (top 1.6) rolls over the edge to hang over the near end.
constexpr Vec3 ROCK_FROM{0.0f, 2.3f, -4.45f}, ROCK_RIM{0.0f, 2.32f, -3.95f}, ROCK_TO{0.0f, 2.3f, -3.5f};
// The box leaves the seesaw's pivot (0, 0.9, -0.8; board top 1.1) down the board's right side.
constexpr Vec3 BOX_FROM{0.0f, 1.12f, -0.8f}, BOX_HOP{-0.6f, 1.45f, -0.75f}, BOX_TO{-1.7f, 0.45f, -0.55f};
constexpr double ROCK_MOVIE_SECONDS = 1.0;
// The stone's fall seen from beside the gate's path.
constexpr Vec3 STONE_EYE{-4.5f, 2.8f, -13.5f}, STONE_TARGET{-8.0f, 1.5f, -10.0f};

json camera_track(const std::vector<Shot>& shots) {
    json positions = json::array(), rotations = json::array(), focals = json::array();
    for (size_t i = 0; i < shots.size(); ++i) {
        const int mode = i + 1 < shots.size() ? MODE_MIX : MODE_HOLD;
        positions.push_back(key(shots[i].time, mode, movie_point(shots[i].eye)));
        rotations.push_back(key(shots[i].time, mode, camera_look(shots[i].eye, shots[i].target)));
        focals.push_back(key(shots[i].time, mode, {shots[i].focal}));
    }
    return {{"selector", 0}, {"index", 0}, {"records", {record(1, positions), record(2, rotations), record(6, focals)}}};
}

json path_track(int selector, int index, const std::vector<std::pair<double, Vec3>>& points) {
    json keys = json::array();
    for (size_t i = 0; i < points.size(); ++i)
        keys.push_back(key(points[i].first, i + 1 < points.size() ? MODE_MIX : MODE_HOLD, movie_point(points[i].second)));
    return {{"selector", selector}, {"index", index}, {"records", {record(1, keys)}}};
}

// ------------------------------------------------------------------------------------------------
// The movies

json wolf_actor() {
    return {{"directory", "assets/models/tovik_wolf"}, {"name", "IntroWolf"}, {"model", 0},
            {"animation_ids", {{"1", "idle"}, {"2", "idle_stand1"}}}};
}

// The wolf waits at its start, facing up the quarry; the movie ends where the level starts it.
json wolf_track() {
    return {{"selector", 2},
            {"index", 52},
            {"records",
             {record(1, {key(0.0, MODE_HOLD, movie_point(LEVEL03_SPAWN))}), record(2, {key(0.0, MODE_HOLD, {0, 0, 0})}),
              record(3, {key(0.0, MODE_HOLD, {1}), key(3.5, MODE_HOLD, {2})})}}};
}

json intro_movie() {
    const std::vector<Shot> shots = {
        {0.0, {6.0f, 7.0f, 14.0f}, {0.0f, 1.0f, 6.0f}, 560},       // behind the goal, over the stacks
        {2.0, {5.0f, 5.5f, 3.0f}, {0.0f, 1.0f, 0.0f}, 620},        // over the wall: the seesaw and its sheep
        {4.0, {2.5f, 4.5f, -9.5f}, {0.0f, 2.0f, -5.0f}, 680},      // the boulder on its ledge
        {6.0, LEVEL03_SPAWN + Vec3(0.0f, 2.2f, -4.5f), LEVEL03_SPAWN + Vec3(0.0f, 0.9f, 1.0f), 768},   // behind the wolf
    };
    return {{"duration", 6.0},
            {"cine_id", INTRO_ID},
            {"actors", {{"2:52", wolf_actor()}}},
            {"tracks", {camera_track(shots), wolf_track()}}};
}

// The view turns to the mailbox, then along the drop onto the seesaw, while the voice speaks.
json mailbox_movie() {
    const std::vector<Shot> shots = {
        {0.0, {-0.5f, 1.8f, -14.5f}, MAILBOX + Vec3(0.0f, 0.9f, 0.0f), 700},
        {2.0, {-1.2f, 2.2f, -14.0f}, MAILBOX + Vec3(0.0f, 1.0f, 0.0f), 760},
        {4.0, {-3.5f, 3.6f, -8.0f}, {0.0f, 1.2f, -0.8f}, 640},
        {5.0, {-3.5f, 3.6f, -8.0f}, {0.0f, 1.2f, -0.8f}, 640},
    };
    return {{"duration", 5.0},
            {"cine_id", MAILBOX_MOVIE_ID},
            {"actors", json::object()},
            {"tracks", {camera_track(shots)}},
            {"voice_path", "assets/audio/voices/lvl_03_mailbox_es.wav"},
            {"text", "$25$Golpea el buzón: su caja cae sobre el balancín.$25$Luego empuja la roca desde la cornisa."},
            {"return_blend_seconds", 1.5}};
}

// The boulder ("1:55", the level's boulder) rolls over the ledge's edge; the box ("1:56", the
// mailbox's placed box) tumbles off the seesaw. The camera watches from the right of the seesaw.
json rock_movie() {
    const std::vector<Shot> shots = {
        {0.0, {-4.5f, 3.4f, -5.5f}, {0.0f, 1.6f, -3.0f}, 600},
        {ROCK_MOVIE_SECONDS, {-4.8f, 3.0f, -4.0f}, {-0.6f, 1.0f, -1.8f}, 600},
    };
    return {{"duration", ROCK_MOVIE_SECONDS},
            {"cine_id", ROCK_MOVIE_ID},
            {"actors",
             {{"1:55", {{"directory", "assets/models/boulder"}, {"name", "RollingBoulder"}, {"resource", LEVEL03_BOULDER_RES}}},
              {"1:56", {{"directory", mailbox::BOX_DIRECTORY}, {"name", "TumblingBox"}, {"resource", BOX_RES}}}}},
            {"tracks",
             {camera_track(shots),
              path_track(1, 55, {{0.0, ROCK_FROM}, {0.55, ROCK_RIM}, {ROCK_MOVIE_SECONDS, ROCK_TO}}),
              path_track(1, 56, {{0.0, BOX_FROM}, {0.35, BOX_HOP}, {ROCK_MOVIE_SECONDS, BOX_TO}})}}};
}

// ------------------------------------------------------------------------------------------------
// The level's data

json triggers() {
    return json::array({{{"cine_id", MAILBOX_MOVIE_ID}, {"activation", json::array({raw_box(HINT_LOWER, HINT_UPPER)})}}});
}

json audit() {
    return {{"level", "lvl_03"},
            {"intro_cine_id", INTRO_ID},
            {"tutorial_cine_ids", {0, 3}},
            {"sequences", json::array({{{"cine_id", INTRO_ID}}, {{"cine_id", MAILBOX_MOVIE_ID}}, {{"cine_id", ROCK_MOVIE_ID}}})}};
}

json* record_with(json& list, int res) {
    if (!list.is_array()) return nullptr;
    for (json& entry : list)
        if (entry.is_object() && entry.value("res", -1) == res) return &entry;
    return nullptr;
}

// The mailbox's box is a placed one, so that the rock movie can carry it by its resource id.
bool add_placed_box(const std::filesystem::path& data) {
    json runtime = mailbox::read_json(data / "runtime.json", json::object());
    json* mailbox = record_with(runtime["mailboxes"], LEVEL03_MAILBOX_RES);
    if (!mailbox) return false;
    json placed = mailbox::box_record();
    placed["res"] = BOX_RES;
    (*mailbox)["placed_boxes"] = json::array({placed});
    return write_json(data / "runtime.json", runtime);
}

// After the delivery the boulder at the ledge's edge asks for rock movie 1; before it, for none.
bool add_boulder_movie(const std::filesystem::path& data) {
    json interactions = mailbox::read_json(data / "interactions.json", json::object());
    json* rock = record_with(interactions["rocks"], LEVEL03_BOULDER_RES);
    if (!rock) return false;
    (*rock)["props"]["0x24"] = ROCK_MOVIE_ID;
    (*rock)["props"]["0x28"] = NO_MOVIE;
    (*rock)["cine_trigger"] = json::array({raw_box(ROCK_TRIGGER_LOWER, ROCK_TRIGGER_UPPER)});
    (*rock)["cine_camera_box"] = json::array({raw_box(ROCK_CAMERA_LOWER, ROCK_CAMERA_UPPER)});
    return write_json(data / "interactions.json", interactions);
}

bool add_stone_shot(const std::filesystem::path& data) {
    json switches = mailbox::read_json(data / "switches.json", json::object());
    json* stone = record_with(switches["triggered_stones"], LEVEL03_STONE_RES);
    if (!stone) return false;
    (*stone)["camera"] = mailbox::camera_shot(STONE_EYE, STONE_TARGET);
    return write_json(data / "switches.json", switches);
}

// The intro opens the level: the catalogue lists it and plans the level's entry with the director.
bool add_to_catalog(const std::filesystem::path& root) {
    json catalog = mailbox::read_json(root / CATALOG_PATH, json::object());
    catalog["sequences"][INTRO_NAME] = {{"source", std::string(MOVIES_LEVEL) + "/cinematics/sequence_" + std::to_string(INTRO_ID) + ".json"},
                                        {"kind", "intro_cinematic"},
                                        {"return_transition", "iris"},
                                        {"cine_id", INTRO_ID},
                                        {"trigger", "level_entry"}};
    catalog["entries"][MOVIES_LEVEL] = {{"director", DIRECTOR}, {"first", INTRO_NAME}, {"last", INTRO_NAME}};
    return write_json(root / CATALOG_PATH, catalog);
}

}  // namespace

bool write_level03_movies(const std::filesystem::path& root) {
    const std::filesystem::path level = root / MOVIES_LEVEL;
    const std::filesystem::path data = level / "data";
    const std::filesystem::path movies = level / "cinematics";
    bool ok = write_json(data / "cinematic_triggers.json", triggers());
    ok = write_json(data / "import_audit.json", audit()) && ok;
    ok = write_json(movies / ("sequence_" + std::to_string(INTRO_ID) + ".json"), intro_movie()) && ok;
    ok = write_json(movies / ("sequence_" + std::to_string(MAILBOX_MOVIE_ID) + ".json"), mailbox_movie()) && ok;
    ok = write_json(movies / ("sequence_" + std::to_string(ROCK_MOVIE_ID) + ".json"), rock_movie()) && ok;
    ok = add_placed_box(data) && ok;
    ok = add_boulder_movie(data) && ok;
    ok = add_stone_shot(data) && ok;
    ok = add_to_catalog(root) && ok;
    return ok;
}

}  // namespace demo
