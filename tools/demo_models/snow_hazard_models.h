#pragma once
// The snow hazards' models: the sliding ice block, thin ice that shatters, a snow crust that bursts,
// the plate the block rests on and the door it opens; and the wolf's shove of the block.
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

// The sound id of the ice's and the crust's crack (level 02's ai_audio.json gives it a file).
inline constexpr int SNOW_CRACK_SOUND = 128;

std::vector<ModelSpec> snow_hazard_models();
// The wolf's "ice_push_start" (it braces against the block) and "ice_push_end" (the shove).
void add_ice_push_clips(ModelSpec& wolf);

}  // namespace demo
