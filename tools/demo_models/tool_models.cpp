// The tools' models:
// - the flute (assets/items/flute, and assets/levels/lvl_02/models/flute): a brown pipe with dark
//   holes, "objet" lying and "link" held, both still;
// - the rocket (assets/items/rocket): a red body with a white nose and grey fins on a joint of its
//   own; "stand" upright, "rocket0" shaking as it is mounted, "rocket2" igniting, "rocket3" riding
//   with a tremble, "crash1" tumbling over and sinking;
// - the mine detector (assets/levels/lvl_02/models/detector): a grey rod with a green disc;
//   "objet", "link", "detec3" swinging up, "detec1" and "detec2" sweeping side to side, "detec4" down;
// - the umbrella (assets/levels/lvl_02/models/umbrella): a blue canopy on a handle, its canopy on a
//   joint that folds: "umbrel2"/"umbrel6" opening, "umbrel4"/"umbrel7" closing, the others open.
#include "tools/demo_models/tool_models.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

ModelSpec flute(const char* folder) {
    ModelSpec m;
    m.folder = folder;
    m.scene_root = "Flute";
    m.joints = {{-1, {0, 0, 0}}};
    const Vec3 wood(0.55f, 0.35f, 0.18f), hole(0.15f, 0.1f, 0.05f);
    m.parts = {{0, {0, 0.02f, 0.1f}, {0.035f, 0.035f, 0.34f}, wood}};
    for (int i = 0; i < 4; ++i) m.parts.push_back({0, {0, 0.038f, 0.02f + 0.05f * i}, {0.015f, 0.005f, 0.015f}, hole});
    m.clips = {{"objet", 1.0f, {}, still}, {"link", 1.0f, {}, still}};
    return m;
}

ModelSpec rocket() {
    ModelSpec m;
    m.folder = "assets/items/rocket";
    m.scene_root = "Rocket";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}};
    const Vec3 red(0.85f, 0.15f, 0.12f), white(0.95f, 0.95f, 0.95f), grey(0.45f, 0.47f, 0.5f), flame(1.0f, 0.6f, 0.1f);
    m.parts = {
        {1, {0, 0.1f, 0.0f}, {0.16f, 0.16f, 0.7f}, red},   {1, {0, 0.1f, 0.42f}, {0.1f, 0.1f, 0.14f}, white},
        {1, {0.1f, 0.1f, -0.3f}, {0.06f, 0.02f, 0.14f}, grey}, {1, {-0.1f, 0.1f, -0.3f}, {0.06f, 0.02f, 0.14f}, grey},
        {1, {0, 0.2f, -0.3f}, {0.02f, 0.06f, 0.14f}, grey},    {1, {0, 0.1f, -0.4f}, {0.08f, 0.08f, 0.06f}, flame},
    };
    auto tremble = [](float amount) {
        return [amount](float ph, float, Pose& p) {
            p.rotations[1].x = amount * std::sin(9.0f * ph);
            p.rotations[1].z = amount * std::cos(7.0f * ph);
        };
    };
    m.clips = {
        {"stand", 1.0f, {}, still},
        {"rocket0", 0.6f, {}, tremble(0.03f)},
        {"rocket2", 0.8f, {}, tremble(0.06f)},
        {"rocket3", 0.5f, {}, tremble(0.02f)},
        // Tumbles over and sinks into the ground.
        {"crash1", 1.0f, {}, [](float, float t, Pose& p) {
             p.rotations[1].x = 1.6f * ease(t, 0.4f);
             p.rotations[1].z = 0.6f * std::sin(10.0f * t) * (1.0f - ease(t, 1.0f));
             p.has_root_position = true;
             p.root_position = Vec3(0, -0.3f * ease(t - 0.5f, 0.5f), 0);
         }},
    };
    return m;
}

ModelSpec detector() {
    ModelSpec m;
    m.folder = "assets/levels/lvl_02/models/detector";
    m.scene_root = "MineDetector";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}};
    const Vec3 grey(0.5f, 0.52f, 0.55f), green(0.2f, 0.75f, 0.3f), dark(0.2f, 0.2f, 0.22f);
    m.parts = {{1, {0, 0.03f, 0.3f}, {0.03f, 0.03f, 0.6f}, grey},
               {1, {0, 0.01f, 0.62f}, {0.22f, 0.02f, 0.16f}, green},
               {1, {0, 0.05f, 0.05f}, {0.05f, 0.06f, 0.08f}, dark}};
    auto sweep = [](float width) { return [width](float ph, float, Pose& p) { p.rotations[1].y = width * std::sin(ph); }; };
    m.clips = {
        {"objet", 1.0f, {}, still},
        {"link", 1.0f, {}, still},
        {"detec3", 0.5f, {}, [](float, float t, Pose& p) { p.rotations[1].x = -0.6f * (1.0f - ease(t, 0.5f)); }},
        {"detec1", 2.0f, {}, sweep(0.4f)},
        {"detec2", 1.0f, {}, sweep(0.3f)},
        {"detec4", 0.5f, {}, [](float, float t, Pose& p) { p.rotations[1].x = -0.6f * ease(t, 0.5f); }},
    };
    return m;
}

