// The second demo level, lvl_02: a snowy valley fenced in, built from its data by the foundation
// build. The camera looks along +z from the start, so +x is on the player's left. On the left a
// sledging hill: stone steps climb to a plateau with the level's goal on it, and from the plateau a
// snow slope runs down toward the start, where the wolf slides. On the right a pen holds three sheep;
// near the start lie a lettuce and a snowball that grows as the wolf rolls it, and a boulder the wolf
// rolls lies near the fence on the far right.
// Right of the start a bull sleeps in its paddock, and a stick of dynamite lies outside it; left of the
// start lie three pools (level02_water.cpp).
// The snow takes the wolf's prints everywhere on the valley floor.
#include "tools/demo_content/level02.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/level02_cover.h"
#include "tools/demo_content/level02_elastic.h"
#include "tools/demo_content/level02_items.h"
#include "tools/demo_content/level02_leaves.h"
#include "tools/demo_content/level02_lures.h"
#include "tools/demo_content/level02_mines.h"
#include "tools/demo_content/level02_tools.h"
#include "tools/demo_content/level02_water.h"
#include "tools/demo_content/level02_ice.h"
#include "tools/demo_content/level02_snow.h"
#include "tools/demo_content/level02_raft.h"
#include "tools/demo_content/level02_river.h"

namespace demo {
namespace {

constexpr const char* LEVEL02_DIR = "assets/levels/lvl_02";
constexpr const char* PRINT_TEXTURES[] = {"assets/levels/lvl_02/textures/print_left",
                                          "assets/levels/lvl_02/textures/print_right"};
constexpr int PRINT_SIZE = 24;           // texels on each side; the game lays a print 0.6 m wide

constexpr float LEVEL02_FIELD_HALF = 20.0f;
constexpr int LEVEL02_FIELD_CELLS = 40;          // 1 m cells, fine enough for the pools' banks
constexpr float LEVEL02_FIELD_EDGE = 19.6f;      // the wolf's boundary and the fence along it
constexpr float LAND_SIZE = 128.0f;
constexpr float LAND_CELL = 4.0f;

// The sledging hill: a slope rising along x from its foot to the plateau, between two z lines.
constexpr float SLOPE_FOOT_X = 0.0f, SLOPE_TOP_X = 8.0f, HILL_BACK_X = 16.0f, HILL_BACK_FOOT_X = 18.0f;
constexpr float HILL_Z0 = 2.0f, HILL_Z1 = 14.0f;
constexpr float HILL_TOP = 4.0f;
// The steps up to the plateau, toward +z, each a stone block with a snowy top.
constexpr int STEPS = 5;
constexpr float STEP_X0 = 10.5f, STEP_X1 = 13.5f, LEVEL02_STEP_Z0 = -4.0f, STEP_DEPTH = 1.2f, STEP_RISE = 0.8f;

constexpr Vec3 LEVEL02_SPAWN{0.0f, 0.0f, -14.0f};
constexpr Vec3 LEVEL02_GOAL_CENTRE{12.0f, HILL_TOP, 8.0f};
constexpr float LEVEL02_GOAL_HALF = 2.0f;
// The sheep pen: posts round a rectangle with a gate in its front side.
constexpr Vec2 LEVEL02_PEN_LOWER{-15.0f, 2.0f}, LEVEL02_PEN_UPPER{-8.0f, 10.0f};
constexpr float GATE_X0 = -12.5f, GATE_X1 = -10.5f;
constexpr float PEN_HEIGHT = 1.0f;
constexpr Vec3 LEVEL02_BOULDER{-19.1f, BOULDER_RADIUS + 0.01f, -2.0f};   // the level's first rock, by the far right fence, just clear of the snow

const Color ICE(0.78f, 0.87f, 0.97f, 1), LEVEL02_STONE(0.52f, 0.52f, 0.56f, 1);

// ------------------------------------------------------------------------------------------------
// Ground

// The plateau at the hill's top, the slope below it, and the steep sides; flat snow elsewhere.
float ground_height(float x, float z) {
    if (const float dip = level02_pool_dip(x, z); dip < 0.0f) return dip;
    if (const float dip = level02_river_dip(x, z); dip < 0.0f) return HILL_TOP + dip;
    if (z < HILL_Z0 || z > HILL_Z1) return 0.0f;
    if (x <= HILL_BACK_X) return HILL_TOP * std::clamp((x - SLOPE_FOOT_X) / (SLOPE_TOP_X - SLOPE_FOOT_X), 0.0f, 1.0f);
    return HILL_TOP * std::clamp((HILL_BACK_FOOT_X - x) / (HILL_BACK_FOOT_X - HILL_BACK_X), 0.0f, 1.0f);
}

Vec3 on_ground(float x, float z) { return {x, ground_height(x, z), z}; }

bool on_slope(float x, float z) { return x > SLOPE_FOOT_X && x < SLOPE_TOP_X && z >= HILL_Z0 && z <= HILL_Z1; }

// A grid of cells from (x0, z0), `cells` a side, two triangles a cell facing up; `skip` leaves cells
// out by their centre.
template <typename Height, typename Tint, typename Skip>
void add_grid(engine::MeshBuilder& b, float x0, float z0, int cells, float cell, bool coloured, Height height, Tint tint,
              Skip skip) {
    const int row = cells + 1;
    const uint32_t base = uint32_t(b.arrays().positions.size());
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float x = x0 + float(i) * cell, z = z0 + float(j) * cell;
            if (coloured) {
                const Vec3 n = glm::normalize(Vec3(height(x - 0.5f, z) - height(x + 0.5f, z), 1.0f,
                                                   height(x, z - 0.5f) - height(x, z + 0.5f)));
                b.set_normal(n);
                b.set_color(lit(tint(x, z, i, j), face_light(n)));
            }
            b.add_vertex(Vec3(x, height(x, z), z));
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            if (skip(x0 + (float(i) + 0.5f) * cell, z0 + (float(j) + 0.5f) * cell)) continue;
            const uint32_t a = base + uint32_t(j * row + i);
            b.add_triangle(a, a + uint32_t(row), a + 1);
            b.add_triangle(a + 1, a + uint32_t(row), a + uint32_t(row) + 1);
        }
    }
}

