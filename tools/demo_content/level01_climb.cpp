// Level 01's cliff. The camera looks along +z from the start; right of the start (toward -x) a cliff
// 2.5 m high turns its face toward the start. The ivy on its left stretch reaches the top: the wolf
// grabs it with the action key, climbs with the movement keys and, climbing past the ivy's end, vaults
// onto the cliff. The ivy on its right stretch stops short of the top: the wolf hangs there at its
// upper edge and lets go with the action key or jumps off with the jump key. The golden replay's
// route goes up the path and left toward the pond, never near it.
#include "tools/demo_content/level01_climb.h"

#include "engine/render/mesh_builder.h"
#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

// Two blocks: the deep one behind the stretch that reaches the top, so that the vault (which keeps
// its speed until it lands) comes down on the cliff; the shallow one behind the other stretch.
constexpr Vec3 CLIFF_LOWER{-18.0f, 0.0f, -13.0f}, CLIFF_UPPER{-14.2f, 2.5f, -7.0f};
constexpr Vec3 SHELF_LOWER{-14.2f, 0.0f, -13.0f}, SHELF_UPPER{-11.0f, 2.5f, -10.5f};
constexpr int CLIFF_RES = 341, SHELF_RES = 342;
constexpr float ZONE_DEPTH = 0.7f;       // in front of the face, where the wolf's body stands
constexpr float CLIFF_ZONE_FLOOR = -0.2f;
constexpr float IVY_OUT = 0.03f;         // the ivy stands this far out of the face
// The stretches of the face (x ranges) and the tops of their zones.
constexpr float VAULT_X0 = -17.2f, VAULT_X1 = -14.6f, VAULT_TOP = 2.2f;
constexpr float HOLD_X0 = -13.8f, HOLD_X1 = -11.8f, HOLD_TOP = 0.9f;
constexpr float PAW_REACH = 1.2f;       // the climbing wolf's paws are this far above its feet
constexpr int FACING_START = 0;          // heading 0: the wall lies toward +z from the climbing wolf

// The climbing rules of the level: speed in m/s, acceleration and deceleration in m/s^2.
constexpr double CLIMB_SPEED = 2.2, CLIMB_ACCELERATION = 9.0, CLIMB_DECELERATION = 12.0, WALL_PUSH_SECONDS = 0.25;

const Color CLIFF_ROCK(0.55f, 0.5f, 0.44f, 1), ROCK_TOP(0.46f, 0.6f, 0.3f, 1);
const Color IVY(0.18f, 0.48f, 0.16f, 1), IVY_DARK(0.12f, 0.36f, 0.12f, 1);

json zone(int index, float x0, float x1, float top, bool clamp_top) {
    json record = raw_box(Vec3(x0, CLIFF_ZONE_FLOOR, CLIFF_LOWER.z - ZONE_DEPTH), Vec3(x1, top, CLIFF_LOWER.z));
    record["index"] = index;
    record["heading"] = FACING_START;
    record["clamp_top"] = clamp_top;
    return record;
}

// Ivy over a stretch of the face: leafy bands, alternately light and dark.
void add_ivy(engine::MeshBuilder& b, float x0, float x1, float top) {
    constexpr float BAND = 0.25f;
    const float z = CLIFF_LOWER.z - IVY_OUT;
    int i = 0;
    for (float y = 0.0f; y < top; y += BAND, ++i) {
        const Color c = i % 2 ? IVY_DARK : IVY;
        add_block(b, Vec3(x0, y, z), Vec3(x1, std::min(top, y + BAND), CLIFF_LOWER.z), c, c);
    }
}

}  // namespace

void add_level01_climb(engine::MeshBuilder& b) {
    add_block(b, CLIFF_LOWER, CLIFF_UPPER, CLIFF_ROCK, ROCK_TOP);
    add_block(b, SHELF_LOWER, SHELF_UPPER, CLIFF_ROCK, ROCK_TOP);
    add_ivy(b, VAULT_X0, VAULT_X1, CLIFF_UPPER.y);
    add_ivy(b, HOLD_X0, HOLD_X1, HOLD_TOP + PAW_REACH);
}

json level01_climb_solids() {
    json list = json::array();
    auto add = [&](int res, const Vec3& lower, const Vec3& upper) {
        const Vec3 at = (lower + upper) * 0.5f * Vec3(1, 0, 1);
        list.push_back({{"class_name", "Cliff"}, {"res", res}, {"position", export_point(at)},
                        {"boxes", json::array({raw_box(lower - at, upper - at)})}});
    };
    add(CLIFF_RES, CLIFF_LOWER, CLIFF_UPPER);
    add(SHELF_RES, SHELF_LOWER, SHELF_UPPER);
    return list;
}

bool write_level01_climb(const std::filesystem::path& data) {
    const json file = {{"zones", json::array({zone(0, VAULT_X0, VAULT_X1, VAULT_TOP, false),
                                              zone(1, HOLD_X0, HOLD_X1, HOLD_TOP, true)})},
                       {"speed", CLIMB_SPEED},
                       {"acceleration", CLIMB_ACCELERATION},
                       {"deceleration", CLIMB_DECELERATION},
                       {"wall_push_seconds", WALL_PUSH_SECONDS}};
    return write_json(data / "climb.json", file);
}

}  // namespace demo
