// Staged input dispatch: on_input (latest nodes first), the interface stage, then on_unhandled_input;
// a handled event stops.
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"

// The input module defines the real event type; this binary links the scene module only, so a
// stand-in does here.
namespace engine {
class InputEvent {
public:
    bool consumed = false;
};
}  // namespace engine

using namespace engine;

namespace {
class Listener : public Node {
public:
    Listener(std::string name, std::vector<std::string>* log, bool handle_input, bool handle_unhandled)
        : Node(std::move(name)), log_(log), handle_input_(handle_input), handle_unhandled_(handle_unhandled) {}
protected:
    void on_input(InputEvent&) override {
        log_->push_back(name() + ":input");
        if (handle_input_) tree()->set_input_as_handled();
    }
    void on_unhandled_input(InputEvent& e) override {
        log_->push_back(name() + ":unhandled");
        if (handle_unhandled_) e.consumed = true;
    }
private:
    std::vector<std::string>* log_;
    bool handle_input_, handle_unhandled_;
};
}  // namespace

TEST(InputDispatch, StagesRunInOrderAndStopWhenHandled) {
    SceneTree tree;
    std::vector<std::string> log;
    auto scene = std::make_unique<Node>("Level");
    auto* first = scene->add_child(std::make_unique<Listener>("First", &log, false, true));
    auto* second = scene->add_child(std::make_unique<Listener>("Second", &log, false, false));
    tree.set_current_scene(std::move(scene));
    tree.interface_input_hook = [&](InputEvent&) { log.push_back("interface"); };
    tree.input_handled_probe = [](const InputEvent& e) { return e.consumed; };

    InputEvent e;
    tree.dispatch_input(e);
    EXPECT_EQ(log, (std::vector<std::string>{"Second:input", "First:input", "interface", "Second:unhandled", "First:unhandled"}));

    // A handler in the first stage ends the dispatch there; the mark resets for the next event.
    log.clear();
    auto* top = tree.current_scene()->add_child(std::make_unique<Listener>("Top", &log, true, false));
    InputEvent e2;
    tree.dispatch_input(e2);
    EXPECT_EQ(log, (std::vector<std::string>{"Top:input"}));
    top->set_process_input(false);
    second->set_process_input(false);
    log.clear();
    InputEvent e3;
    tree.dispatch_input(e3);
    EXPECT_EQ(log, (std::vector<std::string>{"First:input", "interface", "First:unhandled"}));
    (void)first;
}

// Each node's two key switches act on their own stage only; set_process_input switches both.
TEST(InputDispatch, KeySwitchesActOnTheirOwnStage) {
    struct Case {
        bool reads_input, reads_unhandled;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, true, {"Node:input", "Node:unhandled"}},
        {false, true, {"Node:unhandled"}},
        {true, false, {"Node:input"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SceneTree tree;
        std::vector<std::string> log;
        auto scene = std::make_unique<Node>("Level");
        Node* node = scene->add_child(std::make_unique<Listener>("Node", &log, false, false));
        tree.set_current_scene(std::move(scene));
        node->set_reads_input(c.reads_input);
        node->set_reads_unhandled_input(c.reads_unhandled);
        EXPECT_EQ(node->reads_input(), c.reads_input);
        EXPECT_EQ(node->reads_unhandled_input(), c.reads_unhandled);
        InputEvent e;
        tree.dispatch_input(e);
        EXPECT_EQ(log, c.expected) << c.reads_input << c.reads_unhandled;
        node->set_process_input(true);
        EXPECT_TRUE(node->reads_input() && node->reads_unhandled_input());
    }
}
