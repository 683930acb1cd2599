// Level 03's switch models. Sizes match the records of tools/demo_content/level03_switches.cpp: the
// button's plate is 1 m square, the gate 2 m wide and 2 m high, the platforms 2 m square with their
// tops at their origins, the stone 1.2 m across.
#include "tools/demo_models/switch_models.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

constexpr int THUD_SOUND = 68;   // the level's rock impact
constexpr const char* FOLDER = "assets/levels/lvl_03/models/";

float ease_in(float t, float d) {
    const float x = std::clamp(t / d, 0.0f, 1.0f);
    return x * x;
}
float smooth(float t, float d) {
    const float x = std::clamp(t / d, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

// A stone frame with a brass plate in it; pressed, the plate sinks flush with the frame.
ModelSpec button() {
    ModelSpec m;
    m.folder = std::string(FOLDER) + "471";
    m.scene_root = "PressureButton";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0.1f, 0}}};   // the frame, the plate
    const Vec3 stone(0.5f, 0.48f, 0.45f), brass(0.85f, 0.62f, 0.2f), mark(0.6f, 0.2f, 0.12f);
    m.parts = {
        {0, {0, 0.04f, -0.55f}, {1.2f, 0.08f, 0.1f}, stone}, {0, {0, 0.04f, 0.55f}, {1.2f, 0.08f, 0.1f}, stone},
        {0, {-0.55f, 0.04f, 0}, {0.1f, 0.08f, 1.0f}, stone}, {0, {0.55f, 0.04f, 0}, {0.1f, 0.08f, 1.0f}, stone},
        {1, {0, 0, 0}, {1.0f, 0.08f, 1.0f}, brass},          {1, {0, 0.045f, 0}, {0.4f, 0.01f, 0.4f}, mark},
    };
    const Vec3 rest = m.joints[0].offset;
    m.clips = {
        {"off", 0.2f, {}, [](float, float, Pose&) {}},
        {"on", 0.2f, {}, [rest](float, float, Pose& p) {
             p.has_root_position = true;
             p.root_position = rest - Vec3(0, 0.06f, 0);
         }},
    };
    return m;
}

// A wooden gate on a hinge at its foot: it falls forward flat when opening and swings back up.
ModelSpec gate() {
    ModelSpec m;
    m.folder = std::string(FOLDER) + "472";
    m.scene_root = "FallingGate";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0.05f, 0}}};   // the sill, the leaf
    const Vec3 wood(0.55f, 0.36f, 0.18f), dark(0.38f, 0.25f, 0.12f), iron(0.3f, 0.3f, 0.33f);
    m.parts.push_back({0, {0, 0.025f, 0}, {2.1f, 0.05f, 0.3f}, iron});
    for (int k = 0; k < 5; ++k) m.parts.push_back({1, {-0.8f + 0.4f * float(k), 0.95f, 0}, {0.36f, 1.9f, 0.16f}, k % 2 ? dark : wood});
    for (float y : {0.4f, 1.5f}) m.parts.push_back({1, {0, y, 0.1f}, {2.0f, 0.14f, 0.05f}, iron});
    constexpr float FALL = 0.6f, RISE = 0.9f, FLAT = 1.5f;
    m.clips = {
        {"closed", 0.5f, {}, [](float, float, Pose&) {}},
        {"mv_open", FALL, {{FALL - 0.05, THUD_SOUND}}, [](float, float t, Pose& p) { p.rotations[1].x = FLAT * ease_in(t, FALL); }},
        {"open", 0.5f, {}, [](float, float, Pose& p) { p.rotations[1].x = FLAT; }},
        {"mv_close", RISE, {}, [](float, float t, Pose& p) { p.rotations[1].x = FLAT * (1.0f - smooth(t, RISE)); }},
    };
    return m;
}

// A flat platform of planks, its top at the origin.
ModelSpec plank_platform(const char* res, const char* root, const Vec3& top, const Vec3& edge) {
    ModelSpec m;
    m.folder = std::string(FOLDER) + res;
    m.scene_root = root;
    m.is_static = true;
    for (int k = 0; k < 5; ++k) m.parts.push_back({0, {-0.8f + 0.4f * float(k), -0.05f, 0}, {0.38f, 0.1f, 2.0f}, k % 2 ? edge : top});
    for (float z : {-0.85f, 0.85f}) m.parts.push_back({0, {0, -0.15f, z}, {2.0f, 0.1f, 0.2f}, edge});
    return m;
}

