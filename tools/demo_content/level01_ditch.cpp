// Level 01's ditch and its fall zone.
#include "tools/demo_content/level01_ditch.h"

#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

// (x, z), whole 2 m ground cells; the camera looks along +z, so -x is on the player's right.
constexpr Vec2 LOWER{-14.0f, -18.0f}, UPPER{-10.0f, -14.0f};
constexpr float DEPTH = 2.5f, WALL = 0.5f, SINK = 0.05f;
constexpr float FALL_HEIGHT = -1.2f;   // lower than any jump from the rim can carry the wolf back up
constexpr int FIRST_RES = 281;

struct Block {
    Vec3 lower, upper;
};

std::vector<Block> blocks() {
    const float top = -SINK, bottom = -DEPTH;
    return {{{LOWER.x - WALL, bottom, LOWER.y}, {LOWER.x, top, UPPER.y}},
            {{UPPER.x, bottom, LOWER.y}, {UPPER.x + WALL, top, UPPER.y}},
            {{LOWER.x, bottom, LOWER.y - WALL}, {UPPER.x, top, LOWER.y}},
            {{LOWER.x, bottom, UPPER.y}, {UPPER.x, top, UPPER.y + WALL}},
            {{LOWER.x, bottom - 0.5f, LOWER.y}, {UPPER.x, bottom, UPPER.y}}};
}

}  // namespace

bool in_level01_ditch(float x, float z) { return x > LOWER.x && x < UPPER.x && z > LOWER.y && z < UPPER.y; }

void add_level01_ditch(engine::MeshBuilder& b) {
    const Color earth(0.32f, 0.23f, 0.15f, 1), floor(0.12f, 0.09f, 0.07f, 1), rim(0.7f, 0.66f, 0.58f, 1);
    for (const Block& k : blocks()) add_block(b, k.lower, k.upper, earth, k.lower.y < -DEPTH ? floor : earth);
    const float w = 0.2f, h = 0.1f;
    add_block(b, {LOWER.x - w, 0, LOWER.y - w}, {UPPER.x + w, h, LOWER.y}, rim, rim);
    add_block(b, {LOWER.x - w, 0, UPPER.y}, {UPPER.x + w, h, UPPER.y + w}, rim, rim);
    add_block(b, {LOWER.x - w, 0, LOWER.y}, {LOWER.x, h, UPPER.y}, rim, rim);
    add_block(b, {UPPER.x, 0, LOWER.y}, {UPPER.x + w, h, UPPER.y}, rim, rim);
}

void add_level01_ditch_solids(json& list) {
    int res = FIRST_RES;
    for (const Block& k : blocks()) {
        const Vec3 at((k.lower.x + k.upper.x) * 0.5f, k.lower.y, (k.lower.z + k.upper.z) * 0.5f);
        list.push_back({{"class_name", "Ditch"}, {"res", res++}, {"position", export_point(at)},
                        {"boxes", json::array({raw_box(k.lower - at, k.upper - at)})}});
    }
}

bool write_level01_fall_zones(const std::filesystem::path& data) {
    return write_json(data / "fall_zones.json",
                      {{"zones", json::array({{{"name", "DitchFall"},
                                               {"min_xz", {LOWER.x, LOWER.y}},
                                               {"max_xz", {UPPER.x, UPPER.y}},
                                               {"fall_height", FALL_HEIGHT}}})}});
}

}  // namespace demo
