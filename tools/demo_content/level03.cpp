// The third demo level, lvl_03: a quarry, built from its data by the foundation build. The camera
// looks along +z from the start, so +x is on the player's left. Ahead of the start two stone blocks
// rise as steps to a ledge, on which a boulder lies; beyond the ledge's edge a seesaw runs along z,
// its near end right under the edge and a sheep standing on its far end; beyond the seesaw a quarry
// wall crosses the pit, and behind the wall lies the goal. The wolf rolls the boulder off the ledge:
// it comes down on the near end and the sheep flies over the wall into the goal, and the wolf walks
// round the wall's left end to join it. Jumping from the ledge onto the near end (the ledge is the
// board's ejection box) throws whatever stands on the far end too. Stacks of cut stone line the path
// round the wall's left end and close the goal's far and right sides.
#include "tools/demo_content/level03.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/level03_cameras.h"
#include "tools/demo_content/level03_mailbox.h"
#include "tools/demo_content/level03_shared.h"
#include "tools/demo_content/level03_switches.h"
#include "tools/demo_content/level03_catapult.h"

namespace demo {
namespace {

constexpr const char* LEVEL03_DIR = "assets/levels/lvl_03";
constexpr const char* LEVEL03_SCENE_FILE = "scenes/levels/Level03.scene.json";

constexpr float LEVEL03_FIELD_HALF = 20.0f;
constexpr int LEVEL03_FIELD_CELLS = 20;
constexpr float LEVEL03_FIELD_EDGE = 19.6f;      // the wolf's boundary
constexpr float CLIFF_HEIGHT = 7.0f;     // the quarry's sides beyond it

// The steps and the ledge, across x -2..2.
constexpr float BLOCK_X0 = -2.0f, BLOCK_X1 = 2.0f;
constexpr float LEVEL03_STEP_Z0 = -10.7f, LEVEL03_LEDGE_Z0 = -9.5f, LEVEL03_LEDGE_Z1 = -4.0f;
constexpr float STEP_TOP = 0.8f, LEVEL03_LEDGE_TOP = 1.6f;
// The boulder on the ledge, rolled along +z only.
constexpr Vec3 LEVEL03_BOULDER{0.0f, LEVEL03_LEDGE_TOP + BOULDER_RADIUS, -5.0f};
// The seesaw along z: 6 m long, its near end under the ledge's edge.
constexpr float BOARD_HALF_LENGTH = 3.0f, BOARD_HALF_WIDTH = 0.7f, BOARD_TOP = 0.2f;
constexpr Vec3 PIVOT{0.0f, 0.9f, -0.8f};
constexpr float TILT_LIMIT_DEGREES = 15.0f;
constexpr Vec3 SEESAW_SHEEP{0.0f, PIVOT.y + BOARD_TOP + 0.05f, 1.6f};
constexpr int LEVEL03_SHEEP_RES = 101;
// The wall across the pit and the goal behind it.
constexpr float WALL_X0 = -7.0f, WALL_X1 = 7.0f, LEVEL03_WALL_Z0 = 3.6f, LEVEL03_WALL_Z1 = 4.2f, LEVEL03_WALL_TOP = 2.6f;
constexpr Vec3 ARC_TOP{0.0f, 6.0f, 5.5f};
constexpr Vec3 LEVEL03_GOAL_CENTRE{0.0f, 0.0f, 9.5f};
constexpr float LEVEL03_GOAL_HALF = 2.5f;

const Color SAND(0.78f, 0.7f, 0.56f, 1);
const Color GRAVEL(0.68f, 0.64f, 0.58f, 1);

struct QuarryBlock {
    const char* name;
    int res;
    Vec3 lower, upper;
};

const QuarryBlock QUARRY_BLOCKS[] = {
    {"Step", 301, {BLOCK_X0, 0.0f, LEVEL03_STEP_Z0}, {BLOCK_X1, STEP_TOP, LEVEL03_LEDGE_Z0}},
    {"Ledge", 302, {BLOCK_X0, 0.0f, LEVEL03_LEDGE_Z0}, {BLOCK_X1, LEVEL03_LEDGE_TOP, LEVEL03_LEDGE_Z1}},
    {"Wall", 303, {WALL_X0, 0.0f, LEVEL03_WALL_Z0}, {WALL_X1, LEVEL03_WALL_TOP, LEVEL03_WALL_Z1}},
    // Stacks of cut stone that line the path round the wall and close the goal's far side.
    {"StackLeft", 304, {10.5f, 0.0f, -7.0f}, {12.0f, 1.2f, 12.5f}},
    {"StackBack", 305, {-5.0f, 0.0f, 11.5f}, {10.5f, 1.2f, 12.5f}},
    {"StackRight", 306, {-5.0f, 0.0f, 6.5f}, {-3.0f, 1.2f, 11.5f}},
};

// ------------------------------------------------------------------------------------------------
// Meshes

void add_level03_field(engine::MeshBuilder& b, bool coloured) {
    const float cell = 2.0f * LEVEL03_FIELD_HALF / LEVEL03_FIELD_CELLS;
    const int row = LEVEL03_FIELD_CELLS + 1;
    const uint32_t base = uint32_t(b.arrays().positions.size());
    for (int j = 0; j <= LEVEL03_FIELD_CELLS; ++j) {
        for (int i = 0; i <= LEVEL03_FIELD_CELLS; ++i) {
            if (coloured) {
                b.set_normal(Vec3(0, 1, 0));
                const float grain = 0.9f + 0.1f * speckle(i + 3, j + 11);
                b.set_color(lit(Color(SAND.r * grain, SAND.g * grain, SAND.b * grain, 1), face_light(Vec3(0, 1, 0))));
            }
            b.add_vertex(Vec3(-LEVEL03_FIELD_HALF + float(i) * cell, 0.0f, -LEVEL03_FIELD_HALF + float(j) * cell));
        }
    }
    for (int j = 0; j < LEVEL03_FIELD_CELLS; ++j) {
        for (int i = 0; i < LEVEL03_FIELD_CELLS; ++i) {
            const uint32_t a = base + uint32_t(j * row + i);
            b.add_triangle(a, a + uint32_t(row), a + 1);
            b.add_triangle(a + 1, a + uint32_t(row), a + uint32_t(row) + 1);
        }
    }
}

// The quarry's sides: terraced cliffs of cut stone all round, beyond the boundary.
void add_cliffs(engine::MeshBuilder& b) {
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < 10; ++k) {
            const float along = -LEVEL03_FIELD_HALF + 4.0f * float(k);
            const float height = CLIFF_HEIGHT * (0.75f + 0.25f * speckle(side, k));
            const Color c = (k + side) % 2 ? QUARRY_ROCK : QUARRY_DARK;
            Vec3 lo, hi;
            if (side == 0) lo = {along, 0, LEVEL03_FIELD_HALF}, hi = {along + 4, height, LEVEL03_FIELD_HALF + 3};
            else if (side == 1) lo = {along, 0, -LEVEL03_FIELD_HALF - 3}, hi = {along + 4, height, -LEVEL03_FIELD_HALF};
            else if (side == 2) lo = {LEVEL03_FIELD_HALF, 0, along}, hi = {LEVEL03_FIELD_HALF + 3, height, along + 4};
            else lo = {-LEVEL03_FIELD_HALF - 3, 0, along}, hi = {-LEVEL03_FIELD_HALF, height, along + 4};
            add_block(b, lo, hi, c, lit(c, 1.1f));
        }
    }
}

