#pragma once
// Small nodes for the input tests: one that notes what each physics step and frame sees of an action,
// and one that walks by the movement actions.
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace input_test {

// Counts how many physics steps and frame updates saw `action` just pressed or just released.
class LatchProbe : public engine::Node {
public:
    explicit LatchProbe(std::string action) : engine::Node("Probe"), action_(std::move(action)) {}
    int step_presses = 0, step_releases = 0, frame_presses = 0, frame_releases = 0;
    std::vector<engine::Vec2> step_motion;

protected:
    void physics_process(double) override {
        auto& in = tree()->service<engine::Input>();
        step_presses += in.is_action_just_pressed(action_);
        step_releases += in.is_action_just_released(action_);
        step_motion.push_back(in.mouse_motion());
    }
    void process(double) override {
        auto& in = tree()->service<engine::Input>();
        frame_presses += in.is_action_just_pressed(action_);
        frame_releases += in.is_action_just_released(action_);
    }

private:
    std::string action_;
};

// Integrates the movement actions into a position each physics step, jumps on a just-pressed jump,
// and turns with mouse motion received as events.
class Walker : public engine::Node {
public:
    Walker() : engine::Node("Walker") {}
    engine::Vec2 position{0.0f};
    int jumps = 0;
    float yaw = 0.0f;

protected:
    void physics_process(double delta) override {
        auto& in = tree()->service<engine::Input>();
        position += in.get_vector("move_left", "move_right", "move_forward", "move_backward") * float(delta) * 3.0f;
        if (in.is_action_just_pressed("jump")) ++jumps;
    }
    void on_unhandled_input(engine::InputEvent& event) override {
        if (event.type() == engine::InputEventType::MouseMotion)
            yaw -= static_cast<engine::InputEventMouseMotion&>(event).relative.x * 0.003f;
    }
};

}  // namespace input_test
