// Level 02's foliage. The heap lies just inside the paddock's gate (the gate faces the start at x -7,
// z -14.5 .. -12). A wolf that walks in wakes the bull anyway, but one that sneaks in would pass it:
// the leaves rustle under any step, sneaking too, and wake the bull asleep at the paddock's back
// (resource 140), as a charging bull's run through them does. The golden replay's route passes 7 m
// away at x 0. Three leaves drift down by the paddock and the pen.
#include "tools/demo_content/level02_leaves.h"

#include <cmath>
#include <string>

#include "engine/render/image.h"
#include "engine/render/mesh_builder.h"
#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

constexpr int LEAF_HEAP_CLASS = 54, LEAF_CLASS = 191;
constexpr int LEAF_MODEL = 191;
constexpr int LEAF_HEAP_RES = 160, FIRST_LEAF_RES = 161;
constexpr int GUARDIAN_RES = 140;   // the paddock's bull
constexpr int RUSTLE_SOUND = 129;
constexpr Vec3 LEAF_HEAP_AT{-8.6f, 0.0f, -13.25f};
constexpr float LEAF_HEAP_HALF = 1.2f;    // the outline's square, from the heap's middle
constexpr float HEAP_RADIUS = 1.8f;  // |x| + |z| from the middle
constexpr float HEAP_HEIGHT_TOLERANCE = 1.0f;
constexpr Vec3 LEAVES_AT[] = {{-6.5f, 0.0f, -9.0f}, {-9.0f, 0.0f, -19.2f}, {-12.0f, 0.0f, 2.5f}};
constexpr const char* LEAF_FRAMES[] = {"assets/levels/lvl_02/textures/leaf_0", "assets/levels/lvl_02/textures/leaf_1",
                                       "assets/levels/lvl_02/textures/leaf_2", "assets/levels/lvl_02/textures/leaf_3"};
constexpr int LEAF_FRAME_SIZE = 16;

json leaf_entity(int class_id, const char* class_name, int res, const Vec3& world) {
    return {{"class_id", class_id}, {"class_name", class_name}, {"model_res", LEAF_MODEL}, {"res", res},
            {"pos", export_point(world)}, {"rot", {0, 0, 0}}, {"props", json::object()}};
}

// A leaf at a quarter turn `k` of its spin: an orange oval, narrower as it turns edge-on.
engine::Image leaf_frame(int k) {
    engine::Image image(LEAF_FRAME_SIZE, LEAF_FRAME_SIZE);
    const float width = 0.25f + 0.75f * std::fabs(std::cos(0.5f * float(k) * 1.5708f));
    const Color tint = k % 2 ? Color(0.85f, 0.42f, 0.1f, 1) : Color(0.72f, 0.5f, 0.12f, 1);
    for (int y = 0; y < LEAF_FRAME_SIZE; ++y)
        for (int x = 0; x < LEAF_FRAME_SIZE; ++x) {
            const float u = (float(x) + 0.5f) / LEAF_FRAME_SIZE * 2 - 1, v = (float(y) + 0.5f) / LEAF_FRAME_SIZE * 2 - 1;
            const bool in = (u * u) / (width * width * 0.5f) + v * v / 0.8f < 1.0f;
            image.set_color(x, y, in ? tint : Color(0, 0, 0, 0));
        }
    return image;
}

}  // namespace

void add_level02_leaf_models(json& models) {
    models[std::to_string(LEAF_MODEL)] = {{"directory", "assets/levels/lvl_02/models/191"}, {"idle", ""}};
}

void add_level02_leaf_entities(json& entities) {
    entities.push_back(leaf_entity(LEAF_HEAP_CLASS, "LeafZone", LEAF_HEAP_RES, LEAF_HEAP_AT));
    int res = FIRST_LEAF_RES;
    for (const Vec3& at : LEAVES_AT) entities.push_back(leaf_entity(LEAF_CLASS, "Leaf", res++, at));
}

void add_level02_leaf_wildlife(json& wildlife) {
    const Vec3 c = LEAF_HEAP_AT;
    json polygon = json::array();
    for (auto [dx, dz] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
        polygon.push_back({(c.x + dx * LEAF_HEAP_HALF) * 100.0f, 0.0f, -(c.z + dz * LEAF_HEAP_HALF) * 100.0f});
    json frames = json::array();
    for (const char* f : LEAF_FRAMES) frames.push_back(f);
    wildlife["leaf_zones"] = json::array({{{"class_id", LEAF_HEAP_CLASS},
                                           {"res", LEAF_HEAP_RES},
                                           {"polygon", polygon},
                                           {"leaf_frames", frames},
                                           {"zone", json::array({raw_box(c - Vec3(LEAF_HEAP_HALF, 1.0f, LEAF_HEAP_HALF),
                                                                         c + Vec3(LEAF_HEAP_HALF, 2.0f, LEAF_HEAP_HALF))})},
                                           {"radius", HEAP_RADIUS},
                                           {"height_tolerance", HEAP_HEIGHT_TOLERANCE},
                                           {"guardian", GUARDIAN_RES}}});
    json leaves = json::array();
    for (int i = 0; i < int(std::size(LEAVES_AT)); ++i)
        leaves.push_back({{"class_id", LEAF_CLASS}, {"res", FIRST_LEAF_RES + i}, {"directory", "assets/levels/lvl_02/models/191"},
                          {"respawn_min", 2.0 + i}, {"respawn_max", 5.0 + i}, {"range", 1.5}});
    wildlife["leaves"] = std::move(leaves);
    wildlife["sounds"][std::to_string(RUSTLE_SOUND)] = "assets/audio/sfx/leaves_rustle.wav";
}

// Flat tufts of brown and orange over the heap's square.
void add_level02_leaf_heap(engine::MeshBuilder& b) {
    const Color colours[] = {{0.62f, 0.36f, 0.12f, 1}, {0.78f, 0.46f, 0.12f, 1}, {0.52f, 0.3f, 0.14f, 1}};
    int i = 0;
    for (float dx = -LEAF_HEAP_HALF; dx < LEAF_HEAP_HALF; dx += 0.4f)
        for (float dz = -LEAF_HEAP_HALF; dz < LEAF_HEAP_HALF; dz += 0.4f, ++i) {
            const float lift = 0.03f + 0.03f * float((i * 7) % 3);
            const Color& c = colours[size_t(i % 3)];
            add_block(b, LEAF_HEAP_AT + Vec3(dx, 0.0f, dz), LEAF_HEAP_AT + Vec3(dx + 0.42f, lift, dz + 0.42f), c, c);
        }
}

bool write_level02_leaf_frames(const std::filesystem::path& root) {
    bool ok = true;
    for (int k = 0; k < int(std::size(LEAF_FRAMES)); ++k)
        ok = leaf_frame(k).save_png((root / (std::string(LEAF_FRAMES[k]) + ".png")).string()) && ok;
    return ok;
}

}  // namespace demo
