#pragma once
// MovingSupport: the follower that keeps an item lying in the world after a use (a lit stick of
// dynamite, a placed lettuce or perfume, a mine detector left on the ground) resting on the ground
// under it. It is the item's child "MovingSupport". Every physics step, after the moving platforms
// and the sheep have moved, it carries the item along with the moving body it rests on (a seesaw, a
// lift, a weighted or mobile platform, a raft), looks for the ground under it and lets it fall when
// there is none: 15 m/s² of gravity, at most 20 m/s. Sheep, the guard, the bull and the wolf are never
// ground under an item. An item that falls 30 m below where it last rested has found no floor at all
// and is put back home. The follower removes itself once its item no longer follows ground support.
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

class GameItem;

class MovingSupport : public engine::Node {
public:
    static constexpr const char* TYPE_NAME = "MovingSupport";
    static constexpr const char* NODE_NAME = "MovingSupport";
    static constexpr const char* MOVING_SUPPORTS = "moving_supports";
    static constexpr int PHYSICS_PRIORITY = 150;   // after platforms and rafts (50) and the sheep (100)
    static constexpr float GRAVITY = 15.0f;          // m/s²
    static constexpr float MAX_FALL_SPEED = 20.0f;   // m/s
    static constexpr float RAY_ABOVE = 0.3f;         // the ground ray starts this far above the item
    static constexpr float RAY_MARGIN = 0.1f;        // and reaches this far below one step's fall
    static constexpr float SUPPORTED_RAY = 0.6f;     // at least this far below while on a support
    static constexpr float BASE_LIFT = 0.005f;       // the item rests this far above the ground
    static constexpr float MIN_GROUND_NORMAL_Y = 0.5f;
    static constexpr uint32_t GROUND_LAYER = 1;
    static constexpr float LOST_DROP = 30.0f;        // this far below its last rest, the item goes home

    explicit MovingSupport(std::string name = NODE_NAME);
    const char* type_name() const override { return TYPE_NAME; }

    // The moving body the item rests on; may be set before attachment.
    engine::WeakRef<engine::Node> support;
    // The item's position in the support's space.
    engine::Vec3 local_point{0.0f};
    // The item's current falling speed, m/s.
    float fall_speed = 0.0f;

    // The height at which an item at `point` rests on `body`: a seesaw's board under the point, the
    // surface of a body that offers one (platforms, lifts, rafts), else `fallback`.
    static float surface_height(const engine::Node* body, const engine::Vec3& point, float fallback);
    // A body that carries what rests on it: a seesaw, a body moved by level code, a member of
    // "moving_supports".
    static bool is_moving_body(const engine::Node* body);

protected:
    void on_ready() override;
    void physics_process(double delta) override;

private:
    GameItem* item() const;
    void take_support(engine::Node* body, GameItem& item);

    float rest_height_ = 0.0f;   // the item's height when it last rested
};

}  // namespace woolbane
