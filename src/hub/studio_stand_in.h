#pragma once
// StudioStandIn: the root of the small studio that stands in for the studio hub (scenes/hub/Studio):
// a floor, the wolf and doors into the levels. When it enters the tree it makes the save service's
// visit decision, so that the first visit of a run takes the progress from the newest save, before
// its doors label themselves; it gives its "Collision" body the stage's collision mesh; and once its
// children are ready it hides the wolf's action prompt and attaches the status line "DoorStatus",
// which names the door in front of the wolf and whether its level was won.
#include <string>

#include "engine/scene/node3d.h"

namespace woolbane {

class StudioStandIn : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "StudioStandIn";
    static constexpr const char* PLAYER_CHILD = "Player";
    static constexpr const char* ACTION_PROMPT = "ActionPrompt";

    StudioStandIn() : engine::Node3D("Studio") {}
    const char* type_name() const override { return TYPE_NAME; }
    void apply_settings(const nlohmann::json& settings) override;   // "collision_mesh"

    std::string collision_mesh;

protected:
    void on_enter_tree() override;
    void on_ready() override;
};

}  // namespace woolbane
