#pragma once
// The geyser network's models: the output geyser that spouts and the entry geyser that swallows (the
// same stone ring, the entry's column only steaming), the whirlpool's vortex and the stone rim of its pool; and the wolf's clips "geyser_in"
// (shrinking into an entry) and "geyser_out" (growing back out of an output: the scale track of
// joint_01 tells the game when the wolf has half its size again).
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

std::vector<ModelSpec> geyser_models();
void add_geyser_clips(ModelSpec& wolf);

}  // namespace demo
