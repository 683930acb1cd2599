// The wolf dives into a bush with its body low, and hops out of it with a little spring: only its
// root moves, from its rest, so the clips fit whatever pose the legs hold.
#include "tools/demo_models/bush_clips.h"

#include <algorithm>
#include <cmath>

namespace demo {

void add_bush_clips(ModelSpec& wolf) {
    if (wolf.joints.empty()) return;
    const engine::Vec3 rest = wolf.joints[0].offset;
    constexpr float ENTER = 0.8f, EXIT = 0.6f, DUCK = 0.25f, HOP = 0.2f;
    wolf.clips.push_back({"bush_enter", ENTER, {}, [=](float, float t, Pose& p) {
                              const float x = std::clamp(t / ENTER, 0.0f, 1.0f);
                              p.has_root_position = true;
                              p.root_position = rest - engine::Vec3(0.0f, DUCK * std::sin(engine::PI * 0.5f * x), 0.0f);
                          }});
    wolf.clips.push_back({"bush_exit", EXIT, {}, [=](float, float t, Pose& p) {
                              const float x = std::clamp(t / EXIT, 0.0f, 1.0f);
                              p.has_root_position = true;
                              p.root_position = rest + engine::Vec3(0.0f, HOP * std::sin(engine::PI * x), 0.0f);
                          }});
}

}  // namespace demo
