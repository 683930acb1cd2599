// demo_content: writes the demo levels' meshes, data files and textures (level 02 in level02.cpp).
// The meshes and the data are generated together so that what the player sees, what collides and
// what the data says agree. Usage: demo_content [content root, default "."]. Developers run it; the
// game reads its output.
//
// Level 01 is laid out for the fixed camera of level 01, which looks along +z: from the start the
// player runs up a clear lane to a wall, jumps a gap between two ledges on the right, and climbs a
// ramp on the left to the goal on a plateau. A pond with scrolling water lies left of the lane.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_file.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "tools/demo_content/level02_tools.h"
#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/intro_movie.h"
#include "tools/demo_content/level01_ditch.h"
#include "tools/demo_content/level01_climb.h"
#include "tools/demo_content/level01_disguises.h"
#include "tools/demo_content/level01_life.h"
#include "tools/demo_content/level01_mailbox.h"
#include "tools/demo_content/level01_props.h"
#include "tools/demo_content/level01_rocks.h"
#include "tools/demo_content/level01_sheep_recovery.h"
#include "tools/demo_content/level02.h"
#include "tools/demo_content/level03.h"
#include "tools/demo_content/level03_geysers.h"
#include "tools/demo_content/level03_movies.h"
#include "tools/demo_content/studio.h"

