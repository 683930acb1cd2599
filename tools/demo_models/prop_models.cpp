// The props' and foliage's models.
#include "tools/demo_models/prop_models.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

// One half of the rope bridge: two plank spans from its post (at the origin) out 3 m along +x, a rope
// on each side. At rest ("pose1") it hangs straight; creaking ("pose2") it sags and sways; breaking
// ("brake2") both spans swing down into the ditch; broken ("fbrake2") they dangle from the post.
ModelSpec bridge_half() {
    ModelSpec m;
    m.folder = "assets/levels/lvl_01/models/10";
    m.scene_root = "BridgeHalf";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}, {1, {1.5f, 0, 0}}};   // the post, the near span, the far span
    const Vec3 wood(0.55f, 0.38f, 0.2f), dark(0.4f, 0.27f, 0.14f), rope(0.8f, 0.72f, 0.5f);
    for (int span = 1; span <= 2; ++span) {
        for (int k = 0; k < 5; ++k) {
            const float x = 0.15f + 0.3f * float(k);
            m.parts.push_back({span, {x, -0.05f, 0}, {0.26f, 0.1f, 1.4f}, k % 2 ? dark : wood});
        }
        for (float side : {-0.75f, 0.75f}) m.parts.push_back({span, {0.75f, 0.8f, side}, {1.5f, 0.05f, 0.05f}, rope});
    }
    for (float side : {-0.75f, 0.75f}) m.parts.push_back({0, {-0.05f, 0.45f, side}, {0.12f, 1.0f, 0.12f}, dark});
    m.clips = {
        {"pose1", 1.0f, {}, [](float, float, Pose&) {}},
        {"pose2", 0.8f, {{0.1, BRIDGE_CREAK_SOUND}}, [](float ph, float, Pose& p) {
             p.rotations[1].z = -0.05f - 0.03f * std::sin(ph);
             p.rotations[2].z = 0.08f + 0.03f * std::sin(ph);
             p.rotations[1].x = 0.04f * std::sin(ph);
         }},
        {"brake2", 1.0f, {{0.0, BRIDGE_SNAP_SOUND}}, [](float, float t, Pose& p) {
             const float fall = ease(t, 0.8f);
             p.rotations[1].z = -1.45f * fall;
             p.rotations[2].z = -0.1f * fall;
         }},
        {"fbrake2", 2.0f, {}, [](float ph, float, Pose& p) {
             p.rotations[1].z = -1.45f;
             p.rotations[1].x = 0.06f * std::sin(ph);
             p.rotations[2].z = -0.1f + 0.05f * std::sin(ph);
         }},
    };
    return m;
}

// The telescope on its tripod, the eyepiece at the back (-z) and the lens toward +z.
ModelSpec telescope() {
    ModelSpec m;
    m.folder = "assets/levels/lvl_01/models/28";
    m.scene_root = "Telescope";
    m.joints = {{-1, {0, 0, 0}}};
    const Vec3 brass(0.85f, 0.65f, 0.25f), wood(0.45f, 0.3f, 0.16f), glass(0.5f, 0.75f, 0.9f);
    m.parts = {
        {0, {0, 0.45f, 0}, {0.08f, 0.9f, 0.08f}, wood},
        {0, {0.2f, 0.4f, 0.15f}, {0.06f, 0.8f, 0.06f}, wood},
        {0, {-0.2f, 0.4f, 0.15f}, {0.06f, 0.8f, 0.06f}, wood},
        {0, {0, 1.0f, 0.1f}, {0.16f, 0.16f, 0.9f}, brass},
        {0, {0, 1.0f, 0.57f}, {0.2f, 0.2f, 0.05f}, glass},
        {0, {0, 1.0f, -0.38f}, {0.1f, 0.1f, 0.12f}, brass},
    };
    m.clips = {{"stand1", 1.0f, {}, [](float, float, Pose&) {}}};
    return m;
}

