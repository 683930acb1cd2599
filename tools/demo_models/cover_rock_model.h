#pragma once
// Level 02's cover rock: a boulder resting on its flat base, as big as its record's box.
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

std::vector<ModelSpec> cover_rock_models();

}  // namespace demo