void add_level02_field(engine::MeshBuilder& b, bool coloured) {
    auto tint = [](float x, float z, int i, int j) {
        const float sparkle = 0.94f + 0.06f * speckle(i, j);
        const Color base = level02_pool_bed(on_slope(x - 0.01f, z) ? ICE : SNOW, level02_pool_dip(x, z));
        return Color(base.r * sparkle, base.g * sparkle, base.b * sparkle, 1.0f);
    };
    add_grid(b, -LEVEL02_FIELD_HALF, -LEVEL02_FIELD_HALF, LEVEL02_FIELD_CELLS, 2.0f * LEVEL02_FIELD_HALF / LEVEL02_FIELD_CELLS, coloured, ground_height, tint,
             level02_in_chasm);
}

// Beyond the fence: snow, flat for a while and then rising into hills.
float land_height(float x, float z) {
    const float beyond = std::max(std::fabs(x), std::fabs(z)) - LEVEL02_FIELD_HALF;
    const float rise = std::clamp((beyond - 8.0f) / (LAND_SIZE * 0.5f - LEVEL02_FIELD_HALF - 8.0f), 0.0f, 1.0f);
    return 8.0f * rise * rise * (0.6f + 0.4f * std::sin(x * 0.13f) * std::cos(z * 0.11f));
}

void add_land(engine::MeshBuilder& b) {
    auto height = [](float x, float z) {
        return std::fabs(x) <= LEVEL02_FIELD_HALF && std::fabs(z) <= LEVEL02_FIELD_HALF ? ground_height(x, z) : land_height(x, z);
    };
    auto tint = [](float, float, int i, int j) {
        const float sparkle = 0.9f + 0.08f * speckle(i + 51, j + 17);
        return Color(0.88f * sparkle, 0.9f * sparkle, 0.96f * sparkle, 1.0f);
    };
    add_grid(b, -LAND_SIZE * 0.5f, -LAND_SIZE * 0.5f, int(LAND_SIZE / LAND_CELL), LAND_CELL, true, height, tint,
             [](float cx, float cz) { return std::fabs(cx) < LEVEL02_FIELD_HALF && std::fabs(cz) < LEVEL02_FIELD_HALF; });
}

// ------------------------------------------------------------------------------------------------
// Things on the ground

