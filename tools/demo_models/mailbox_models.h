#pragma once
// The mailbox and its delivery box, and the wolf's clips for striking a mailbox.
#include <vector>

#include "tools/demo_models/model_spec.h"

namespace demo {

// Sound id of the delivery box's opening cue (the levels' sound tables give it a file).
inline constexpr int BOX_OPEN_SOUND = 252;

std::vector<ModelSpec> mailbox_models();
// Adds "mailbox_hit" and "mailbox_end" to the wolf's clips.
void add_mailbox_clips(ModelSpec& wolf);

}  // namespace demo
