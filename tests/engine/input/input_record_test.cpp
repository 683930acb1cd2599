// Recorded input: the JSON-lines form, scripted input by step, and a recorded run that replays to the
// same final state.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_map.h"
#include "engine/input/input_module.h"
#include "engine/input/input_script.h"
#include "engine/scene/scene_tree.h"
#include "input_test_nodes.h"
#include "support/test_paths.h"

using namespace engine;
using input_test::Walker;

namespace {

// Checks recorded input from two sides: the JSON-lines text it is kept as, and the game state it
// brings about when played back. run_live pushes events into a tree while recording to a file,
// run_replay feeds a script to a fresh tree, and the two WalkerRun results are compared. Other
// tests build scripts in code, spoil single lines, or go through the input module with options.
// The fixture gives each test its own folder and loads the default bindings that turn keys into
// actions.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Position and jumps come from polling actions in the physics step, yaw from motion events, so
// comparing all three covers both ways in which input reaches the node.
struct WalkerRun {
    Vec2 position;
    int jumps;
    float yaw;
};

// A run of 60 frames over a tree holding one Walker, with live input pushed at some frames.
WalkerRun run_live(const std::string& record_to) {
    SceneTree tree;
    Input& input = tree.service<Input>();
    auto* walker = tree.root()->add_new_child<Walker>();
    EXPECT_TRUE(input.start_recording(record_to));
    auto push = [&](InputEvent&& e) { input.push_platform_event(e); };
    for (int frame = 0; frame < 60; ++frame) {
        if (frame == 3) push(InputEventKey(Key::W, true));
        if (frame == 10) push(InputEventKey(Key::D, true));
        if (frame == 12) {
            // Both events are pushed before the frame advances, so the key is already up when the
            // step runs; the jump must still count.
            push(InputEventKey(Key::Space, true));
            push(InputEventKey(Key::Space, false));   // a tap within one frame
        }
        if (frame == 20) push(InputEventMouseMotion(Vec2(40.5f, -3.0f), Vec2(100, 100)));
        if (frame == 30) push(InputEventKey(Key::W, false));
        if (frame == 41) {
            push(InputEventKey(Key::Space, true));
            push(InputEventKey(Key::D, false));
        }
        if (frame == 44) push(InputEventKey(Key::Space, false));
        tree.advance_fixed();
    }
    input.stop_recording();
    return {walker->position, walker->jumps, walker->yaw};
}

WalkerRun run_replay(InputScript script, int frames) {
    SceneTree tree;
    Input& input = tree.service<Input>();
    auto* walker = tree.root()->add_new_child<Walker>();
    input.set_replay(std::move(script));
    // For equal results these frames must take as many physics steps as the advance_fixed loop of
    // the live run.
    tree.run_frames(frames);
    return {walker->position, walker->jumps, walker->yaw};
}

class InputRecordTest : public ::testing::Test {
protected:
    // InputMap::get() gives shared bindings, so they are loaded anew before each test; the tests
    // count on W, D and Space meaning movement and jump.
    void SetUp() override { InputMap::get().load_defaults(); }
    testing_support::TempDir dir;
};

TEST_F(InputRecordTest, RecordedRunReplaysToTheSameState) {
    const std::string file = dir.file("run.jsonl");
    const WalkerRun live = run_live(file);
    // Jumps at frames 12 and 41; holding Space from 41 to 44 adds only one. With this and the next
    // check, a run where nothing happened cannot pass as a good replay.
    ASSERT_EQ(live.jumps, 2);
    ASSERT_NE(live.position, Vec2(0.0f));

    auto script = InputScript::load(file);
    ASSERT_TRUE(script.has_value());
    // One entry for each pushed event: frames 3, 10, 20, 30 and 44 give one each, 12 and 41 two
    // each, so 5 + 4 = 9.
    EXPECT_EQ(script->entries().size(), 9u);
    const WalkerRun replayed = run_replay(*script, 60);
    // Compared without tolerance: the events have to land on their original steps and keep their
    // exact values, or the float sums drift apart.
    EXPECT_EQ(replayed.position, live.position);
    EXPECT_EQ(replayed.jumps, live.jumps);
    EXPECT_EQ(replayed.yaw, live.yaw);
}

TEST_F(InputRecordTest, ScriptedActionsLandOnTheirSteps) {
    SceneTree tree;
    Input& input = tree.service<Input>();
    struct StepLog : Node {
        StepLog() : Node("StepLog") {}
        std::vector<int> pressed_steps, just_pressed_steps;
        int step = 0;
        void physics_process(double) override {
            auto& in = tree()->service<Input>();
            if (in.is_action_pressed("jump")) pressed_steps.push_back(step);
            if (in.is_action_just_pressed("jump")) just_pressed_steps.push_back(step);
            // Counted after the checks, so the first physics step is number 0, as in the script.
            ++step;
        }
    };
    auto* log = tree.root()->add_new_child<StepLog>();
    // The action goes down at step 10 and is up again at step 12, so it reads as pressed at 10 and
    // 11. The key tap at 20 starts and ends within one step: it shows as just pressed but not as
    // pressed.
    input.set_replay(InputScript().press(10, "jump").release(12, "jump").key(20, Key::Space, true).key(20, Key::Space, false));
    tree.run_frames(30);
    EXPECT_EQ(log->pressed_steps, (std::vector<int>{10, 11}));
    EXPECT_EQ(log->just_pressed_steps, (std::vector<int>{10, 20}));
    EXPECT_TRUE(input.replay_finished());
}

TEST_F(InputRecordTest, EveryEventKindSurvivesTheLineFormat) {
    InputEventKey key;
    key.keycode = Key::Z;
    key.physical = Key::W;
    key.pressed = true;
    key.echo = true;
    key.modifiers.shift = true;
    key.device = InputEvent::DEVICE_SYNTHETIC;
    InputEventMouseButton wheel(MouseButton::WheelDown, true, Vec2(10.25f, 20.5f));
    wheel.factor = 0.5f;
    // -0.1 and 3.3 have no exact binary form, so the exact comparison at the end also tests that
    // enough digits are written.
    InputEventMouseMotion motion(Vec2(-0.1f, 3.3f), Vec2(640, 360));
    motion.button_mask = 1;
    InputEventScreenTouch touch(2, true, Vec2(1.5f, 2.5f));
    InputEventScreenDrag drag(2, Vec2(3, 4), Vec2(0.7f, -0.2f));
    InputEventAction action("move_left", true, 0.176f);

    InputScript script;
    script.event(0, key).event(1, wheel).event(1, motion).event(7, touch).event(7, drag).event(9, action);
    script.press(9, "move_right", 0.3f).release(11, "move_right");
    const std::string text = script.to_json_lines();
    auto back = InputScript::from_json_lines(text, "memory");
    ASSERT_TRUE(back.has_value());
    // Equal text alone would not reveal a field lost in writing, hence the checks on single values
    // below.
    EXPECT_EQ(back->to_json_lines(), text);
    ASSERT_EQ(back->entries().size(), 8u);
    const auto& k = static_cast<const InputEventKey&>(*back->entries()[0].event);
    EXPECT_EQ(k.keycode, Key::Z);
    EXPECT_EQ(k.physical, Key::W);
    EXPECT_TRUE(k.echo && k.modifiers.shift);
    EXPECT_EQ(k.device, InputEvent::DEVICE_SYNTHETIC);
    EXPECT_EQ(static_cast<const InputEventMouseMotion&>(*back->entries()[2].event).relative, motion.relative);
}

TEST_F(InputRecordTest, ABadLineRejectsTheWholeRecordingWithOneWarning) {
    const char* bad_lines[] = {
        "not json",
        R"({"step": -1, "press": "jump"})",
        R"({"step": 3, "event": {"type": "key", "pressed": true, "physical": "NoSuchKey"}})",
        R"({"step": 3, "event": {"type": "mouse_button", "button": 99, "pressed": true}})",
        R"({"step": 3, "event": {"type": "key"}})",
        R"({"step": 3})",
    };
    // A line nested far deeper than any event: refused as bad JSON.
    const std::string deep = R"({"step": 3, "press": "jump", "deep": )" + std::string(1000, '[') + std::string(1000, ']') + "}";
    std::vector<std::string> lines(std::begin(bad_lines), std::end(bad_lines));
    lines.push_back(deep);
    for (const std::string& bad : lines) {
        SCOPED_TRACE(bad.substr(0, 60));
        LogCapture log;
        const std::string text = std::string(R"({"step": 1, "press": "jump"})") + "\n" + bad + "\n";
        EXPECT_FALSE(InputScript::from_json_lines(text, "bug_report.jsonl").has_value());
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.contains("bug_report.jsonl"));
        EXPECT_TRUE(log.contains("line 2"));
    }
}

