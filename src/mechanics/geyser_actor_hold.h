#pragma once
// GeyserActorHold: what the geyser network keeps of an actor it takes (the wolf, a sheep, a pushable
// rock or an item) and gives back when it lets it go: its physics step, its orientation, a kinematic
// body's velocity, a physics body's collision layer and mask, and for the wolf its control lock and
// its clip playback mode. Taking the wolf stops what it was doing and locks its controls; any other
// actor's own physics step is switched off, and a sheep forgets what attracted it. Letting go shows
// the actor and puts all of it back: the wolf falls from where it is, a sheep starts a fresh idle and
// an item takes its place as its new home.
#include <cstdint>
#include <optional>

#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

struct GeyserSavedActor {
    bool physics = true;
    engine::Basis basis{1.0f};
    std::optional<engine::Vec3> velocity;        // kinematic bodies
    bool has_collision = false;                  // physics bodies
    uint32_t layer = 0;
    uint32_t mask = 0;
    bool lock = false;                           // the wolf's cinematic_controls_locked
    std::optional<bool> hand_stepped;            // the wolf's playback mode, while a jet steps its clip
};

class GeyserActorHold {
public:
    GeyserActorHold() = delete;

    static GeyserSavedActor save(engine::Node& actor);
    // A physics body's collision layer and mask become none, or return to the saved ones.
    static void clear_collision(engine::Node& actor);
    static void restore_collision(engine::Node& actor, const GeyserSavedActor& saved);
    static void release(engine::Node& actor, const GeyserSavedActor& saved);
};

}  // namespace woolbane