namespace {

using namespace demo;

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

constexpr const char* LEVEL01_DIR = "assets/levels/lvl_01";
constexpr const char* WATER_PAGE = "assets/levels/lvl_01/textures/page_1";
constexpr int WATER_PAGE_SIZE = 32;      // texels; the scroll region covers the whole page
constexpr float FIELD_SIZE = 40.0f;      // metres on each side, centred on the origin
constexpr int LEVEL01_FIELD_CELLS = 20;          // 2 m cells
constexpr float PLATEAU_HEIGHT = 1.5f;
constexpr float PLATEAU_START_Z = 4.0f;  // the plateau covers z beyond this line...
constexpr float RAMP_START_X = 4.0f;     // ...and rises along x from here
constexpr float RAMP_LENGTH = 8.0f;
constexpr float HILL_HEIGHT = 1.0f;
constexpr float HILL_RADIUS = 6.0f;
constexpr Vec2 HILL_CENTRE{-11.0f, 11.0f};
constexpr float DECAL_LIFT = 0.015f;     // flat ground markings float this far above the ground
constexpr float WATER_LIFT = 0.03f;
constexpr float WATER_TILE = 1.25f;      // metres of pond per texture page

constexpr Vec3 LEVEL01_SPAWN{0.0f, 0.0f, -14.0f};
constexpr int SPAWN_YAW_UNITS = 0;       // facing +z, along the camera
constexpr Vec3 LEVEL01_CHECKPOINT{0.0f, 0.0f, 0.0f};
constexpr int CHECKPOINT_YAW_UNITS = 0;
constexpr Vec3 LEVEL01_GOAL_CENTRE{15.5f, PLATEAU_HEIGHT, 13.0f};
constexpr float LEVEL01_GOAL_HALF = 3.0f;
constexpr Vec2 POND_LOWER{5.0f, -4.0f}, POND_UPPER{10.0f, 0.0f};   // (x, z)
constexpr Vec2 LANE_LOWER{-1.5f, -17.0f}, LANE_UPPER{1.5f, 8.6f};  // the run-up, up to the wall

// Ground height: the plateau in the far left reached by a ramp, and a low hill on the far right.
float ground_height(float x, float z) {
    float h = 0.0f;
    if (z > PLATEAU_START_Z) h = PLATEAU_HEIGHT * std::clamp((x - RAMP_START_X) / RAMP_LENGTH, 0.0f, 1.0f);
    const float dx = x - HILL_CENTRE.x, dz = z - HILL_CENTRE.y;
    const float d2 = dx * dx + dz * dz;
    if (d2 < HILL_RADIUS * HILL_RADIUS) h += HILL_HEIGHT * (1.0f - d2 / (HILL_RADIUS * HILL_RADIUS));
    return h;
}

Vec3 on_ground(float x, float z) { return {x, ground_height(x, z), z}; }

std::shared_ptr<engine::ShaderMaterial> water_material() {
    auto m = retro_material();
    m->set_shader_parameter("is_textured", true);
    m->set_shader_parameter("vertex_color_scale", 1.0f);
    // Only the path is stored: the game loads the page, and the texture scroll rebinds it.
    auto page = engine::ImageTexture::create(engine::Image(1, 1, 0xffffffffu));
    page->set_resource_path(WATER_PAGE);
    m->set_shader_parameter("albedo_texture", engine::TextureRef(page));
    m->set_shader_parameter("albedo_texture_linear", engine::TextureRef(page));
    return m;
}

bool in_pit(float x, float z);   // the cells left open over the pit (the falls, below)

// Ground as a grid of triangles, shared by the scenery (with colours) and the terrain collision.
void add_ground(engine::MeshBuilder& b, bool coloured) {
    const float step = FIELD_SIZE / float(LEVEL01_FIELD_CELLS);
    const float half = FIELD_SIZE * 0.5f;
    const int row = LEVEL01_FIELD_CELLS + 1;
    for (int j = 0; j <= LEVEL01_FIELD_CELLS; ++j) {
        for (int i = 0; i <= LEVEL01_FIELD_CELLS; ++i) {
            const float x = -half + float(i) * step, z = -half + float(j) * step;
            const float y = ground_height(x, z);
            if (coloured) {
                const Vec3 n = glm::normalize(Vec3(ground_height(x - 0.5f, z) - ground_height(x + 0.5f, z), 1.0f,
                                                   ground_height(x, z - 0.5f) - ground_height(x, z + 0.5f)));
                const float grass = 0.9f + 0.06f * float((i + j) % 2) + 0.12f * speckle(i, j);
                const Color base(0.30f * grass, 0.62f * grass, 0.22f * grass, 1.0f);
                b.set_color(lit(base, face_light(n)));
                b.set_normal(n);
            }
            b.add_vertex(Vec3(x, y, z));
        }
    }
    for (int j = 0; j < LEVEL01_FIELD_CELLS; ++j) {
        for (int i = 0; i < LEVEL01_FIELD_CELLS; ++i) {
            if (in_pit(-half + (float(i) + 0.5f) * step, -half + (float(j) + 0.5f) * step)) continue;
            const uint32_t a = uint32_t(j * row + i);
            // Counter-clockwise seen from above (front faces point up).
            b.add_triangle(a, a + uint32_t(row), a + 1);
            b.add_triangle(a + 1, a + uint32_t(row), a + uint32_t(row) + 1);
        }
    }
}

// A flat rectangle over flat ground (x, z from lower to upper), facing up, with uvs in pages.
void add_flat(engine::MeshBuilder& b, const Vec2& lower, const Vec2& upper, float lift, const Color& colour,
              float tile = 0.0f) {
    b.set_normal(Vec3(0, 1, 0));
    b.set_color(lit(colour, face_light(Vec3(0, 1, 0))));
    auto corner = [&](float x, float z) {
        if (tile > 0.0f) b.set_uv(Vec2((x - lower.x) / tile, (z - lower.y) / tile));
        return b.add_vertex(Vec3(x, ground_height(x, z) + lift, z));
    };
    const uint32_t a = corner(lower.x, lower.y), q = corner(upper.x, lower.y);
    const uint32_t r = corner(upper.x, upper.y), s = corner(lower.x, upper.y);
    b.add_triangle(a, s, r);
    b.add_triangle(a, r, q);
}

enum class Look { Box, Rock, Fence, Wall, Ledge, Path };

struct Prop {
    const char* class_name;
    int res;
    Vec3 position;       // world: the body's origin
    Vec3 lower, upper;   // the box around the origin
    int flags;           // 4: ellipsoid
    Look look;
    Color colour;
};

constexpr float WALL_WIDTH = 6.0f, WALL_HEIGHT = 3.0f, WALL_THICKNESS = 0.8f;
constexpr float LEDGE_HEIGHT = 1.0f, LEDGE_WIDTH = 3.0f, LEDGE_LENGTH = 5.0f, LEDGE_GAP = 1.5f;
constexpr float LEDGE_X = -7.5f, LEDGE_A_Z = -5.5f;   // centres; the second ledge lies beyond the gap
constexpr float PATH_HEIGHT = 0.05f, PATH_DEPTH = 0.25f;

const std::vector<Prop>& props() {
    const Vec3 crate_lo(-0.5f, 0.0f, -0.5f), crate_hi(0.5f, 1.0f, 0.5f);
    const Vec3 ledge_lo(-LEDGE_WIDTH / 2, 0.0f, -LEDGE_LENGTH / 2), ledge_hi(LEDGE_WIDTH / 2, LEDGE_HEIGHT, LEDGE_LENGTH / 2);
    static const std::vector<Prop> list = {
        {"Crate", 201, {-4.0f, 0.0f, -10.0f}, crate_lo, crate_hi, 0, Look::Box, {0.62f, 0.40f, 0.18f, 1}},
        {"Crate", 202, {-5.1f, 0.0f, -10.0f}, crate_lo, crate_hi, 0, Look::Box, {0.68f, 0.45f, 0.22f, 1}},
        {"Crate", 203, {-4.55f, 1.0f, -10.0f}, crate_lo, crate_hi, 0, Look::Box, {0.58f, 0.37f, 0.15f, 1}},
        {"Rock", 211, {13.0f, 0.0f, -6.0f}, {-1.2f, -0.8f, -1.2f}, {1.2f, 0.8f, 1.2f}, 4, Look::Rock, {0.55f, 0.55f, 0.57f, 1}},
        {"Rock", 212, {-15.0f, 0.0f, -2.0f}, {-0.9f, -0.6f, -0.9f}, {0.9f, 0.6f, 0.9f}, 4, Look::Rock, {0.5f, 0.5f, 0.52f, 1}},
        {"Fence", 221, {-8.0f, 0.0f, 18.0f}, {-8.0f, 0.0f, -0.15f}, {8.0f, 1.2f, 0.15f}, 0, Look::Fence, {0.7f, 0.53f, 0.32f, 1}},
        {"RunWall", 231, {0.0f, 0.0f, 9.0f}, {-WALL_WIDTH / 2, 0.0f, -WALL_THICKNESS / 2},
         {WALL_WIDTH / 2, WALL_HEIGHT, WALL_THICKNESS / 2}, 0, Look::Wall, {0.72f, 0.5f, 0.42f, 1}},
        // The run-up: a raised dirt path, one flat box from the start to the wall, so the run meets no
        // seams of the terrain on its way.
        {"Path", 251, {0.0f, 0.0f, (LANE_LOWER.y + LANE_UPPER.y) * 0.5f},
         {LANE_LOWER.x, -PATH_DEPTH, (LANE_LOWER.y - LANE_UPPER.y) * 0.5f},
         {LANE_UPPER.x, PATH_HEIGHT, (LANE_UPPER.y - LANE_LOWER.y) * 0.5f}, 0, Look::Path, {0.62f, 0.5f, 0.34f, 1}},
        {"Ledge", 241, {LEDGE_X, 0.0f, LEDGE_A_Z}, ledge_lo, ledge_hi, 0, Look::Ledge, {0.6f, 0.57f, 0.52f, 1}},
        {"Ledge", 242, {LEDGE_X, 0.0f, LEDGE_A_Z + LEDGE_LENGTH + LEDGE_GAP}, ledge_lo, ledge_hi, 0, Look::Ledge,
         {0.6f, 0.57f, 0.52f, 1}},
    };
    return list;
}

void add_rock(engine::MeshBuilder& b, const Prop& p) {
    // Squashed sphere: build a unit sphere and scale it into the box.
    const Vec3 centre = p.position + (p.lower + p.upper) * 0.5f;
    const Vec3 size = p.upper - p.lower;
    engine::MeshBuilder s;
    s.add_sphere(Vec3(0), 1.0f, 6, 10);
    const auto& a = s.arrays();
    const uint32_t base = uint32_t(b.arrays().positions.size());
    for (size_t i = 0; i < a.positions.size(); ++i) {
        b.set_normal(a.normals[i]);
        b.set_color(lit(p.colour, face_light(a.normals[i])));
        b.add_vertex(centre + a.positions[i] * size * 0.5f);
    }
    for (uint32_t idx : a.indices) b.add_index(base + idx);
}

// ------------------------------------------------------------------------------------------------
// The look of the field: ledges with pale stone tops and dark rims that stand out from the grass, a
// fence along the field's edge (where the wolf's boundary stands) with meadow, trees and hills beyond
// it, and a tall flag and a trail of gold arrows that lead from the wall up the ramp to the goal.

constexpr float LEDGE_SLAB = 0.12f;              // the top slab's thickness
constexpr float LEDGE_RIM = 0.22f;               // the dark rim round the top's edge
constexpr float LEVEL01_FIELD_EDGE = 19.6f;              // the wolf's boundary and the fence along it
constexpr float EDGE_POST_SPACING = 2.0f;
constexpr float EDGE_FENCE_HEIGHT = 1.1f;
constexpr float LAND_SIZE = 128.0f;              // the meadow beyond the fence, centred on the field
constexpr float LAND_CELL = 4.0f;
constexpr float LAND_FLAT_REACH = 10.0f;         // flat beyond the fence for this far, then rising...
constexpr float LAND_RISE = 6.0f;                // ...to hills this high at the land's end
constexpr float FLAG_HEIGHT = 6.0f;
constexpr Vec2 FLAG_AT{LEVEL01_GOAL_CENTRE.x + LEVEL01_GOAL_HALF, LEVEL01_GOAL_CENTRE.z + LEVEL01_GOAL_HALF};   // the goal's far corner
// The trail: from the end of the run-up past the wall, up the ramp, to the goal.
constexpr Vec2 TRAIL[] = {{2.5f, 6.2f}, {5.0f, 6.4f}, {7.5f, 6.8f}, {10.0f, 7.6f}, {12.0f, 9.0f}};
constexpr float ARROW_LENGTH = 1.0f, ARROW_WIDTH = 0.8f;
const Color GOAL_GOLD(0.95f, 0.8f, 0.2f, 1);

// A ledge: layered rock below, a pale slab on top, and a dark rim along the top's four edges.
void add_ledge(engine::MeshBuilder& b, const Vec3& lower, const Vec3& upper) {
    const float slab = upper.y - LEDGE_SLAB, band = lower.y + (slab - lower.y) * 0.5f;
    add_block(b, lower, Vec3(upper.x, band, upper.z), Color(0.46f, 0.42f, 0.37f, 1), Color(0.46f, 0.42f, 0.37f, 1));
    add_block(b, Vec3(lower.x, band, lower.z), Vec3(upper.x, slab, upper.z), Color(0.58f, 0.54f, 0.47f, 1),
              Color(0.58f, 0.54f, 0.47f, 1));
    add_block(b, Vec3(lower.x, slab, lower.z), upper, Color(0.72f, 0.66f, 0.52f, 1), Color(0.88f, 0.8f, 0.6f, 1));
    const Color rim(0.4f, 0.3f, 0.2f, 1);
    const float top = upper.y + 0.01f;
    add_block(b, Vec3(lower.x, upper.y, lower.z), Vec3(upper.x, top, lower.z + LEDGE_RIM), rim, rim);
    add_block(b, Vec3(lower.x, upper.y, upper.z - LEDGE_RIM), Vec3(upper.x, top, upper.z), rim, rim);
    add_block(b, Vec3(lower.x, upper.y, lower.z), Vec3(lower.x + LEDGE_RIM, top, upper.z), rim, rim);
    add_block(b, Vec3(upper.x - LEDGE_RIM, upper.y, lower.z), Vec3(upper.x, top, upper.z), rim, rim);
}

// The fence runs round the field from corner to corner.
constexpr Vec2 FIELD_CORNERS[] = {{-LEVEL01_FIELD_EDGE, -LEVEL01_FIELD_EDGE}, {LEVEL01_FIELD_EDGE, -LEVEL01_FIELD_EDGE}, {LEVEL01_FIELD_EDGE, LEVEL01_FIELD_EDGE},
                                  {-LEVEL01_FIELD_EDGE, LEVEL01_FIELD_EDGE}};

// The posts along one side, the first at `from`, the next side's first at `to`.
int edge_posts(const Vec2& from, const Vec2& to) { return int(std::lround(glm::length(to - from) / EDGE_POST_SPACING)); }

// The fence along the field's edge: posts on the ground every few metres and two rails between them.
void add_field_fence(engine::MeshBuilder& b) {
    const Color wood(0.55f, 0.38f, 0.22f, 1), cap(0.4f, 0.27f, 0.15f, 1);
    for (int side = 0; side < 4; ++side) {
        const Vec2 from = FIELD_CORNERS[side], to = FIELD_CORNERS[(side + 1) % 4];
        const int posts = edge_posts(from, to);
        for (int k = 0; k < posts; ++k) {
            const Vec2 a = glm::mix(from, to, float(k) / float(posts)), c = glm::mix(from, to, float(k + 1) / float(posts));
            const Vec3 foot = on_ground(a.x, a.y);
            add_block(b, foot - Vec3(0.1f, 0.1f, 0.1f), foot + Vec3(0.1f, EDGE_FENCE_HEIGHT, 0.1f), wood, cap);
            // Rails from this post to the next, following the ground.
            const Vec3 next = on_ground(c.x, c.y);
            for (float y : {0.45f, 0.9f}) add_beam(b, foot + Vec3(0, y, 0), next + Vec3(0, y, 0), 0.06f, wood);
        }
    }
}

// The fence is solid, so that the camera's arm stops in front of it as the wolf does: one box per run
// of posts whose ground keeps the same height, from the lowest ground under the run to the fence's top
// over the highest.
constexpr int EDGE_FENCE_FIRST_RES = 280;   // 280 to 291
constexpr float EDGE_FENCE_HALF_THICKNESS = 0.1f;

json edge_fence_solids() {
    json list = json::array();
    int res = EDGE_FENCE_FIRST_RES;
    for (int side = 0; side < 4; ++side) {
        const Vec2 from = FIELD_CORNERS[side], to = FIELD_CORNERS[(side + 1) % 4];
        const int posts = edge_posts(from, to);
        auto height_at = [&](int k) {
            const Vec2 at = glm::mix(from, to, float(k) / float(posts));
            return ground_height(at.x, at.y);
        };
        for (int start = 0; start < posts;) {
            int end = start + 1;
            while (end < posts && height_at(end) == height_at(start) && height_at(end + 1) == height_at(start)) ++end;
            const Vec2 a = glm::mix(from, to, float(start) / float(posts)), c = glm::mix(from, to, float(end) / float(posts));
            const float low = std::min(height_at(start), height_at(end)), high = std::max(height_at(start), height_at(end));
            const Vec2 mid = (a + c) * 0.5f, half = glm::abs(c - a) * 0.5f + Vec2(EDGE_FENCE_HALF_THICKNESS);
            const Vec3 position(mid.x, low, mid.y);
            list.push_back({{"class_name", "Fence"}, {"res", res++}, {"position", export_point(position)},
                            {"boxes", json::array({raw_box(Vec3(-half.x, 0.0f, -half.y),
                                                           Vec3(half.x, high - low + EDGE_FENCE_HEIGHT, half.y))})}});
            start = end;
        }
    }
    return list;
}

// The land beyond the fence: flat at the field's edge, then rising into low hills, so the field never
// ends over bare sky. Scenery only: the wolf's boundary keeps it off.
float land_height(float x, float z) {
    const float ex = std::clamp(x, -LEVEL01_FIELD_EDGE, LEVEL01_FIELD_EDGE), ez = std::clamp(z, -LEVEL01_FIELD_EDGE, LEVEL01_FIELD_EDGE);
    const float beyond = std::max(std::fabs(x - ex), std::fabs(z - ez));
    const float rise = std::clamp((beyond - LAND_FLAT_REACH) / (LAND_SIZE * 0.5f - LEVEL01_FIELD_EDGE - LAND_FLAT_REACH), 0.0f, 1.0f);
    const float swell = 0.6f + 0.4f * std::sin(x * 0.11f + 1.3f) * std::cos(z * 0.09f);
    return ground_height(ex, ez) + LAND_RISE * rise * rise * swell;
}

void add_land(engine::MeshBuilder& b) {
    const int cells = int(LAND_SIZE / LAND_CELL), row = cells + 1;
    const float half = LAND_SIZE * 0.5f, field = FIELD_SIZE * 0.5f;
    const uint32_t base = uint32_t(b.arrays().positions.size());
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float x = -half + float(i) * LAND_CELL, z = -half + float(j) * LAND_CELL;
            // Vertices on the field's edge meet the field's own ground.
            const bool inside = std::fabs(x) <= field && std::fabs(z) <= field;
            const float y = inside ? ground_height(x, z) : land_height(x, z);
            const Vec3 n = glm::normalize(Vec3(land_height(x - 1, z) - land_height(x + 1, z), 2.0f,
                                               land_height(x, z - 1) - land_height(x, z + 1)));
            const float meadow = 0.85f + 0.15f * speckle(i + 101, j + 37);
            b.set_normal(n);
            b.set_color(lit(Color(0.38f * meadow, 0.56f * meadow, 0.24f * meadow, 1.0f), face_light(n)));
            b.add_vertex(Vec3(x, y, z));
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const float cx = -half + (float(i) + 0.5f) * LAND_CELL, cz = -half + (float(j) + 0.5f) * LAND_CELL;
            if (std::fabs(cx) < field && std::fabs(cz) < field) continue;   // the field has its own ground
            const uint32_t a = base + uint32_t(j * row + i);
            b.add_triangle(a, a + uint32_t(row), a + 1);
            b.add_triangle(a + 1, a + uint32_t(row), a + uint32_t(row) + 1);
        }
    }
}

