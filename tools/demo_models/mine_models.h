#pragma once
// The defusable mine of level 02 (assets/levels/lvl_02/models/mine): a squat dark disc with a lamp on
// top that shows red ("red") or green ("green"), and "link" held in the paw; the wolf's "mine_idle"
// (crouched over the mine, paw raised) and "mine_action" (a quick tap of the paw), whose record is
// tovik_mine_data.json, written with the wolf's other generated records.
#include <functional>
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

std::vector<ModelSpec> mine_models();
// `hold` poses the paw held out (lifted by `lift`, at phase `ph`).
void add_mine_clips(ModelSpec& wolf, const std::function<void(float lift, float ph, Pose&)>& hold);

}  // namespace demo
