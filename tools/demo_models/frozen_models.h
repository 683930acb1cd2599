#pragma once
// Freezing water: the block of ice round a frozen wolf, the shore block it breaks out of, the wolf's
// clips in the ice and on the shore (their records, tovik_frozen_data.json and
// tovik_frozen_escape_data.json, are written with the wolf's other generated records).
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

// The sound id of the shore block's crack when it bursts (a file of level 08's audio folder, which is
// also the loop of the ice breaking).
inline constexpr int SHORE_CRACK_SOUND = 124;

// The ice block (assets/effects/frozen_water) and the shore block (level 08's effects/frozen_shore).
std::vector<ModelSpec> frozen_models();
// The wolf's "frozen_float", "frozen_shake_start", "frozen_shake", "frozen_break" and "frozen_shiver".
void add_frozen_clips(ModelSpec& wolf);

}  // namespace demo