// Posts every two metres from `from` to `to` with two rails, snow on the post caps.
void add_fence_run(engine::MeshBuilder& b, Vec2 from, Vec2 to, float height) {
    const int posts = std::max(1, int(std::lround(glm::length(to - from) / 2.0f)));
    for (int k = 0; k <= posts; ++k) {
        const Vec2 at = glm::mix(from, to, float(k) / float(posts));
        const Vec3 foot = on_ground(at.x, at.y);
        add_block(b, foot - Vec3(0.1f, 0.1f, 0.1f), foot + Vec3(0.1f, height, 0.1f), WOOD, SNOW);
        if (k == posts) break;
        const Vec2 next = glm::mix(from, to, float(k + 1) / float(posts));
        const Vec3 next_foot = on_ground(next.x, next.y);
        for (float y : {height * 0.4f, height * 0.8f}) add_beam(b, foot + Vec3(0, y, 0), next_foot + Vec3(0, y, 0), 0.05f, WOOD);
    }
}

void add_edge_fence(engine::MeshBuilder& b) {
    const Vec2 corners[] = {{-LEVEL02_FIELD_EDGE, -LEVEL02_FIELD_EDGE}, {LEVEL02_FIELD_EDGE, -LEVEL02_FIELD_EDGE}, {LEVEL02_FIELD_EDGE, LEVEL02_FIELD_EDGE}, {-LEVEL02_FIELD_EDGE, LEVEL02_FIELD_EDGE}};
    for (int side = 0; side < 4; ++side) add_fence_run(b, corners[side], corners[(side + 1) % 4], 1.1f);
}

// The pen's four sides, the front one with its gate left open.
std::vector<std::pair<Vec2, Vec2>> pen_sides() {
    return {{{LEVEL02_PEN_LOWER.x, LEVEL02_PEN_LOWER.y}, {GATE_X0, LEVEL02_PEN_LOWER.y}},
            {{GATE_X1, LEVEL02_PEN_LOWER.y}, {LEVEL02_PEN_UPPER.x, LEVEL02_PEN_LOWER.y}},
            {{LEVEL02_PEN_UPPER.x, LEVEL02_PEN_LOWER.y}, {LEVEL02_PEN_UPPER.x, LEVEL02_PEN_UPPER.y}},
            {{LEVEL02_PEN_UPPER.x, LEVEL02_PEN_UPPER.y}, {LEVEL02_PEN_LOWER.x, LEVEL02_PEN_UPPER.y}},
            {{LEVEL02_PEN_LOWER.x, LEVEL02_PEN_UPPER.y}, {LEVEL02_PEN_LOWER.x, LEVEL02_PEN_LOWER.y}}};
}

// ------------------------------------------------------------------------------------------------
// The bull's paddock, on the player's right of the start: a fenced rectangle with a gate toward the
// start, the bull asleep at its back. Its movement area reaches a little beyond the fence, so that a
// charge at a wolf just outside runs into the fence and skids; the wolf's noisy steps inside the
// fence, or coming close, wake it.

constexpr Vec2 PADDOCK_LOWER{-18.0f, -18.5f}, PADDOCK_UPPER{-7.0f, -8.0f};
constexpr float PADDOCK_GATE_Z0 = -14.5f, PADDOCK_GATE_Z1 = -12.0f;   // in its side toward the start
constexpr float PADDOCK_HEIGHT = 1.3f;
constexpr float PADDOCK_REACH = 1.5f;   // the movement area beyond the fence
constexpr Vec3 BULL_HOME{-15.0f, 0.0f, -13.0f};
constexpr int BULL_RES = 140, BULL_MODEL_RES = 44, PADDOCK_FIRST_RES = 321;
constexpr const char* DUST_TEXTURES[] = {"assets/levels/lvl_02/textures/dust_0", "assets/levels/lvl_02/textures/dust_1"};
constexpr int DUST_SIZE = 16;

std::vector<std::pair<Vec2, Vec2>> paddock_sides() {
    const Vec2 lo = PADDOCK_LOWER, hi = PADDOCK_UPPER;
    return {{{hi.x, lo.y}, {hi.x, PADDOCK_GATE_Z0}}, {{hi.x, PADDOCK_GATE_Z1}, {hi.x, hi.y}},
            {{hi.x, hi.y}, {lo.x, hi.y}}, {{lo.x, hi.y}, {lo.x, lo.y}}, {{lo.x, lo.y}, {hi.x, lo.y}}};
}

