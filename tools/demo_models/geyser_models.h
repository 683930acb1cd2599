#pragma once
// The geyser network's models: the geyser (both the entry that swallows and the output that spouts
// use it), the whirlpool's vortex and the stone rim of its pool; and the wolf's clips "geyser_in"
// (shrinking into an entry) and "geyser_out" (growing back out of an output: the scale track of
// joint_01 tells the game when the wolf has half its size again).
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

std::vector<ModelSpec> geyser_models();
void add_geyser_clips(ModelSpec& wolf);

}  // namespace demo