// Trees round the field, outside the fence: a trunk and two tiers of leaves.
void add_trees(engine::MeshBuilder& b) {
    const Color bark(0.42f, 0.3f, 0.18f, 1), leaves(0.2f, 0.42f, 0.16f, 1), tips(0.26f, 0.5f, 0.2f, 1);
    constexpr int TREES = 18;
    for (int k = 0; k < TREES; ++k) {
        const float angle = engine::TAU * (float(k) + 0.3f * speckle(k, 7)) / float(TREES);
        const float reach = 26.0f + 8.0f * speckle(k, 11), size = 0.8f + 0.5f * speckle(k, 13);
        const float x = reach * std::cos(angle), z = reach * std::sin(angle);
        const Vec3 foot(x, land_height(x, z), z);
        add_block(b, foot - Vec3(0.25f, 0.2f, 0.25f) * size, foot + Vec3(0.25f, 2.2f, 0.25f) * size, bark, bark);
        add_block(b, foot + Vec3(-1.4f, 1.8f, -1.4f) * size, foot + Vec3(1.4f, 3.4f, 1.4f) * size, leaves, tips);
        add_block(b, foot + Vec3(-0.9f, 3.4f, -0.9f) * size, foot + Vec3(0.9f, 4.6f, 0.9f) * size, leaves, tips);
    }
}

