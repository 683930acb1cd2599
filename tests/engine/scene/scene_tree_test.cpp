// SceneTree: priority order, pausing and process modes, deferred calls, scene changes, the physics
// accumulator, services and staged input.
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "recorder.h"

using namespace engine;
using scene_test::Journal;
using scene_test::Recorder;

namespace {
// Picks the entries for one hook, in journal order, and returns the bare node names. For
// "A1:physics" and "physics" the length kept is 10 - 7 - 1 = 2, which leaves "A1". The colon is
// part of the match, so a hook name that merely ends in the same letters is not taken.
std::vector<std::string> only(const Journal& j, const std::string& what) {
    std::vector<std::string> out;
    for (const auto& e : j)
        if (e.size() > what.size() && e.ends_with(":" + what)) out.push_back(e.substr(0, e.size() - what.size() - 1));
    return out;
}
}  // namespace

TEST(SceneTree, PhysicsAndProcessRunInPriorityOrderTiesInTreeOrder) {
    auto j = std::make_shared<Journal>();
    SceneTree tree;
    auto scene = std::make_unique<Recorder>("Scene", j);
    // The raw pointers stay usable after the scene is moved into the tree, since only the
    // ownership of the nodes changes hands and the nodes stay where they are.
    auto* a = scene->add_new_child<Recorder>("A", j);
    a->add_new_child<Recorder>("A1", j);
    auto* b = scene->add_new_child<Recorder>("B", j);
    auto* c = scene->add_new_child<Recorder>("C", j);
    // Physics and update priorities are separate values, so B and C move only in the physics order
    // and A only in the update order.
    b->set_physics_process_priority(-50);
    c->set_physics_process_priority(100);
    a->set_process_priority(110);
    tree.set_current_scene(std::move(scene));
    j->clear();
    tree.advance_fixed();
    // Lower numbers go first: B at -50, then Scene, A and A1 at the default in tree order, then C
    // at 100.
    EXPECT_EQ(only(*j, "physics"), (std::vector<std::string>{"B", "Scene", "A", "A1", "C"}));
    // A child does not take over its parent's priority: A1 stays at the default and updates before
    // A, which waits at 110.
    EXPECT_EQ(only(*j, "process"), (std::vector<std::string>{"Scene", "A1", "B", "C", "A"}));
    // A change of priority, and a node added later, are picked up by the next frame.
    j->clear();
    c->set_physics_process_priority(-100);
    tree.current_scene()->add_child(std::make_unique<Recorder>("D", j));
    tree.advance_fixed();
    // C now leads with -100, ahead of B at -50. D has the default priority and comes last among
    // the ties, being the last child added.
    EXPECT_EQ(only(*j, "physics"), (std::vector<std::string>{"C", "B", "Scene", "A", "A1", "D"}));
}

TEST(SceneTree, PauseAndProcessModes) {
    SceneTree tree;
    auto scene = std::make_unique<Recorder>("Scene", nullptr);
    auto* pausable = scene->add_new_child<Recorder>("Pausable", nullptr);
    auto* menu = scene->add_new_child<Recorder>("Menu", nullptr);
    menu->set_process_mode(ProcessMode::WhenPaused);
    auto* always = scene->add_new_child<Recorder>("Always", nullptr);
    always->set_process_mode(ProcessMode::Always);
    auto* inherits_always = always->add_new_child<Recorder>("Child", nullptr);
    auto* disabled = scene->add_new_child<Recorder>("Disabled", nullptr);
    disabled->set_process_mode(ProcessMode::Disabled);
    auto* switched_off = scene->add_new_child<Recorder>("Off", nullptr);
    switched_off->set_process(false);
    tree.set_current_scene(std::move(scene));

    // Two running frames followed by three paused ones give each mode its own total: 2 for
    // pausable nodes, 3 for nodes that run only when paused, and 5 for those that ignore the
    // pause.
    tree.run_frames(2);
    tree.set_paused(true);
    tree.run_frames(3);
    EXPECT_EQ(pausable->processed, 2);
    EXPECT_EQ(pausable->physics_steps, 2);
    EXPECT_EQ(menu->processed, 3);
    EXPECT_EQ(always->processed, 5);
    // The child sets no mode of its own, so its count of 5 shows that it inherited Always from its
    // parent.
    EXPECT_EQ(inherits_always->processed, 5);
    EXPECT_EQ(disabled->processed, 0);
    EXPECT_EQ(switched_off->processed, 0);
    EXPECT_EQ(switched_off->physics_steps, 2);   // the update is off, the physics step is not
    // The tree keeps counting physics steps while paused; the pause only decides which nodes
    // receive them.
    EXPECT_EQ(tree.physics_step_count(), 5u);
}

