// Signals (one-shot, either side freed), timers and tweens.
#include <gtest/gtest.h>

#include "engine/scene/scene_timer.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"

using namespace engine;

TEST(Signal, OneShotAndDisconnectWhenEitherSideIsFreed) {
    SceneTree tree;
    int plain = 0, bound = 0, once = 0;
    auto emitter = std::make_unique<Signal<int>>();
    Node* listener = tree.root()->add_new_child<Node>("Listener");
    Connection c_plain = emitter->connect([&](int v) { plain += v; });
    Connection c_bound = emitter->connect(listener, [&](int v) { bound += v; });
    // The returned connection is dropped on purpose: letting go of the handle does not disconnect
    // the slot, which still fires once.
    emitter->connect([&](int) { ++once; }, /*one_shot=*/true);
    emitter->emit(2);
    emitter->emit(3);
    EXPECT_EQ(plain, 5);
    EXPECT_EQ(bound, 5);
    EXPECT_EQ(once, 1);
    // The one-shot connection removed itself after the first emit, leaving the plain and the bound
    // one.
    EXPECT_EQ(emitter->connection_count(), 2);

    listener->queue_free();
    // Queued nodes are freed at the end of a frame, so the listener must be given one before the
    // next emit can show that its slot is gone.
    tree.advance_fixed();
    emitter->emit(1);
    EXPECT_EQ(bound, 5);
    EXPECT_EQ(plain, 6);
    EXPECT_FALSE(c_bound.connected());
    c_plain.disconnect();
    emitter->emit(1);
    EXPECT_EQ(plain, 6);

    // The emitting side goes: its connections read as ended.
    Connection c_last = emitter->connect([&](int) {});
    EXPECT_TRUE(c_last.connected());
    // The handle outlives the signal, so asking whether it is connected must not touch the
    // destroyed object.
    emitter.reset();
    EXPECT_FALSE(c_last.connected());
}

// The first slot destroys the signal in the middle of its own emit. The emit must then stop
// without reading the signal again, and the second slot is never called.
TEST(Signal, SlotMayDestroyTheSignalWhileEmitting) {
    auto sig = std::make_unique<Signal<>>();
    int after = 0;
    sig->connect([&] { sig.reset(); });
    sig->connect([&] { ++after; });
    sig->emit();
    EXPECT_EQ(sig, nullptr);
    EXPECT_EQ(after, 0);
}

