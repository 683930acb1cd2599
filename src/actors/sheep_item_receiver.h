#pragma once
// SheepItemReceiver: the body every sheep is built on. A kinematic character body that joins the group
// "sheep_targets" and answers the sheep costume's call: the called sheep turns toward the bleating wolf
// and follows it at a distance of 1 to 2 m for as long as the wolf stays in the costume and within
// 8 m. A sheep without a flock (the tutorial's, the developer tools') also steers itself with it,
// toward the nearest lure that reaches it or after its caller.
#include <string>

#include "contracts/sheep_call_receiver.h"
#include "engine/physics/character_body.h"

namespace woolbane {

class SheepAttractor;

class SheepItemReceiver : public engine::CharacterBody, public SheepCallReceiver {
public:
    static constexpr const char* GROUP = "sheep_targets";
    static constexpr const char* SHEEP_COSTUME = "sheep";
    static constexpr double CALL_IN_FORCE = 1.0;           // call_time while a call holds
    static constexpr float CALL_REACH = 8.0f;              // horizontal
    static constexpr float CALL_HEIGHT = 1.5f;             // above or below
    static constexpr float FOLLOW_STOP = 1.0f;             // following stops this near (horizontal)...
    static constexpr float FOLLOW_START = 2.0f;            // ...and starts this far
    static constexpr float LETTUCE_HEIGHT = 1.5f;          // a lettuce lures only within this height
    static constexpr float STOP_DISTANCE = 0.55f;          // the steering stops this near (horizontal)...
    static constexpr float BUSH_STOP_DISTANCE = 1.2f;      // ...or this near a bush
    static constexpr float FALL_GRAVITY = 29.0f;
    static constexpr float TERMINAL_VELOCITY = 20.0f;

    explicit SheepItemReceiver(std::string name = "SheepItemReceiver");
    const char* type_name() const override { return "SheepItemReceiver"; }
    // "movement_speed" besides the character body's settings.
    void apply_settings(const nlohmann::json& settings) override;

    // --- the call and the steering ---
    float movement_speed = 1.5f;
    engine::WeakRef<engine::Node> call_actor;
    double call_time = 0.0;
    bool call_following = false;
    std::string call_phase = "wait";                 // "turn" after the call, "ready" once turned, else "wait"
    engine::WeakRef<engine::Node> attraction_target;  // the lure the flock-less steering chose this step

    bool call_in_force() const { return call_time > 0.0; }
    // The bleating wolf calls this sheep.
    void on_sheep_call(engine::Node* caller) override;
    void clear_sheep_call() override;
    engine::Node* sheep_caller() const override { return call_actor.get(); }
    // The call's upkeep for one step: true while it holds.
    bool update_sheep_call();

    // The attractor of a member of "sheep_attractors", or nullptr.
    static SheepAttractor* attractor_of(engine::Node* node);
    // Vertical velocity under gravity: 0 on the floor, else down by FALL_GRAVITY to -TERMINAL_VELOCITY.
    void fall(double delta);

protected:
    void on_enter_tree() override;
    // The steering of a sheep without a flock, one physics step.
    void steer(double delta);

private:
    // The nearest lure that reaches the sheep now, or nullptr.
    engine::Node* nearest_attractor() const;
};

}  // namespace woolbane
