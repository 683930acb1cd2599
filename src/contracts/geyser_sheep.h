#pragma once
// GeyserSheep: what the geyser network asks of a sheep it swallows and throws up (OriginalSheep),
// besides SheepContract: who else holds it, its attraction ended on capture, a fresh idle on release
// and a clip of its model looped while it is held. The sheep node derives from it; the network finds
// it with dynamic_cast on the members of "sheep_targets".
#include <string>

namespace engine { class Node; }

namespace woolbane {

class GeyserSheep {
public:
    virtual ~GeyserSheep() = default;
    // The guard's sheep recovery holding it, or nullptr.
    virtual engine::Node* recovery_owner() const = 0;
    virtual void forget_attraction() = 0;
    virtual void begin_random_idle(bool initial) = 0;
    // Loops `clip` on the sheep's model from its start; false (nothing changes) when the model lacks it.
    virtual bool loop_model_clip(const std::string& clip) = 0;
};

}  // namespace woolbane
