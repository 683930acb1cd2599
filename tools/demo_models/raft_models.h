#pragma once
// The raft: a deck of logs 1.8 m square lashed on two cross beams; it rocks gently at rest ("stand1")
// and dips and sways when someone steps on or off ("action1").
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

std::vector<ModelSpec> raft_models();

}  // namespace demo
