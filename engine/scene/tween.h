#pragma once
// Tween: a list of steps run one after another; each step holds tweeners (property tracks, intervals,
// callbacks) that run side by side. Property tracks drive a setter from one value to another with an
// easing and a transition curve. A tween bound to a node dies with it and pauses with it.
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"

namespace engine {

class Tween {
public:
    enum class Ease { In, Out, InOut, OutIn };
    enum class Trans { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };

    explicit Tween(Node* bound_to = nullptr);

    // The curve value at t in [0, 1] (0 at 0 and 1 at 1; Back and Elastic overshoot between).
    static float ease(float t, Trans trans, Ease ease);

    // --- building; each call appends a step, or joins the last step when parallel ---
    Tween& tween_property(std::function<void(float)> setter, float from, float to, double duration);
    Tween& tween_property(std::function<void(Vec3)> setter, Vec3 from, Vec3 to, double duration);
    Tween& tween_property(std::function<void(Color)> setter, Color from, Color to, double duration);
    Tween& tween_interval(double duration);
    Tween& tween_callback(std::function<void()> fn);

    // Easing and transition of the tracks added after the call.
    Tween& set_trans(Trans trans) { trans_ = trans; return *this; }
    Tween& set_ease(Ease ease) { ease_ = ease; return *this; }
    // Easing and transition of the last track added.
    Tween& with(Trans trans, Ease ease);
    // The next tweener joins the last step instead of starting a new one.
    Tween& parallel() { join_next_ = true; return *this; }
    // All following tweeners join one step (until chain()).
    Tween& set_parallel(bool on = true) { all_parallel_ = on; return *this; }
    // The next tweener starts a new step even under set_parallel.
    Tween& chain() { force_new_step_ = true; return *this; }
    // Plays the whole list this many times (0 = forever).
    Tween& set_loops(int loops) { loops_ = loops; return *this; }
    // Runs while the tree is paused (unbound tweens only; bound tweens follow their node).
    Tween& set_process_always(bool on = true) { process_always_ = on; return *this; }
    Tween& set_speed_scale(double scale) { speed_scale_ = scale; return *this; }

    // --- running ---
    void kill() { killed_ = true; }
    bool is_valid() const;            // not killed, not finished, bound node alive
    bool is_running() const { return is_valid() && !paused_; }
    void pause() { paused_ = true; }
    void play() { paused_ = false; }
    double elapsed() const { return total_elapsed_; }
    Signal<> finished;

    // Advances by delta (the tree calls this each frame); false once the tween is over.
    bool step(double delta);
    // Whether the tree should advance it now.
    bool can_process(bool tree_paused) const;

    using Value = std::variant<float, Vec3, Color>;

private:
    struct Tweener {
        enum class Kind { Property, Interval, Callback } kind = Kind::Interval;
        double duration = 0.0;
        Value from, to;
        std::function<void(const Value&)> apply;
        std::function<void()> callback;
        Trans trans = Trans::Linear;
        Ease ease = Ease::InOut;
        bool done = false;
    };
    struct Step {
        std::vector<Tweener> tweeners;
        double duration() const;
    };
    Tween& add(Tweener t);
    template <typename T>
    Tween& add_property(std::function<void(T)> setter, T from, T to, double duration);
    bool run_step(Step& step, double& remaining);
    static void sample(const Tweener& t, double elapsed);

    std::vector<Step> steps_;
    std::shared_ptr<NodeAnchor> bound_;
    bool is_bound_ = false;
    size_t current_ = 0;
    double step_elapsed_ = 0.0;
    double total_elapsed_ = 0.0;
    double speed_scale_ = 1.0;
    int loops_ = 1;
    int loops_done_ = 0;
    Trans trans_ = Trans::Linear;
    Ease ease_ = Ease::InOut;
    bool join_next_ = false;
    bool all_parallel_ = false;
    bool force_new_step_ = false;
    bool process_always_ = false;
    bool killed_ = false;
    bool finished_ = false;
    bool paused_ = false;
};

}  // namespace engine
