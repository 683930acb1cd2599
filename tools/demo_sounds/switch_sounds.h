#pragma once
// Level 03's pressure button click (its sound 54) and the creak of its lift and mobile platform
// (its sound 94).
#include "tools/demo_sounds/blower_sounds.h"

namespace demo_sounds {

bool write_switch_sounds(int rate, const SoundWriter& write);

}  // namespace demo_sounds