// A flat triangle on the ground, facing up.
void add_ground_triangle(engine::MeshBuilder& b, Vec2 p, Vec2 q, Vec2 r, const Color& colour) {
    const Vec3 a = on_ground(p.x, p.y) + Vec3(0, DECAL_LIFT, 0), c = on_ground(q.x, q.y) + Vec3(0, DECAL_LIFT, 0),
               d = on_ground(r.x, r.y) + Vec3(0, DECAL_LIFT, 0);
    const Vec3 n = glm::normalize(glm::cross(c - a, d - a));
    const bool up = n.y > 0.0f;
    b.set_normal(up ? n : -n);
    b.set_color(lit(colour, face_light(Vec3(0, 1, 0))));
    const uint32_t i = b.add_vertex(a), j = b.add_vertex(c), k = b.add_vertex(d);
    if (up) b.add_triangle(i, j, k);
    else b.add_triangle(i, k, j);
}

// The way to the goal: gold arrows along the trail, and a tall flag at the goal's far corner that can be
// seen from the start.
void add_goal_way(engine::MeshBuilder& b) {
    for (size_t k = 0; k + 1 < std::size(TRAIL); ++k) {
        const Vec2 at = TRAIL[k], ahead = glm::normalize(TRAIL[k + 1] - TRAIL[k]), side(-ahead.y, ahead.x);
        const Vec2 tip = at + ahead * ARROW_LENGTH * 0.5f, back = at - ahead * ARROW_LENGTH * 0.5f;
        add_ground_triangle(b, tip, back + side * ARROW_WIDTH * 0.5f, back - side * ARROW_WIDTH * 0.5f, GOAL_GOLD);
    }
    const Vec3 foot = on_ground(FLAG_AT.x, FLAG_AT.y);
    add_block(b, foot - Vec3(0.07f, 0, 0.07f), foot + Vec3(0.07f, FLAG_HEIGHT, 0.07f), Color(0.9f, 0.9f, 0.88f, 1),
              GOAL_GOLD);
    // The banner, two colours so that it reads against sky and grass alike.
    const float top = foot.y + FLAG_HEIGHT - 0.1f;
    add_block(b, Vec3(foot.x - 2.0f, top - 0.6f, foot.z - 0.03f), Vec3(foot.x - 0.07f, top, foot.z + 0.03f),
              Color(0.9f, 0.2f, 0.15f, 1), Color(0.9f, 0.2f, 0.15f, 1));
    add_block(b, Vec3(foot.x - 2.0f, top - 1.2f, foot.z - 0.03f), Vec3(foot.x - 0.07f, top - 0.6f, foot.z + 0.03f),
              GOAL_GOLD, GOAL_GOLD);
}

// ------------------------------------------------------------------------------------------------

void add_props(engine::MeshBuilder& b) {
    for (const Prop& p : props()) {
        const Vec3 lower = p.position + p.lower, upper = p.position + p.upper;
        const Color darker = lit(p.colour, 0.7f);
        switch (p.look) {
            case Look::Rock: add_rock(b, p); break;
            case Look::Fence:
                for (float x = p.lower.x; x <= p.upper.x + 0.01f; x += 2.0f)
                    add_block(b, p.position + Vec3(x - 0.1f, 0, -0.1f), p.position + Vec3(x + 0.1f, p.upper.y, 0.1f),
                              p.colour, darker);
                for (float y : {0.45f, 0.95f})
                    add_block(b, p.position + Vec3(p.lower.x, y - 0.06f, -0.04f),
                              p.position + Vec3(p.upper.x, y + 0.06f, 0.04f), p.colour, p.colour);
                break;
            case Look::Wall: {
                // Courses of stone, a pale coping on top and a target on the face the runner meets.
                constexpr int COURSES = 6;
                const float course = (upper.y - lower.y) / float(COURSES);
                for (int k = 0; k < COURSES; ++k) {
                    const float shade = (k % 2) ? 0.92f : 1.0f;
                    const Color c = k == COURSES - 1 ? Color(0.85f, 0.82f, 0.76f, 1) : lit(p.colour, shade);
                    add_block(b, Vec3(lower.x, lower.y + course * float(k), lower.z),
                              Vec3(upper.x, lower.y + course * float(k + 1), upper.z), c, c);
                }
                // Rings of the target, each smaller one standing a little further out.
                for (const auto& [half, colour] : {std::pair{0.8f, Color(0.95f, 0.95f, 0.9f, 1)},
                                                    std::pair{0.55f, Color(0.85f, 0.2f, 0.15f, 1)},
                                                    std::pair{0.3f, Color(0.95f, 0.95f, 0.9f, 1)}}) {
                    const float y = 1.1f + p.position.y;
                    const float face = lower.z - (0.02f + 0.04f * (1.0f - half));
                    add_block(b, Vec3(p.position.x - half, y - half, face), Vec3(p.position.x + half, y + half, lower.z),
                              colour, colour);
                }
                break;
            }
            case Look::Ledge: add_ledge(b, lower, upper); break;
            case Look::Path: add_block(b, lower, upper, lit(p.colour, 0.8f), p.colour); break;
            case Look::Box:
                add_block(b, lower, upper, p.colour, lit(p.colour, 1.1f));
                // Dark plank edges along the top.
                for (float sz : {-1.0f, 1.0f})
                    add_block(b, Vec3(lower.x - 0.01f, upper.y - 0.08f, p.position.z + sz * 0.46f - 0.05f),
                              Vec3(upper.x + 0.01f, upper.y + 0.005f, p.position.z + sz * 0.46f + 0.05f), darker, darker);
                break;
        }
    }
}

