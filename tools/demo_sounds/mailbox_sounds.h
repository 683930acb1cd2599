#pragma once
// The mailbox's sounds: its clang as it is struck and the delivery starts (sound 251), and a delivery
// box flopping open (sound 252).
#include "tools/demo_sounds/blower_sounds.h"

namespace demo_sounds {

bool write_mailbox_sounds(int rate, const SoundWriter& write);

}  // namespace demo_sounds
