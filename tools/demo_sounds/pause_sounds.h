#pragma once
// The pause menu's three interface sounds under assets/ui/pause: a short tick for moving the
// selection ("move.wav"), a rising two-note chime for accepting ("confirm.wav") and a falling one for
// going back ("cancel.wav").
#include "tools/demo_sounds/blower_sounds.h"

namespace demo_sounds {

bool write_pause_sounds(int rate, const SoundWriter& write);

}  // namespace demo_sounds
