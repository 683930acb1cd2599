// Level 02's icy pool.
#include "tools/demo_content/level02_ice.h"

#include <algorithm>
#include <cstdint>

#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

// +x is on the player's left looking from the start along +z; the hill ends at z 14.
constexpr Vec2 LOWER{4.0f, 15.0f}, UPPER{15.0f, 19.0f};
constexpr float DEPTH = 3.0f, BANK = 1.0f, SURFACE = -0.3f;
constexpr int64_t FREEZING = int64_t(1) << 24, TOWARD_PLUS_X = int64_t(1) << 28, TOWARD_PLUS_Z = int64_t(1) << 29;
constexpr Vec3 CHECKPOINT{2.0f, 0.0f, 16.0f};

}  // namespace

float level02_ice_dip(float x, float z) {
    const float in = std::min({x - LOWER.x, UPPER.x - x, z - LOWER.y, UPPER.y - z});
    return in > 0.0f ? -DEPTH * std::clamp(in / BANK, 0.0f, 1.0f) : 0.0f;
}

void add_level02_ice_surface(engine::MeshBuilder& b) {
    const Color frost(0.2f, 0.26f, 0.32f, 1.0f);
    add_block(b, Vec3(LOWER.x, SURFACE - 0.01f, LOWER.y), Vec3(UPPER.x, SURFACE, UPPER.y), frost, frost);
}

nlohmann::json level02_ice_water_box() {
    return {{"min", {LOWER.x * 100.0f, -SURFACE * 100.0f, -UPPER.y * 100.0f}},
            {"max", {UPPER.x * 100.0f, DEPTH * 100.0f, -LOWER.y * 100.0f}},
            {"flags", FREEZING | TOWARD_PLUS_X | TOWARD_PLUS_Z}};
}

void add_level02_ice_checkpoint(nlohmann::json& entries) {
    const Vec3 c = CHECKPOINT;
    entries.push_back({{"triggers", nlohmann::json::array({raw_box(c + Vec3(-1.5f, -1, -1.5f), c + Vec3(1.5f, 3, 1.5f))})},
                       {"wolf", nlohmann::json::array({raw_box(c + Vec3(-0.5f, 0, -0.5f), c + Vec3(0.5f, 1, 0.5f))})},
                       {"sheep", nlohmann::json::array()},
                       {"joint", false},
                       {"yaw", 0},
                       {"disable_earlier", false}});
}

}  // namespace demo
