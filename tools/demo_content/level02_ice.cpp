// Level 02's icy pool.
#include "tools/demo_content/level02_ice.h"

#include <algorithm>
#include <cstdint>

#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

// +x is on the player's left looking from the start along +z; the hill ends at z 14.
constexpr Vec2 ICE_POOL_LOWER{4.0f, 15.0f}, ICE_POOL_UPPER{15.0f, 19.0f};
// The bank is the width over which the floor slopes down: full depth starts 1 m in from each edge,
// and the surface lies 0.3 m below the floor around the pool.
constexpr float ICE_POOL_DEPTH = 3.0f, ICE_POOL_BANK = 1.0f, ICE_POOL_SURFACE = -0.3f;
constexpr int64_t TOWARD_PLUS_X = int64_t(1) << 28, TOWARD_PLUS_Z = int64_t(1) << 29;
constexpr Vec3 ICE_POOL_CHECKPOINT{2.0f, 0.0f, 16.0f};

}  // namespace

float level02_ice_dip(float x, float z) {
    // Distance to the nearest edge, negative outside the pool. At (4.5, 17) it is min(0.5, 10.5,
    // 2, 2) = 0.5, half the bank, so the dip is -1.5.
    const float in = std::min({x - ICE_POOL_LOWER.x, ICE_POOL_UPPER.x - x, z - ICE_POOL_LOWER.y, ICE_POOL_UPPER.y - z});
    return in > 0.0f ? -ICE_POOL_DEPTH * std::clamp(in / ICE_POOL_BANK, 0.0f, 1.0f) : 0.0f;
}

void add_level02_ice_surface(engine::MeshBuilder& b) {
    const Color frost(0.2f, 0.26f, 0.32f, 1.0f);
    add_block(b, Vec3(ICE_POOL_LOWER.x, ICE_POOL_SURFACE - 0.01f, ICE_POOL_LOWER.y), Vec3(ICE_POOL_UPPER.x, ICE_POOL_SURFACE, ICE_POOL_UPPER.y), frost, frost);
}

nlohmann::json level02_ice_water_box() {
    // Hundredths of a unit with y and z negated, so the bounds swap roles to keep min below max: z
    // 15 to 19 becomes -1900 to -1500, and y runs from 30 at the surface to 300 at the bottom.
    return {{"min", {ICE_POOL_LOWER.x * 100.0f, -ICE_POOL_SURFACE * 100.0f, -ICE_POOL_UPPER.y * 100.0f}},
            {"max", {ICE_POOL_UPPER.x * 100.0f, ICE_POOL_DEPTH * 100.0f, -ICE_POOL_LOWER.y * 100.0f}},
            {"flags", FREEZING | TOWARD_PLUS_X | TOWARD_PLUS_Z}};
}

void add_level02_ice_checkpoint(nlohmann::json& entries) {
    const Vec3 c = ICE_POOL_CHECKPOINT;
    // The trigger spans x 0.5 to 3.5, short of the pool's edge at x 4.
    entries.push_back({{"triggers", nlohmann::json::array({raw_box(c + Vec3(-1.5f, -1, -1.5f), c + Vec3(1.5f, 3, 1.5f))})},
                       {"wolf", nlohmann::json::array({raw_box(c + Vec3(-0.5f, 0, -0.5f), c + Vec3(0.5f, 1, 0.5f))})},
                       {"sheep", nlohmann::json::array()},
                       {"joint", false},
                       {"yaw", 0},
                       {"disable_earlier", false}});
}

}  // namespace demo
