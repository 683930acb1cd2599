#pragma once
// The sounds of the tools that drive the wolf: the flute's tune, the rocket's start, loop and crash,
// and the mine detector's beep (level 02's sound 258).
#include "tools/demo_sounds/blower_sounds.h"

namespace demo_sounds {

bool write_tool_sounds(int rate, const SoundWriter& write);

}  // namespace demo_sounds
