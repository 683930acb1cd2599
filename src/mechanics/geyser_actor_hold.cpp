// Taking an actor into the geysers and giving it back.
#include "mechanics/geyser_actor_hold.h"

#include <algorithm>

#include "contracts/geyser_sheep.h"
#include "contracts/wolf_body.h"
#include "contracts/wolf_held_item.h"
#include "contracts/world_item_contract.h"
#include "engine/physics/character_body.h"
#include "engine/scene/node3d.h"

namespace woolbane {

// Besides recording the actor's state this also stops the actor, so each save needs a matching
// release. Only the basis is kept, not the position.
GeyserSavedActor GeyserActorHold::save(engine::Node& actor) {
    GeyserSavedActor saved;
    saved.physics = actor.is_physics_processing();
    if (auto* spatial = dynamic_cast<engine::Node3D*>(&actor)) saved.basis = spatial->global_transform().basis;
    // Has to be read before the wolf's velocity is zeroed below, since release uses its vertical
    // part.
    if (auto* kinematic = dynamic_cast<engine::CharacterBody*>(&actor)) saved.velocity = kinematic->velocity;
    if (auto* body = dynamic_cast<engine::PhysicsBody*>(&actor)) {
        saved.has_collision = true;
        saved.layer = body->collision_layer();
        saved.mask = body->collision_mask();
    }
    if (auto* wolf = dynamic_cast<WolfBody*>(&actor)) {
        wolf->interrupt_actions();
        if (WolfHeldItem* item = wolf->held_item()) item->deactivate();
        // The earlier lock is read before locking; the other way round, release would leave the
        // wolf locked for good.
        saved.lock = wolf->cinematic_controls_locked();
        wolf->set_cinematic_controls_locked(true);
        wolf->body().velocity = engine::Vec3(0.0f);
        // The wolf leaves here with its physics processing still on, held by the control lock;
        // other actors have theirs switched off.
        return saved;
    }
    actor.set_physics_process(false);
    if (auto* sheep = dynamic_cast<GeyserSheep*>(&actor)) sheep->forget_attraction();
    return saved;
}

// Call this after save, or the saved layer and mask would be zero and restoring them would leave
// the actor without collision.
void GeyserActorHold::clear_collision(engine::Node& actor) {
    if (auto* body = dynamic_cast<engine::PhysicsBody*>(&actor)) {
        body->set_collision_layer(0);
        body->set_collision_mask(0);
    }
}

void GeyserActorHold::restore_collision(engine::Node& actor, const GeyserSavedActor& saved) {
    if (!saved.has_collision) return;
    if (auto* body = dynamic_cast<engine::PhysicsBody*>(&actor)) {
        body->set_collision_layer(saved.layer);
        body->set_collision_mask(saved.mask);
    }
}

// The actor keeps the position it has now and gets back only its saved orientation and scale.
void GeyserActorHold::release(engine::Node& actor, const GeyserSavedActor& saved) {
    actor.set_visible(true);
    auto* spatial = dynamic_cast<engine::Node3D*>(&actor);
    if (spatial) {
        engine::Transform t = spatial->global_transform();
        t.basis = saved.basis;
        spatial->set_global_transform(t);
    }
    restore_collision(actor, saved);
    actor.set_physics_process(saved.physics);
    if (auto* wolf = dynamic_cast<WolfBody*>(&actor)) {
        // save does not fill in hand_stepped, so this acts only when it was set in between.
        if (saved.hand_stepped) wolf->set_clips_hand_stepped(*saved.hand_stepped);
        wolf->set_cinematic_controls_locked(saved.lock);
        // A dying wolf gets its collision and lock back but is not forced into the fall state.
        if (wolf->is_dying()) return;
        engine::Vec3& velocity = wolf->body().velocity;
        // An upward speed is not carried over: a saved 5 becomes 0, while -3 stays -3.
        velocity.y = std::min(0.0f, saved.velocity ? saved.velocity->y : 0.0f);
        wolf->set_state(WolfState::FALL);
        wolf->play_anim("fall");
        wolf->refresh_pose();
        // The fall is referenced to the height at release, not to where the wolf was taken.
        wolf->set_fall_reference_heights(wolf->body().global_position().y);
        return;
    }
    if (auto* sheep = dynamic_cast<GeyserSheep*>(&actor)) sheep->begin_random_idle(true);
    // The item's home becomes the place where it was released.
    if (auto* item = dynamic_cast<WorldItemContract*>(&actor); item && spatial)
        item->set_home_position(spatial->global_position());
}

}  // namespace woolbane