void add_goal_marker(engine::MeshBuilder& b) {
    add_flat(b, Vec2(LEVEL01_GOAL_CENTRE.x - LEVEL01_GOAL_HALF, LEVEL01_GOAL_CENTRE.z - LEVEL01_GOAL_HALF),
             Vec2(LEVEL01_GOAL_CENTRE.x + LEVEL01_GOAL_HALF, LEVEL01_GOAL_CENTRE.z + LEVEL01_GOAL_HALF), DECAL_LIFT, GOAL_GOLD);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const Vec3 foot = LEVEL01_GOAL_CENTRE + Vec3(sx * LEVEL01_GOAL_HALF, 0, sz * LEVEL01_GOAL_HALF);
            add_block(b, foot - Vec3(0.08f, 0, 0.08f), foot + Vec3(0.08f, 1.5f, 0.08f), GOAL_GOLD, Color(1, 0.95f, 0.6f, 1));
        }
}

// Flat markings: the pond's sandy shore, and mud in the gap between the ledges.
void add_markings(engine::MeshBuilder& b) {
    add_flat(b, POND_LOWER - Vec2(0.6f), POND_UPPER + Vec2(0.6f), DECAL_LIFT, Color(0.8f, 0.72f, 0.5f, 1));
    const float gap_lo = LEDGE_A_Z + LEDGE_LENGTH / 2;
    add_flat(b, Vec2(LEDGE_X - LEDGE_WIDTH / 2, gap_lo), Vec2(LEDGE_X + LEDGE_WIDTH / 2, gap_lo + LEDGE_GAP),
             DECAL_LIFT, Color(0.36f, 0.27f, 0.18f, 1));
}

// ------------------------------------------------------------------------------------------------
// [SECTION] Falls: a pit deep enough to kill, a tower whose drop is survived, and the checkpoint
// before them. They lie left of the start, beyond the checkpoint's trigger: walking left from the
// start leads straight into the pit, 40 m deep; beside it a tower rises in steps of one jump each,
// its top 6 m above the ground, with a drop off its far side that the wolf survives.

constexpr Vec2 PIT_LOWER{8.0f, -16.0f}, PIT_UPPER{12.0f, -12.0f};   // (x, z); whole 2 m ground cells
constexpr float PIT_DEPTH = 40.0f;
constexpr float PIT_WALL = 0.5f;
constexpr float PIT_WALL_SINK = 0.05f;   // under the ground's surface, so the two never fight
constexpr float TOWER_Z_LOWER = -10.5f, TOWER_Z_UPPER = -8.0f, TOWER_X_START = 7.0f;
constexpr int TOWER_STEPS = 4;
constexpr float TOWER_STEP_RISE = 1.5f, TOWER_STEP_DEPTH = 1.5f, TOWER_TOP_DEPTH = 2.5f;
constexpr Vec3 FALLS_CHECKPOINT{4.5f, 0.0f, -14.0f};
constexpr int FALLS_CHECKPOINT_YAW_UNITS = -1024;   // facing +x, toward the pit and the tower

bool in_pit(float x, float z) {
    return (x > PIT_LOWER.x && x < PIT_UPPER.x && z > PIT_LOWER.y && z < PIT_UPPER.y) || in_level01_ditch(x, z);
}

struct FallBlock {
    int res;
    Vec3 lower, upper;   // world box
    Color side, top;
};

const std::vector<FallBlock>& fall_blocks() {
    static const std::vector<FallBlock> list = [] {
        std::vector<FallBlock> out;
        const Color stone(0.55f, 0.5f, 0.46f, 1), moss(0.45f, 0.6f, 0.32f, 1);
        for (int k = 0; k < TOWER_STEPS; ++k) {
            const float x0 = TOWER_X_START + TOWER_STEP_DEPTH * float(k);
            const float x1 = k + 1 == TOWER_STEPS ? x0 + TOWER_TOP_DEPTH : x0 + TOWER_STEP_DEPTH;
            out.push_back({261 + k, {x0, 0.0f, TOWER_Z_LOWER}, {x1, TOWER_STEP_RISE * float(k + 1), TOWER_Z_UPPER},
                           stone, moss});
        }
        // The pit: four walls, their tops just under the ground's, and a floor far below.
        const Color earth(0.3f, 0.22f, 0.15f, 1);
        const float bottom = -PIT_DEPTH, top = -PIT_WALL_SINK;
        out.push_back({271, {PIT_LOWER.x - PIT_WALL, bottom, PIT_LOWER.y}, {PIT_LOWER.x, top, PIT_UPPER.y}, earth, earth});
        out.push_back({272, {PIT_UPPER.x, bottom, PIT_LOWER.y}, {PIT_UPPER.x + PIT_WALL, top, PIT_UPPER.y}, earth, earth});
        out.push_back({273, {PIT_LOWER.x, bottom, PIT_LOWER.y - PIT_WALL}, {PIT_UPPER.x, top, PIT_LOWER.y}, earth, earth});
        out.push_back({274, {PIT_LOWER.x, bottom, PIT_UPPER.y}, {PIT_UPPER.x, top, PIT_UPPER.y + PIT_WALL}, earth, earth});
        out.push_back({275, {PIT_LOWER.x, bottom - 1.0f, PIT_LOWER.y}, {PIT_UPPER.x, bottom, PIT_UPPER.y},
                       Color(0.08f, 0.06f, 0.05f, 1), Color(0.08f, 0.06f, 0.05f, 1)});
        return out;
    }();
    return list;
}

bool is_tower_step(const FallBlock& f) { return f.res < 270; }

