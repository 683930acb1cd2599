#pragma once
// The disguises' models: the sheep and ghost costumes the wolf wears (their scenes' roots are costume
// models), the puff of smoke of a costume change, and the bush as it stands in the world and as the
// wolf wears it.
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

std::vector<ModelSpec> disguise_models();

}  // namespace demo
