#pragma once
// A one-shot timer made by SceneTree::create_timer: `timeout` fires once the delay has passed in
// process time. A pausable timer stands still while the tree is paused.
#include "engine/scene/signal.h"

namespace engine {

class SceneTimer {
public:
    SceneTimer(double seconds, bool process_always) : time_left_(seconds), process_always_(process_always) {}

    Signal<> timeout;

    double time_left() const { return time_left_; }
    void set_time_left(double seconds) { time_left_ = seconds; }
    bool process_always() const { return process_always_; }
    bool done() const { return done_; }
    // Stops the timer without firing.
    void cancel() { done_ = true; }

    // Advances by delta; fires `timeout` when the time runs out. Returns false once done.
    bool step(double delta, bool paused);

private:
    double time_left_;
    bool process_always_;
    bool done_ = false;
};

}  // namespace engine
