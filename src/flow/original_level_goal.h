#pragma once
// OriginalLevelGoal: one goal of a level, "Goal_%d" under the level root, made from a record of
// data/goals.json. Every physics step it waits for the wolf standing in its box with a living sheep
// of its world near it: a carried sheep counts where its carrier is, a free one anywhere within the
// goal's radius and height range, even outside the box. Then it completes once, starting the level
// completion, and tests nothing any more.
#include <string>

#include <nlohmann/json.hpp>

#include "flow/original_level_completion.h"

#include "engine/scene/node3d.h"
#include "data/game_space.h"

namespace woolbane {


class OriginalLevelGoal : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "OriginalLevelGoal";
    static constexpr const char* PLAYER_NODE = "Player";
    static constexpr const char* SHEEP_GROUP = "sheep_targets";
    static constexpr const char* DEFAULT_LEVEL_ID = "lvl_01";

    OriginalLevelGoal();
    const char* type_name() const override { return TYPE_NAME; }

    // --- fields ---
    std::string level_id = DEFAULT_LEVEL_ID;
    nlohmann::json definition = nlohmann::json::object();   // the checked record: res, pos, box, radius
    GameSpace::WorldBox bounds;                              // world box, set when attached
    float radius = 0.0f;                                     // horizontal, metres
    bool completed = false;

    // The point's height lies in the bounds' range, it is at most `radius` from the centre across,
    // and with `require_box` it lies in the bounds (faces included).
    bool qualifies(const engine::Vec3& point, bool require_box) const;
    // Once only: starts the level completion with the sheep.
    void complete(engine::Node* sheep);
    OriginalLevelCompletion* completion() const { return completion_.get(); }

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    engine::Node* goal_sheep() const;

    engine::WeakRef<engine::Node> player_;
    engine::WeakRef<OriginalLevelCompletion> completion_;
};

}  // namespace woolbane