TEST_F(InputRecordTest, ModuleRecordsAndReplaysHeadless) {
    const std::string file = dir.file("module.jsonl");
    {
        SceneTree tree;
        AppOptions options;
        options.headless = true;
        options.fixed_step = true;
        options.record = file;
        auto module = make_input_module(options);
        ASSERT_TRUE(module->init(tree, options));
        // Steps 0 to 4 pass without input, so the key pushed next belongs to step 5.
        tree.run_frames(5);
        InputEventKey space(Key::Space, true);
        tree.service<Input>().push_platform_event(space);
        tree.run_frames(1);
        module->finish(tree, options);
        module->shutdown();
    }
    EXPECT_EQ(InputScript::from_json_lines(read_file(file), file)->entries().at(0).step, 5u);

    SceneTree tree;
    AppOptions options;
    options.headless = true;
    options.fixed_step = true;
    options.replay = file;
    auto module = make_input_module(options);
    ASSERT_TRUE(module->init(tree, options));
    tree.run_frames(5);
    EXPECT_FALSE(tree.service<Input>().is_action_pressed("jump"));
    // The sixth frame runs step 5. No release was recorded, so jump is still pressed afterwards.
    tree.run_frames(1);
    EXPECT_TRUE(tree.service<Input>().is_action_pressed("jump"));

    LogCapture log;
    options.replay = dir.file("missing.jsonl");
    EXPECT_FALSE(make_input_module(options)->init(tree, options));
    EXPECT_TRUE(log.contains("missing.jsonl"));
}

}  // namespace
