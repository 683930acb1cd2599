// Tween: sequential and parallel steps of property tracks, intervals and callbacks, with the easing
// curves of the usual transition kinds.
#include "engine/scene/tween.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Plays a list of steps against elapsed time. The builder calls file tweeners into steps through
// add; step() then spends each frame's time on the current step through run_step, carrying what is
// left into the next step or loop, and sample turns a track's time into an eased value for its
// setter. Callbacks run in the middle of this and may add tweeners, kill the tween or free its
// node, so validity is tested again after them. Times are compared with this small tolerance,
// since summed frame deltas can land just short of a duration.
constexpr double TIME_EPSILON = 1e-9;

float bounce_out(float t) {
    // Four parabolas that meet at height 1, since n is d squared. At t = 2/d, for example, the
    // second gives 0.25 + 0.75 = 1. The added constants are the low points of the successive
    // bounces.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The "in" form of each transition: 0 at 0, 1 at 1.
float ease_in(Tween::Trans trans, float t) {
    switch (trans) {
        case Tween::Trans::Linear: return t;
        case Tween::Trans::Sine: return 1.0f - std::cos(t * PI * 0.5f);
        case Tween::Trans::Quad: return t * t;
        case Tween::Trans::Cubic: return t * t * t;
        case Tween::Trans::Quart: return t * t * t * t;
        case Tween::Trans::Quint: return t * t * t * t * t;
        // The formula alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to
        // zero.
        case Tween::Trans::Expo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Tween::Trans::Circ: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Tween::Trans::Back: {
            constexpr float s = 1.70158f;
            // Goes below zero early on: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
            // Setters therefore see values outside from..to.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Tween::Trans::Elastic:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (TAU / 3.0f));
        case Tween::Trans::Bounce: return 1.0f - bounce_out(1.0f - t);
    }
    return t;
}
// Mirrors the "in" curve in both axes: Quad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float ease_out(Tween::Trans trans, float t) { return 1.0f - ease_in(trans, 1.0f - t); }

Tween::Value lerp_value(const Tween::Value& a, const Tween::Value& b, float k);
}  // namespace

Tween::Tween(Node* bound_to) : bound_(bound_to ? bound_to->anchor() : nullptr), is_bound_(bound_to != nullptr) {}

float Tween::ease(float t, Trans trans, Ease ease) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::In: return ease_in(trans, t);
        case Ease::Out: return ease_out(trans, t);
        case Ease::InOut:
            // Each half runs a whole curve at double speed and half height, so the halves meet at
            // 0.5. Quad at 0.25 gives 0.25 * 0.5 = 0.125, and at 0.75 gives 0.5 + 0.75 * 0.5 =
            // 0.875.
            return t < 0.5f ? ease_in(trans, t * 2.0f) * 0.5f : 0.5f + ease_out(trans, t * 2.0f - 1.0f) * 0.5f;
        case Ease::OutIn:
            return t < 0.5f ? ease_out(trans, t * 2.0f) * 0.5f : 0.5f + ease_in(trans, t * 2.0f - 1.0f) * 0.5f;
    }
    return t;
}

Tween& Tween::add(Tweener t) {
    // chain() wins over both parallel modes, and the first tweener has no step to join. After
    // set_parallel(), adding A and B, then chain(), C and D gives the steps [A, B] and [C, D],
    // because the two one-time flags are cleared below while all_parallel_ stays.
    bool join = !steps_.empty() && !force_new_step_ && (join_next_ || all_parallel_);
    if (!join) steps_.emplace_back();
    steps_.back().tweeners.push_back(std::move(t));
    join_next_ = false;
    force_new_step_ = false;
    return *this;
}

template <typename T>
Tween& Tween::add_property(std::function<void(T)> setter, T from, T to, double duration) {
    Tweener t;
    t.kind = Tweener::Kind::Property;
    t.duration = std::max(0.0, duration);
    t.from = from;
    t.to = to;
    // Wraps the typed setter so that tracks of different types fit in one list. std::get throws on
    // another alternative, so from, to and every blended value must hold T.
    t.apply = [setter = std::move(setter)](const Value& v) { setter(std::get<T>(v)); };
    t.trans = trans_;
    t.ease = ease_;
    return add(std::move(t));
}

Tween& Tween::tween_property(std::function<void(float)> setter, float from, float to, double duration) {
    return add_property<float>(std::move(setter), from, to, duration);
}

Tween& Tween::tween_property(std::function<void(Vec3)> setter, Vec3 from, Vec3 to, double duration) {
    return add_property<Vec3>(std::move(setter), from, to, duration);
}

Tween& Tween::tween_property(std::function<void(Color)> setter, Color from, Color to, double duration) {
    return add_property<Color>(std::move(setter), from, to, duration);
}

Tween& Tween::tween_interval(double duration) {
    Tweener t;
    t.kind = Tweener::Kind::Interval;
    t.duration = std::max(0.0, duration);
    return add(std::move(t));
}

