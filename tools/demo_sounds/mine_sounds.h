#pragma once
// The defusable mine's sounds, level 02's sounds 125, 126, 131, 132 and 214 (see mine_sounds.cpp).
#include "tools/demo_sounds/blower_sounds.h"

namespace demo_sounds {

bool write_mine_sounds(int rate, const SoundWriter& write);

}  // namespace demo_sounds