json paddock_solids() {
    json list = json::array();
    int res = PADDOCK_FIRST_RES;
    for (const auto& [from, to] : paddock_sides()) {
        const Vec2 mid = (from + to) * 0.5f, half = glm::abs(to - from) * 0.5f + Vec2(0.1f);
        list.push_back({{"class_name", "Fence"}, {"res", res++}, {"position", export_point(Vec3(mid.x, 0.0f, mid.y))},
                        {"boxes", json::array({raw_box(Vec3(-half.x, 0.0f, -half.y), Vec3(half.x, PADDOCK_HEIGHT, half.y))})}});
    }
    return list;
}

// The bull's record and the wildlife sound bank (its loops and its clips' cues).
json wildlife() {
    const Vec2 lo = PADDOCK_LOWER, hi = PADDOCK_UPPER;
    const Vec3 inside_lo(lo.x + 0.2f, -2.0f, lo.y + 0.2f), inside_hi(hi.x - 0.2f, 4.0f, hi.y - 0.2f);
    const Vec3 reach(PADDOCK_REACH, 0.0f, PADDOCK_REACH);
    const json bull = {{"res", BULL_RES},
                       {"directory", "assets/models/bull"},
                       {"boxes", json::array({raw_box(Vec3(-0.45f, 0.0f, -0.9f), Vec3(0.45f, 1.4f, 0.9f))})},
                       {"dust_frames", json::array({DUST_TEXTURES[0], DUST_TEXTURES[1]})},
                       {"asleep", true},
                       {"wake_speed_pct", 100},
                       {"close_wake_distance", 4.0},
                       {"activation_boxes", json::array({raw_box(inside_lo, inside_hi)})},
                       {"movement_boxes", json::array({raw_box(inside_lo - reach, inside_hi + reach)})},
                       {"hit_distance", 1.4},
                       {"retarget_seconds", 1.2},
                       {"charge_speed", 7.0},
                       {"hit_recovery_seconds", 2.5}};
    return {{"bulls", json::array({bull})},
            {"sounds",
             {{"253", "assets/audio/sfx/bull_charge_loop.wav"}, {"202", "assets/audio/sfx/bull_fall_loop.wav"},
              {"254", "assets/audio/sfx/bull_hoof.wav"}, {"255", "assets/audio/sfx/bull_snort.wav"},
              {"256", "assets/audio/sfx/bull_bellow.wav"}}}};
}

// A puff of kicked-up snow: a soft white blob fading to its edge, the second frame more spread out.
engine::Image dust_puff(bool spread) {
    engine::Image image(DUST_SIZE, DUST_SIZE);
    const float radius = spread ? 7.5f : 6.0f, c = DUST_SIZE * 0.5f;
    for (int y = 0; y < DUST_SIZE; ++y) {
        for (int x = 0; x < DUST_SIZE; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c) / radius;
            const float grain = 0.85f + 0.15f * speckle(x + (spread ? 40 : 0), y);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f) * (spread ? 0.55f : 0.75f) * grain;
            image.set_color(x, y, Color(0.93f, 0.94f, 0.97f, a));
        }
    }
    return image;
}

// Snowy pines outside the fence: a trunk and three tiers.
void add_pines(engine::MeshBuilder& b) {
    const Color bark(0.35f, 0.25f, 0.16f, 1), needles(0.12f, 0.3f, 0.2f, 1);
    constexpr int PINES = 22;
    for (int k = 0; k < PINES; ++k) {
        const float angle = engine::TAU * (float(k) + 0.4f * speckle(k, 3)) / float(PINES);
        const float reach = 25.0f + 9.0f * speckle(k, 5), size = 0.9f + 0.6f * speckle(k, 9);
        const float x = reach * std::cos(angle), z = reach * std::sin(angle);
        const Vec3 foot(x, land_height(x, z), z);
        add_block(b, foot - Vec3(0.22f, 0.2f, 0.22f) * size, foot + Vec3(0.22f, 1.4f, 0.22f) * size, bark, bark);
        for (int tier = 0; tier < 3; ++tier) {
            const float w = (1.6f - 0.45f * float(tier)) * size, y0 = (1.0f + 1.1f * float(tier)) * size;
            add_block(b, foot + Vec3(-w, y0, -w), foot + Vec3(w, y0 + 1.2f * size, w), needles, SNOW);
        }
    }
}

