// The mine's model and the wolf's clips of the defuse.
#include "tools/demo_models/mine_models.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

constexpr float PI = 3.14159265f;

// Joint 1 carries the red lamp, joint 2 the green one, both pivoting at the disc's centre: a lamp
// turned half a turn about x lies upside down under the disc, in the ground, out of sight.
ModelSpec mine() {
    ModelSpec m;
    m.folder = "assets/levels/lvl_02/models/mine";
    m.scene_root = "DefusableMine";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0.05f, 0}}, {0, {0, 0.05f, 0}}};
    const Vec3 body(0.22f, 0.24f, 0.22f), rim(0.5f, 0.48f, 0.3f), red(1.0f, 0.12f, 0.08f), green(0.15f, 1.0f, 0.3f);
    m.parts = {{0, {0, 0.05f, 0}, {0.5f, 0.1f, 0.5f}, body},
               {0, {0, 0.05f, 0}, {0.56f, 0.04f, 0.2f}, rim},
               {0, {0, 0.05f, 0}, {0.2f, 0.04f, 0.56f}, rim},
               {1, {0, 0.09f, 0}, {0.12f, 0.08f, 0.12f}, red},
               {2, {0, 0.09f, 0}, {0.12f, 0.08f, 0.12f}, green}};
    auto lamp = [](bool red_up) {
        return [red_up](float, float, Pose& p) {
            p.rotations[1].x = red_up ? 0.0f : PI;
            p.rotations[2].x = red_up ? PI : 0.0f;
        };
    };
    m.clips = {{"red", 0.5f, {}, lamp(true)}, {"green", 0.5f, {}, lamp(false)}, {"link", 1.0f, {}, lamp(false)}};
    return m;
}

}  // namespace

std::vector<ModelSpec> mine_models() { return {mine()}; }

void add_mine_clips(ModelSpec& wolf, const std::function<void(float lift, float ph, Pose&)>& hold) {
    // Crouched over the mine with the paw ready, breathing.
    wolf.clips.push_back({"mine_idle", 2.0f, {}, [hold](float ph, float, Pose& p) { hold(0.25f + 0.03f * std::sin(ph), ph, p); }});
    // A quick tap: the paw comes down and back up in 0.4 s.
    wolf.clips.push_back({"mine_action", 0.4f, {}, [hold](float ph, float t, Pose& p) {
                              hold(0.25f - 0.2f * ease(t, 0.15f) + 0.2f * ease(t - 0.2f, 0.2f), ph, p);
                          }});
}

}  // namespace demo
