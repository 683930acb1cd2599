// Freezing water's models and the wolf's frozen clips.
#include "tools/demo_models/frozen_models.h"
#include "tools/demo_models/wolf_joints.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace demo {

namespace {

using engine::Vec3;

const Vec3 FLOE_ICE(0.72f, 0.88f, 0.98f), ICE_LIGHT(0.9f, 0.97f, 1.0f), ICE_DEEP(0.5f, 0.7f, 0.88f);

// The block is pinned to the wolf's body root, 0.44 m above its feet; it reaches the ground and
// covers the wolf from nose to tail whichever way its body points.
constexpr float BLOCK_HALF_X = 0.34f, BLOCK_BOTTOM = -0.44f, BLOCK_TOP = 0.5f, BLOCK_HALF_Z = 0.72f;

// A block of clear ice with a paler rim and a glint on its top.
void add_block(ModelSpec& m, int joint) {
    const float mid_y = 0.5f * (BLOCK_BOTTOM + BLOCK_TOP), height = BLOCK_TOP - BLOCK_BOTTOM;
    m.parts.push_back({joint, {0, mid_y, 0}, {2 * BLOCK_HALF_X, height, 2 * BLOCK_HALF_Z}, FLOE_ICE});
    m.parts.push_back({joint, {0, BLOCK_TOP, 0}, {2 * BLOCK_HALF_X + 0.04f, 0.04f, 2 * BLOCK_HALF_Z + 0.04f}, ICE_LIGHT});
    m.parts.push_back({joint, {0.1f, BLOCK_TOP + 0.025f, 0.2f}, {0.12f, 0.02f, 0.3f}, ICE_LIGHT});
    m.parts.push_back({joint, {0, BLOCK_BOTTOM + 0.05f, 0}, {2 * BLOCK_HALF_X + 0.02f, 0.1f, 2 * BLOCK_HALF_Z + 0.02f}, ICE_DEEP});
}

// The ice block: floating it rocks a little ("stand2").
ModelSpec floating_ice_block() {
    ModelSpec m;
    m.folder = "assets/effects/frozen_water";
    m.scene_root = "FrozenWaterBlock";
    m.joints = {{-1, {0, 0, 0}}};
    add_block(m, 0);
    m.clips = {{"stand2", 2.4f, {}, [](float ph, float, Pose& p) {
                    p.rotations[0] = Vec3(0.04f * std::sin(ph), 0.0f, 0.05f * std::sin(ph + 1.3f));
                }}};
    return m;
}

// The shore block: six slabs round the wolf, each hinged at the body root. Closed they make one block
// ("closed"); hammered from inside they rattle ("freeze5"); bursting they swing out and drop away
// ("freeze6", with its crack at the start).
ModelSpec shore_block() {
    ModelSpec m;
    m.folder = "assets/levels/lvl_08/effects/frozen_shore";
    m.scene_root = "FrozenShoreBlock";
    m.joints.push_back({-1, {0, 0, 0}});
    const float mid_y = 0.5f * (BLOCK_BOTTOM + BLOCK_TOP), height = BLOCK_TOP - BLOCK_BOTTOM, t = 0.1f;
    struct Slab {
        Vec3 center, size, colour, open;   // `open`: the slab's turn when it has burst
    };
    const Slab slabs[] = {
        {{BLOCK_HALF_X, mid_y, 0}, {t, height, 2 * BLOCK_HALF_Z}, FLOE_ICE, {0, 0, -1.5f}},
        {{-BLOCK_HALF_X, mid_y, 0}, {t, height, 2 * BLOCK_HALF_Z}, FLOE_ICE, {0, 0, 1.5f}},
        {{0, mid_y, BLOCK_HALF_Z}, {2 * BLOCK_HALF_X, height, t}, ICE_DEEP, {1.4f, 0, 0}},
        {{0, mid_y, -BLOCK_HALF_Z}, {2 * BLOCK_HALF_X, height, t}, ICE_DEEP, {-1.4f, 0, 0}},
        {{0.0f, BLOCK_TOP, 0.3f}, {2 * BLOCK_HALF_X, t, BLOCK_HALF_Z}, ICE_LIGHT, {0.9f, 0.6f, -1.1f}},
        {{0.0f, BLOCK_TOP, -0.3f}, {2 * BLOCK_HALF_X, t, BLOCK_HALF_Z}, ICE_LIGHT, {-0.9f, -0.5f, 1.2f}},
    };
    std::vector<Vec3> open;
    for (const Slab& s : slabs) {
        m.joints.push_back({0, {0, 0, 0}});
        m.parts.push_back({int(m.joints.size()) - 1, s.center, s.size, s.colour});
        open.push_back(s.open);
    }
    const int count = int(open.size());
    m.clips = {
        {"closed", 2.0f, {}, [](float, float, Pose&) {}},
        {"freeze5", 0.5f, {}, [=](float ph, float, Pose& p) {
             for (int i = 0; i < count; ++i)
                 p.rotations[size_t(i + 1)] = open[size_t(i)] * (0.04f * std::sin(2.0f * ph + float(i)));
             p.rotations[0].z = 0.05f * std::sin(ph);
         }},
        {"freeze6", 1.2f, {{0.05, SHORE_CRACK_SOUND}}, [=](float, float time, Pose& p) {
             const float burst = ease(time, 0.45f);
             for (int i = 0; i < count; ++i) p.rotations[size_t(i + 1)] = open[size_t(i)] * burst;
             p.has_root_position = true;
             p.root_position = Vec3(0, -0.3f * ease(time - 0.3f, 0.8f), 0);
         }},
    };
    return m;
}

}  // namespace