void add_goal_frame(engine::MeshBuilder& b) {
    const Vec3 g = LEVEL03_GOAL_CENTRE;
    const float lift = 0.02f, rim = 0.25f, h = LEVEL03_GOAL_HALF;
    add_block(b, g + Vec3(-h, 0, -h), g + Vec3(h, lift, -h + rim), GOLD, GOLD);
    add_block(b, g + Vec3(-h, 0, h - rim), g + Vec3(h, lift, h), GOLD, GOLD);
    add_block(b, g + Vec3(-h, 0, -h), g + Vec3(-h + rim, lift, h), GOLD, GOLD);
    add_block(b, g + Vec3(h - rim, 0, -h), g + Vec3(h, lift, h), GOLD, GOLD);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            add_block(b, g + Vec3(sx * h - 0.08f, 0, sz * h - 0.08f), g + Vec3(sx * h + 0.08f, 1.2f, sz * h + 0.08f), GOLD, GOLD);
}

std::shared_ptr<engine::Mesh> level03_scenery_mesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    engine::MeshBuilder ground;
    add_level03_field(ground, true);
    ground.commit(*mesh, retro_material(), "ground");
    engine::MeshBuilder things;
    for (const QuarryBlock& block : QUARRY_BLOCKS) add_block(things, block.lower, block.upper, QUARRY_ROCK, lit(QUARRY_ROCK, 1.15f));
    add_cliffs(things);
    // The seesaw's trestle under its pivot (the board itself is its own model).
    add_block(things, Vec3(PIVOT.x - 0.9f, 0.0f, PIVOT.z - 0.2f), Vec3(PIVOT.x - 0.75f, PIVOT.y - 0.1f, PIVOT.z + 0.2f), WOOD, WOOD);
    add_block(things, Vec3(PIVOT.x + 0.75f, 0.0f, PIVOT.z - 0.2f), Vec3(PIVOT.x + 0.9f, PIVOT.y - 0.1f, PIVOT.z + 0.2f), WOOD, WOOD);
    // A gravel path from the ledge round the wall's left end to the goal.
    add_block(things, Vec3(2.0f, 0.0f, -5.5f), Vec3(10.5f, 0.015f, -3.5f), GRAVEL, GRAVEL);
    add_block(things, Vec3(8.5f, 0.0f, -3.5f), Vec3(10.5f, 0.015f, 11.5f), GRAVEL, GRAVEL);
    add_block(things, Vec3(2.5f, 0.0f, 9.5f), Vec3(8.5f, 0.015f, 11.5f), GRAVEL, GRAVEL);
    add_goal_frame(things);
    add_level03_switch_scenery(things);
    add_level03_catapult_scenery(things);
    things.commit(*mesh, retro_material(), "props");
    return mesh;
}