// A node's mode comes from the nearest ancestor that sets one, however long ago it last asked: a
// change of mode up the chain, or a move under another parent, counts from the next frame on.
TEST(SceneTree, ProcessModesFollowChangesUpTheChainAndMoves) {
    SceneTree tree;
    auto scene = std::make_unique<Recorder>("Scene", nullptr);
    auto* group = scene->add_new_child<Recorder>("Group", nullptr);
    auto* leaf = group->add_new_child<Recorder>("Inner", nullptr)->add_new_child<Recorder>("Leaf", nullptr);
    auto* menu = scene->add_new_child<Recorder>("Menu", nullptr);
    menu->set_process_mode(ProcessMode::WhenPaused);
    tree.set_current_scene(std::move(scene));
    // The tree stays paused for the whole test, so a leaf that updates does so because of the mode
    // it resolved to.
    tree.set_paused(true);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool processes_while_paused;
    };
    // The rows build on one another and must keep their order. The fourth needs the grandparent
    // disabled by the third, and the last needs the leaf to be under the menu already, where
    // setting Inherit leads back to the tree's pausable mode.
    const Case cases[] = {
        {"inherits the tree's pausable mode", [] {}, false},
        {"its grandparent set to always", [&] { group->set_process_mode(ProcessMode::Always); }, true},
        {"its grandparent disabled", [&] { group->set_process_mode(ProcessMode::Disabled); }, false},
        {"its parent set to always, below the disabled grandparent",
         [&] { leaf->parent()->set_process_mode(ProcessMode::Always); }, true},
        {"moved under the menu", [&] { menu->add_child(leaf->parent()->remove_child(leaf)); }, true},
        {"the menu back to inherit", [&] { menu->set_process_mode(ProcessMode::Inherit); }, false},
    };
    for (const Case& c : cases) {
        c.change();
        // The counter runs on across rows, so each row checks only what its own two frames added.
        const int before = leaf->processed;
        tree.run_frames(2);
        EXPECT_EQ(leaf->processed - before, c.processes_while_paused ? 2 : 0) << c.what;
    }
}

TEST(SceneTree, DeferredCallsRunInQueueOrderAtFrameEnd) {
    SceneTree tree;
    std::vector<int> order;
    auto scene = std::make_unique<Node>("Level");
    Node* owner = scene->add_new_child<Node>("Owner");
    tree.set_current_scene(std::move(scene));
    tree.advance_fixed();
    tree.call_deferred([&] {
        order.push_back(1);
        tree.call_deferred([&] { order.push_back(4); });   // queued while flushing: same frame, after the rest
    });
    tree.call_deferred(owner, [&] { order.push_back(2); });
    tree.call_deferred([&] { order.push_back(3); });
    Node* doomed = tree.current_scene()->add_new_child<Node>("Doomed");
    tree.call_deferred(doomed, [&] { order.push_back(99); });
    // Removing the child returns its ownership, so the node lives on in this variable until it is
    // reset.
    auto gone = tree.current_scene()->remove_child(doomed);
    gone.reset();   // freed before the call: skipped
    tree.call_deferred(nullptr, [&] { order.push_back(5); });   // tied to no node: always runs
    // Queueing alone runs nothing; all the calls wait for the end of the next frame.
    EXPECT_TRUE(order.empty());
    tree.advance_fixed();
    // 4 comes after 5 because it was queued only once the flush had begun, behind everything
    // already waiting. 99 is absent because its node was gone.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 5, 4}));
}

TEST(SceneTree, CallGroupSkipsMembersFreedByAnEarlierCall) {
    SceneTree tree;
    auto scene = std::make_unique<Node>("Level");
    Node* first = scene->add_new_child<Node>("First");
    Node* second = scene->add_new_child<Node>("Second");
    Node* third = scene->add_new_child<Node>("Third");
    for (Node* n : {first, second, third}) n->add_to_group("guards");
    tree.set_current_scene(std::move(scene));
    std::vector<std::string> called;
    tree.call_group("guards", [&](Node* n) {
        called.push_back(n->name());
        if (n == first) tree.current_scene()->remove_child(second).reset();   // gone at once
    });
    // Third is still reached after Second is destroyed, so a removal in the middle of the walk
    // neither ends it nor skips a living member.
    EXPECT_EQ(called, (std::vector<std::string>{"First", "Third"}));
}

