// Events pass through the stages in order (on_input, the interface, on_unhandled_input) and stop at
// the first handler that accepts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_map.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {

enum class Stage { None, Input, Interface, Unhandled };

// Records each stage that reaches the node and accepts the event at the chosen one. The log entry
// comes before accept(), so the accepting stage appears in the log too. The node only refers to
// the log, which must exist for as long as events are sent.
class StageNode : public Node {
public:
    StageNode(std::vector<std::string>& log, Stage accept_at) : Node("Stage"), log_(log), accept_at_(accept_at) {}

protected:
    void on_input(InputEvent& e) override {
        log_.push_back("input");
        if (accept_at_ == Stage::Input) e.accept();
    }
    void on_unhandled_input(InputEvent& e) override {
        log_.push_back("unhandled");
        if (accept_at_ == Stage::Unhandled) e.accept();
    }

private:
    std::vector<std::string>& log_;
    Stage accept_at_;
};

// One row of the table: where the event is accepted, which stages must have run by then, and
// whether the event ends up marked as handled. With Stage::None no handler accepts it, so all
// three run and the mark stays unset.
struct StageCase {
    Stage accept_at;
    std::vector<std::string> expected;
    bool handled;
};

class InputDispatchTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(InputDispatchTest, StagesRunInOrderAndStopWhenAccepted) {
    const StageCase& c = GetParam();
    // The shared map needs its default bindings, because the last check expects E to drive
    // "action".
    InputMap::get().load_defaults();
    SceneTree tree;
    Input& input = tree.service<Input>();
    std::vector<std::string> log;
    tree.root()->add_new_child<StageNode>(log, c.accept_at);
    // The hook plays the part of the interface between the two node stages and writes to the same
    // log, so one list shows the order across all three.
    tree.interface_input_hook = [&](InputEvent& e) {
        log.push_back("interface");
        if (c.accept_at == Stage::Interface) e.accept();
    };
    // The event is a named variable because its handled mark is read after dispatch.
    InputEventKey e(Key::E, true);
    input.parse_input_event(e);
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(e.is_handled(), c.handled);
    // Consumption never hides the key from the action state.
    EXPECT_TRUE(input.is_action_pressed("action"));
}

INSTANTIATE_TEST_SUITE_P(Stages, InputDispatchTest,
                         ::testing::Values(StageCase{Stage::None, {"input", "interface", "unhandled"}, false},
                                           StageCase{Stage::Input, {"input"}, true},
                                           StageCase{Stage::Interface, {"input", "interface"}, true},
                                           StageCase{Stage::Unhandled, {"input", "interface", "unhandled"}, true}));

TEST(InputDispatch, TreeHandledMarkAlsoStopsTheEvent) {
    SceneTree tree;
    Input& input = tree.service<Input>();
    struct Eater : Node {
        Eater() : Node("Eater") {}
        int unhandled = 0;
        // Marks the event through the tree and never calls accept() on it. The mark must still end
        // up on the event itself and keep it from on_unhandled_input.
        void on_input(InputEvent&) override { tree()->set_input_as_handled(); }
        void on_unhandled_input(InputEvent&) override { ++unhandled; }
    };
    auto* eater = tree.root()->add_new_child<Eater>();
    InputEventMouseButton click(MouseButton::Left, true);
    input.parse_input_event(click);
    EXPECT_TRUE(click.is_handled());
    EXPECT_EQ(eater->unhandled, 0);
    // The button counts as held although the event was stopped in the first stage.
    EXPECT_TRUE(input.is_mouse_button_pressed(MouseButton::Left));
}

}  // namespace
