// The intro of level 01, about six seconds: the camera sweeps in over the field from the plateau, past
// a sheep that trots off towards the flock (its steps sound from its walk clip), and settles behind
// the wolf at its start; the movie hands over through the iris and may be skipped after a second.
// Written in the exported units: raw centimetres with y down, 4096ths of a turn, camera angles as
// the camera's keys store them.
#include "tools/demo_content/intro_movie.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/movie_keys.h"

namespace demo {
namespace {

using engine::Vec3;

constexpr const char* SEQUENCE_PATH = "assets/cinematics/lvl_01_intro/sequence.json";
constexpr const char* MOVIE_NAME = "lvl_01_intro";
constexpr const char* INTRO_LEVEL = "assets/levels/lvl_01";
constexpr int CINE_ID = 2;
constexpr double DURATION = 6.0;
constexpr int STEP_SOUND = 62;   // the sheep's walk clips ask for sound 62 at each step

// An actor turns by (x, -y, -z) of its key.
json actor_yaw(double world_yaw) { return {0, std::lround(-world_yaw * UNITS_PER_RADIAN), 0}; }


json camera_track(const IntroPlaces& places) {
    const Vec3 wolf = places.wolf_start;
    const std::vector<Shot> shots = {
        {0.0, {14.0f, 14.0f, 16.0f}, {2.0f, 0.0f, -2.0f}, 560},
        {2.5, {-6.0f, 6.0f, 0.0f}, {-6.5f, 0.5f, -7.0f}, 640},
        {4.5, wolf + Vec3(1.5f, 2.6f, -5.0f), wolf + Vec3(0.0f, 0.8f, 0.0f), 720},
        {DURATION, wolf + Vec3(0.0f, 2.2f, -4.5f), wolf + Vec3(0.0f, 0.9f, 1.0f), 768},
    };
    json positions = json::array(), rotations = json::array(), focals = json::array();
    for (size_t i = 0; i < shots.size(); ++i) {
        const int mode = i + 1 < shots.size() ? MODE_MIX : MODE_HOLD;
        positions.push_back(key(shots[i].time, mode, movie_point(shots[i].eye)));
        rotations.push_back(key(shots[i].time, mode, camera_look(shots[i].eye, shots[i].target)));
        focals.push_back(key(shots[i].time, mode, {shots[i].focal}));
    }
    return {{"selector", 0}, {"index", 0}, {"records", {record(1, positions), record(2, rotations), record(6, focals)}}};
}

// The sheep trots from the lane towards the flock and slips out of the picture once the camera is
// behind the wolf.
json sheep_track() {
    const Vec3 from{-5.0f, 0.0f, -4.0f}, to{-11.5f, 0.0f, -8.5f};
    const Vec3 d = to - from;
    const double facing = std::atan2(d.x, d.z);   // the sheep's model looks along its +z
    return {{"selector", 2},
            {"index", 31},
            {"records",
             {record(1, {key(0.0, MODE_MIX, movie_point(from)), key(4.5, MODE_HOLD, movie_point(to))}),
              record(2, {key(0.0, MODE_HOLD, actor_yaw(facing))}),
              record(3, {key(0.0, MODE_HOLD, {1}), key(4.5, MODE_HOLD, {2})}),
              record(4, {key(5.0, MODE_HOLD, json::array())})}}};
}

// The wolf waits at its start; the movie ends where the level starts it.
json wolf_track(const IntroPlaces& places) {
    const double yaw = -places.wolf_yaw_units / UNITS_PER_RADIAN;
    return {{"selector", 2},
            {"index", 52},
            {"records",
             {record(1, {key(0.0, MODE_HOLD, movie_point(places.wolf_start))}),
              record(2, {key(0.0, MODE_HOLD, actor_yaw(yaw))}),
              record(3, {key(0.0, MODE_HOLD, {1}), key(3.0, MODE_HOLD, {2})})}}};
}

json sequence(const IntroPlaces& places) {
    return {{"duration", DURATION},
            {"cine_id", CINE_ID},
            {"actors",
             {{"2:31", {{"directory", "assets/models/sheep"}, {"name", "IntroSheep"}, {"animation_ids", {{"1", "walk1"}, {"2", "stand1"}}}}},
              {"2:52",
               {{"directory", "assets/models/tovik_wolf"}, {"name", "IntroWolf"}, {"model", 0},
                {"animation_ids", {{"1", "idle"}, {"2", "idle_stand1"}}}}}}},
            {"tracks", {camera_track(places), sheep_track(), wolf_track(places)}},
            {"sounds", {{std::to_string(STEP_SOUND), "assets/audio/sfx/footstep.wav"}}}};
}

json catalog() {
    return {{"sequences",
             {{MOVIE_NAME,
               {{"source", SEQUENCE_PATH}, {"kind", "intro_cinematic"}, {"return_transition", "iris"},
                {"cine_id", CINE_ID}, {"trigger", "level_entry"}}}}},
            {"entries", {{INTRO_LEVEL, {{"director", "QuilloLessons"}, {"first", MOVIE_NAME}, {"last", MOVIE_NAME}}}}}};
}

}  // namespace

bool write_intro_movie(const std::filesystem::path& root, const IntroPlaces& places) {
    bool ok = write_json(root / SEQUENCE_PATH, sequence(places));
    ok &= write_json(root / CATALOG_PATH, catalog());
    return ok;
}

}  // namespace demo