// The secret clock: a tall case with a pendulum and a bell on top. "clock1" swings the pendulum;
// "clock2" shakes the case as the wolf rings it; "clock3" rings the bell; "clock4" settles.
ModelSpec clock() {
    ModelSpec m;
    m.folder = "assets/levels/lvl_01/models/37";
    m.scene_root = "SecretClock";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 1.2f, 0.21f}}, {0, {0, 1.75f, 0}}};   // case, pendulum, bell
    const Vec3 wood(0.42f, 0.24f, 0.14f), face(0.95f, 0.92f, 0.8f), gold(0.95f, 0.78f, 0.2f);
    m.parts = {
        {0, {0, 0.8f, 0}, {0.6f, 1.6f, 0.4f}, wood},
        {0, {0, 1.35f, 0.21f}, {0.4f, 0.4f, 0.02f}, face},
        {0, {0, 1.35f, 0.23f}, {0.03f, 0.16f, 0.02f}, wood},
        {1, {0, -0.35f, 0.01f}, {0.03f, 0.6f, 0.02f}, gold},
        {1, {0, -0.65f, 0.01f}, {0.12f, 0.12f, 0.03f}, gold},
        {2, {0, 0.1f, 0}, {0.3f, 0.2f, 0.3f}, gold},
    };
    m.clips = {
        {"clock1", 2.0f, {{0.0, CLOCK_TICK_SOUND}, {1.0, CLOCK_TICK_SOUND}}, [](float ph, float, Pose& p) {
             p.rotations[1].z = 0.3f * std::sin(ph);
         }},
        {"clock2", 0.6f, {{0.1, CLOCK_TICK_SOUND}}, [](float ph, float, Pose& p) {
             p.rotations[0].z = 0.04f * std::sin(3 * ph);
             p.rotations[1].z = 0.5f * std::sin(ph);
         }},
        {"clock3", 1.6f, {{0.0, CLOCK_CHIME_SOUND}, {0.8, CLOCK_CHIME_SOUND}}, [](float ph, float, Pose& p) {
             p.rotations[2].z = 0.35f * std::sin(4 * ph);
             p.rotations[2].y = ph;
         }},
        {"clock4", 0.6f, {}, [](float, float t, Pose& p) { p.rotations[2].z = 0.2f * (1.0f - ease(t, 0.6f)); }},
    };
    return m;
}

// A note on a little post, its paper tilted toward the reader.
ModelSpec note() {
    ModelSpec m;
    m.folder = "assets/levels/lvl_01/models/21";
    m.scene_root = "Note";
    m.joints = {{-1, {0, 0, 0}}};
    m.parts = {
        {0, {0, 0.3f, 0}, {0.06f, 0.6f, 0.06f}, {0.45f, 0.3f, 0.16f}},
        {0, {0, 0.65f, 0.04f}, {0.34f, 0.26f, 0.02f}, {0.97f, 0.95f, 0.85f}},
        {0, {0, 0.66f, 0.055f}, {0.24f, 0.02f, 0.01f}, {0.3f, 0.3f, 0.35f}},
        {0, {0, 0.61f, 0.055f}, {0.2f, 0.02f, 0.01f}, {0.3f, 0.3f, 0.35f}},
    };
    m.clips = {{"stand1", 1.0f, {}, [](float, float, Pose&) {}}};
    return m;
}

// An autumn leaf that drifts down from 3 m, rocking from side to side ("fly").
ModelSpec leaf() {
    constexpr float LENGTH = 3.0f, HEIGHT = 3.0f;
    ModelSpec m;
    m.folder = "assets/levels/lvl_02/models/191";
    m.scene_root = "AmbientLeaf";
    m.joints = {{-1, {0, 0, 0}}};
    m.parts = {{0, {0, 0.01f, 0}, {0.22f, 0.02f, 0.14f}, {0.9f, 0.45f, 0.1f}},
               {0, {0.12f, 0.01f, 0}, {0.06f, 0.015f, 0.02f}, {0.5f, 0.3f, 0.1f}}};
    m.clips = {{"fly", LENGTH, {}, [=](float ph, float t, Pose& p) {
                    p.rotations[0] = Vec3(0.5f * std::sin(3 * ph), ph, 0.4f * std::cos(3 * ph));
                    p.has_root_position = true;
                    p.root_position = Vec3(0.4f * std::sin(3 * ph), HEIGHT * (1.0f - t / LENGTH), 0.3f * std::cos(2 * ph));
                }}};
    return m;
}

}  // namespace

std::vector<ModelSpec> prop_models() { return {bridge_half(), telescope(), clock(), note(), leaf()}; }

// The wolf rises on its hind legs and taps the clock with a front paw.
void add_prop_clips(ModelSpec& wolf) {
    const size_t joints = wolf.joints.size();
    wolf.clips.push_back({"timekeeper_use", 0.9f, {}, [joints](float ph, float t, Pose& p) {
                              const float up = std::sin(engine::PI * std::clamp(t / 0.9f, 0.0f, 1.0f));
                              if (joints > 1) p.rotations[1].x = -0.35f * up;
                              (void)ph;
                          }});
}

}  // namespace demo
