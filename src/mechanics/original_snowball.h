#pragma once
// OriginalSnowball: a pushable rock (entity class 75) that grows while the wolf rolls it inside its
// zones, from a quarter of its full size up to 819/1024 of it over 20 s of rolling, and keeps its
// place and size across checkpoints (a member of "snowballs" and "checkpoint_controllers"). It never
// goes home on the wolf's respawn; its checkpoint record restores it.
#include <nlohmann/json.hpp>

#include "mechanics/original_pushable_rock.h"
#include "contracts/checkpoint_controller.h"

namespace woolbane {

class OriginalSnowball : public OriginalPushableRock, public CheckpointController {
public:
    static constexpr const char* TYPE_NAME = "OriginalSnowball";
    static constexpr const char* SNOWBALLS_GROUP = "snowballs";
    static constexpr const char* CHECKPOINT_GROUP = "checkpoint_controllers";
    static constexpr float MIN_SCALE = 0.25f;
    static constexpr float MAX_SCALE = 819.0f / 1024.0f;
    static constexpr double GROW_SECONDS = 20.0;
    static constexpr float GROW_PROBE_INSET = 0.025f;
    static constexpr float PUSHER_CLEARANCE = 0.035f;
    static constexpr float DROP_ABOVE = 3.0f, DROP_BELOW = 8.0f;
    static constexpr double MAX_SAVED_COORDINATE = 10000.0;
    static constexpr float DROP_CLEARANCE = 0.01f;   // set down this far above the ground it drops onto

    OriginalSnowball();
    const char* type_name() const override { return TYPE_NAME; }

    void apply_size(float amount);
    // A wolf closer than the ball's reach is moved out of it along its horizontal offset.
    void keep_pusher_clear(WolfBody& wolf);
    // The checkpoint record: {"position", "scale", "roll_seconds"}, and its restore.
    nlohmann::json capture_world_state() const override;
    void restore_world_state(const nlohmann::json& record) override;

    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    bool allows_position(const engine::Vec3& point) const override;
    void step_pusher(WolfBody& wolf, double delta) override;
    void stop_push(bool animate) override;
    void reset_to_home() override;

    float base_radius = DEFAULT_RADIUS;
    float ball_scale = 1.0f;
    double roll_seconds = 0.0;

protected:
    void set_up() override;
    void settle_home() override;
    // The record's box is the ball at its full size; the ball crushes with the size it has grown to.
    std::optional<GameSpace::WorldBox> crush_box() const override;
    void pose_visual() override;
    void physics_process(double delta) override;

private:
    void grow(WolfBody& wolf, double delta);
};

}  // namespace woolbane
