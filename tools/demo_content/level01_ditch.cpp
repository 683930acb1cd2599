// Level 01's ditch and its fall zone.
#include "tools/demo_content/level01_ditch.h"

#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

// (x, z), whole 2 m ground cells; the camera looks along +z, so -x is on the player's right.
constexpr Vec2 DITCH_LOWER{-14.0f, -18.0f}, DITCH_UPPER{-10.0f, -14.0f};
// SINK keeps the wall tops 5 cm below y 0, so they do not lie in the same plane as ground at that
// height.
constexpr float DITCH_DEPTH = 2.5f, DITCH_WALL = 0.5f, SINK = 0.05f;
constexpr float FALL_HEIGHT = -1.2f;   // lower than any jump from the rim can carry the wolf back up
constexpr int FIRST_RES = 281;

struct DitchBlock {
    Vec3 lower, upper;
};

// The four walls stand outside the opening, which keeps its full 4 m by 4 m, and the floor slab
// comes last. Scenery and solids are both built from this list, so they always match.
std::vector<DitchBlock> blocks() {
    const float top = -SINK, bottom = -DITCH_DEPTH;
    return {{{DITCH_LOWER.x - DITCH_WALL, bottom, DITCH_LOWER.y}, {DITCH_LOWER.x, top, DITCH_UPPER.y}},
            {{DITCH_UPPER.x, bottom, DITCH_LOWER.y}, {DITCH_UPPER.x + DITCH_WALL, top, DITCH_UPPER.y}},
            {{DITCH_LOWER.x, bottom, DITCH_LOWER.y - DITCH_WALL}, {DITCH_UPPER.x, top, DITCH_LOWER.y}},
            {{DITCH_LOWER.x, bottom, DITCH_UPPER.y}, {DITCH_UPPER.x, top, DITCH_UPPER.y + DITCH_WALL}},
            {{DITCH_LOWER.x, bottom - 0.5f, DITCH_LOWER.y}, {DITCH_UPPER.x, bottom, DITCH_UPPER.y}}};
}

}  // namespace

// The y of these Vec2 corners holds z. Points exactly on the border count as outside.
bool in_level01_ditch(float x, float z) { return x > DITCH_LOWER.x && x < DITCH_UPPER.x && z > DITCH_LOWER.y && z < DITCH_UPPER.y; }

void add_level01_ditch(engine::MeshBuilder& b) {
    const Color earth(0.32f, 0.23f, 0.15f, 1), floor(0.12f, 0.09f, 0.07f, 1), rim(0.7f, 0.66f, 0.58f, 1);
    // Only the floor slab starts below -DITCH_DEPTH (-3.0 against the walls' -2.5), so it alone
    // gets the dark top.
    for (const DitchBlock& k : blocks()) add_block(b, k.lower, k.upper, earth, k.lower.y < -DITCH_DEPTH ? floor : earth);
    const float w = 0.2f, h = 0.1f;
    // The first two strips run w past both ends and fill the corners; the other two fit between
    // them without overlapping.
    add_block(b, {DITCH_LOWER.x - w, 0, DITCH_LOWER.y - w}, {DITCH_UPPER.x + w, h, DITCH_LOWER.y}, rim, rim);
    add_block(b, {DITCH_LOWER.x - w, 0, DITCH_UPPER.y}, {DITCH_UPPER.x + w, h, DITCH_UPPER.y + w}, rim, rim);
    add_block(b, {DITCH_LOWER.x - w, 0, DITCH_LOWER.y}, {DITCH_LOWER.x, h, DITCH_UPPER.y}, rim, rim);
    add_block(b, {DITCH_UPPER.x, 0, DITCH_LOWER.y}, {DITCH_UPPER.x + w, h, DITCH_UPPER.y}, rim, rim);
}

void add_level01_ditch_solids(json& list) {
    // Ids follow the order of blocks(), 281 to 285, so reordering that list renumbers the solids.
    int res = FIRST_RES;
    for (const DitchBlock& k : blocks()) {
        // The origin is the middle of the block's underside: the wall from x -14.5 to -14 sits at
        // -14.25, its box reaching 25 cm either way.
        const Vec3 at((k.lower.x + k.upper.x) * 0.5f, k.lower.y, (k.lower.z + k.upper.z) * 0.5f);
        list.push_back({{"class_name", "Ditch"}, {"res", res++}, {"position", export_point(at)},
                        {"boxes", json::array({raw_box(k.lower - at, k.upper - at)})}});
    }
}

// The zone covers the same rectangle as the opening, in world metres with z not mirrored, unlike
// the solids' positions.
bool write_level01_fall_zones(const std::filesystem::path& data) {
    return write_json(data / "fall_zones.json",
                      {{"zones", json::array({{{"name", "DitchFall"},
                                               {"min_xz", {DITCH_LOWER.x, DITCH_LOWER.y}},
                                               {"max_xz", {DITCH_UPPER.x, DITCH_UPPER.y}},
                                               {"fall_height", FALL_HEIGHT}}})}});
}

}  // namespace demo
