#pragma once
// WolfTakeovers: who moves the wolf now. Each owner field names the object that has taken over the
// wolf's motion or rides its physics step (a seesaw launch, an elastic band, a catapult, a pushed rock,
// a worn bush, a ridden rocket, a carried sheep or object), held weakly so that a freed owner reads as
// absent; the motion modes that live with the wolf (climbing, rock cover, water) are owned here too.
// The wolf keeps them and offers them its physics step; whatever takes the wolf over sets and clears
// its own field.
#include <memory>

#include "contracts/wolf_motion_mode.h"
#include "engine/scene/node.h"

namespace woolbane {

struct WolfTakeovers {
    // --- owner fields: a freed owner reads as absent ---
    bool seesaw_launching = false;
    engine::WeakRef<engine::Node> elastic_motion_owner;
    engine::WeakRef<engine::Node> catapult_motion_owner;
    engine::WeakRef<engine::Node> elastic_pull_controller;
    engine::WeakRef<engine::Node> push_target;
    engine::WeakRef<engine::Node> active_bush;
    engine::WeakRef<engine::Node> active_rocket;
    engine::WeakRef<engine::Node> carried_sheep;
    engine::WeakRef<engine::Node> carried_object;

    // --- motion modes living with the wolf (absent until their capability provides them) ---
    std::unique_ptr<WolfMotionMode> climb_motion;
    std::unique_ptr<WolfMotionMode> rock_cover;
    std::unique_ptr<WolfMotionMode> water_motion;
};

}  // namespace woolbane