void add_falls(engine::MeshBuilder& b) {
    add_level01_ditch(b);
    // The tower's steps are ledges like the others: pale tops with dark rims.
    for (const FallBlock& f : fall_blocks()) {
        if (is_tower_step(f)) add_ledge(b, f.lower, f.upper);
        else add_block(b, f.lower, f.upper, f.side, f.top);
    }
    // Rings of shade down the pit's walls, so that its depth reads from the rim.
    constexpr int BANDS = 8;
    for (int k = 1; k <= BANDS; ++k) {
        const float y1 = -PIT_WALL_SINK - (PIT_DEPTH - PIT_WALL_SINK) * float(k - 1) / BANDS;
        const float y0 = -PIT_WALL_SINK - (PIT_DEPTH - PIT_WALL_SINK) * float(k) / BANDS;
        const float shade = 1.0f - 0.85f * float(k) / BANDS;
        const Color c(0.3f * shade, 0.22f * shade, 0.15f * shade, 1);
        const float in = 0.01f;
        add_block(b, {PIT_LOWER.x, y0, PIT_LOWER.y}, {PIT_LOWER.x + in, y1, PIT_UPPER.y}, c, c);
        add_block(b, {PIT_UPPER.x - in, y0, PIT_LOWER.y}, {PIT_UPPER.x, y1, PIT_UPPER.y}, c, c);
        add_block(b, {PIT_LOWER.x, y0, PIT_LOWER.y}, {PIT_UPPER.x, y1, PIT_LOWER.y + in}, c, c);
        add_block(b, {PIT_LOWER.x, y0, PIT_UPPER.y - in}, {PIT_UPPER.x, y1, PIT_UPPER.y}, c, c);
    }
    // A pale rim of stones round the pit.
    const Color rim(0.78f, 0.74f, 0.66f, 1);
    const float w = 0.25f, h = 0.12f;
    add_block(b, {PIT_LOWER.x - w, 0, PIT_LOWER.y - w}, {PIT_UPPER.x + w, h, PIT_LOWER.y}, rim, rim);
    add_block(b, {PIT_LOWER.x - w, 0, PIT_UPPER.y}, {PIT_UPPER.x + w, h, PIT_UPPER.y + w}, rim, rim);
    add_block(b, {PIT_LOWER.x - w, 0, PIT_LOWER.y}, {PIT_LOWER.x, h, PIT_UPPER.y}, rim, rim);
    add_block(b, {PIT_UPPER.x, 0, PIT_LOWER.y}, {PIT_UPPER.x + w, h, PIT_UPPER.y}, rim, rim);
}

void add_fall_solids(json& list) {
    add_level01_ditch_solids(list);
    for (const FallBlock& f : fall_blocks()) {
        const Vec3 at((f.lower.x + f.upper.x) * 0.5f, f.lower.y, (f.lower.z + f.upper.z) * 0.5f);
        list.push_back({{"class_name", is_tower_step(f) ? "Tower" : "Pit"}, {"res", f.res}, {"position", export_point(at)},
                        {"boxes", json::array({raw_box(f.lower - at, f.upper - at)})}});
    }
}

json falls_checkpoint() {
    const Vec3 c = FALLS_CHECKPOINT;
    return {{"triggers", json::array({raw_box(c + Vec3(-1.5f, -1, -3), c + Vec3(1.5f, 3, 6))})},
            {"wolf", json::array({raw_box(c + Vec3(-0.5f, 0, -0.5f), c + Vec3(0.5f, 1, 0.5f))})},
            {"sheep", json::array()},
            {"joint", false},
            {"yaw", FALLS_CHECKPOINT_YAW_UNITS},
            {"disable_earlier", false}};
}

std::shared_ptr<engine::Mesh> level01_scenery_mesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    engine::MeshBuilder ground;
    add_ground(ground, true);
    ground.commit(*mesh, retro_material(), "ground");
    engine::MeshBuilder land;
    add_land(land);
    land.commit(*mesh, retro_material(), "land");
    engine::MeshBuilder things;
    add_markings(things);
    add_props(things);
    add_goal_marker(things);
    add_falls(things);
    add_field_fence(things);
    add_trees(things);
    add_goal_way(things);
    demo::add_level01_climb(things);
    demo::add_level01_rock_wall(things);
    things.commit(*mesh, retro_material(), "props");
    // The pond: the one surface on the water page, which the level's texture scroll moves.
    engine::MeshBuilder water;
    add_flat(water, POND_LOWER, POND_UPPER, WATER_LIFT, Color(1, 1, 1, 1), WATER_TILE);
    water.commit(*mesh, water_material(), "mat_page_1");
    return mesh;
}

std::shared_ptr<engine::Mesh> level01_collision_mesh(size_t& triangles) {
    engine::MeshBuilder b;
    add_ground(b, false);
    auto mesh = b.build(nullptr, "terrain");
    triangles = mesh->triangle_count();
    return mesh;
}

std::shared_ptr<engine::Mesh> sky_mesh() {
    return demo::sky_mesh([](float up) { return Color(0.55f - 0.25f * up, 0.75f - 0.2f * up, 0.95f, 1.0f); });
}

// The water page: ripple bands that run across the rows, so that the row scroll shows as flowing
// water, with a few bright glints. Seamless in both directions, since the pond repeats the page.
engine::Image water_page() {
    constexpr int N = WATER_PAGE_SIZE;
    engine::Image image(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const float u = float(x) / N, v = float(y) / N;
            const float wave = std::sin(engine::TAU * (2.0f * v + 0.12f * std::sin(engine::TAU * u)));
            const float fine = std::sin(engine::TAU * (5.0f * v - 1.0f * u));
            const float light = 0.5f + 0.32f * wave + 0.12f * fine;
            const bool glint = wave > 0.93f && ((x * 7 + y * 3) % 11 == 0);
            Color c(0.12f + 0.2f * light, 0.36f + 0.3f * light, 0.62f + 0.3f * light, 1.0f);
            if (glint) c = Color(0.85f, 0.95f, 1.0f, 1.0f);
            image.set_color(x, y, glm::clamp(c, Color(0.0f), Color(1.0f)));
        }
    }
    return image;
}

// ------------------------------------------------------------------------------------------------
// The guard: Dulo stands on the plateau by the goal, looking down the ramp, and sweeps its head. Its
// pen is the plateau; its authorized ground is the plateau and the ramp, so a wolf that runs back
// down off the ramp ends the chase. Its routes circle the goal. A wolf must sneak up behind its
// sweep, or time a run while it looks the other way.

constexpr Vec2 GUARD_HOME{12.0f, 8.0f};                    // (x, z) on the plateau
constexpr int GUARD_YAW_UNITS = 1024;                       // faces -x, down the ramp
constexpr Vec2 LEVEL01_PEN_LOWER{9.0f, 4.5f}, LEVEL01_PEN_UPPER{19.5f, 19.5f};        // the plateau around the goal
constexpr Vec2 AUTHORIZED_LOWER{3.0f, 4.0f}, AUTHORIZED_UPPER{19.5f, 19.5f};   // plateau and ramp
constexpr Vec2 WATCH_LOWER{1.0f, 2.0f}, WATCH_UPPER{20.0f, 20.0f};    // green: the approach too
constexpr int LEVEL01_GUARD_MODE = 0x2000 | 0x20000;               // pen guard, slow near home
constexpr int LEVEL01_GUARD_HEAD_SPEED = 2;                        // one sweep in about 4.3 s
constexpr int LEVEL01_GUARD_MAX_ANGLE = 50;                        // degrees each way
constexpr float LEVEL01_ZONE_FLOOR = -1.0f, ZONE_TOP = 6.0f;

