// Level 02's pools: the dip of the valley floor under each, the water boxes, the piranha and the shark.
#include "tools/demo_content/level02_water.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/level02_ice.h"
#include "tools/demo_content/level02_raft.h"
#include "tools/demo_content/level02_river.h"

namespace demo {
namespace {

// Three rectangular pools in one table drive the valley floor's dip, the additive water slabs and
// the water boxes in environment.json, so geometry and data stay in step. The ice, raft and river
// helpers join at those same points, except that the river adds no dip here. The shark and piranha
// take their places from the same rectangles, and their entities and models are linked by shared
// resource numbers. Outlines hold (x, z) in a Vec2, so its y member is the world's z.
struct Pool {
    Vec2 lower, upper;   // the pool's outline on the valley floor (x, z)
    float depth;         // of its floor under the valley floor
    float bank;          // the width over which the bank falls to the floor
    float surface;       // the water's top
};

// +x is on the player's left looking from the start (0, -14) along +z.
const Pool SHALLOW{{4.0f, -12.0f}, {9.0f, -8.0f}, 1.4f, 2.0f, -0.15f};
const Pool PIRANHA_POOL{{11.0f, -12.0f}, {18.0f, -8.0f}, 5.0f, 1.0f, -0.3f};
const Pool SHARK_POOL{{4.0f, -19.0f}, {18.0f, -13.0f}, 5.0f, 1.0f, -0.3f};
// A pool added here gets its dip, surface and water box without further code; the animals name
// their own pools directly.
const Pool POOLS[] = {SHALLOW, PIRANHA_POOL, SHARK_POOL};

constexpr int PIRANHA_CLASS = 117, PIRANHA_RES = 170, PIRANHA_MODEL_RES = 47;
constexpr int SHARK_CLASS = 50, SHARK_RES = 180, SHARK_MODEL_RES = 48;
constexpr float SHARK_DEPTH = 2.5f;
// Kept without an extension because sharks.json stores the bare paths; ".png" is appended when the
// pictures are saved.
constexpr const char* BUBBLE_FRAMES[] = {"assets/levels/lvl_02/textures/bubble_0", "assets/levels/lvl_02/textures/bubble_1"};
constexpr const char* RIPPLE_FRAMES[] = {"assets/levels/lvl_02/textures/ripple_0", "assets/levels/lvl_02/textures/ripple_1"};
constexpr int POOL_FRAME_SIZE = 16;
constexpr Vec3 POOL_CHECKPOINT{2.5f, 0.0f, -10.0f};

// How far inside the outline (x, z) lies; negative outside.
float inside(const Pool& p, float x, float z) {
    // The smallest of the four edge distances wins, so the value grows from the nearest bank:
    // (11.5, -10) in the piranha pool gives min(0.5, 6.5, 2, 2) = 0.5.
    return std::min({x - p.lower.x, p.upper.x - x, z - p.lower.y, p.upper.y - z});
}

json water_box(const Pool& p) {
    // The file's units are hundredths of a metre with y and z negated, so the water's top lands in
    // "min" and the upper z edge becomes the lower one. The piranha pool gives min (1100, 30, 800)
    // and max (1800, 500, 1200).
    return {{"min", {p.lower.x * 100.0f, -p.surface * 100.0f, -p.upper.y * 100.0f}},
            {"max", {p.upper.x * 100.0f, p.depth * 100.0f, -p.lower.y * 100.0f}},
            {"flags", 0}};
}

// Same conversion as the water box, so the depth is written as a positive y: (6.5, -17) becomes
// (650, 250, 1700).
json shark_point(float x, float z) { return {x * 100.0f, SHARK_DEPTH * 100.0f, -z * 100.0f}; }

json sharks() {
    // The route's corners are typed in by hand, 2.5 m inside the outline in x and 2 m in z, clear
    // of the 1 m bank. Moving the pool moves the zone but not the route.
    const Pool& k = SHARK_POOL;
    const json shark = {
        {"res", SHARK_RES},
        {"directory", "assets/models/shark"},
        {"boxes", json::array({raw_box(Vec3(-0.3f, -0.3f, -0.8f), Vec3(0.3f, 0.3f, 0.8f))})},
        {"bubble_frames", json::array({BUBBLE_FRAMES[0], BUBBLE_FRAMES[1]})},
        {"ripple_frames", json::array({RIPPLE_FRAMES[0], RIPPLE_FRAMES[1]})},
        {"route", json::array({shark_point(6.5f, -17.0f), shark_point(15.5f, -17.0f), shark_point(15.5f, -15.0f),
                               shark_point(6.5f, -15.0f)})},
        {"zones", json::array({raw_box(Vec3(k.lower.x, -k.depth, k.lower.y), Vec3(k.upper.x, 1.0f, k.upper.y))})},
        {"detection_distance", 7.0},
        {"detect_height", 4.0},
        {"bite_distance", 1.3},
        {"aim_seconds", 1.0},
        {"lunge_speed", 9.0},
        {"patrol_speed", 2.0},
        {"corner_entry_distance", 1.2},
        {"corner_blend_distance", 2.0},
        {"watch_over_cave", false}};
    return {{"sharks", json::array({shark})},
            {"sounds", {{"310", "assets/audio/sfx/chomp.wav"}, {"311", "assets/audio/sfx/crunch.wav"}}}};
}

// A bubble: a pale ring with a bright glint; the second frame a little larger.
engine::Image bubble(bool large) {
    engine::Image image(POOL_FRAME_SIZE, POOL_FRAME_SIZE);
    const float c = POOL_FRAME_SIZE * 0.5f, r = large ? 7.0f : 5.5f;
    for (int y = 0; y < POOL_FRAME_SIZE; ++y)
        for (int x = 0; x < POOL_FRAME_SIZE; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            // Strongest at r - 1 and gone 1.5 pixels to either side; the large ring thus ends at
            // 7.5, within the frame's half width of 8.
            const float ring = std::clamp(1.0f - std::fabs(d - r + 1.0f) / 1.5f, 0.0f, 1.0f);
            const float glint = std::clamp(1.0f - std::hypot(float(x) - c + r * 0.4f, float(y) - c + r * 0.4f) / 1.8f, 0.0f, 1.0f);
            // Taking the larger alpha keeps the glint at full strength where it meets the ring,
            // instead of adding the two.
            image.set_color(x, y, Color(0.85f, 0.93f, 1.0f, std::max(ring * 0.8f, glint)));
        }
    return image;
}

// A ripple: a thin ring on the water, the second frame a wider, fainter one.
engine::Image ripple(bool wide) {
    engine::Image image(POOL_FRAME_SIZE, POOL_FRAME_SIZE);
    const float c = POOL_FRAME_SIZE * 0.5f, r = wide ? 7.0f : 4.5f;
    for (int y = 0; y < POOL_FRAME_SIZE; ++y)
        for (int x = 0; x < POOL_FRAME_SIZE; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            const float ring = std::clamp(1.0f - std::fabs(d - r) / 1.0f, 0.0f, 1.0f) * (wide ? 0.5f : 0.8f);
            image.set_color(x, y, Color(0.9f, 0.96f, 1.0f, ring));
        }
    return image;
}

}  // namespace

float level02_pool_dip(float x, float z) {
    float dip = 0.0f;
    for (const Pool& p : POOLS) {
        // The dip is linear across the bank and then flat: 0.5 m inside the piranha pool it is
        // -2.5. The shallow pool is 4 m wide with a 2 m bank, so it reaches its full 1.4 only
        // along z = -10.
        const float in = inside(p, x, z);
        if (in > 0.0f) dip = std::min(dip, -p.depth * std::clamp(in / p.bank, 0.0f, 1.0f));
    }
    // Dips are negative, so min keeps the deepest one where areas overlap rather than summing
    // them.
    dip = std::min(dip, level02_ice_dip(x, z));
    dip = std::min(dip, level02_raft_dip(x, z));
    return dip;
}

Color level02_pool_bed(const Color& snow, float dip) {
    const float deep = std::clamp(-dip / 2.0f, 0.0f, 1.0f);   // blue-grey, darker the deeper
    const Color bed(0.36f, 0.5f, 0.6f, 1.0f), dark(0.16f, 0.27f, 0.36f, 1.0f);
    const Color under = bed + (dark - bed) * deep;
    const float wet = std::clamp(-dip / 0.3f, 0.0f, 1.0f);     // the rim stays snowy
    // At dip 0 the snow colour comes back unchanged, so the floor has no seam at the rim; at -0.15
    // it is half blended, and from -0.3 down only the bed colour shows.
    return snow + (under - snow) * wet;
}

// A glassy sheen rather than a solid sheet: additive surfaces are left out of the camera's collision,
// so the follow camera passes through the water's surface.
void add_level02_water_surfaces(engine::Mesh& mesh) {
    engine::MeshBuilder b;
    const Color sheen(0.05f, 0.1f, 0.16f, 1.0f);
    for (const Pool& p : POOLS)
        add_block(b, Vec3(p.lower.x, p.surface - 0.01f, p.lower.y), Vec3(p.upper.x, p.surface, p.upper.y), sheen, sheen);
    // Everything goes into one builder before the commit, so all the water shares a single surface
    // and material.
    add_level02_ice_surface(b);
    add_level02_raft_surface(b);
    add_level02_river_surface(b);
    auto glow = engine::ShaderMaterial::create("shaders/retro_add");
    glow->set_shader_parameter("use_linear_filter", false);
    b.commit(mesh, glow, "water");
}

void add_level02_water_entities(json& entities) {
    const Pool& f = PIRANHA_POOL;
    entities.push_back(entity(PIRANHA_CLASS, "Piranhas", PIRANHA_MODEL_RES, PIRANHA_RES,
                              Vec3((f.lower.x + f.upper.x) * 0.5f, -2.0f, (f.lower.y + f.upper.y) * 0.5f)));
    // Placed on the route's last corner, here in metres with y up, hence the minus sign that
    // shark_point does not need.
    entities.push_back(entity(SHARK_CLASS, "Shark", SHARK_MODEL_RES, SHARK_RES, Vec3(6.5f, -SHARK_DEPTH, -15.0f)));
}

void add_level02_water_models(json& models) {
    // The keys must equal the model numbers given to the entities above.
    models[std::to_string(PIRANHA_MODEL_RES)] = {{"directory", "assets/models/piranha"}, {"idle", "pirana2"}};
    models[std::to_string(SHARK_MODEL_RES)] = {{"directory", "assets/models/shark"}, {"idle", ""}};
}

void add_level02_water_checkpoint(json& entries) {
    const Vec3 c = POOL_CHECKPOINT;
    // The trigger reaches x = 4, exactly the shallow pool's edge, while the wolf's box spans x 2
    // to 3 on the undipped side.
    entries.push_back({{"triggers", json::array({raw_box(c + Vec3(-1.5f, -1, -1.5f), c + Vec3(1.5f, 3, 1.5f))})},
                       {"wolf", json::array({raw_box(c + Vec3(-0.5f, 0, -0.5f), c + Vec3(0.5f, 1, 0.5f))})},
                       {"sheep", json::array()},
                       {"joint", false},
                       {"yaw", 0},
                       {"disable_earlier", false}});
}

bool write_level02_water(const std::filesystem::path& root) {
    const std::filesystem::path data = root / "assets/levels/lvl_02/data";
    json water = json::array();
    for (const Pool& p : POOLS) water.push_back(water_box(p));
    water.push_back(level02_ice_water_box());
    water.push_back(level02_raft_water_box());
    water.push_back(level02_river_water_box());
    // This writes the whole file with "water" alone. write_level02_tool_data reads it back to add
    // "fly_boxes", so it has to run afterwards or its entry is lost.
    bool ok = write_json(data / "environment.json", {{"water", water}});
    ok &= write_json(data / "sharks.json", sharks());
    std::filesystem::create_directories(root / "assets/levels/lvl_02/textures");
    for (int i = 0; i < 2; ++i) {
        // The &= operator does not short-circuit, so a failed save still lets the remaining
        // pictures be written and only turns the result false.
        ok &= bubble(i == 1).save_png((root / (std::string(BUBBLE_FRAMES[i]) + ".png")).string());
        ok &= ripple(i == 1).save_png((root / (std::string(RIPPLE_FRAMES[i]) + ".png")).string());
    }
    return ok;
}

}  // namespace demo
