// Level 02's elastic band. In the back right corner of the valley, behind the sheep pen, a chasm
// without a floor cuts the valley floor from the right fence (x -20 to -11, z 13 to 17), with a strip
// of ground beyond it along the back fence. A tree stands at its front edge: tied there, the wolf can
// jump in and the band pulls it back up. Before the chasm, in the corridor between the pen and the
// right fence, two trees stand in a row at z 11: strung between them the band is a slingshot that
// flings a wolf walking back into it over the chasm, and a sheep grazes between the slingshot and the
// edge, in the band's path when the wolf pulls it back and lets go. The band lies behind the pen. All
// of it is off the way the golden replay walks (the front of the valley, the pen's gate and the steps
// up the hill) and outside the back valley the guard watches (x -7.5 to -0.5).
#include "tools/demo_content/level02_elastic.h"

#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_models/elastic_models.h"

namespace demo {
namespace {

constexpr Vec2 CHASM_LOWER{-20.0f, 13.0f}, CHASM_UPPER{-11.0f, 17.0f};
constexpr float CHASM_DEPTH = 16.0f;   // its walls; below them nothing
constexpr float CHASM_WALL = 0.1f;

constexpr int BAND_CLASS = 42, TREE_CLASS = 45, SHEEP_CLASS = 11;
constexpr int BAND_MODEL = 60, TREE_MODEL = 61, SHEEP_MODEL = 40;
constexpr int BAND_RES = 700, DROP_TREE_RES = 711, SLING_A_RES = 712, SLING_B_RES = 713, BAND_SHEEP_RES = 714;
constexpr Vec3 BAND_AT{-12.0f, 0.0f, 11.2f};
constexpr Vec3 DROP_TREE{-12.5f, 0.0f, 12.6f};
// The return rises to 2.5 m above the edge, then sinks back onto it.
constexpr Vec3 DROP_PULL_UP{-12.5f, 2.5f, 12.3f};
constexpr Vec3 SLING_A{-19.0f, 0.0f, 11.0f}, SLING_B{-16.0f, 0.0f, 11.0f};
constexpr Vec3 SLING_PULL_UP{-17.5f, 2.5f, 10.5f};
constexpr Vec3 SHEEP_AT{-17.5f, 0.0f, 12.2f};
// Where the shot camera watches a sheep fly from: behind the pen's corner, looking across the chasm.
constexpr Vec3 BAND_SHOT_EYE{-10.0f, 5.0f, 9.0f};
constexpr int BAND_SHOT_FOCAL = 520;

const Color CHASM_ROCK(0.45f, 0.43f, 0.47f, 1), DARK_ROCK(0.33f, 0.32f, 0.36f, 1);


}  // namespace

bool level02_in_chasm(float x, float z) {
    return x > CHASM_LOWER.x && x < CHASM_UPPER.x && z > CHASM_LOWER.y && z < CHASM_UPPER.y;
}

void add_level02_chasm_walls(engine::MeshBuilder& b) {
    const float lo = -CHASM_DEPTH;
    const Vec2 l = CHASM_LOWER, u = CHASM_UPPER;
    add_block(b, Vec3(l.x, lo, l.y - CHASM_WALL), Vec3(u.x, 0.0f, l.y), CHASM_ROCK, SNOW);            // the front
    add_block(b, Vec3(l.x, lo, u.y), Vec3(u.x, 0.0f, u.y + CHASM_WALL), CHASM_ROCK, SNOW);            // the far edge
    add_block(b, Vec3(l.x - CHASM_WALL, lo, l.y), Vec3(l.x, 0.0f, u.y), DARK_ROCK, SNOW);       // under the fence
    add_block(b, Vec3(u.x, lo, l.y), Vec3(u.x + CHASM_WALL, 0.0f, u.y), DARK_ROCK, SNOW);       // the inner end
}

void add_level02_elastic_models(json& models) {
    models[std::to_string(BAND_MODEL)] = {{"directory", ELASTIC_BAND_FOLDER}, {"idle", ""}};
    models[std::to_string(TREE_MODEL)] = {{"directory", ELASTIC_TREE_FOLDER}, {"idle", ""}};
}

void add_level02_elastic_entities(json& entities) {
    entities.push_back(entity(BAND_CLASS, "ElasticBand", BAND_MODEL, BAND_RES, BAND_AT, 0));
    entities.push_back(entity(TREE_CLASS, "ElasticTree", TREE_MODEL, DROP_TREE_RES, DROP_TREE, 0));
    entities.push_back(entity(TREE_CLASS, "ElasticTree", TREE_MODEL, SLING_A_RES, SLING_A, 0));
    entities.push_back(entity(TREE_CLASS, "ElasticTree", TREE_MODEL, SLING_B_RES, SLING_B, 2048));
    entities.push_back(entity(SHEEP_CLASS, "Sheep", SHEEP_MODEL, BAND_SHEEP_RES, SHEEP_AT, 0));
}

bool write_level02_elastic(const std::filesystem::path& level_dir) {
    const std::filesystem::path data = level_dir / "data";
    // The band's own record: its native props, two flight profiles for the slingshot (a long one for
    // the wolf, a short one that lands a sheep beyond the chasm) and the camera that follows a shot.
    const json band = {
        {"res", BAND_RES},
        {"props", {{"0x0", 5000}, {"0x4", 500}, {"0xc", 1150}, {"0x10", 2000}}},
        {"launch_profiles", json::array({{{"anchors", {SLING_A_RES, SLING_B_RES}}, {"wolf_only", true}, {"distance", 20}, {"height", 5}},
                                         {{"anchors", {SLING_B_RES, SLING_A_RES}}, {"distance", 6}, {"height", 3}}})},
        {"camera", {{"eye", raw_point(BAND_SHOT_EYE)}, {"focal", BAND_SHOT_FOCAL}}},
    };
    const json trees = json::array({{{"res", DROP_TREE_RES}, {"pull_up_point", raw_point(DROP_PULL_UP)}},
                                    {{"res", SLING_A_RES}, {"pull_up_point", raw_point(SLING_PULL_UP)}},
                                    {{"res", SLING_B_RES}, {"pull_up_point", raw_point(SLING_PULL_UP)}}});
    bool ok = write_json(data / "elastic.json", {{"items", json::array({band})}, {"trees", trees}});
    // The level's tuning over the record: only a band stretched near its limit shoots, so that a shot
    // always carries over the chasm.
    ok &= write_json(data / "port_balance.json", {{"elastic", {{"minimum_launch_charge", 0.8}, {"automatic_launch_hold", 1.0}}}});
    return ok;
}

}  // namespace demo
