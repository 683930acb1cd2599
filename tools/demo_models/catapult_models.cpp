// The catapult is a timber frame with a winding wheel on its left side and a three-jointed arm whose
// rest directions are chosen so that, posed by the catapult's own arm rule, it stands straight up at
// angle 0 and lies back over the frame when wound, its bucket where the catapult computes it.
#include "tools/demo_models/catapult_models.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

constexpr const char* ROCK_FOLDER = "assets/levels/lvl_03/models/565";
constexpr const char* CATAPULT_FOLDER = "assets/levels/lvl_03/models/556";
constexpr int CRACK_SOUND = 171;
// The arm segments' own directions, in 4096ths of a turn from +x toward +y.
constexpr float SEGMENT_UNITS[3] = {734.0f, 233.0f, -219.0f};
constexpr int BEADS = 6;   // blocks per segment

Vec3 toward(float units, float length) {
    const float a = units * engine::TAU / 4096.0f;
    return Vec3(std::cos(a), std::sin(a), 0.0f) * length;
}

ModelSpec catapult() {
    ModelSpec m;
    m.folder = CATAPULT_FOLDER;
    m.scene_root = "Catapult";
    const Vec3 wood(0.55f, 0.38f, 0.22f), dark(0.36f, 0.25f, 0.15f), iron(0.3f, 0.3f, 0.33f), rope(0.8f, 0.72f, 0.5f);
    // 0 root, 1-5 the frame's pieces, 6 the wheel, 7-9 the arm.
    m.joints = {{-1, {0, 0, 0}},          {0, {0, 0, 0}},         {0, {0, 0, 0}}, {0, {0, 0, 0}}, {0, {0, 0, 0}},
                {0, {0, 0, 0}},           {0, {-0.4f, 0.6f, 0.75f}}, {0, {0, CATAPULT_ARM_BASE, 0}},
                {7, toward(SEGMENT_UNITS[0], CATAPULT_ARM_LENGTHS[0])}, {8, toward(SEGMENT_UNITS[1], CATAPULT_ARM_LENGTHS[1])}};
    // The frame: two skids, a cross beam, two uprights holding the arm's axle.
    m.parts.push_back({1, {0, 0.1f, 0.6f}, {2.4f, 0.2f, 0.2f}, wood});
    m.parts.push_back({2, {0, 0.1f, -0.6f}, {2.4f, 0.2f, 0.2f}, wood});
    m.parts.push_back({3, {-0.9f, 0.25f, 0}, {0.2f, 0.15f, 1.4f}, dark});
    m.parts.push_back({4, {0, 0.45f, 0.45f}, {0.2f, 0.7f, 0.15f}, wood});
    m.parts.push_back({5, {0, 0.45f, -0.45f}, {0.2f, 0.7f, 0.15f}, wood});
    m.parts.push_back({0, {0, CATAPULT_ARM_BASE, 0}, {0.12f, 0.12f, 1.0f}, iron});
    // The wheel: a hub and four spokes.
    m.parts.push_back({6, {0, 0, 0}, {0.14f, 0.14f, 0.1f}, iron});
    m.parts.push_back({6, {0, 0, 0}, {0.6f, 0.06f, 0.06f}, dark});
    m.parts.push_back({6, {0, 0, 0}, {0.06f, 0.6f, 0.06f}, dark});
    // The arm, a row of blocks along each segment, and the bucket at its tip.
    for (int s = 0; s < 3; ++s)
        for (int b = 0; b < BEADS; ++b) {
            const Vec3 at = toward(SEGMENT_UNITS[s], CATAPULT_ARM_LENGTHS[s] * (float(b) + 0.5f) / float(BEADS));
            m.parts.push_back({7 + s, at, Vec3(0.16f), s == 1 ? dark : wood});
        }
    const Vec3 tip = toward(SEGMENT_UNITS[2], CATAPULT_ARM_LENGTHS[2]);
    const Vec3 bucket(CATAPULT_BUCKET[0], CATAPULT_BUCKET[1], CATAPULT_BUCKET[2]);
    const Vec3 centre = tip + Vec3(bucket.x * 0.5f, 0.0f, 0.0f);
    m.parts.push_back({9, centre - Vec3(0, bucket.y * 0.5f - 0.03f, 0), Vec3(bucket.x, 0.06f, bucket.z), dark});
    for (float side : {-1.0f, 1.0f}) {
        m.parts.push_back({9, centre + Vec3(side * (bucket.x * 0.5f - 0.03f), 0, 0), Vec3(0.06f, bucket.y, bucket.z), wood});
        m.parts.push_back({9, centre + Vec3(0, 0, side * (bucket.z * 0.5f - 0.03f)), Vec3(bucket.x, bucket.y, 0.06f), wood});
    }
    m.parts.push_back({9, tip, Vec3(0.05f, 0.3f, 0.05f), rope});
    m.clips = {{"stand1", 2.0f, {}, [](float, float, Pose&) {}}};
    return m;
}