struct Step {
    int res;
    Vec3 lower, upper;
};

std::vector<Step> steps() {
    std::vector<Step> out;
    for (int k = 0; k < STEPS; ++k) {
        const float z0 = LEVEL02_STEP_Z0 + STEP_DEPTH * float(k);
        out.push_back({301 + k, {STEP_X0, 0.0f, z0}, {STEP_X1, STEP_RISE * float(k + 1), z0 + STEP_DEPTH}});
    }
    return out;
}

// Red and white poles down both sides of the sledging slope, and the goal's gold frame on the plateau.
void add_markers(engine::MeshBuilder& b) {
    const Color red(0.85f, 0.15f, 0.12f, 1), white(0.97f, 0.97f, 0.97f, 1);
    for (float z : {HILL_Z0 + 0.6f, HILL_Z1 - 0.6f}) {
        for (float x = SLOPE_FOOT_X + 1.0f; x < SLOPE_TOP_X; x += 2.0f) {
            const Vec3 foot = on_ground(x, z);
            for (int band = 0; band < 4; ++band) {
                const float y = 0.3f * float(band);
                add_block(b, foot + Vec3(-0.06f, y, -0.06f), foot + Vec3(0.06f, y + 0.3f, 0.06f), band % 2 ? white : red,
                          band % 2 ? white : red);
            }
        }
    }
    const float lift = 0.02f, rim = 0.25f;
    const Vec3 g = LEVEL02_GOAL_CENTRE;
    add_block(b, g + Vec3(-LEVEL02_GOAL_HALF, 0, -LEVEL02_GOAL_HALF), g + Vec3(LEVEL02_GOAL_HALF, lift, -LEVEL02_GOAL_HALF + rim), GOLD, GOLD);
    add_block(b, g + Vec3(-LEVEL02_GOAL_HALF, 0, LEVEL02_GOAL_HALF - rim), g + Vec3(LEVEL02_GOAL_HALF, lift, LEVEL02_GOAL_HALF), GOLD, GOLD);
    add_block(b, g + Vec3(-LEVEL02_GOAL_HALF, 0, -LEVEL02_GOAL_HALF), g + Vec3(-LEVEL02_GOAL_HALF + rim, lift, LEVEL02_GOAL_HALF), GOLD, GOLD);
    add_block(b, g + Vec3(LEVEL02_GOAL_HALF - rim, 0, -LEVEL02_GOAL_HALF), g + Vec3(LEVEL02_GOAL_HALF, lift, LEVEL02_GOAL_HALF), GOLD, GOLD);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            add_block(b, g + Vec3(sx * LEVEL02_GOAL_HALF - 0.08f, 0, sz * LEVEL02_GOAL_HALF - 0.08f),
                      g + Vec3(sx * LEVEL02_GOAL_HALF + 0.08f, 1.2f, sz * LEVEL02_GOAL_HALF + 0.08f), GOLD, GOLD);
}

std::shared_ptr<engine::Mesh> level02_scenery_mesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    engine::MeshBuilder ground;
    add_level02_field(ground, true);
    add_level02_chasm_walls(ground);
    ground.commit(*mesh, retro_material(), "ground");
    engine::MeshBuilder land;
    add_land(land);
    land.commit(*mesh, retro_material(), "land");
    engine::MeshBuilder things;
    for (const Step& s : steps()) add_block(things, s.lower, s.upper, LEVEL02_STONE, SNOW);
    add_edge_fence(things);
    for (const auto& [from, to] : pen_sides()) add_fence_run(things, from, to, PEN_HEIGHT);
    for (const auto& [from, to] : paddock_sides()) add_fence_run(things, from, to, PADDOCK_HEIGHT);
    const Color trodden(0.8f, 0.8f, 0.78f, 1);
    add_block(things, Vec3(PADDOCK_LOWER.x, 0.0f, PADDOCK_LOWER.y), Vec3(PADDOCK_UPPER.x, 0.02f, PADDOCK_UPPER.y), trodden,
              trodden);
    // Straw in the pen, so that the white sheep stand out from the snow.
    const Color straw(0.86f, 0.74f, 0.42f, 1);
    add_block(things, Vec3(LEVEL02_PEN_LOWER.x, 0.0f, LEVEL02_PEN_LOWER.y), Vec3(LEVEL02_PEN_UPPER.x, 0.03f, LEVEL02_PEN_UPPER.y), straw, straw);
    add_pines(things);
    add_markers(things);
    add_level02_leaf_heap(things);
    add_level02_snow_scenery(things);
    things.commit(*mesh, retro_material(), "props");
    add_level02_water_surfaces(*mesh);
    return mesh;
}