Tween& Tween::tween_callback(std::function<void()> fn) {
    Tweener t;
    t.kind = Tweener::Kind::Callback;
    t.callback = std::move(fn);
    return add(std::move(t));
}

Tween& Tween::with(Trans trans, Ease ease) {
    // Changes only the last tweener, not the defaults for later ones. On an interval or callback
    // the values are stored but have no effect.
    if (!steps_.empty() && !steps_.back().tweeners.empty()) {
        steps_.back().tweeners.back().trans = trans;
        steps_.back().tweeners.back().ease = ease;
    }
    return *this;
}

double Tween::Step::duration() const {
    double d = 0.0;
    for (const auto& t : tweeners) d = std::max(d, t.duration);
    return d;
}

bool Tween::is_valid() const {
    if (killed_ || finished_) return false;
    // is_bound_ tells a tween that never had a node from one whose node is gone; only the latter
    // becomes invalid.
    if (is_bound_ && !(bound_ && bound_->node)) return false;
    return true;
}

bool Tween::can_process(bool tree_paused) const {
    // For a bound tween the node alone decides, so tree_paused and process_always_ are ignored
    // here.
    if (is_bound_) return bound_ && bound_->node && bound_->node->can_process();
    return process_always_ || !tree_paused;
}

namespace {
Tween::Value lerp_value(const Tween::Value& a, const Tween::Value& b, float k) {
    if (auto fa = std::get_if<float>(&a)) return *fa + (std::get<float>(b) - *fa) * k;
    if (auto va = std::get_if<Vec3>(&a)) return *va + (std::get<Vec3>(b) - *va) * k;
    const Color& ca = std::get<Color>(a);
    return ca + (std::get<Color>(b) - ca) * k;
}
}  // namespace

void Tween::sample(const Tweener& t, double elapsed) {
    if (t.kind != Tweener::Kind::Property) return;
    // Also keeps a zero duration away from the division below.
    if (elapsed >= t.duration - TIME_EPSILON) {
        t.apply(t.to);  // land exactly on the target
        return;
    }
    float k = ease(float(elapsed / t.duration), t.trans, t.ease);
    t.apply(lerp_value(t.from, t.to, k));
}

bool Tween::step(double delta) {
    if (!is_valid()) return false;
    // A paused tween is not over, so it returns true without counting the time.
    if (paused_) return true;
    double remaining = std::max(0.0, delta) * speed_scale_;
    total_elapsed_ += remaining;
    // One call may cross several steps and loops. With one 1 s step, two loops and a delta of 2.5,
    // the first pass leaves 1.5, the second leaves 0.5, and the tween finishes.
    for (;;) {
        if (current_ >= steps_.size()) {
            ++loops_done_;
            double total = 0.0;
            for (const auto& s : steps_) total += s.duration();
            bool endless_zero = loops_ == 0 && total <= TIME_EPSILON;   // would spin forever
            // An empty tween finishes on its first step() call, and an endless one without any
            // duration finishes after a single pass.
            if (steps_.empty() || endless_zero || (loops_ > 0 && loops_done_ >= loops_)) {
                finished_ = true;
                finished.emit();
                return false;
            }
            current_ = 0;
            step_elapsed_ = 0.0;
            for (auto& s : steps_)
                for (auto& t : s.tweeners) t.done = false;
            if (remaining <= 0.0) return true;
        }
        // False means either that the step needs more time or that a callback ended the tween;
        // is_valid() tells the two apart.
        if (!run_step(steps_[current_], remaining)) return is_valid();
        if (!is_valid()) return false;  // a callback killed it or freed its node
        ++current_;
        step_elapsed_ = 0.0;
    }
}

bool Tween::run_step(Step& /*step*/, double& remaining) {
    // Index access throughout: a callback may add tweeners and move the storage.
    const size_t si = current_;
    step_elapsed_ += remaining;
    // The size is read again on each round, so a tweener that a callback adds to this step still
    // runs in the same pass.
    for (size_t i = 0; i < steps_[si].tweeners.size(); ++i) {
        if (steps_[si].tweeners[i].done) continue;
        Tweener& t = steps_[si].tweeners[i];
        if (step_elapsed_ >= t.duration - TIME_EPSILON) {
            // Marked before the callback runs, because the reference may dangle afterwards; the
            // mark also keeps it from firing again in later frames of this step.
            t.done = true;
            if (t.kind == Tweener::Kind::Callback) {
                auto fn = t.callback;  // the tweener may move while it runs
                if (fn) fn();
                if (!is_valid()) return false;
            } else {
                sample(t, t.duration);
            }
        } else {
            sample(t, step_elapsed_);
        }
    }
    // Measured after the loop, so a tweener joined by a callback extends the step. With a 0.5 s
    // step and 0.7 s elapsed, 0.2 s passes on to the next one.
    double d = steps_[si].duration();
    if (step_elapsed_ >= d - TIME_EPSILON) {
        remaining = std::max(0.0, step_elapsed_ - d);
        return true;
    }
    remaining = 0.0;
    return false;
}

}  // namespace engine
