// Level 02's guard and cover rock. The camera looks along +z from the start; the back of the valley
// (z beyond 11, between the pen on the right and the sledging hill on the left) is Dulo's: he stands
// at its far end looking back toward the start, and nobody on the way from the start to the pen and
// up the hill to the goal ever enters his zones. A boulder halfway up the back valley, in his view,
// is the cover rock: sneaking against its near side, the wolf is hidden from him.
#include "tools/demo_content/level02_cover.h"

#include <cmath>
#include <string>

#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

constexpr int ROCK_CLASS = 35;
constexpr int LEVEL02_GUARD_MODEL = 70, COVER_ROCK_MODEL = 71;   // clear of the items' and lures' models (45 to 48)
constexpr int LEVEL02_GUARD_RES = 170, ROCK_RES = 171;
constexpr Vec2 GUARD_HOME{-4.0f, 18.5f};            // (x, z): the far end of the back valley
constexpr int GUARD_YAW_UNITS = 2048;               // faces -z, back toward the start
constexpr Vec2 WATCH_LOWER{-7.5f, 11.0f}, WATCH_UPPER{-0.5f, 19.6f};   // the back valley only
constexpr float COVER_ZONE_FLOOR = -1.0f, ZONE_TOP = 5.0f;
constexpr int LEVEL02_GUARD_MODE = 0x2000 | 0x20000;        // pen guard, slow near home
constexpr int LEVEL02_GUARD_HEAD_SPEED = 2;
constexpr int LEVEL02_GUARD_MAX_ANGLE = 40;
constexpr Vec3 ROCK_AT{-4.0f, 0.0f, 14.0f};
constexpr Vec3 ROCK_LOWER{-0.7f, 0.0f, -0.6f}, ROCK_UPPER{0.7f, 1.1f, 0.6f};   // the cover rock model's box

json zone(const Vec2& lower, const Vec2& upper) {
    return json::array({raw_box(Vec3(lower.x, COVER_ZONE_FLOOR, lower.y), Vec3(upper.x, ZONE_TOP, upper.y))});
}

}  // namespace

void add_level02_cover_models(json& models) {
    models[std::to_string(LEVEL02_GUARD_MODEL)] = {{"directory", "assets/models/dulo"}, {"idle", "head2"}};
    models[std::to_string(COVER_ROCK_MODEL)] = {{"directory", "assets/models/cover_rock"}, {"idle", ""}};
}

void add_level02_cover_entities(json& entities) {
    entities.push_back(entity(GUARD_CLASS, "Dulo", LEVEL02_GUARD_MODEL, LEVEL02_GUARD_RES, Vec3(GUARD_HOME.x, 0.0f, GUARD_HOME.y), GUARD_YAW_UNITS));
    entities.push_back(entity(ROCK_CLASS, "HiddenRocks", COVER_ROCK_MODEL, ROCK_RES, ROCK_AT, 0));
}

void add_level02_cover_solids(json& solids) {
    solids.push_back({{"class_name", "HiddenRocks"}, {"res", ROCK_RES}, {"position", export_point(ROCK_AT)},
                      {"boxes", json::array({raw_box(ROCK_LOWER, ROCK_UPPER)})}});
}

bool write_level02_guard(const std::filesystem::path& data) {
    const json beat = json::array({route_point(-4, 18), route_point(-6, 18), route_point(-2, 18), route_point(-4, 18)});
    const json rules = {{"green", zone(WATCH_LOWER, WATCH_UPPER)},
                        {"orange", zone(WATCH_LOWER, WATCH_UPPER)},   // he spots the wolf anywhere in it
                        {"hiding", json::array()},
                        {"hit", zone(WATCH_LOWER, WATCH_UPPER)},
                        {"authorized", zone(WATCH_LOWER, WATCH_UPPER)},
                        {"routes", json::array({beat})},
                        {"mode", LEVEL02_GUARD_MODE},
                        {"knockout_seconds", 5},
                        {"head_speed", LEVEL02_GUARD_HEAD_SPEED},
                        {"max_angle", LEVEL02_GUARD_MAX_ANGLE},
                        {"head_directory", "assets/models/dulo"}};
    const json sounds = {{"301", "assets/audio/sfx/footstep.wav"}, {"302", "assets/audio/sfx/run_crash.wav"},
                         {"303", "assets/audio/sfx/howl.wav"}};
    return write_json(data / "dulo.json", rules) && write_json(data / "ai_audio.json", sounds);
}

}  // namespace demo
