#pragma once
// WolfBandBody: what an elastic band that holds, pulls, flings or returns the wolf does with the
// wolf's own motion bookkeeping, beyond WolfBody: its walk speed and gravity, how far the ground lies
// below it, an ordinary jump from the ground, its footsteps, its state clock, its idle player, the
// height its last jump left from, and the steps its void test waits. The wolf node (TovikController)
// derives from it; a band finds it with dynamic_cast on the wolf.
namespace woolbane {

class WolfBandBody {
public:
    virtual ~WolfBandBody() = default;

    virtual float band_walk_speed() const = 0;
    virtual float band_fall_gravity() const = 0;
    // The distance to the ground under the wolf, as its last ground ray measured it.
    virtual float band_ground_distance() const = 0;
    // The drop from the wolf's feet to the ground below it now.
    virtual float band_ground_drop() const = 0;
    // An ordinary jump from the ground: the jump clock from 0, the full jump height and duration, JUMP.
    virtual void band_start_jump() = 0;
    // The wolf's footsteps for a step of walking (or standing).
    virtual void band_step_audio(double delta, bool moving, bool on_ground) = 0;
    virtual void band_advance_state_time(double delta) = 0;
    // The idle variations start over.
    virtual void band_reset_idle() = 0;
    // The height a jump left from is forgotten.
    virtual void band_clear_jump_origin() = 0;
    // The void test waits this many physics steps.
    virtual void band_set_floor_probe_warmup(int steps) = 0;
};

}  // namespace woolbane
