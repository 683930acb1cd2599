// The geysers, the whirlpool and the wolf's geyser clips.
#include "tools/demo_models/geyser_models.h"
#include "tools/demo_models/wolf_joints.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

const Vec3 GEYSER_STONE(0.5f, 0.47f, 0.42f), STONE_DARK(0.36f, 0.33f, 0.3f), HOLE(0.12f, 0.11f, 0.1f);
const Vec3 STEAM(0.92f, 0.95f, 0.98f), SPRAY(0.75f, 0.85f, 0.95f);
const Vec3 WATER(0.25f, 0.45f, 0.62f), FOAM(0.85f, 0.92f, 0.96f), WATER_DEEP(0.16f, 0.3f, 0.45f);

constexpr float JET_HEIGHT = 4.0f;     // the water column at full height
constexpr float CLOSED = 0.03f;        // the column's scale when the geyser is shut
constexpr float ENTRY_OPEN = 0.35f;    // an open entry only steams

// A column scaled from its foot (joint 1 stands at ground level).
void column(Pose& p, float height, float wobble) {
    p.scales.push_back({1, Vec3(1.0f + wobble, std::max(CLOSED, height), 1.0f - wobble)});
}

// A ring of cut stone round a hole, and the water column on joint 1 at `open` of its full height
// when it stands open: an output spouts its whole column, an entry only steams.
ModelSpec geyser(const char* folder, const char* root, float open) {
    ModelSpec m;
    m.folder = folder;
    m.scene_root = root;
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}};
    m.parts.push_back({0, {0, 0.01f, 0}, {1.3f, 0.02f, 1.3f}, HOLE});
    m.parts.push_back({0, {0.85f, 0.12f, 0}, {0.4f, 0.24f, 2.1f}, GEYSER_STONE});
    m.parts.push_back({0, {-0.85f, 0.12f, 0}, {0.4f, 0.24f, 2.1f}, GEYSER_STONE});
    m.parts.push_back({0, {0, 0.12f, 0.85f}, {1.3f, 0.24f, 0.4f}, STONE_DARK});
    m.parts.push_back({0, {0, 0.12f, -0.85f}, {1.3f, 0.24f, 0.4f}, STONE_DARK});
    m.parts.push_back({1, {0, JET_HEIGHT * 0.5f, 0}, {0.7f, JET_HEIGHT, 0.7f}, STEAM});
    m.parts.push_back({1, {0, JET_HEIGHT * 0.5f, 0}, {1.0f, JET_HEIGHT * 0.8f, 0.3f}, SPRAY});
    m.parts.push_back({1, {0, JET_HEIGHT, 0}, {1.3f, 0.4f, 1.3f}, STEAM});
    m.clips = {
        {"stand0", 2.0f, {}, [](float ph, float, Pose& p) { column(p, CLOSED + 0.01f * (1 + std::sin(ph)), 0.0f); }},
        {"torna3", 0.6f, {}, [=](float, float t, Pose& p) { column(p, CLOSED + (open - CLOSED) * ease(t, 0.6f), 0.0f); }},
        {"tostand2", 0.5f, {}, [=](float ph, float, Pose& p) { column(p, open * (1.0f + 0.04f * std::sin(ph)), 0.06f * std::sin(2 * ph)); }},
        {"torna4", 0.5f, {}, [=](float, float t, Pose& p) { column(p, open - (open - CLOSED) * ease(t, 0.5f), 0.0f); }},
        {"tostand1", 0.8f, {}, [=](float ph, float, Pose& p) {
             column(p, open * (1.0f + 0.15f * std::sin(ph)), 0.1f * std::sin(2 * ph));
             p.rotations[1].y = ph;
         }},
        {"torna4a", 0.5f, {}, [=](float, float t, Pose& p) { column(p, open - (open - CLOSED) * ease(t, 0.5f), 0.0f); }},
    };
    return m;
}