std::shared_ptr<engine::Mesh> level03_collision_mesh(size_t& triangles) {
    engine::MeshBuilder b;
    add_level03_field(b, false);
    auto mesh = b.build(nullptr, "terrain");
    triangles = mesh->triangle_count();
    return mesh;
}

// ------------------------------------------------------------------------------------------------
// Data

json level03_manifest(size_t triangles) {
    json made = {{"level", "lvl_03"},
            {"models",
             {{std::to_string(LEVEL03_SHEEP_MODEL), {{"directory", "assets/models/sheep"}, {"idle", "stand3"}}},
              {std::to_string(LEVEL03_BOULDER_MODEL), {{"directory", "assets/models/boulder"}, {"idle", ""}}}}},
            {"spawn", {{"pos", export_point(LEVEL03_SPAWN)}, {"rot", {0, 0, 0}}}},
            {"collision_triangles", triangles}};
    add_level03_switch_models(made["models"]);
    add_level03_catapult_models(made["models"]);
    return made;
}

json level03_entities() {
    json list = json::array({entity(11, "Sheep", LEVEL03_SHEEP_MODEL, LEVEL03_SHEEP_RES, SEESAW_SHEEP, 0),
                             entity(16, "Rock", LEVEL03_BOULDER_MODEL, LEVEL03_BOULDER_RES, LEVEL03_BOULDER, 0)});
    add_level03_switch_entities(list);
    add_level03_catapult_entities(list);
    return list;
}

json level03_solid_boxes() {
    json list = json::array();
    for (const QuarryBlock& s : QUARRY_BLOCKS) {
        const Vec3 at((s.lower.x + s.upper.x) * 0.5f, 0.0f, (s.lower.z + s.upper.z) * 0.5f);
        list.push_back({{"class_name", s.name}, {"res", s.res}, {"position", export_point(at)},
                        {"boxes", json::array({raw_box(s.lower - at, s.upper - at)})}});
    }
    add_level03_switch_solids(list);
    add_level03_catapult_solids(list);
    return list;
}

// The boulder rolls along z only, and goes back onto the ledge when the wolf respawns.
json level03_interactions() {
    const float r = BOULDER_RADIUS;
    return {{"rocks", json::array({{{"res", LEVEL03_BOULDER_RES},
                                    {"pos", export_point(LEVEL03_BOULDER)},
                                    {"box", raw_box(Vec3(-r), Vec3(r))},
                                    {"props", {{"0x4", 0}, {"0x8", 1}, {"0x2c", 1}}},
                                    {"push_zones", json::array()}}})}};
}

// The seesaw: yaw a quarter turn, so that it runs along z; its positive end (toward -z) lies under
// the ledge, which is that side's ejection box. Bodies on the far end fly over the wall into the goal.
json environment() {
    const float l = BOARD_HALF_LENGTH, w = BOARD_HALF_WIDTH;
    const json far_arc = json::array({raw_point(Vec3(0)), raw_point(ARC_TOP), raw_point(LEVEL03_GOAL_CENTRE)});
    const json seesaw = {{"res", LEVEL03_SEESAW_RES},
                         {"directory", "assets/models/seesaw"},
                         {"pos", export_point(PIVOT)},
                         {"rot_deg", {0, 90, 0}},
                         {"boxes", json::array({raw_box(Vec3(-l, -BOARD_TOP, -w), Vec3(l, BOARD_TOP, w))})},
                         {"props", {{"0x20", 0}, {"0x24", TILT_LIMIT_DEGREES}, {"0x28", 0}}},
                         {"ejection_boxes", json::array({nullptr, raw_box(Vec3(BLOCK_X0, LEVEL03_LEDGE_TOP, LEVEL03_LEDGE_Z0),
                                                                          Vec3(BLOCK_X1, LEVEL03_LEDGE_TOP + 2.5f, LEVEL03_LEDGE_Z1))})},
                         {"trajectories", json::array({far_arc, nullptr})}};
    return {{"water", json::array()}, {"seesaws", json::array({seesaw})}};
}

