#pragma once
// The items' own models: the stick of dynamite the wolf throws, its explosion, and level 01's heap of
// breakable rocks.
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

// The sound id of the explosion's bang cue (level 01's mechanics sounds give it a file).
inline constexpr int EXPLOSION_BANG_SOUND = 97;

std::vector<ModelSpec> item_models();

}  // namespace demo