namespace {
// A scene root whose ready queues a deferred call; records whether it ran before the first update.
class Starter : public Node {
public:
    using Node::Node;
    bool deferred_ran = false;
    bool deferred_before_update = false;
    int updates = 0;
protected:
    // Tying the call to this node matters because the lambda holds a raw pointer to it: if the
    // node is freed first, the call is skipped.
    void on_ready() override { tree()->call_deferred(this, [this] { deferred_ran = true; }); }
    void process(double) override {
        // Takes the sample on the first update only, so a deferred call that runs late cannot turn
        // the result true afterwards.
        if (updates++ == 0) deferred_before_update = deferred_ran;
    }
};
}  // namespace

TEST(SceneTree, SceneChangeHappensAtFrameEndAndNewSceneDeferredRunsFirst) {
    SceneTree tree;
    auto j = std::make_shared<Journal>();
    tree.set_current_scene(std::make_unique<Recorder>("Old", j));
    Node* changed_to = nullptr;
    tree.scene_changed.connect([&](Node* n) { changed_to = n; });
    auto next = std::make_unique<Starter>("Next");
    Starter* next_raw = next.get();
    // The weak reference turns false once the node is destroyed, which lets the test watch the old
    // scene without keeping it alive.
    WeakRef<Node> old(tree.current_scene());
    tree.change_scene_to(std::move(next));
    EXPECT_TRUE(old);
    // This one frame frees the old scene, makes the new one current, emits the signal and runs the
    // call queued by the new scene's ready hook. The first update of the new scene comes with the
    // following frame.
    tree.advance_fixed();
    EXPECT_FALSE(old);
    EXPECT_EQ(tree.current_scene(), next_raw);
    EXPECT_EQ(changed_to, next_raw);
    EXPECT_TRUE(next_raw->deferred_ran);
    tree.advance_fixed();
    EXPECT_TRUE(next_raw->deferred_before_update);

    // The same holds for a scene set by hand between frames.
    auto direct = std::make_unique<Starter>("Direct");
    Starter* d = direct.get();
    tree.set_current_scene(std::move(direct));
    tree.advance_fixed();
    EXPECT_TRUE(d->deferred_before_update);
}

