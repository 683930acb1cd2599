/*
 * Leads a sheep up a perfume's trail by cycling through turn, sniff and walk. Each step call does
 * a whole tick: it picks the phase, sets the velocity, applies the fall and moves the body. The
 * phase lives here, while clip, velocity and flock_phase are written straight into the sheep.
 */
#include "actors/original_sheep_scent.h"

#include <algorithm>
#include <cmath>

#include "actors/original_sheep.h"
#include "contracts/sheep_attractor.h"

namespace woolbane {

void OriginalSheepScent::enter(OriginalSheep& sheep, const std::string& next) {
    phase = next;
    elapsed = 0.0;
    if (next == "turn") {
        sheep.restart_clip("stand2");
        sheep.set_clip_speed(sheep.draw_speed(OriginalSheep::LOOK_SPEED_MIN, OriginalSheep::SPEED_MAX));
    } else if (next == "sniff") {
        sheep.restart_clip("smel1");
        sheep.set_clip_speed(sheep.draw_speed(OriginalSheep::LOOK_SPEED_MIN, OriginalSheep::SPEED_MAX));
    } else {
        sheep.restart_clip("walk2");
        sheep.set_clip_speed(sheep.draw_speed(OriginalSheep::SPEED_MIN, OriginalSheep::SPEED_MAX));
    }
}

void OriginalSheepScent::reset(OriginalSheep& sheep) {
    // Without this guard, a sheep that is not on a scent would lose its flock_target and have its
    // clip restarted.
    if (!active()) return;
    target.reset();
    phase.clear();
    elapsed = 0.0;
    sheep.flock_phase = "idle";
    sheep.flock_target.reset();
    sheep.flock_timer = 0.0;
    sheep.set_clip_speed(1.0);
    sheep.restart_clip(sheep.idle_animation);
}

// True means the body has already been moved this tick; false leaves it unmoved.
bool OriginalSheepScent::step(OriginalSheep& sheep, engine::Node* perfume, double delta) {
    SheepAttractor* lure = SheepItemReceiver::attractor_of(perfume);
    // 1., 2.
    if (!lure) {
        reset(sheep);
        return false;
    }
    if (target.get() != perfume) {
        target = engine::WeakRef<engine::Node>(perfume);
        enter(sheep, "turn");
    }
    // 3.
    sheep.flock_phase = std::string(PHASE_PREFIX) + phase;
    sheep.stop_voice();
    elapsed += delta;
    // 4. Turning up the trail.
    const engine::Vec3 here = sheep.global_position(), scent = lure->scent_position();
    sheep.turn_toward(scent, delta);
    const float dx = scent.x - here.x, dz = scent.z - here.z;
    const float distance = std::hypot(dx, dz);
    // 5.
    const bool smells = lure->can_smell_from(here);
    if (smells) lure->report_sheep(sheep);
    // 6. The phases.
    const double span = sheep.clip_span();
    const bool far = distance > ARRIVAL;
    // A 2 s clip at speed 20/16 spans 1.6 s. In sniff, elapsed keeps growing while nothing is
    // smelled, so walking can start on the first step the scent returns. flock_phase was written
    // earlier and shows a change one step later.
    if (phase == "turn" && elapsed >= span) enter(sheep, "sniff");
    else if (phase == "sniff" && elapsed >= span && smells && far) enter(sheep, "walk");
    else if (phase == "walk" && (!smells || !far)) enter(sheep, "sniff");
    // 7. The move.
    if (phase == "walk" && far) {
        sheep.velocity.x = dx / distance * WALK_SPEED;
        sheep.velocity.z = dz / distance * WALK_SPEED;
    } else {
        sheep.velocity.x = sheep.velocity.z = 0.0f;
    }
    sheep.fall(delta);
    sheep.move_and_slide(delta);
    // Airborne steps keep the height of the last floor stood on.
    if (sheep.is_on_floor()) sheep.last_floor_y = sheep.global_position().y;
    return true;
}

}  // namespace woolbane
