#pragma once
// FluteEncounterGuard: what the level's flute encounter ("DuloFluteEncounter") uses of the guard it
// belongs to: the guard's one request for the flute movie, and the patrol it is given afterwards. The
// guard node derives from it; the encounter finds it with dynamic_cast among the level's children.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/signal.h"

namespace woolbane {

class FluteEncounterGuard {
public:
    virtual ~FluteEncounterGuard() = default;
    // Raised once, the first time the flute reaches a guard that stands guard for the flute movie.
    virtual engine::Signal<>& flute_cinematic_requested() = 0;
    // Sets the guard walking the points (world metres) at `speed`, from the nearest point.
    virtual void configure_patrol(std::vector<engine::Vec3> points, float speed) = 0;
};

}  // namespace woolbane
