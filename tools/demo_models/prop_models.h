#pragma once
// The props' and foliage's models: level 01's rope bridge half, telescope, secret clock and note, level
// 02's ambient leaf, and the wolf's clip for ringing the clock.
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

// Sound ids of the props' clip cues (the level's sound tables give them files).
inline constexpr int BRIDGE_CREAK_SOUND = 131;
inline constexpr int BRIDGE_SNAP_SOUND = 132;
inline constexpr int CLOCK_TICK_SOUND = 246;
inline constexpr int CLOCK_CHIME_SOUND = 247;

std::vector<ModelSpec> prop_models();
// Adds "timekeeper_use" to the wolf's clips.
void add_prop_clips(ModelSpec& wolf);

}  // namespace demo