std::vector<ModelSpec> frozen_models() { return {floating_ice_block(), shore_block()}; }

void add_frozen_clips(ModelSpec& m) {
    // Stiff in the ice: legs braced, head up, tail stuck out.
    auto stiff = [](Pose& p) {
        p.rotations[WOLF_FL_UP].x = p.rotations[WOLF_FR_UP].x = -0.25f;
        p.rotations[WOLF_BL_UP].x = p.rotations[WOLF_BR_UP].x = 0.25f;
        p.rotations[WOLF_FL_UP].z = p.rotations[WOLF_BL_UP].z = -0.2f;
        p.rotations[WOLF_FR_UP].z = p.rotations[WOLF_BR_UP].z = 0.2f;
        p.rotations[WOLF_NECK].x = -0.3f;
        p.rotations[WOLF_TAIL].x = -0.5f;
        p.rotations[WOLF_EAR_L].z = 0.3f;
        p.rotations[WOLF_EAR_R].z = -0.3f;
    };
    // Hammering at the ice: the body thrown from side to side.
    auto shake = [=](float amount, float ph, Pose& p) {
        stiff(p);
        p.rotations[WOLF_PELVIS].z = amount * std::sin(2.0f * ph);
        p.rotations[WOLF_CHEST].z = -0.6f * amount * std::sin(2.0f * ph);
        p.rotations[WOLF_HEAD].y = 0.8f * amount * std::sin(2.0f * ph + 0.7f);
        p.rotations[WOLF_FL_UP].x = -0.25f - 2.0f * amount * std::max(0.0f, std::sin(2.0f * ph));
        p.rotations[WOLF_FR_UP].x = -0.25f - 2.0f * amount * std::max(0.0f, -std::sin(2.0f * ph));
    };
    m.clips.push_back({"frozen_float", 2.0f, {}, [=](float, float, Pose& p) { stiff(p); }});
    m.clips.push_back({"frozen_shake_start", 0.5f, {}, [=](float ph, float t, Pose& p) { shake(0.2f * ease(t, 0.5f), ph, p); }});
    m.clips.push_back({"frozen_shake", 0.6f, {}, [=](float ph, float, Pose& p) { shake(0.2f, ph, p); }});
    // Bursting out: a crouch, then a stretch up with the legs flung wide.
    m.clips.push_back({"frozen_break", 0.8f, {}, [=](float, float t, Pose& p) {
                           const float out = ease(t - 0.2f, 0.3f);
                           p.rotations[WOLF_FL_UP].x = p.rotations[WOLF_FR_UP].x = -0.2f - 0.9f * out;
                           p.rotations[WOLF_BL_UP].x = p.rotations[WOLF_BR_UP].x = 0.2f + 0.5f * out;
                           p.rotations[WOLF_FL_UP].z = p.rotations[WOLF_BL_UP].z = -0.5f * out;
                           p.rotations[WOLF_FR_UP].z = p.rotations[WOLF_BR_UP].z = 0.5f * out;
                           p.rotations[WOLF_NECK].x = -0.6f * out;
                           p.rotations[WOLF_TAIL].x = -0.8f * out;
                       }});
    // Shivering: small fast trembles, head low, tail tucked.
    m.clips.push_back({"frozen_shiver", 1.0f, {}, [](float ph, float, Pose& p) {
                           const float tremble = std::sin(14.0f * ph);
                           p.rotations[WOLF_PELVIS].z = 0.04f * tremble;
                           p.rotations[WOLF_CHEST].z = -0.05f * tremble;
                           p.rotations[WOLF_NECK].x = 0.35f;
                           p.rotations[WOLF_HEAD].z = 0.06f * std::sin(14.0f * ph + 1.0f);
                           p.rotations[WOLF_TAIL].x = 0.7f;
                           p.rotations[WOLF_EAR_L].z = 0.5f;
                           p.rotations[WOLF_EAR_R].z = -0.5f;
                       }});
}

}  // namespace demo