// The vortex: rings of water turning on joint 1 about a dark eye; still ("stand"), starting to turn
// ("whirl"), swallowing ("whirl1") and settling back ("whirl2").
ModelSpec whirlpool() {
    ModelSpec m;
    m.folder = "assets/models/whirlpool";
    m.scene_root = "Whirlpool";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}};
    m.parts.push_back({0, {0, 0.0f, 0}, {0.5f, 0.02f, 0.5f}, WATER_DEEP});
    for (int k = 0; k < 6; ++k) {
        const float a = float(k) * 1.047f;
        const float r = 0.55f + 0.12f * float(k % 2);
        m.parts.push_back({1, {r * std::cos(a), 0.02f, r * std::sin(a)}, {0.5f, 0.03f, 0.16f}, k % 2 ? FOAM : WATER});
    }
    auto turn = [](Pose& p, float angle, float dip) {
        p.rotations[1].y = angle;
        p.has_root_position = true;
        p.root_position = Vec3(0, -dip, 0);
    };
    m.clips = {
        {"stand", 4.0f, {}, [=](float ph, float, Pose& p) { turn(p, 0.2f * ph, 0.0f); }},
        {"whirl", 1.0f, {}, [=](float, float t, Pose& p) { turn(p, 3.0f * t * t, 0.1f * ease(t, 1.0f)); }},
        {"whirl1", 0.5f, {}, [=](float ph, float, Pose& p) { turn(p, 2.0f * ph, 0.1f); }},
        {"whirl2", 0.8f, {}, [=](float, float t, Pose& p) { turn(p, 6.0f * t - 3.0f * t * t, 0.1f * (1.0f - ease(t, 0.8f))); }},
    };
    return m;
}

// The pool's stone rim and its water, a plain model on the quarry floor.
ModelSpec pool() {
    ModelSpec m;
    m.folder = "assets/models/geyser_pool";
    m.scene_root = "GeyserPool";
    m.is_static = true;
    m.parts.push_back({0, {0, 0.01f, 0}, {3.6f, 0.02f, 3.6f}, WATER});
    m.parts.push_back({0, {1.95f, 0.15f, 0}, {0.3f, 0.3f, 4.2f}, GEYSER_STONE});
    m.parts.push_back({0, {-1.95f, 0.15f, 0}, {0.3f, 0.3f, 4.2f}, GEYSER_STONE});
    m.parts.push_back({0, {0, 0.15f, 1.95f}, {3.6f, 0.3f, 0.3f}, STONE_DARK});
    m.parts.push_back({0, {0.9f, 0.15f, -1.95f}, {1.8f, 0.3f, 0.3f}, STONE_DARK});   // a gap to lead a sheep in
    return m;
}

}  // namespace

std::vector<ModelSpec> geyser_models() {
    return {geyser("assets/models/geyser", "Geyser", 1.0f), geyser("assets/models/geyser_entry", "GeyserEntry", ENTRY_OPEN),
            whirlpool(), pool()};
}

void add_geyser_clips(ModelSpec& m) {
    auto tucked = [](Pose& p, float amount) {
        p.rotations[WOLF_FL_UP].x = p.rotations[WOLF_FR_UP].x = -1.2f * amount;
        p.rotations[WOLF_BL_UP].x = p.rotations[WOLF_BR_UP].x = 1.2f * amount;
        p.rotations[WOLF_TAIL].x = -0.8f * amount;
    };
    // Drawn in: legs tucked, shrinking to nothing as it goes down (the chest and all that hangs on it).
    m.clips.push_back({"geyser_in", 0.8f, {}, [=](float, float t, Pose& p) {
                           tucked(p, ease(t, 0.3f));
                           const float s = std::max(0.05f, 1.0f - ease(t - 0.2f, 0.6f));
                           p.scales.push_back({WOLF_CHEST, Vec3(s)});
                       }});
    // Thrown out: tiny at first, half its size at 0.3 s, whole again at 0.6 s, legs flung out.
    m.clips.push_back({"geyser_out", 0.9f, {}, [=](float, float t, Pose& p) {
                           tucked(p, 1.0f - ease(t - 0.4f, 0.5f));
                           const float s = std::clamp(0.05f + 1.5f * t, 0.05f, 1.0f);
                           p.scales.push_back({WOLF_CHEST, Vec3(s)});
                       }});
}

}  // namespace demo
