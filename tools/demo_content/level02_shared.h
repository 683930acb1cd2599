#pragma once
// The model ids of level 02 that more than one of its generators places: each model's entry in the
// level's model table is written once, by the generator that owns it (the fan by the lures, the ice
// block by the snow hazards).

namespace demo {

inline constexpr int LEVEL02_FAN_MODEL = 47, LEVEL02_ICE_MODEL = 410;

}  // namespace demo
