/*
 * Plays the cactus's current clip on the neighbouring model and restarts it as a shake when a
 * running wolf crashes in close by.
 */
#include "actors/original_cactus.h"

#include <cmath>

#include "models/original_cinematic_actor.h"
#include "contracts/wolf_body.h"
#include "engine/physics/character_body.h"

namespace woolbane {

OriginalCactus::OriginalCactus(std::string name) : engine::Node3D(std::move(name)) {}

OriginalCinematicActor* OriginalCactus::visual() const { return visual_.get(); }

void OriginalCactus::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    // The model is a sibling, so it is looked up through the parent, and again on a later entry if
    // it was not found.
    if (!visual_.get() && parent())
        visual_ = engine::WeakRef<OriginalCinematicActor>(dynamic_cast<OriginalCinematicActor*>(parent()->find_child(MODEL_NODE)));
    set_process(true);
}

// "stand1" plays once from the moment the cactus is installed and holds its last frame; so does a shake.
void OriginalCactus::process(double delta) {
    elapsed += delta;
    if (OriginalCinematicActor* v = visual()) v->sample_animation(clip, elapsed, false);
}

void OriginalCactus::on_tovik_run_impact(WolfBody& actor, const engine::Vec3&, const engine::Vec3&, float) {
    shake_if_near(actor.body().global_position());
}

void OriginalCactus::shake_if_near(const engine::Vec3& wolf) {
    const engine::Vec3 here = global_position();
    // Distance is |dx| + |dz|: offsets of 3 and 1 make 4, which is already too far.
    if (std::fabs(wolf.x - here.x) + std::fabs(wolf.z - here.z) >= SHAKE_REACH) return;
    clip = SHAKE_CLIP;
    // Another crash during a shake starts it over.
    elapsed = 0.0;
    if (OriginalCinematicActor* v = visual()) v->sample_animation(clip, 0.0, false);
}

}  // namespace woolbane