// The weighted platform: a stone slab whose sides reach down into its pit, its top at the origin.
ModelSpec weighted_slab() {
    ModelSpec m;
    m.folder = std::string(FOLDER) + "475";
    m.scene_root = "WeightedPlatform";
    m.is_static = true;
    const Vec3 slab(0.62f, 0.6f, 0.56f), rim(0.45f, 0.42f, 0.38f), mark(0.3f, 0.5f, 0.75f);
    m.parts = {{0, {0, -0.45f, 0}, {2.0f, 0.9f, 2.0f}, slab}, {0, {0, 0.005f, 0}, {1.6f, 0.01f, 1.6f}, rim},
               {0, {0, 0.012f, 0}, {0.5f, 0.01f, 0.5f}, mark}};
    return m;
}

// The stone door the weighted platform lifts: 2 m wide, 1.6 m high, its foot at the origin.
ModelSpec stone_door() {
    ModelSpec m;
    m.folder = std::string(FOLDER) + "476";
    m.scene_root = "StoneDoor";
    m.is_static = true;
    const Vec3 face(0.55f, 0.52f, 0.48f), band(0.3f, 0.5f, 0.75f);
    m.parts = {{0, {0, 0.8f, 0}, {2.0f, 1.6f, 0.4f}, face}, {0, {0, 1.3f, -0.21f}, {1.6f, 0.12f, 0.02f}, band}};
    return m;
}

// A cut stone on a rope: it hangs still, drops to the ground and bursts into three pieces that roll
// apart and sink.
ModelSpec hanging_stone() {
    ModelSpec m;
    m.folder = std::string(FOLDER) + "477";
    m.scene_root = "TriggeredStone";
    m.joints = {{-1, {0, 0, 0}}, {0, {-0.3f, 0, 0}}, {0, {0.3f, 0, 0.2f}}, {0, {0.1f, 0, -0.3f}}};
    const Vec3 rock(0.5f, 0.47f, 0.43f), dark(0.38f, 0.35f, 0.32f), rope(0.8f, 0.72f, 0.5f);
    m.parts = {{1, {0, 0, 0}, {0.6f, 1.0f, 1.0f}, rock}, {2, {0, 0, 0}, {0.6f, 1.1f, 0.6f}, dark},
               {3, {0, 0, 0}, {0.7f, 0.9f, 0.5f}, rock}, {0, {0, 1.2f, 0}, {0.05f, 1.4f, 0.05f}, rope}};
    constexpr float DROP = 2.9f, FALL = 0.7f, BURST = 0.8f;
    const Vec3 rest = m.joints[0].offset;
    m.clips = {
        {"stand1", 1.0f, {}, [rest](float ph, float, Pose& p) { p.rotations[0].y = 0.05f * std::sin(ph); }},
        {"fall1", FALL, {{FALL - 0.05, THUD_SOUND}}, [rest](float, float t, Pose& p) {
             p.has_root_position = true;
             p.root_position = rest - Vec3(0, DROP * ease_in(t, FALL - 0.05f), 0);
         }},
        {"explod1", BURST, {}, [rest](float, float t, Pose& p) {
             const float out = smooth(t, BURST);
             p.has_root_position = true;
             p.root_position = rest - Vec3(0, DROP + 0.4f * out, 0);
             p.rotations[1].z = 1.2f * out;
             p.rotations[2].z = -1.0f * out;
             p.rotations[3].x = 1.1f * out;
         }},
    };
    return m;
}

}  // namespace

std::vector<ModelSpec> switch_models() {
    const Vec3 wood(0.58f, 0.42f, 0.25f), dark(0.42f, 0.3f, 0.18f), pale(0.7f, 0.55f, 0.35f);
    return {button(),
            gate(),
            plank_platform("473", "MobilePlatform", pale, dark),
            plank_platform("474", "WoodenLift", wood, dark),
            weighted_slab(),
            stone_door(),
            hanging_stone()};
}

}  // namespace demo