json zone(const Vec2& lower, const Vec2& upper) {
    return json::array({raw_box(Vec3(lower.x, LEVEL01_ZONE_FLOOR, lower.y), Vec3(upper.x, ZONE_TOP, upper.y))});
}

// A raw route point on the ground at (x, z).
json ground_route_point(float x, float z) {
    const Vec3 p = on_ground(x, z);
    return {std::lround(p.x * 100.0f), std::lround(-p.y * 100.0f), std::lround(-p.z * 100.0f)};
}

json level01_guard_rules() {
    const json loop = json::array({ground_route_point(12, 6), ground_route_point(18, 6), ground_route_point(18.5f, 18), ground_route_point(11, 18.5f),
                                   ground_route_point(10, 11), ground_route_point(12, 6)});
    const json ramp = json::array({ground_route_point(12, 6), ground_route_point(6, 6)});
    json rules = {{"green", zone(WATCH_LOWER, WATCH_UPPER)},
            {"orange", zone(LEVEL01_PEN_LOWER, LEVEL01_PEN_UPPER)},
            {"hiding", json::array()},
            {"hit", zone(WATCH_LOWER, WATCH_UPPER)},
            {"authorized", zone(AUTHORIZED_LOWER, AUTHORIZED_UPPER)},
            {"routes", json::array({loop, ramp})},
            {"mode", LEVEL01_GUARD_MODE},
            {"knockout_seconds", 5},
            {"head_speed", LEVEL01_GUARD_HEAD_SPEED},
            {"max_angle", LEVEL01_GUARD_MAX_ANGLE},
            {"head_directory", "assets/models/dulo"}};
    demo::add_level01_recovery_zones(rules);
    return rules;
}

// The sound bank of the guard's clip cues (footsteps, the bark of the catch, the howl of the win).
json guard_sounds() {
    return {{"301", "assets/audio/sfx/footstep.wav"}, {"302", "assets/audio/sfx/run_crash.wav"},
            {"303", "assets/audio/sfx/howl.wav"},
            // The sheep's: chewing, a hoof's hop and the sleeper's snore.
            {"61", "assets/audio/sfx/sheep_chew.wav"}, {"62", "assets/audio/sfx/sheep_hop.wav"},
            {"274", "assets/audio/sfx/sheep_snore.wav"}};
}

// ------------------------------------------------------------------------------------------------
// [SECTION] Pickups: two sticks of dynamite and a flute between the falls' checkpoint and the pit,
// where a new player walking left from the start meets them. Each shows the action prompt "E" when
// the wolf stands beside it, goes into the wheel when picked up, and lies there again after a death
// before the next checkpoint. The item definitions give the items their labels.

constexpr int DYNAMITE_MODEL = 33, FLUTE_MODEL = 34;
constexpr int FLUTE_CLASS = 41;
constexpr int DYNAMITE_FUSE_MS = 5000;
constexpr Vec2 DYNAMITE_AT[] = {{6.8f, -14.8f}, {6.8f, -13.2f}};   // (x, z): either side of the way to the pit
constexpr Vec2 FLUTE_AT{6.3f, -9.3f};                              // at the foot of the tower
constexpr int PICKUP_YAW_UNITS = 300;


void add_pickups(json& list) {
    int res = 104;
    for (const Vec2& at : DYNAMITE_AT)
        list.push_back(entity(DYNAMITE_CLASS, "Dynamite", DYNAMITE_MODEL, res++, on_ground(at.x, at.y), PICKUP_YAW_UNITS,
                              {{"0x0", DYNAMITE_FUSE_MS}}));
    list.push_back(entity(FLUTE_CLASS, "Flute", FLUTE_MODEL, res, on_ground(FLUTE_AT.x, FLUTE_AT.y), -PICKUP_YAW_UNITS,
                          json::object()));
}

// assets/items/definitions.json: each item class's folder name and Spanish label, and the mesh of the
// classes that have a model of their own.
json item_definitions() {
    struct Item {
        int class_id;
        const char* slug;
        const char* label;
        const char* mesh;   // "" for none
    };
    const Item items[] = {
        {2, "dynamite", "Dinamita", "assets/models/dynamite/worn"}, {3, "lettuce", "Lechuga", "assets/models/lettuce/worn"},
        {7, "fan", "Ventilador", ""},          {10, "rocket", "Cohete", ""},  {39, "perfume", "Perfume", ""},
        {41, "flute", "Flauta", "assets/models/flute/worn"},                  {42, "elastic", "Goma elástica", ""},
        {66, "magnet", "Imán", "assets/models/magnet/worn"},            {80, "sheep_costume", "Disfraz de oveja", ""},
        {125, "ghost_costume", "Disfraz de fantasma", ""},
    };
    json out = json::object();
    for (const Item& item : items) {
        json entry = {{"slug", item.slug}, {"label", item.label}};
        if (*item.mesh) entry["mesh"] = item.mesh;
        out[std::to_string(item.class_id)] = std::move(entry);
    }
    return out;
}
// ---------------------------------------------------------------- end of pickups

// ------------------------------------------------------------------------------------------------

json level01_manifest(size_t triangles) {
    json made = {{"level", "lvl_01"},
            {"models",
             {{"30", {{"directory", "assets/models/dulo"}, {"idle", "head2"}}},
              {"31", {{"directory", "assets/models/sheep"}, {"idle", "stand3"}}},
              {"32", {{"directory", "assets/models/lettuce"}, {"idle", ""}}},
              {std::to_string(DYNAMITE_MODEL), {{"directory", "assets/models/dynamite"}, {"idle", ""}}},
              {std::to_string(FLUTE_MODEL), {{"directory", "assets/items/flute"}, {"idle", ""}}},
              {std::to_string(demo::ROCK_HEAP_MODEL), {{"directory", "assets/levels/lvl_01/models/34"}, {"idle", ""}}}}},
            {"spawn", {{"pos", export_point(LEVEL01_SPAWN)}, {"rot", {0, SPAWN_YAW_UNITS, 0}}}},
            {"collision_triangles", triangles}};
    demo::add_level01_prop_models(made["models"]);
    demo::add_level01_disguise_models(made["models"]);
    return made;
}

constexpr int SLEEPY_SHEEP = 1;   // the lowest bit of a sheep's props "0x0"