TEST(SceneTree, AnAdoptedSceneIsCurrentAtOnceWhileTheOldOneLastsTheFrame) {
    SceneTree tree;
    tree.set_current_scene(std::make_unique<Node>("Gate"));
    WeakRef<Node> gate(tree.current_scene());
    Node* changed_to = nullptr;
    tree.scene_changed.connect([&](Node* n) { changed_to = n; });
    // Adopted from the old scene's own code: the new one has entered, the old one is still there.
    Node* level = tree.adopt_current_scene(std::make_unique<Node>("Level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(tree.current_scene(), level);
    EXPECT_EQ(changed_to, level);
    EXPECT_TRUE(level->is_inside_tree());
    ASSERT_TRUE(gate);
    // The old scene is only marked for deletion, so code of its own that asked for the change can
    // still return into a living object.
    EXPECT_TRUE(gate->is_queued_for_deletion());
    tree.advance_fixed();
    EXPECT_FALSE(gate);
    EXPECT_EQ(tree.current_scene(), level);
    // Once the frame is over the root holds the new scene alone, so the old one has left the tree
    // as well as memory.
    EXPECT_EQ(tree.root()->child_count(), 1);
    // Adopting null gives null back and leaves the current scene in place.
    EXPECT_EQ(tree.adopt_current_scene(nullptr), nullptr);
    EXPECT_EQ(tree.current_scene(), level);
}

TEST(SceneTree, AccumulatorStepsDropsStallsAndFixedStepRunsOnePerFrame) {
    SceneTree tree;
    auto* r = static_cast<Recorder*>(tree.root()->add_child(std::make_unique<Recorder>("R", nullptr)));
    const double dt = SceneTree::PHYSICS_DELTA;
    struct Case { double delta; int steps; };
    // The rows share one accumulator, so their order matters. 3.25 steps of time run 3 and leave
    // 0.25, and the next 0.75 completes one more. If the excess of the 5 second stall were kept,
    // the final half step would run steps where none are expected.
    const Case cases[] = {
        {dt * 0.5, 0}, {dt * 0.5, 1},           // two halves make one step
        {dt * 2.0, 2},
        {dt * 3.25, 3}, {dt * 0.75, 1},         // fractions carry over
        {5.0, SceneTree::MAX_STEPS_PER_FRAME},  // a long stall is capped...
        {dt * 0.5, 0},                          // ...and its excess is dropped
    };
    uint64_t total = 0;
    for (const Case& c : cases) {
        uint64_t before = tree.physics_step_count();
        tree.advance(c.delta);
        EXPECT_EQ(tree.physics_step_count() - before, uint64_t(c.steps)) << c.delta;
        total += uint64_t(c.steps);
        // What is left in the accumulator must always be less than a whole step, even after the
        // capped stall, or interpolation would overshoot the latest physics state.
        EXPECT_GE(tree.physics_interpolation_fraction(), 0.0);
        EXPECT_LT(tree.physics_interpolation_fraction(), 1.0);
    }
    EXPECT_EQ(uint64_t(r->physics_steps), total);
    EXPECT_EQ(r->last_delta, dt * 0.5);   // the update gets the frame's own delta

    // With a fixed step the delta passed in is ignored: advancing by 0.0 and by 1.0 runs one step
    // each, and the update receives the physics delta.
    tree.set_fixed_step(true);
    uint64_t before = tree.physics_step_count();
    tree.advance(0.0);
    tree.advance(1.0);
    EXPECT_EQ(tree.physics_step_count() - before, 2u);
    EXPECT_EQ(r->last_delta, dt);
    tree.run_frames(3);
    // Frames are counted even when no step runs: 7 rows, 2 single advances and 3 run frames make
    // 12.
    EXPECT_EQ(tree.frame_count(), uint64_t(std::size(cases)) + 5);
}

namespace {
// The tree constructs the service itself and passes in a reference to itself, so the constructor
// must accept one even though it is not used here.
struct Hooks : TreeService {
    explicit Hooks(SceneTree&) {}
    std::vector<std::string> calls;
    void before_physics_step(double) override { calls.push_back("before_step"); }
    void after_physics_step(double) override { calls.push_back("after_step"); }
    void before_frame(double) override { calls.push_back("before_frame"); }
    void after_frame(double) override { calls.push_back("after_frame"); }
};
}  // namespace

TEST(SceneTree, ServicesWrapStepsAndFrames) {
    SceneTree tree;
    // The first request creates the service and later ones return the same object. It has to exist
    // before the frame is advanced for its hooks to be called.
    Hooks& h = tree.service<Hooks>();
    EXPECT_EQ(&tree.service<Hooks>(), &h);
    EXPECT_EQ(tree.find_service<Hooks>(), &h);
    // Two steps' worth of time in one frame shows the nesting: the step hooks run twice, inside a
    // single pair of frame hooks.
    tree.advance(SceneTree::PHYSICS_DELTA * 2);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"before_frame", "before_step", "after_step", "before_step", "after_step",
                                                 "after_frame"}));
}

TEST(SceneTree, SingletonsAreFoundByNameAndPrecedeTheScene) {
    SceneTree tree;
    tree.set_current_scene(std::make_unique<Node>("Level"));
    Node* s = tree.add_singleton(std::make_unique<Node>("LevelLoading"));
    EXPECT_EQ(tree.singleton("LevelLoading"), s);
    EXPECT_EQ(tree.singleton("Nope"), nullptr);
    // The singleton was added after the scene yet sits before it, so its place among the root's
    // children does not depend on the order of the calls.
    EXPECT_LT(s->index_in_parent(), tree.current_scene()->index_in_parent());
    LogCapture log;
    // A name already in use is refused with null and one warning, and the lookup after the scene
    // change still finds the first node.
    EXPECT_EQ(tree.add_singleton(std::make_unique<Node>("LevelLoading")), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    // A scene change keeps the singletons.
    tree.change_scene_to(std::make_unique<Node>("Studio"));
    tree.advance_fixed();
    EXPECT_EQ(tree.singleton("LevelLoading"), s);
}
