/*
 * Takes a lost sheep from the cause of its loss to the restart. A fall is detected from zones or
 * from empty space below; the loss then marks the sheep dead, stores the cause as metadata and
 * halts the wolf. Each later step advances a timer whose length follows from that cause, closes
 * the iris, and at the end sends the wolf to its checkpoint and the sheep home. Two flags on the
 * sheep hold this together: one keeps a loss from starting twice, the other records whether this
 * sheep took the wolf's movement lock.
 */
#include "actors/sheep_deaths.h"

#include <algorithm>

#include "actors/original_sheep.h"
#include "models/original_cinematic_actor.h"
#include "effects/original_burnt_tint.h"
#include "engine/scene/node_cast.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"
#include "contracts/fall_zone_contract.h"
#include "contracts/wolf_body.h"
#include "effects/original_restart_fade.h"

namespace woolbane {

namespace {

WolfBody* level_wolf(const OriginalSheep& sheep) {
    engine::SceneTree* t = sheep.tree();
    if (!t) return nullptr;
    const auto players = t->group_members(OriginalSheep::PLAYER_GROUP);
    auto* wolf = players.empty() ? nullptr : dynamic_cast<WolfBody*>(players.front());
    // A wolf in another physics world is not this sheep's, and counts as none.
    return wolf && wolf->body().world() == sheep.world() ? wolf : nullptr;
}

}  // namespace

void SheepDeaths::release_lock(OriginalSheep& sheep, WolfBody& wolf) {
    if (sheep.holds_tutorial_lock_) wolf.set_tutorial_movement_locked(false);
    // Cleared every time, so a second call cannot release a lock that someone else has taken
    // since.
    sheep.holds_tutorial_lock_ = false;
}

double SheepDeaths::countdown(const OriginalSheep& sheep) {
    const engine::Variant* cause = sheep.get_meta(OriginalSheep::DEATH_CAUSE);
    const auto* text = cause ? std::get_if<std::string>(cause) : nullptr;
    // A missing cause, or one that is not a string, gets the other countdown.
    return text && *text == FALL ? FALL_COUNTDOWN : OTHER_COUNTDOWN;
}

bool SheepDeaths::check_fatal_drop(OriginalSheep& sheep) {
    const engine::Vec3 here = sheep.global_position();
    // 1. Fall zones of this level.
    if (engine::SceneTree* t = sheep.tree()) {
        for (engine::Node* node : t->group_members(FallZoneContract::GROUP)) {
            const auto* zone = engine::node_cast<FallZoneContract>(node);
            // Zones count only when they are siblings of the sheep.
            if (!zone || node->parent() != sheep.parent()) continue;
            // These are flat bounds: the y of each corner is compared with the sheep's z.
            const engine::Vec2 lo = zone->minimum(), hi = zone->maximum();
            if (here.x >= lo.x && here.x <= hi.x && here.z >= lo.y && here.z <= hi.y && here.y < zone->fall_height()) {
                sheep.lose(FALL);
                return true;
            }
        }
    }
    // 2., 3. On the floor or not yet deep: safe.
    if (sheep.is_on_floor()) sheep.last_floor_y = here.y;
    // On the floor the reference was just set to the present height, so the ray below is cast only
    // for a sheep well under its last floor.
    if (here.y > sheep.last_floor_y - SAFE_DROP) return false;
    // 4. Nothing under it.
    const engine::PhysicsWorld* world = sheep.physics_world();
    if (!world) return false;
    const engine::ExcludeList exclude{&sheep};
    // Starts above the sheep, so that ground level with its origin is still found, and leaves out
    // the sheep's own body. Any hit means there is something to land on.
    const auto hit = world->intersect_ray(here + engine::Vec3(0, VOID_RAY_ABOVE, 0), here - engine::Vec3(0, VOID_RAY_BELOW, 0),
                                          OriginalSheep::WORLD_LAYER, exclude);
    if (hit) return false;
    sheep.lose(FALL);
    return true;
}

void SheepDeaths::lose(OriginalSheep& sheep, const std::string& cause) {
    // The first cause stands; later ones neither replace it nor restart the countdown.
    if (sheep.dead_) return;
    // 1. Off every support and flight.
    sheep.clear_moving_anchor();
    sheep.clear_seesaw_launch();
    sheep.seesaw_support.reset();
    // 2. Off the wolf's shoulders.
    if (WolfBody* carrier = sheep.carrier()) {
        // Cancelled before the drop, so that no lift or set-down goes on with a sheep already let
        // go. Both come before the steps below, because setting down turns the box on and starts
        // "stand1", which those steps override.
        carrier->companions().cancel_actions();
        sheep.drop();
    }
    // 3. Lost.
    sheep.dead_ = true;
    sheep.death_time = 0.0;
    sheep.flock_target.reset();
    sheep.velocity = engine::Vec3(0.0f);
    if (OriginalCinematicActor* s = sheep.sleeping_visual()) s->set_visible(false);
    OriginalCinematicActor* v = sheep.visual();
    if (v) {
        v->set_visible(true);
        // Applied for every cause, so a loss other than a burn also clears an earlier tint.
        OriginalBurntTint::apply(v->legacy_skin.get(), cause == "burn");
    }
    sheep.set_clip_speed(1.0);
    sheep.restart_clip("stand2");
    sheep.set_meta(OriginalSheep::DEATH_CAUSE, cause);
    // 4. A fall goes through everything.
    if (cause == FALL) sheep.set_box_enabled(false);
    // 5. The wolf stops, unless it is dying already. The sheep takes the movement lock only when no
    // one holds it, and so gives back only what it took.
    WolfBody* wolf = level_wolf(sheep);
    if (wolf && !wolf->is_dying()) {
        wolf->interrupt_actions();
        if (!wolf->tutorial_movement_locked()) {
            wolf->set_tutorial_movement_locked(true);
            sheep.holds_tutorial_lock_ = true;
        }
    }
}

void SheepDeaths::step_death(OriginalSheep& sheep, double delta) {
    // 1. The countdown.
    sheep.death_time += delta;
    // The duration also tells the cause: a sheep on the fall countdown is moved as a falling one.
    const double duration = countdown(sheep);
    // 2. A fallen sheep keeps falling.
    if (duration == FALL_COUNTDOWN) {
        // Down is negative, so the larger of the two values caps the falling speed.
        sheep.velocity.y = std::max(-TERMINAL_VELOCITY, sheep.velocity.y - FALL_GRAVITY * float(delta));
        sheep.move_and_slide(delta);
    }
    // 3. The iris closes over the last second.
    WolfBody* wolf = level_wolf(sheep);
    if (wolf) {
        wolf->companions().set_fade_iris(true);
        // For a duration of 3 s the amount is 0 up to 2 s, 0.25 at 2.25 s and 1 at the end.
        wolf->companions().set_fade_amount(float(std::clamp(sheep.death_time - (duration - 1.0), 0.0, 1.0)));
    }
    if (sheep.death_time < duration) return;
    // 4. The attempt is over: back to the checkpoint, which resets every sheep.
    if (wolf) {
        // Given back before the respawn, so the wolf does not restart with its movement locked.
        release_lock(sheep, *wolf);
        wolf->respawn_at_checkpoint();
        wolf->set_restart_fade(true, 1.0f, float(OriginalRestartFade::DURATION));
    }
    // The respawn may have reset this sheep already. One still dead, as when there is no wolf, is
    // reset here.
    if (sheep.dead_) reset_to_home(sheep);
}

void SheepDeaths::reset_to_home(OriginalSheep& sheep) {
    // 1.
    sheep.dulo_recovery_owner.reset();
    sheep.restore_seesaw_platform_motion();
    // 2.
    sheep.forget_attraction();
    sheep.clear_moving_anchor();
    sheep.clear_seesaw_launch();
    sheep.seesaw_support.reset();
    sheep.seesaw_slide_time = 0.0;
    sheep.scent_reaction.reset(sheep);
    // 3. Alive again.
    sheep.dead_ = false;
    sheep.death_time = 0.0;
    sheep.set_box_enabled(true);
    OriginalCinematicActor* v = sheep.visual();
    if (v) OriginalBurntTint::apply(v->legacy_skin.get(), false);
    if (sheep.sleepy) {
        // A loss shows the waking model in place of the sleeping one; a sleepy sheep gets the two
        // swapped back.
        if (OriginalCinematicActor* s = sheep.sleeping_visual()) s->set_visible(true);
        if (v) v->set_visible(false);
    }
    // A lock a loss took and whose countdown a respawn cut short goes back too.
    if (WolfBody* wolf = level_wolf(sheep)) release_lock(sheep, *wolf);
    // 4.
    if (sheep.carried()) sheep.drop();
    // 5. Home.
    sheep.set_global_position(sheep.respawn_position.value_or(sheep.home));
    // Without this, a home far below the last floor touched would look like a deep drop.
    sheep.last_floor_y = sheep.global_position().y;
    sheep.velocity = engine::Vec3(0.0f);
    sheep.flock_target.reset();
    sheep.last_food_position.reset();
    sheep.flock_phase = "idle";
    sheep.stop_voice();
    sheep.begin_random_idle(true);
}

}  // namespace woolbane