std::shared_ptr<engine::Mesh> level02_collision_mesh(size_t& triangles) {
    engine::MeshBuilder b;
    add_level02_field(b, false);
    add_level02_chasm_walls(b);
    auto mesh = b.build(nullptr, "terrain");
    triangles = mesh->triangle_count();
    return mesh;
}

// A paw print, left or right of the print's middle: a pad and four toes toward the top (the way
// the wolf faces), in a soft blue-grey shadow on the snow.
engine::Image paw_print(bool left) {
    engine::Image image(PRINT_SIZE, PRINT_SIZE);
    const float cx = left ? 7.0f : 17.0f;
    struct Blob {
        float x, y, rx, ry;
    };
    const Blob blobs[] = {{cx, 15.5f, 4.2f, 3.6f}, {cx - 4.0f, 9.0f, 1.6f, 2.0f}, {cx - 1.4f, 6.5f, 1.6f, 2.1f},
                          {cx + 1.4f, 6.5f, 1.6f, 2.1f}, {cx + 4.0f, 9.0f, 1.6f, 2.0f}};
    for (int y = 0; y < PRINT_SIZE; ++y) {
        for (int x = 0; x < PRINT_SIZE; ++x) {
            float inside = 0.0f;
            for (const Blob& blob : blobs) {
                const float dx = (float(x) + 0.5f - blob.x) / blob.rx, dy = (float(y) + 0.5f - blob.y) / blob.ry;
                inside = std::max(inside, 1.0f - (dx * dx + dy * dy));
            }
            const float a = std::clamp(inside * 3.0f, 0.0f, 1.0f) * 0.8f;
            image.set_color(x, y, Color(0.5f, 0.58f, 0.72f, a));
        }
    }
    return image;
}

// ------------------------------------------------------------------------------------------------
// Data

json level02_manifest(size_t triangles) {
    json models = {{"40", {{"directory", "assets/models/sheep"}, {"idle", "stand3"}}},
                   {"41", {{"directory", "assets/models/lettuce"}, {"idle", ""}}},
                   {"42", {{"directory", "assets/models/boulder"}, {"idle", ""}}},
                   {"43", {{"directory", "assets/models/snowball"}, {"idle", ""}}},
                   {std::to_string(BULL_MODEL_RES), {{"directory", "assets/models/bull"}, {"idle", ""}}},
                   {std::to_string(LEVEL02_DYNAMITE_MODEL), level02_dynamite_model()}};
    add_level02_water_models(models);
    add_level02_raft_models(models);
    add_level02_river_models(models);
    add_level02_leaf_models(models);
    return {{"level", "lvl_02"},
            {"models", std::move(models)},
            {"spawn", {{"pos", export_point(LEVEL02_SPAWN)}, {"rot", {0, 0, 0}}}},
            {"collision_triangles", triangles}};
}

constexpr int SNOWBALL_RES = 110;
constexpr Vec3 SNOWBALL{-3.0f, 0.0f, -5.0f};

// The sheep graze in their pen; the level has no guard, so none of them is kept in. Kinds that are
// not built yet stand in as their models.
json level02_entities() {
    json list = json::array({
        entity(11, "Sheep", 40, 101, on_ground(-12.0f, 5.0f), 512),
        entity(11, "Sheep", 40, 102, on_ground(-13.0f, 8.0f), -300),
        entity(11, "Sheep", 40, 103, on_ground(-9.8f, 7.5f), 1400),
        entity(3, "Salad", 41, 120, on_ground(3.0f, -9.0f), 0),
        entity(75, "Snowball", 43, SNOWBALL_RES, SNOWBALL, 0),
        entity(16, "Rock", 42, 49, LEVEL02_BOULDER, 700),
        entity(43, "Bull", BULL_MODEL_RES, BULL_RES, BULL_HOME, -1024),   // asleep, facing the gate
        entity(19, "Trigger", 40, 130, Vec3(0.0f), 0),   // logic only: never built
    });
    add_level02_items(list);
    add_level02_water_entities(list);
    add_level02_raft_entities(list);
    add_level02_river_entities(list);
    add_level02_leaf_entities(list);
    return list;
}