ModelSpec umbrella() {
    ModelSpec m;
    m.folder = "assets/levels/lvl_02/models/umbrella";
    m.scene_root = "Umbrella";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0.9f, 0}}};
    const Vec3 blue(0.2f, 0.35f, 0.85f), dark(0.2f, 0.15f, 0.1f);
    m.parts = {{0, {0, 0.45f, 0}, {0.03f, 0.9f, 0.03f}, dark},
               {1, {0, 0.05f, 0}, {0.9f, 0.08f, 0.9f}, blue},
               {1, {0, 0.12f, 0}, {0.5f, 0.08f, 0.5f}, blue}};
    // Folded the canopy is narrow: its joint's scale is not posed, so it tips down instead.
    auto canopy = [](float open) {
        return [open](float ph, float, Pose& p) {
            p.rotations[1].x = 1.3f * (1.0f - open) + 0.03f * std::sin(ph);
        };
    };
    auto turning = [](bool opening) {
        return [opening](float, float t, Pose& p) {
            const float o = ease(t, 0.4f);
            p.rotations[1].x = 1.3f * (opening ? 1.0f - o : o);
        };
    };
    m.clips = {{"objet", 1.0f, {}, canopy(0.0f)}, {"link", 1.0f, {}, canopy(0.0f)}};
    for (int n : {2, 6}) m.clips.push_back({"umbrel" + std::to_string(n), 0.4f, {}, turning(true)});
    for (int n : {4, 7}) m.clips.push_back({"umbrel" + std::to_string(n), 0.4f, {}, turning(false)});
    for (int n : {3, 5, 8, 9, 10, 11}) m.clips.push_back({"umbrel" + std::to_string(n), 1.0f, {}, canopy(1.0f)});
    return m;
}

}  // namespace

std::vector<ModelSpec> tool_models() {
    return {flute("assets/items/flute"), flute("assets/levels/lvl_02/models/flute"), rocket(), detector(), umbrella()};
}

void add_tool_clips(ModelSpec& wolf, const std::function<void(float lift, float ph, Pose&)>& hold,
                    const std::function<void(float ph, Pose&)>& walk) {
    auto playing = [hold](float ph, Pose& p) { hold(0.6f + 0.05f * std::sin(2 * ph), ph, p); };
    wolf.clips.push_back({"flute_idle", 2.0f, {}, [playing](float ph, float, Pose& p) { playing(ph, p); }});
    wolf.clips.push_back({"flute_walk", 1.2f, {}, [playing, walk](float ph, float, Pose& p) {
                              walk(ph, p);
                              playing(ph, p);
                          }});
    wolf.clips.push_back({"rocket_mount", 0.6f, {}, [hold](float ph, float t, Pose& p) { hold(0.5f * ease(t, 0.6f), ph, p); }});
    wolf.clips.push_back({"rocket_ignite", 0.8f, {}, [hold](float ph, float, Pose& p) { hold(0.5f, ph, p); }});
    wolf.clips.push_back({"rocket_ride", 1.0f, {}, [hold](float ph, float, Pose& p) { hold(0.5f + 0.05f * std::sin(ph), ph, p); }});
    wolf.clips.push_back({"detector_start", 0.5f, {}, [hold](float ph, float t, Pose& p) { hold(0.4f * ease(t, 0.5f), ph, p); }});
    wolf.clips.push_back({"detector_idle", 2.0f, {}, [hold](float ph, float, Pose& p) { hold(0.4f, ph, p); }});
    wolf.clips.push_back({"detector_walk", 1.0f, {}, [hold, walk](float ph, float, Pose& p) {
                              walk(ph, p);
                              hold(0.4f, ph, p);
                          }});
    wolf.clips.push_back({"detector_end", 0.5f, {}, [hold](float ph, float t, Pose& p) { hold(0.4f * (1.0f - ease(t, 0.5f)), ph, p); }});
    // The umbrella held up high: opening and closing take 0.4 s, the crouch 0.2 s.
    auto up = [hold](float ph, Pose& p) { hold(0.9f, ph, p); };
    for (int n : {2, 4, 6, 7})
        wolf.clips.push_back({"umbrella_" + std::to_string(n), 0.4f, {}, [hold](float ph, float t, Pose& p) { hold(0.9f * ease(t, 0.4f), ph, p); }});
    for (int n : {3, 5, 8, 11}) wolf.clips.push_back({"umbrella_" + std::to_string(n), 1.0f, {}, [up](float ph, float, Pose& p) { up(ph, p); }});
    wolf.clips.push_back({"umbrella_9", 1.0f, {}, [up, walk](float ph, float, Pose& p) {
                              walk(ph, p);
                              up(ph, p);
                          }});
    wolf.clips.push_back({"umbrella_10", 0.2f, {}, [up](float ph, float, Pose& p) { up(ph, p); }});
}

}  // namespace demo
