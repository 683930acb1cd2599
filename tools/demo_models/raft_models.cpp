// The raft's model: five logs on two beams, one joint that rocks.
#include "tools/demo_models/raft_models.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

const Vec3 LOG(0.55f, 0.38f, 0.22f), LOG_DARK(0.42f, 0.28f, 0.16f), RAFT_ROPE(0.8f, 0.72f, 0.5f);

ModelSpec raft() {
    ModelSpec m;
    m.folder = "assets/models/raft";
    m.scene_root = "Raft";
    m.joints = {{-1, {0, 0, 0}}};
    // The model's origin lies under the water line: logs 0.34 m across, their tops at y 0.2.
    for (int i = 0; i < 5; ++i) {
        const float x = -0.72f + 0.36f * float(i);
        m.parts.push_back({0, {x, 0.03f, 0}, {0.34f, 0.3f, 1.8f}, i % 2 ? LOG_DARK : LOG});
    }
    for (float z : {-0.6f, 0.6f}) {
        m.parts.push_back({0, {0, -0.14f, z}, {1.9f, 0.1f, 0.18f}, LOG_DARK});
        m.parts.push_back({0, {0, 0.21f, z}, {1.82f, 0.02f, 0.06f}, RAFT_ROPE});
    }
    m.clips = {
        {"stand1", 3.0f, {}, [](float ph, float, Pose& p) {
             p.rotations[0].x = 0.015f * std::sin(ph);
             p.rotations[0].z = 0.012f * std::sin(ph + 1.3f);
         }},
        {"action1", 0.8f, {}, [](float ph, float t, Pose& p) {
             const float fade = std::max(0.0f, 1.0f - t / 0.8f);
             p.has_root_position = true;
             p.root_position = Vec3(0, -0.06f * std::sin(ph * 0.5f) * fade, 0);
             p.rotations[0].x = 0.05f * std::sin(ph) * fade;
         }},
    };
    return m;
}

}  // namespace

std::vector<ModelSpec> raft_models() { return {raft()}; }

}  // namespace demo
