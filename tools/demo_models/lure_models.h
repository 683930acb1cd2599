#pragma once
// The lures' and blowers' models (see lure_models.cpp), and the wolf's stance while it blows.
#include <functional>
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

// The lettuce, the fan, the perfume bottle, the hair dryer, the magnet and the magnet's metal box.
std::vector<ModelSpec> lure_models();

// The wolf's "fan_blow_idle" and "fan_blow_turn": `hold` poses the paw holding an item out (lifted by
// `lift`, at phase `ph`), `shuffle` the legs stepping round on the spot at a phase.
void add_blower_clips(ModelSpec& wolf, const std::function<void(float lift, float ph, Pose&)>& hold,
                      const std::function<void(float ph, Pose&)>& shuffle);

}  // namespace demo
