#pragma once
// Level 03's catapult, its small rocks and their break, and the wolf's winding clip: the catapult's
// frame on joints 0 to 5, its winding wheel on joint 6 and its arm's three segments on joints 7 to 9
// (clip "stand1"); the rock (clip "stand"); the break effect assets/effects/small_rock_break (clip
// "break", a crack at its start); and the wolf's "catapult_turn".
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

inline constexpr float CATAPULT_ARM_BASE = 0.8f;                       // above the catapult
inline constexpr float CATAPULT_ARM_LENGTHS[3] = {1.2f, 1.0f, 0.8f};   // the segments, base first
inline constexpr float CATAPULT_BUCKET[3] = {0.9f, 0.35f, 0.9f};       // the bucket's size
inline constexpr float SMALL_ROCK_SIZE[3] = {0.5f, 0.4f, 0.5f};

std::vector<ModelSpec> catapult_models();
// Adds "catapult_turn" to the wolf's model.
void add_catapult_clips(ModelSpec& wolf);

}  // namespace demo