TEST(SceneTimer, FiresOnceAfterDelayAndPausableTimersWait) {
    SceneTree tree;
    int fired = 0, always_fired = 0;
    tree.create_timer(0.5)->timeout.connect([&] { ++fired; });
    tree.create_timer(0.5, /*process_always=*/true)->timeout.connect([&] { ++always_fired; });
    // Frames are 1/60 s, so the 0.5 s timers are due on frame 30 and 29 frames leave both one
    // short. The ten paused frames finish only the timer that ignores the pause.
    tree.run_frames(29);
    EXPECT_EQ(fired, 0);
    tree.set_paused(true);
    tree.run_frames(10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(always_fired, 1);
    tree.set_paused(false);
    tree.run_frames(1);   // frame 30 of process time
    EXPECT_EQ(fired, 1);
    tree.run_frames(60);
    // Another second is twice the delay, so a timer that repeated would have been caught here.
    EXPECT_EQ(fired, 1);
}

TEST(Tween, EasingCurvesByNumber) {
    using T = Tween::Trans;
    using E = Tween::Ease;
    struct Case { T trans; E ease; float t; float expected; };
    // The Quad rows show how the eases derive from one curve, t squared. In gives 0.5 * 0.5 = 0.25
    // and Out mirrors it to 1 - 0.25 = 0.75. InOut at 0.25 is half of In at 0.5, or 0.125, and
    // OutIn at 0.25 is half of Out at 0.5, or 0.375.
    const Case cases[] = {
        {T::Linear, E::In, 0.25f, 0.25f},
        {T::Quad, E::In, 0.5f, 0.25f},
        {T::Quad, E::Out, 0.5f, 0.75f},
        {T::Quad, E::InOut, 0.25f, 0.125f},
        {T::Quad, E::OutIn, 0.25f, 0.375f},
        {T::Cubic, E::In, 0.5f, 0.125f},
        {T::Sine, E::Out, 0.5f, 0.70710678f},
        {T::Expo, E::In, 0.5f, 0.03125f},
        {T::Circ, E::In, 0.6f, 0.2f},
        {T::Back, E::In, 0.5f, -0.0876975f},   // dips below 0
        {T::Bounce, E::Out, 0.5f, 0.765625f},
        {T::Elastic, E::Out, 1.0f, 1.0f},
        {T::Quint, E::InOut, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Tween::ease(c.t, c.trans, c.ease), c.expected, 1e-5f) << int(c.trans) << "/" << int(c.ease) << " at " << c.t;
    // Each curve must start at 0 and end at 1, or a property would jump at either end of its
    // tween. The bare Expo formula gives 2^-10, about 0.001, at the start, which this tolerance
    // would reject.
    for (T trans : {T::Linear, T::Sine, T::Quad, T::Cubic, T::Quart, T::Quint, T::Expo, T::Circ, T::Back, T::Elastic, T::Bounce})
        for (E ease : {E::In, E::Out, E::InOut, E::OutIn}) {
            EXPECT_NEAR(Tween::ease(0.0f, trans, ease), 0.0f, 1e-5f);
            EXPECT_NEAR(Tween::ease(1.0f, trans, ease), 1.0f, 1e-5f);
        }
}

TEST(Tween, SequentialParallelIntervalsAndCallbacks) {
    SceneTree tree;
    float a = 0.0f;
    Vec3 p(0.0f);
    std::vector<std::string> events;
    auto tween = tree.create_tween();
    // Steps run one after another unless joined by parallel(), which makes the last callback start
    // together with the move. The curve given by with() applies to the move just before it.
    tween->tween_property([&](float v) { a = v; }, 0.0f, 1.0f, 0.5)
        .tween_callback([&] { events.push_back("mid"); })
        .tween_interval(0.25)
        .tween_property([&](Vec3 v) { p = v; }, Vec3(0), Vec3(6, 0, 0), 1.0).with(Tween::Trans::Quad, Tween::Ease::In)
        .parallel()
        .tween_callback([&] { events.push_back("with_move"); });
    bool finished = false;
    tween->finished.connect([&] { finished = true; });

    tree.run_frames(15);   // 0.25 s
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    tree.run_frames(15);   // 0.5 s: first track done, callback fired
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"mid"}));
    tree.run_frames(15);   // interval over, the move starts with its parallel callback
    EXPECT_EQ(events, (std::vector<std::string>{"mid", "with_move"}));
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    tree.run_frames(30);   // halfway through the quad-in move
    // The move has used 0.5 s of its 1 s, and quad-in turns that half into a quarter of the
    // distance, 1.5 of 6.
    EXPECT_NEAR(p.x, 6.0f * 0.25f, 1e-3f);
    EXPECT_FALSE(finished);
    tree.run_frames(30);
    EXPECT_FLOAT_EQ(p.x, 6.0f);
    EXPECT_TRUE(finished);
    // The test still holds the tween, so it is finishing that makes it invalid and not the release
    // of the last handle.
    EXPECT_FALSE(tween->is_valid());
}

TEST(Tween, KillAndBoundNodeEndTheTweenAndPauseHoldsIt) {
    SceneTree tree;
    float killed_value = 0.0f, bound_value = 0.0f;
    auto killed = tree.create_tween();
    killed->tween_property([&](float v) { killed_value = v; }, 0.0f, 1.0f, 1.0);
    Node* owner = tree.root()->add_new_child<Node>("Owner");
    // Created through the node, this tween follows its owner's pause state and lifetime; the other
    // one belongs to the tree alone.
    auto bound = owner->create_tween();
    ASSERT_NE(bound, nullptr);
    bound->tween_property([&](float v) { bound_value = v; }, 0.0f, 1.0f, 1.0);
    tree.run_frames(6);
    EXPECT_NEAR(killed_value, 0.1f, 1e-5f);
    killed->kill();
    tree.set_paused(true);
    tree.run_frames(6);
    EXPECT_NEAR(bound_value, 0.1f, 1e-5f);   // held while its node is paused
    tree.set_paused(false);
    tree.run_frames(6);
    // Six more unpaused frames have passed since the kill, and the value stays where the tween
    // left it: it is neither finished nor put back.
    EXPECT_NEAR(killed_value, 0.1f, 1e-5f);
    EXPECT_NEAR(bound_value, 0.2f, 1e-5f);
    owner->queue_free();
    tree.run_frames(6);
    EXPECT_FALSE(bound->is_valid());
    EXPECT_NEAR(bound_value, 0.2f + 1.0f / 60.0f, 1e-5f);   // the freeing frame still ran; nothing after
}
