#pragma once
// StartPassageBoundary (node "StartPassageBoundary"): the start passage of level 02. Three wolf-only
// box walls around the pushable rock "Rock_49" close the ways round and over it and leave an opening
// at the rock; the wolf's run never crashes on them.
#include "engine/core/math.h"
#include "engine/scene/node3d.h"

namespace woolbane {

class StartPassageBoundary : public engine::Node3D {
public:
    static constexpr const char* NODE_NAME = "StartPassageBoundary";
    static constexpr const char* ROCK_NAME = "Rock_49";
    static constexpr const char* RUN_IMPACT_EXEMPT_META = "run_impact_exempt";

    StartPassageBoundary();
    const char* type_name() const override { return "StartPassageBoundary"; }

    // Settings, in metres.
    float opening_width = 2.1f;
    float opening_height = 2.2f;
    float wall_depth = 0.6f;
    float side_extent = 13.0f;
    float wall_height = 10.0f;

    struct WallBox {
        const char* name;
        engine::Vec3 centre;   // relative to the passage
        engine::Vec3 size;
    };
    // "LeftBypass", "RightBypass" and "OverRock" from the settings.
    static constexpr int WALL_COUNT = 3;
    void wall_boxes(WallBox (&out)[WALL_COUNT]) const;

protected:
    void on_ready() override;

private:
    bool built_ = false;
};

}  // namespace woolbane
