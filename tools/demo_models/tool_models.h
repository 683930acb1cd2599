#pragma once
// The models of the tools that drive the wolf, and the wolf's clips for them. Hooks for main.cpp.
#include <functional>
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

// The flute (assets/items/flute, and level 02's copy), the rocket (assets/items/rocket), and level
// 02's mine detector and umbrella.
std::vector<ModelSpec> tool_models();

// The wolf's "flute_idle", "flute_walk", the rocket's "rocket_mount", "rocket_ignite", "rocket_ride",
// the detector's "detector_start", "detector_idle", "detector_walk", "detector_end" and the umbrella's
// "umbrella_2" to "umbrella_11": `hold` poses the paw holding an item out (lifted by `lift`, at phase
// `ph`), `walk` the legs walking at a phase.
void add_tool_clips(ModelSpec& wolf, const std::function<void(float lift, float ph, Pose&)>& hold,
                    const std::function<void(float ph, Pose&)>& walk);

}  // namespace demo
