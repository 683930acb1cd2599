// The crane's model and clips.
#include "tools/demo_models/crane_models.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

const Vec3 STONE(0.5f, 0.5f, 0.54f), TIMBER(0.5f, 0.35f, 0.2f), IRON(0.25f, 0.25f, 0.28f), ROPE(0.8f, 0.72f, 0.5f);

// Indices into the joint list built in crane(); the hook must stay the fourteenth joint pushed, or
// its part and rotations land on another joint.
constexpr int MAST = 1, JIB = 2, HOOK = 13;
constexpr float MAST_HEIGHT = 3.4f, JIB_LENGTH = 3.46f, HOOK_DROP = 1.4f;
// The jib's rest heading over the river, and its headings over the floes' and the wolf's drops.
constexpr float REST = 0.2618f, FLOE = -2.2062f, WOLF = 2.7251f;
constexpr float DIP = 0.3f;   // how far the jib tips down to take or set down

// Eases 0 to 1 with no slope at either end, so a swing starts and stops gently; 0.25 gives about
// 0.16. Input outside 0 to 1 is clamped.
float smooth(float t) {
    const float x = std::clamp(t, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

ClipSpec hold(const char* name, float seconds, float heading) {
    return {name, seconds, {}, [heading](float, float, Pose& p) { p.rotations[MAST].y = heading; }};
}

// The half sine is 0 at both ends and DIP midway, so the jib is level again when a hold or swing
// follows. At full dip the tip is about 1.02 m lower.
ClipSpec dip(const char* name, float seconds, float heading) {
    return {name, seconds, {}, [heading, seconds](float, float t, Pose& p) {
                p.rotations[MAST].y = heading;
                p.rotations[JIB].x = DIP * std::sin(engine::PI * std::clamp(t / seconds, 0.0f, 1.0f));
            }};
}

// The heading is blended without wrapping, so the signs of the two headings pick the way round:
// REST to FLOE turns about -2.47 rad, REST to WOLF about +2.46.
ClipSpec swing(const char* name, float seconds, float from, float to) {
    return {name, seconds, {}, [from, to, seconds](float, float t, Pose& p) {
                p.rotations[MAST].y = from + (to - from) * smooth(t / seconds);
                p.rotations[HOOK].x = 0.12f * std::sin(engine::PI * std::clamp(t / seconds, 0.0f, 1.0f));
            }};
}

ModelSpec crane() {
    ModelSpec m;
    m.folder = "assets/models/crane";
    m.scene_root = "Crane";
    // Joints 3 to 12 are the jib's fittings, all on its tip; the hook hangs below the tip.
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0.6f, 0}}, {MAST, {0, MAST_HEIGHT - 0.6f, 0}}};
    // These ten joints carry no parts; they keep the hook at index 13.
    for (int i = 3; i < HOOK; ++i) m.joints.push_back({JIB, {0, 0, JIB_LENGTH}});
    m.joints.push_back({JIB, {0, -HOOK_DROP, JIB_LENGTH}});
    m.parts = {
        {0, {0, 0.3f, 0}, {1.0f, 0.6f, 1.0f}, STONE},
        {MAST, {0, (MAST_HEIGHT - 0.6f) * 0.5f, 0}, {0.25f, MAST_HEIGHT - 0.6f, 0.25f}, TIMBER},
        {JIB, {0, 0, JIB_LENGTH * 0.5f - 0.4f}, {0.18f, 0.18f, JIB_LENGTH + 0.8f}, TIMBER},
        {JIB, {0, -0.2f, -0.7f}, {0.5f, 0.4f, 0.4f}, STONE},   // the counterweight
        {HOOK, {0, HOOK_DROP * 0.5f, 0}, {0.03f, HOOK_DROP, 0.03f}, ROPE},
        {HOOK, {0, -0.1f, 0}, {0.22f, 0.2f, 0.22f}, IRON},
    };
    // Each clip starts at the heading where the one before it ends, so the mast does not jump;
    // changing a heading in one clip means changing its neighbours.
    m.clips = {
        {"stand", 2.5f, {}, [](float ph, float, Pose& p) {
             p.rotations[MAST].y = REST;
             p.rotations[HOOK].x = 0.04f * std::sin(ph);
         }},
        dip("catch", 1.0f, REST),
        hold("catch1", 0.5f, REST),
        swing("move", 1.6f, REST, FLOE),
        dip("put", 1.0f, FLOE),
        hold("put1", 0.5f, FLOE),
        swing("back", 1.6f, FLOE, REST),
        swing("move3", 1.6f, REST, WOLF),
        dip("put3", 1.0f, WOLF),
        hold("put3a", 0.5f, WOLF),
        swing("back3", 1.6f, WOLF, REST),
    };
    return m;
}

}  // namespace

std::vector<ModelSpec> crane_models() { return {crane()}; }

}  // namespace demo