json level03_checkpoints() {
    const Vec3 c = LEVEL03_SPAWN;
    return {{"entries", json::array({{{"triggers", json::array({raw_box(c + Vec3(-3, -1, -3), c + Vec3(3, 3, 3))})},
                                      {"wolf", json::array({raw_box(c + Vec3(-0.5f, 0, -0.5f), c + Vec3(0.5f, 1, 0.5f))})},
                                      {"sheep", json::array()},
                                      {"joint", false},
                                      {"yaw", 0},
                                      {"disable_earlier", false}}})}};
}

json level03_goals() {
    return json::array({{{"res", 90},
                         {"pos", export_point(LEVEL03_GOAL_CENTRE)},
                         {"box", raw_box(Vec3(-LEVEL03_GOAL_HALF, -0.5f, -LEVEL03_GOAL_HALF), Vec3(LEVEL03_GOAL_HALF, 3.0f, LEVEL03_GOAL_HALF))},
                         {"radius", 3.0}}});
}

json level03_player_boundaries() {
    const float e = LEVEL03_FIELD_EDGE;
    return {{"walls", json::array({{{"name", "QuarryEdge"},
                                    {"points", {{-e, -e}, {e, -e}, {e, e}, {-e, e}, {-e, -e}}},
                                    {"bottom", -2.0},
                                    {"top", 8.0}}})}};
}

json level03_scene() {
    return {{"type", "ImportedLevel"},
            {"name", "Level03"},
            {"settings", {{"asset_directory", LEVEL03_DIR}, {"foundation_mode", true}}},
            {"children",
             json::array({{{"instance", "scenes/player/Tovik"}, {"name", "Player"}},
                          {{"type", "Node"}, {"name", "HUD"}},
                          {{"type", "AudioPlayer"}, {"name", "BGMPlayer"}},
                          {{"type", "StaticBody"},
                           {"name", "Collision"},
                           {"settings", {{"collision_layer", 1}, {"collision_mask", 1}, {"triangle_mesh", std::string(LEVEL03_DIR) + "/collision"}}}},
                          {{"type", "WorldEnvironment"},
                           {"name", "Environment"},
                           {"settings",
                            {{"background_color", {0.78f, 0.82f, 0.9f}}, {"ambient_color", {0.9f, 0.88f, 0.84f}}, {"ambient_energy", 1.0}}}}})}};
}

}  // namespace

bool write_level03(const std::filesystem::path& root) {
    const std::filesystem::path level = root / LEVEL03_DIR;
    const std::filesystem::path data = level / "data";
    size_t triangles = 0;
    bool ok = true;
    ok &= write_mesh(level / "scenery.wmesh", *level03_scenery_mesh());
    ok &= write_mesh(level / "collision.wmesh", *level03_collision_mesh(triangles));
    ok &= write_mesh(level / "sky.wmesh", *sky_mesh([](float up) {
        return Color(0.86f - 0.25f * up, 0.84f - 0.16f * up, 0.8f - 0.02f * up, 1.0f);
    }));
    ok &= write_json(data / "manifest.json", level03_manifest(triangles));
    ok &= write_json(data / "entities.json", level03_entities());
    ok &= write_json(data / "solid_boxes.json", level03_solid_boxes());
    ok &= write_json(data / "checkpoints.json", level03_checkpoints());
    ok &= write_json(data / "goals.json", level03_goals());
    ok &= write_json(data / "runtime.json", {{"sounds", {{"262", "assets/audio/sfx/rock_roll_loop.wav"}, {"68", "assets/audio/sfx/rock_impact.wav"}}},
                                             {"mailboxes", json::array()},
                                             {"box", json::object()}});
    ok &= write_json(data / "interactions.json", level03_interactions());
    ok &= write_json(data / "environment.json", environment());
    ok &= write_json(data / "player_boundaries.json", level03_player_boundaries());
    ok &= write_json(data / "background.json", {{"render_clear_rgb", {200, 208, 226}}});
    ok &= write_json(root / LEVEL03_SCENE_FILE, level03_scene());
    ok &= write_level03_mailbox(data);
    ok &= write_level03_switches(data);
    ok &= write_level03_cameras(data);
    ok &= write_level03_catapult(data);
    std::printf("%s level 03 under %s (%zu collision triangles)\n", ok ? "Wrote" : "FAILED writing", root.string().c_str(),
                triangles);
    return ok;
}

}  // namespace demo
