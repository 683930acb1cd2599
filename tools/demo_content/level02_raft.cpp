// Level 02's raft pool: its dip, its water with the current, the raft, the fan and the wake.
#include "tools/demo_content/level02_raft.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/render/image.h"
#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/level02_shared.h"

namespace demo {
namespace {

// +x is on the player's left looking from the start along +z.
constexpr Vec2 RAFT_POOL_LOWER{14.5f, -7.0f}, RAFT_POOL_UPPER{19.0f, 0.5f};
// The floor reaches full depth one bank's width in from the edge, so it passes below the surface
// 0.3 / 1.6 = about 0.19 m inside the rectangle.
constexpr float RAFT_POOL_DEPTH = 1.6f, RAFT_POOL_BANK = 1.0f, RAFT_POOL_SURFACE = -0.3f;
constexpr int64_t SLOW_CURRENT = int64_t(1) << 23, TOWARD_MINUS_Z = int64_t(1) << 30;
constexpr int RAFT_CLASS = 53, RAFT_RES = 190, RAFT_MODEL = 49;
constexpr int RAFT_FAN_RES = 163;
// The raft's origin lies just under the water's top, where it reads the current; its deck rises 0.2 m
// above that.
constexpr Vec3 RAFT_AT{16.75f, -0.35f, -3.0f};
// Measured from the raft's origin: at y -0.35 the deck's top comes to -0.15, which is 0.15 m above
// the water.
constexpr float DECK_HALF = 0.9f, DECK_TOP = 0.2f, DECK_BOTTOM = -0.15f;
constexpr Vec3 RAFT_FAN_AT{13.8f, 0.0f, -6.2f};
// Kept without an extension: rafts.json lists them as they stand, and only the saving adds ".png".
constexpr const char* WAKE_FRAMES[] = {"assets/levels/lvl_02/textures/wake_0", "assets/levels/lvl_02/textures/wake_1"};
constexpr int WAKE_FRAME_SIZE = 16;

// A wake sprite: a pale crescent of foam, the second frame wider and fainter.
engine::Image wake(bool wide) {
    engine::Image image(WAKE_FRAME_SIZE, WAKE_FRAME_SIZE);
    // The wide ring fades out at 6.5 + 1.5 = 8 pixels, just reaching the picture's edge; a larger
    // radius would be cut off.
    const float c = WAKE_FRAME_SIZE * 0.5f, r = wide ? 6.5f : 4.5f;
    for (int y = 0; y < WAKE_FRAME_SIZE; ++y)
        for (int x = 0; x < WAKE_FRAME_SIZE; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            const float ring = std::clamp(1.0f - std::fabs(d - r) / 1.5f, 0.0f, 1.0f) * (wide ? 0.45f : 0.75f);
            // Rows 10 and below keep 30% of the foam, which turns the ring into a crescent.
            image.set_color(x, y, Color(0.95f, 0.98f, 1.0f, ring * (float(y) < c + 2.0f ? 1.0f : 0.3f)));
        }
    return image;
}

}  // namespace

float level02_raft_dip(float x, float z) {
    // Distance to the nearest edge, negative outside; the bounds' y holds z. At (15, -3) it is
    // 0.5, half the bank, so the floor dips 0.8 m.
    const float in = std::min({x - RAFT_POOL_LOWER.x, RAFT_POOL_UPPER.x - x, z - RAFT_POOL_LOWER.y, RAFT_POOL_UPPER.y - z});
    return in > 0.0f ? -RAFT_POOL_DEPTH * std::clamp(in / RAFT_POOL_BANK, 0.0f, 1.0f) : 0.0f;
}

void add_level02_raft_surface(engine::MeshBuilder& b) {
    const Color sheen(0.05f, 0.1f, 0.16f, 1.0f);
    add_block(b, Vec3(RAFT_POOL_LOWER.x, RAFT_POOL_SURFACE - 0.01f, RAFT_POOL_LOWER.y), Vec3(RAFT_POOL_UPPER.x, RAFT_POOL_SURFACE, RAFT_POOL_UPPER.y), sheen, sheen);
}

nlohmann::json level02_raft_water_box() {
    // In centimetres with y and z negated, so the upper bounds supply the minimum: y runs from 30
    // to 160 and z from -50 to 700.
    return {{"min", {RAFT_POOL_LOWER.x * 100.0f, -RAFT_POOL_SURFACE * 100.0f, -RAFT_POOL_UPPER.y * 100.0f}},
            {"max", {RAFT_POOL_UPPER.x * 100.0f, RAFT_POOL_DEPTH * 100.0f, -RAFT_POOL_LOWER.y * 100.0f}},
            {"flags", SLOW_CURRENT | TOWARD_MINUS_Z}};
}

void add_level02_raft_entities(nlohmann::json& entities) {
    entities.push_back(entity(RAFT_CLASS, "Raft", RAFT_MODEL, RAFT_RES, RAFT_AT));
    // The fan's model entry comes from the lures' generator, so the models below add only the
    // raft's.
    entities.push_back(entity(FAN_CLASS, "Fan", LEVEL02_FAN_MODEL, RAFT_FAN_RES, RAFT_FAN_AT));
}

void add_level02_raft_models(nlohmann::json& models) {
    models[std::to_string(RAFT_MODEL)] = {{"directory", "assets/models/raft"}, {"idle", ""}};
}

bool write_level02_raft(const std::filesystem::path& root) {
    const json raft = {
        {"res", RAFT_RES},
        {"directory", "assets/models/raft"},
        {"boxes", json::array({raw_box(Vec3(-DECK_HALF, DECK_BOTTOM, -DECK_HALF), Vec3(DECK_HALF, DECK_TOP, DECK_HALF))})},
        {"wake_frames", json::array({WAKE_FRAMES[0], WAKE_FRAMES[1]})},
        {"fan_speed", 3.5},
        {"reset_position", true}};
    // Built afresh, without reading earlier records.
    bool ok = write_json(root / "assets/levels/lvl_02/data/rafts.json", {{"rafts", json::array({raft})}});
    std::filesystem::create_directories(root / "assets/levels/lvl_02/textures");
    // Both frames are attempted even after a failure, since &= doesn't short-circuit.
    for (int i = 0; i < 2; ++i) ok &= wake(i == 1).save_png((root / (std::string(WAKE_FRAMES[i]) + ".png")).string());
    return ok;
}

}  // namespace demo
