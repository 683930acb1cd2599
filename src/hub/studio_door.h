#pragma once
// StudioDoor: a door of the studio stand-in into a level scene. The wolf walking into the door's box
// enters the level (through the faded scene change when there is one); a label above the door names
// the level and says when its sheep is already home. The studio itself records the visit when it
// is entered (the save service's first-visit decision reads the newest save).
#include <string>

#include "engine/core/math.h"
#include "engine/scene/node3d.h"

namespace woolbane {

class StudioDoor : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "StudioDoor";
    static constexpr const char* PLAYER_GROUP = "player";
    static constexpr const char* LABEL_NODE = "Label";
    static constexpr const char* DONE_SUFFIX = " - sheep home";
    static constexpr float LABEL_HEIGHT = 3.2f;      // metres above the door's foot
    static constexpr int LABEL_FONT_SIZE = 48;
    static constexpr float LABEL_PIXEL_SIZE = 0.01f;

    StudioDoor();
    const char* type_name() const override { return TYPE_NAME; }
    // "scene" (the level scene), "level_id", "level_label", "half_extents" besides a Node3D's.
    void apply_settings(const nlohmann::json& settings) override;

    std::string scene;
    std::string level_id;
    std::string level_label;
    engine::Vec3 half_extents{1.0f, 1.5f, 0.5f};   // the box the wolf walks into, around the door's foot
    bool entering = false;

    // The point lies in the door's box (its foot at the bottom face's centre).
    bool holds(const engine::Vec3& point) const;
    // The label's text: the level's name, and the suffix once its sheep is home.
    std::string label_text() const;

protected:
    void on_ready() override;
    void physics_process(double delta) override;

private:
    void enter();
};

}  // namespace woolbane
