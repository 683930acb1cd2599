#pragma once
// WolfMotionLink: what the wolf calls on an object that moves it or rides its physics step (a seesaw or
// elastic launch, a catapult, a pulled band, a pushed rock, a worn bush, a ridden rocket, a carried
// sheep or rock, a slope zone, an elastic controller). Every call defaults to "not claimed" and every
// release to nothing, so an owner overrides only its own part. The wolf finds the interface with
// dynamic_cast on the owner node it keeps as a weak handle.
#include "engine/core/math.h"

namespace woolbane {

class WolfBody;

class WolfMotionLink {
public:
    virtual ~WolfMotionLink() = default;

    // --- steps offered by the wolf's chain; true (where returned) claims the step ---
    virtual bool step_umbrella(WolfBody& wolf, double delta) { return false; }
    virtual void step_pull(WolfBody& wolf, double delta) {}
    virtual bool step_player(WolfBody& wolf, double delta) { return false; }
    virtual bool is_rising() const { return false; }
    virtual void step_pusher(WolfBody& wolf, double delta) {}
    virtual void flight_step(double delta, const engine::Vec2& move, bool run_held) {}
    virtual void move_carrier(double delta) {}
    // Elastic controllers: true when the velocity was reshaped; never claims.
    virtual bool modify_move(WolfBody& wolf, double delta) { return false; }
    virtual bool protects_from_void(const WolfBody& wolf) const { return false; }

    // --- releases the wolf asks for ---
    virtual void cancel_motion() {}
    virtual void reset_controller() {}
    virtual void stop_push(bool keep_pose) {}
    // A worn bush: the wolf steps out, the bush staying where the wolf is (restore) or going home to
    // regrow, with the step-out clip (animate) or at once.
    virtual void leave(bool restore, bool animate) {}
    virtual void finish_flight() {}
    virtual void reset_to_home() {}
    virtual void return_home() {}
};

}  // namespace woolbane
