#pragma once
// Level 03's seesaw board: a plank on a pivot block, static.
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

std::vector<ModelSpec> seesaw_models();

}  // namespace demo
