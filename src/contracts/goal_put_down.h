#pragma once
// GoalPutDown: a sheep that the level completion can have set down at the goal while the wolf
// carries it. The sheep node derives from it next to SheepContract; the completion finds it with
// dynamic_cast on the goal's sheep.
#include <functional>

namespace woolbane {

class GoalPutDown {
public:
    virtual ~GoalPutDown() = default;
    // Starts the carrier's put-down towards a probed spot and calls `done` when it ends; false (and
    // `done` never called) when the sheep cannot be put down now.
    virtual bool put_down_at_goal(std::function<void()> done) = 0;
};

}  // namespace woolbane
