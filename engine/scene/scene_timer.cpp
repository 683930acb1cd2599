// SceneTimer: counts down in process time and fires `timeout` once.
#include "engine/scene/scene_timer.h"

namespace engine {

bool SceneTimer::step(double delta, bool paused) {
    if (done_) return false;
    if (paused && !process_always_) return true;
    time_left_ -= delta;
    if (time_left_ > 1e-9) return true;
    time_left_ = 0.0;
    done_ = true;
    timeout.emit();
    return false;
}

}  // namespace engine