json level02_solid_boxes() {
    json list = json::array();
    for (const Step& s : steps()) {
        const Vec3 at((s.lower.x + s.upper.x) * 0.5f, 0.0f, (s.lower.z + s.upper.z) * 0.5f);
        list.push_back({{"class_name", "Step"}, {"res", s.res}, {"position", export_point(at)},
                        {"boxes", json::array({raw_box(s.lower - at, s.upper - at)})}});
    }
    int res = 311;
    for (const auto& [from, to] : pen_sides()) {
        const Vec2 mid = (from + to) * 0.5f, half = glm::abs(to - from) * 0.5f + Vec2(0.1f);
        list.push_back({{"class_name", "Fence"}, {"res", res++}, {"position", export_point(Vec3(mid.x, 0.0f, mid.y))},
                        {"boxes", json::array({raw_box(Vec3(-half.x, 0.0f, -half.y), Vec3(half.x, PEN_HEIGHT, half.y))})}});
    }
    for (json& fence : paddock_solids()) list.push_back(std::move(fence));
    return list;
}

json level02_checkpoints() {
    const Vec3 c = LEVEL02_SPAWN;
    json entries = json::array({{{"triggers", json::array({raw_box(c + Vec3(-3, -1, -3), c + Vec3(3, 3, 3))})},
                           {"wolf", json::array({raw_box(c + Vec3(-0.5f, 0, -0.5f), c + Vec3(0.5f, 1, 0.5f))})},
                           {"sheep", json::array()},
                           {"joint", false},
                           {"yaw", 0},
                           {"disable_earlier", false}}});
    add_level02_water_checkpoint(entries);
    add_level02_ice_checkpoint(entries);
    return {{"entries", std::move(entries)}};
}

json level02_goals() {
    return json::array({{{"res", 90},
                         {"pos", export_point(LEVEL02_GOAL_CENTRE)},
                         {"box", raw_box(Vec3(-LEVEL02_GOAL_HALF, -0.5f, -LEVEL02_GOAL_HALF), Vec3(LEVEL02_GOAL_HALF, 3.0f, LEVEL02_GOAL_HALF))},
                         {"radius", 3.0}}});
}

// The snow: the whole valley floor takes prints, the paw textures in turn; the snowball's record.
json snow() {
    const float r = 1.2f;   // the full size; it starts at a quarter of it and grows as it rolls
    return {{"records", json::array({{{"res", SNOWBALL_RES},
                                      {"pos", export_point(SNOWBALL)},
                                      {"boxes", json::array({raw_box(Vec3(-r, 0, -r), Vec3(r, 2 * r, r))})},
                                      {"zones", json::array({raw_box(Vec3(-8, -1, -12), Vec3(2, 3, -1))})}}})},
            {"print_zones", json::array({raw_box(Vec3(-LEVEL02_FIELD_HALF, -2, -LEVEL02_FIELD_HALF), Vec3(LEVEL02_FIELD_HALF, 8, LEVEL02_FIELD_HALF))})},
            {"sprites", {{"prints", json::array({PRINT_TEXTURES[0], PRINT_TEXTURES[1]})}}}};
}

// The boulder is a pushable rock: it rolls along x only, a little way toward the fence (its zone keeps
// it on the valley floor), and goes back to its place when the wolf respawns.
json level02_interactions() {
    const float r = BOULDER_RADIUS;
    return {{"rocks", json::array({{{"res", 49},
                                    {"pos", export_point(LEVEL02_BOULDER)},
                                    {"box", raw_box(Vec3(-r), Vec3(r))},
                                    {"props", {{"0x4", 1}, {"0x8", 0}, {"0x2c", 1}}},
                                    {"push_zones", json::array({raw_box(Vec3(-19.2f, -1.0f, -3.0f), Vec3(-5.0f, 3.0f, -1.0f))})}}})}};
}

// The slide box covers the slope, not the plateau above it nor the valley below.
json slopes() {
    return {{"slide_boxes", json::array({raw_box(Vec3(SLOPE_FOOT_X + 0.4f, -1, HILL_Z0 + 0.4f),
                                                 Vec3(SLOPE_TOP_X - 0.1f, HILL_TOP + 2, HILL_Z1 - 0.4f))})}};
}