json level01_entities() {
    json list = json::array({
        entity(1, "Dulo", 30, 100, on_ground(GUARD_HOME.x, GUARD_HOME.y), GUARD_YAW_UNITS),   // guards the plateau
        entity(11, "Sheep", 31, 101, on_ground(-13.0f, -8.0f), 512),
        // The flock grazes at the back of the guard's plateau, just behind the goal; one of them sleeps
        // in the far corner, snoring now and then.
        entity(11, "Sheep", 31, 104, on_ground(16.0f, 17.6f), 1024),
        entity(11, "Sheep", 31, 105, on_ground(17.6f, 18.4f), 2600, {{"0x0", SLEEPY_SHEEP}}),
        entity(11, "Sheep", 31, 106, on_ground(14.4f, 18.5f), 300),
        entity(11, "Sheep", 31, 107, on_ground(18.4f, 16.9f), 3500),
        entity(3, "Salad", 32, 102, on_ground(3.0f, -6.0f), 0),
        entity(19, "Trigger", 30, 103, {0.0f, 0.0f, 0.0f}, 0),   // logic only: never built
    });
    add_pickups(list);
    demo::add_level01_rock_heap(list);
    demo::add_level01_prop_entities(list);
    demo::add_level01_disguises(list);
    return list;
}

json level01_solid_boxes() {
    json list = json::array();
    for (const Prop& p : props()) {
        list.push_back({{"class_name", p.class_name}, {"res", p.res}, {"position", export_point(p.position)},
                        {"boxes", json::array({raw_box(p.lower, p.upper, p.flags)})}});
    }
    add_fall_solids(list);
    for (json& fence : edge_fence_solids()) list.push_back(std::move(fence));
    for (json& solid : demo::level01_life_solids()) list.push_back(std::move(solid));
    for (json& solid : demo::level01_climb_solids()) list.push_back(std::move(solid));
    demo::add_level01_rock_solids(list);
    demo::add_level01_prop_solids(list);
    return list;
}

json level01_checkpoints() {
    const Vec3 c = LEVEL01_CHECKPOINT;
    return {{"entries",
             json::array({{{"triggers", json::array({raw_box(c + Vec3(-3, -1, -3), c + Vec3(3, 3, 3))})},
                           {"wolf", json::array({raw_box(c + Vec3(-0.5f, 0, -0.5f), c + Vec3(0.5f, 1, 0.5f))})},
                           {"sheep", json::array({raw_box(c + Vec3(1, 0, 1), c + Vec3(2, 1, 2))})},
                           {"joint", false},
                           {"yaw", CHECKPOINT_YAW_UNITS},
                           {"disable_earlier", false}},
                          falls_checkpoint()})}};
}

json level01_goals() {
    return json::array({{{"res", 90},
                         {"pos", export_point(LEVEL01_GOAL_CENTRE)},
                         {"box", raw_box(Vec3(-LEVEL01_GOAL_HALF, -0.5f, -LEVEL01_GOAL_HALF), Vec3(LEVEL01_GOAL_HALF, 3.0f, LEVEL01_GOAL_HALF))},
                         {"radius", 4.0}}});
}

// The water sprays stand at the two ends of the pond, on its middle line.
json effects() {
    const float mid_z = (POND_LOWER.y + POND_UPPER.y) * 0.5f, y = WATER_LIFT;
    return {{"water_anchors", json::array({{POND_UPPER.x - 0.5f, y, mid_z}, {POND_LOWER.x + 0.5f, y, mid_z}})},
            {"river_spray", false},
            {"sheets", {{"water", {"assets/effects/water_spray/spray_0", "assets/effects/water_spray/spray_1"}},
                        {"fuse", demo::level01_fuse_sheet()}}}};
}

// ---------------------------------------------------------------- dialogue triggers
// Boxes near the start that speak to the player: the controls in a text box around the spawn point,
// and a few steps up the path Quillo's welcome, a voiced line in the letterbox bars. The texts are
// list 1 of the level's text banks; voice 1 of the localisation manifest is Quillo's welcome.
constexpr int DIALOGUE_TEXT_LIST = 1;
constexpr int WELCOME_TEXT = 0, CONTROLS_TEXT = 1;
constexpr int WELCOME_VOICE = 1;
constexpr Vec3 CONTROLS_LOWER{-1.5f, -1.0f, -15.5f}, CONTROLS_UPPER{1.5f, 3.0f, -12.5f};
constexpr Vec3 WELCOME_LOWER{-2.0f, -1.0f, -11.0f}, WELCOME_UPPER{2.0f, 3.0f, -9.0f};

json dialogue_triggers() {
    return json::array({
        {{"name", "ControlsNote"}, {"style", "note"}, {"box", raw_box(CONTROLS_LOWER, CONTROLS_UPPER)},
         {"text", {DIALOGUE_TEXT_LIST, CONTROLS_TEXT}}},
        {{"name", "WelcomeLine"}, {"style", "line"}, {"box", raw_box(WELCOME_LOWER, WELCOME_UPPER)},
         {"text", {DIALOGUE_TEXT_LIST, WELCOME_TEXT}}, {"voice", WELCOME_VOICE}, {"automatic", true}},
    });
}
// ---------------------------------------------------------------- end of dialogue triggers

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : ".";
    const std::filesystem::path level = root / LEVEL01_DIR;
    const std::filesystem::path data = level / "data";
    size_t triangles = 0;
    bool ok = true;
    ok &= demo::write_level02(root);
    ok &= demo::write_flute_rules(root);
    ok &= demo::write_level03(root);
    ok &= demo::write_level03_geysers(root);
    ok &= demo::write_studio(root);
    ok &= write_mesh(level / "scenery.wmesh", *level01_scenery_mesh());
    ok &= write_mesh(level / "collision.wmesh", *level01_collision_mesh(triangles));
    ok &= write_mesh(level / "sky.wmesh", *sky_mesh());
    std::filesystem::create_directories(level / "textures");
    ok &= water_page().save_png((root / (std::string(WATER_PAGE) + ".png")).string());
    ok &= write_json(data / "manifest.json", level01_manifest(triangles));
    ok &= write_json(data / "entities.json", level01_entities());
    ok &= write_json(data / "solid_boxes.json", level01_solid_boxes());
    ok &= write_json(data / "checkpoints.json", level01_checkpoints());
    ok &= write_json(data / "goals.json", level01_goals());
    ok &= write_json(data / "effects.json", effects());
    json mechanics = demo::level01_mechanics();
    demo::add_level01_telescope(mechanics);
    ok &= write_json(data / "mechanics.json", mechanics);
    ok &= demo::write_level01_fuse_sparks(root);
    ok &= write_json(data / "dulo.json", level01_guard_rules());
    json level_sounds = guard_sounds();
    demo::add_level01_prop_sounds(level_sounds);
    ok &= write_json(data / "ai_audio.json", level_sounds);
    ok &= write_json(data / "dialogue_triggers.json", dialogue_triggers());
    ok &= write_level01_fall_zones(data);
    ok &= write_json(root / "assets/items/definitions.json", item_definitions());
    ok &= demo::write_intro_movie(root, {LEVEL01_SPAWN, SPAWN_YAW_UNITS});
    ok &= demo::write_level01_life(data);
    ok &= demo::write_level01_climb(data);
    ok &= demo::write_level01_props(data);
    ok &= demo::write_level01_mailbox(data);
    ok &= demo::write_level03_movies(root);
    std::printf("%s demo content under %s (%zu collision triangles)\n", ok ? "Wrote" : "FAILED writing",
                root.string().c_str(), triangles);
    return ok ? 0 : 1;
}
