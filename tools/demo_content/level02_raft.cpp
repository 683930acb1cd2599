// Level 02's raft pool: its dip, its water with the current, the raft, the fan and the wake.
#include "tools/demo_content/level02_raft.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/render/image.h"
#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

// +x is on the player's left looking from the start along +z.
constexpr Vec2 LOWER{14.5f, -7.0f}, UPPER{19.0f, 0.5f};
constexpr float DEPTH = 1.6f, BANK = 1.0f, SURFACE = -0.3f;
constexpr int64_t SLOW_CURRENT = int64_t(1) << 23, TOWARD_MINUS_Z = int64_t(1) << 30;
constexpr int RAFT_CLASS = 53, RAFT_RES = 190, RAFT_MODEL = 49;
constexpr int FAN_CLASS = 7, FAN_MODEL = 47, FAN_RES = 163;
// The raft's origin lies just under the water's top, where it reads the current; its deck rises 0.2 m
// above that.
constexpr Vec3 RAFT_AT{16.75f, -0.35f, -3.0f};
constexpr float DECK_HALF = 0.9f, DECK_TOP = 0.2f, DECK_BOTTOM = -0.15f;
constexpr Vec3 FAN_AT{13.8f, 0.0f, -6.2f};
constexpr const char* WAKE_FRAMES[] = {"assets/levels/lvl_02/textures/wake_0", "assets/levels/lvl_02/textures/wake_1"};
constexpr int FRAME_SIZE = 16;

json entity(int class_id, const char* class_name, int model_res, int res, const Vec3& world) {
    return {{"class_id", class_id}, {"class_name", class_name}, {"model_res", model_res}, {"res", res},
            {"pos", export_point(world)}, {"rot", {0, 0, 0}}, {"props", json::object()}};
}

// A wake sprite: a pale crescent of foam, the second frame wider and fainter.
engine::Image wake(bool wide) {
    engine::Image image(FRAME_SIZE, FRAME_SIZE);
    const float c = FRAME_SIZE * 0.5f, r = wide ? 6.5f : 4.5f;
    for (int y = 0; y < FRAME_SIZE; ++y)
        for (int x = 0; x < FRAME_SIZE; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            const float ring = std::clamp(1.0f - std::fabs(d - r) / 1.5f, 0.0f, 1.0f) * (wide ? 0.45f : 0.75f);
            image.set_color(x, y, Color(0.95f, 0.98f, 1.0f, ring * (float(y) < c + 2.0f ? 1.0f : 0.3f)));
        }
    return image;
}

}  // namespace

float level02_raft_dip(float x, float z) {
    const float in = std::min({x - LOWER.x, UPPER.x - x, z - LOWER.y, UPPER.y - z});
    return in > 0.0f ? -DEPTH * std::clamp(in / BANK, 0.0f, 1.0f) : 0.0f;
}

void add_level02_raft_surface(engine::MeshBuilder& b) {
    const Color sheen(0.05f, 0.1f, 0.16f, 1.0f);
    add_block(b, Vec3(LOWER.x, SURFACE - 0.01f, LOWER.y), Vec3(UPPER.x, SURFACE, UPPER.y), sheen, sheen);
}

nlohmann::json level02_raft_water_box() {
    return {{"min", {LOWER.x * 100.0f, -SURFACE * 100.0f, -UPPER.y * 100.0f}},
            {"max", {UPPER.x * 100.0f, DEPTH * 100.0f, -LOWER.y * 100.0f}},
            {"flags", SLOW_CURRENT | TOWARD_MINUS_Z}};
}

void add_level02_raft_entities(nlohmann::json& entities) {
    entities.push_back(entity(RAFT_CLASS, "Raft", RAFT_MODEL, RAFT_RES, RAFT_AT));
    entities.push_back(entity(FAN_CLASS, "Fan", FAN_MODEL, FAN_RES, FAN_AT));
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
    bool ok = write_json(root / "assets/levels/lvl_02/data/rafts.json", {{"rafts", json::array({raft})}});
    std::filesystem::create_directories(root / "assets/levels/lvl_02/textures");
    for (int i = 0; i < 2; ++i) ok &= wake(i == 1).save_png((root / (std::string(WAKE_FRAMES[i]) + ".png")).string());
    return ok;
}

}  // namespace demo
