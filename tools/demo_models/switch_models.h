#pragma once
// Level 03's pressure buttons and what they drive: the button ("off", "on"), the falling gate
// ("closed", "mv_open", "open", "mv_close"), the mobile platform, the wooden lift, the weighted
// platform and its stone door, and the stone hanging over the path ("stand1", "fall1", "explod1").
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

std::vector<ModelSpec> switch_models();

}  // namespace demo
