#pragma once
// The wolf's clips for the bush: diving into it ("bush_enter") and hopping out of it ("bush_exit").
#include "tools/demo_models/model_spec.h"

namespace demo {

// Adds the two clips to the wolf's model (already facing its own way).
void add_bush_clips(ModelSpec& wolf);

}  // namespace demo