json level02_player_boundaries() {
    const float e = LEVEL02_FIELD_EDGE;
    return {{"walls", json::array({{{"name", "FieldEdge"},
                                    {"points", {{-e, -e}, {e, -e}, {e, e}, {-e, e}, {-e, -e}}},
                                    {"bottom", -2.0},
                                    {"top", 8.0}}})}};
}

}  // namespace

bool write_level02(const std::filesystem::path& root) {
    const std::filesystem::path level = root / LEVEL02_DIR;
    const std::filesystem::path data = level / "data";
    size_t triangles = 0;
    bool ok = true;
    ok &= write_mesh(level / "scenery.wmesh", *level02_scenery_mesh());
    ok &= write_mesh(level / "collision.wmesh", *level02_collision_mesh(triangles));
    ok &= write_mesh(level / "sky.wmesh", *sky_mesh([](float up) {
        return Color(0.8f - 0.22f * up, 0.85f - 0.18f * up, 0.93f - 0.06f * up, 1.0f);
    }));
    std::filesystem::create_directories(level / "textures");
    ok &= paw_print(true).save_png((root / (std::string(PRINT_TEXTURES[0]) + ".png")).string());
    ok &= paw_print(false).save_png((root / (std::string(PRINT_TEXTURES[1]) + ".png")).string());
    json made_manifest = level02_manifest(triangles), made_entities = level02_entities(), made_solids = level02_solid_boxes();
    add_level02_cover_models(made_manifest["models"]);
    add_level02_elastic_models(made_manifest["models"]);
    add_level02_cover_entities(made_entities);
    add_level02_elastic_entities(made_entities);
    add_level02_cover_solids(made_solids);
    add_level02_lure_models(made_manifest["models"]);
    add_level02_lure_entities(made_entities);
    add_level02_tool_models(made_manifest["models"]);
    add_level02_tool_entities(made_entities);
    add_level02_mine_models(made_manifest["models"]);
    add_level02_mine_entities(made_entities);
    add_level02_snow_models(made_manifest["models"]);
    add_level02_snow_entities(made_entities);
    ok &= write_json(data / "manifest.json", made_manifest);
    ok &= write_json(data / "entities.json", made_entities);
    ok &= write_json(data / "solid_boxes.json", made_solids);
    ok &= write_level02_guard(data);
    ok &= write_json(data / "checkpoints.json", level02_checkpoints());
    ok &= write_json(data / "goals.json", level02_goals());
    ok &= write_json(data / "runtime.json", {{"sounds",
                                              {{"262", "assets/audio/sfx/rock_roll_loop.wav"}, {"68", "assets/audio/sfx/rock_impact.wav"},
                                               {"123", "assets/audio/sfx/snow_roll_loop.wav"}}},
                                             {"mailboxes", json::array()},
                                             {"box", json::object()}});
    ok &= write_json(data / "snow.json", snow());
    ok &= write_json(data / "slopes.json", slopes());
    ok &= write_json(data / "interactions.json", level02_interactions());
    ok &= write_json(data / "player_boundaries.json", level02_player_boundaries());
    ok &= write_json(data / "preview_actors.json", {{"103", {{"clip", "eat"}, {"frozen", true}}}});
    ok &= write_json(data / "background.json", {{"render_clear_rgb", {204, 216, 234}}});
    json made_wildlife = wildlife();
    add_level02_leaf_wildlife(made_wildlife);
    ok &= write_json(data / "wildlife.json", made_wildlife);
    ok &= write_level02_leaf_frames(root);
    ok &= write_level02_water(root);
    ok &= write_level02_raft(root);
    ok &= write_level02_tool_data(root);
    ok &= write_level02_mine_data(root);
    ok &= write_level02_snow_data(root);
    ok &= write_level02_river(root);
    ok &= write_level02_metal_yard(root);
    ok &= write_level02_elastic(level);
    ok &= dust_puff(false).save_png((root / (std::string(DUST_TEXTURES[0]) + ".png")).string());
    ok &= dust_puff(true).save_png((root / (std::string(DUST_TEXTURES[1]) + ".png")).string());
    std::printf("%s level 02 under %s (%zu collision triangles)\n", ok ? "Wrote" : "FAILED writing", root.string().c_str(),
                triangles);
    return ok;
}

}  // namespace demo
