#pragma once
// OriginalCostumeChange: the two stages of a costume change, added to a staged action of the wolf.
// First 0.85 s of "idle" while the puff appears (made and attached to the wolf as the stage starts);
// at its end the change itself happens (a costume goes on or comes off). Then 0.35 s of "idle" while
// the puff fades, after which it is freed. Static, never made.
#include <functional>

#include "contracts/action_stage.h"

namespace engine {
class Node;
}

namespace woolbane {

class OriginalCostumeChange {
public:
    OriginalCostumeChange() = delete;

    static constexpr const char* CLIP = "idle";
    static constexpr double APPEAR_SECONDS = 0.85;
    static constexpr double DISAPPEAR_SECONDS = 0.35;

    static void append_stages(ActionStages& stages, engine::Node& actor, std::function<void()> change);
};

}  // namespace woolbane
