#pragma once
// The frozen river's crane: a mast turning on a block of stone, a jib 3.46 m long with a hook (joint
// 13) hanging from its tip. It lowers its jib to take ("catch"), holds ("catch1"), swings round to set
// a floe down ("move", "put", "put1") or the wolf ("move3", "put3", "put3a"), swings back ("back",
// "back3") and rests with its hook swaying ("stand").
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

std::vector<ModelSpec> crane_models();

}  // namespace demo
