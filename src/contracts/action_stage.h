#pragma once
// ActionStage: one stage of a staged action of the wolf (OriginalItemActions): the clip it plays, how
// long it lasts (the clip's length unless given), and the callbacks run when it starts, every frame
// and when it ends. A list of stages is shared between its builder and the sequencer, so that a
// callback may replace a later entry before the sequencer reaches it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace woolbane {

struct ActionStage {
    std::string clip = "idle";
    std::optional<double> duration;
    std::function<void()> enter;
    std::function<void(double time, double duration)> step;
    std::function<void()> exit;
};

using ActionStages = std::vector<ActionStage>;
using ActionStageList = std::shared_ptr<ActionStages>;

}  // namespace woolbane
