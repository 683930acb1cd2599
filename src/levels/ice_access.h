#pragma once
// IceAccess (node "IceAccess"): near an ice cube (a member of the group "ice_cubes" in the wolf's
// world) the wolf gets a slimmer capsule and slides freely along walls, so it can squeeze up to and
// onto the cubes. Away from them, or when detached, the wolf's own radius and sliding rules come
// back. Runs before every other object in the physics step.
#include <optional>

#include "engine/scene/node.h"

namespace engine { class CharacterBody; }

namespace woolbane {

class IceAccess : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "IceAccess";
    static constexpr const char* ICE_GROUP = "ice_cubes";
    static constexpr int PHYSICS_PRIORITY = -100;
    static constexpr float CLOSE_RADIUS = 0.18f;            // the wolf's capsule radius near ice
    static constexpr float CLOSE_HEIGHT = 1.2f;             // a cube counts within this height difference
    static constexpr float CLOSE_HORIZONTAL = 3.2f;         // and within this horizontal distance

    IceAccess();
    const char* type_name() const override { return "IceAccess"; }

    bool applied() const { return applied_; }
    // The wolf's own capsule radius, remembered when attached.
    std::optional<float> own_radius() const { return own_radius_; }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void physics_process(double delta) override;

private:
    bool close_to_ice(const engine::CharacterBody& wolf) const;
    void apply(engine::CharacterBody& wolf);
    void restore();

    engine::WeakRef<engine::Node> wolf_;
    std::optional<float> own_radius_;
    float own_height_ = 0.0f;
    bool applied_ = false;
};

}  // namespace woolbane