ModelSpec small_rock() {
    ModelSpec m;
    m.folder = ROCK_FOLDER;
    m.scene_root = "SmallRock";
    m.joints = {{-1, {0, 0, 0}}};
    const Vec3 grey(0.55f, 0.52f, 0.48f), dark(0.42f, 0.4f, 0.37f);
    const Vec3 size(SMALL_ROCK_SIZE[0], SMALL_ROCK_SIZE[1], SMALL_ROCK_SIZE[2]);
    m.parts = {{0, {0, size.y * 0.4f, 0}, size * Vec3(1.0f, 0.8f, 0.9f), grey},
               {0, {0.05f, size.y * 0.85f, -0.03f}, size * Vec3(0.6f, 0.3f, 0.6f), dark}};
    m.clips = {{"stand", 1.0f, {}, [](float, float, Pose&) {}}};
    return m;
}

// Four shards fly apart and sink, with a crack at the start.
ModelSpec rock_break() {
    ModelSpec m;
    m.folder = "assets/effects/small_rock_break";
    m.scene_root = "SmallRockBreak";
    m.joints = {{-1, {0, 0, 0}}, {0, {0.1f, 0.15f, 0.1f}}, {0, {-0.1f, 0.15f, 0.1f}}, {0, {0.1f, 0.15f, -0.1f}}, {0, {-0.1f, 0.15f, -0.1f}}};
    const Vec3 grey(0.55f, 0.52f, 0.48f), dark(0.42f, 0.4f, 0.37f);
    for (int j = 1; j <= 4; ++j) m.parts.push_back({j, {0, 0, 0}, Vec3(0.2f, 0.18f, 0.2f), j % 2 ? grey : dark});
    constexpr float BREAK = 0.9f;
    m.clips = {{"break", BREAK, {{0.01, CRACK_SOUND}}, [](float, float t, Pose& p) {
                    const float x = std::clamp(t / BREAK, 0.0f, 1.0f);
                    for (int j = 1; j <= 4; ++j) {
                        p.rotations[size_t(j)] = Vec3(2.0f * x * float(j), 1.5f * x, -x * float(j));
                    }
                    p.has_root_position = true;
                    p.root_position = Vec3(0.0f, -0.3f * x * x, 0.0f);
                }}};
    return m;
}

}  // namespace

std::vector<ModelSpec> catapult_models() { return {catapult(), small_rock(), rock_break()}; }

void add_catapult_clips(ModelSpec& wolf) {
    if (wolf.joints.empty()) return;
    const Vec3 rest = wolf.joints[0].offset;
    // Leaning into the wheel and back, twice a second.
    wolf.clips.push_back({"catapult_turn", 0.5f, {}, [=](float phase, float, Pose& p) {
                              p.has_root_position = true;
                              p.root_position = rest + Vec3(0.0f, -0.04f * (1.0f - std::cos(phase)), 0.0f);
                              p.rotations[0].x = 0.12f * std::sin(phase);
                          }});
}

}  // namespace demo
