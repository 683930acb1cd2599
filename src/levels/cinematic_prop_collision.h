#pragma once
// CinematicPropCollision ("CinematicPropCollision_<res>"): keeps the solid body of a "MiscStatic" prop
// where the prop is, also while a cinematic moves it: during a playing movie that binds the prop, the
// body follows the movie's own actor; otherwise it follows the prop. After a checkpoint restore of the
// director, props that played cinematics left elsewhere are put where the cinematics left them. A
// checkpoint controller: its state is the prop's position, rotation and visibility.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/node.h"
#include "contracts/checkpoint_controller.h"
#include "engine/scene/node3d.h"

namespace woolbane {

class CinematicPropDirector;

class CinematicPropCollision : public engine::Node, public CheckpointController {
public:
    static constexpr const char* NAME_PREFIX = "CinematicPropCollision_";
    static constexpr const char* PROP_CLASS = "MiscStatic";
    static constexpr const char* CONTROLLER_GROUP = "checkpoint_controllers";
    static constexpr int PHYSICS_PRIORITY = -40;
    static constexpr int POSITION_OPCODE = 1;
    static constexpr int ROTATION_OPCODE = 2;

    struct Link {
        std::string movie;
        std::string key;   // "%d:%d"
    };

    // Attaches one follower per solid body of every linked "MiscStatic" child of `level`. Nothing when
    // the level has no "OriginalObjectCollisions". Answers how many were attached.
    static int install(engine::Node& level, engine::Node& director);

    CinematicPropCollision(engine::Node3D& prop, engine::Node3D& body, engine::Node& director, std::vector<Link> links);
    const char* type_name() const override { return "CinematicPropCollision"; }

    nlohmann::json capture_world_state() const override;
    void restore_world_state(const nlohmann::json& record) override;
    // Puts the prop where the played movies left it, then moves the body.
    void apply_played_poses();
    // Moves the body to the playing movie's actor, or to the prop.
    void follow();

protected:
    void on_ready() override;
    void physics_process(double delta) override;

private:
    CinematicPropDirector* director() const;
    // A record whose values were checked: each present one is applied.
    void restore_prop(engine::Node3D& prop, const nlohmann::json& record);

    engine::WeakRef<engine::Node3D> prop_;
    engine::WeakRef<engine::Node3D> body_;
    engine::WeakRef<engine::Node> director_node_;
    std::vector<Link> links_;
    bool connected_ = false;
};

}  // namespace woolbane
