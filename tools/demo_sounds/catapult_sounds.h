#pragma once
// Level 03's catapult: the ratchet of its winding wheel, a loop (its sound 118), and the thump and
// whoosh of its arm letting go (its sound 263); and the small rock's crack as it shatters (sound 171).
#include "tools/demo_sounds/blower_sounds.h"

namespace demo_sounds {

bool write_catapult_sounds(int rate, const SoundWriter& write);

}  // namespace demo_sounds
