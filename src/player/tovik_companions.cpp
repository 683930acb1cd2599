// The wolf's companions: effects, inventory, staged actions and the action prompt.
#include "player/tovik_companions.h"

#include "effects/original_burnt_tint.h"
#include "effects/original_dizzy_effect.h"
#include "effects/original_restart_fade.h"
#include "effects/tovik_run_dust.h"
#include "player/inventory_component.h"
#include "player/original_item_actions.h"
#include "player/tovik_controller.h"
#include "player/original_action_prompt.h"

namespace woolbane {

// Builds the helper nodes under the wolf and passes the controller's calls on to them. attach has
// to run first and accepts only a TovikController; for another body nothing is made, and the later
// calls do nothing or answer null or false. The nodes belong to the wolf's tree and are held here
// by weak references that are looked up on each call, so one that has been freed is simply
// skipped. The action prompt is not kept, as no call is passed on to it.
void TovikCompanions::attach(WolfBody& body) {
    // The game's own companions serve the game's own wolf.
    auto* tovik = dynamic_cast<TovikController*>(&body);
    if (!tovik) return;
    TovikController& wolf = *tovik;
    wolf_ = &wolf;
    fade_ = wolf.add_new_child<OriginalRestartFade>("RestartFade");
    auto* dizzy = wolf.add_new_child<OriginalDizzyEffect>(OriginalDizzyEffect::NODE_NAME);
    dizzy->set_skin(wolf.legacy_skin());
    dizzy_ = dizzy;
    dust_ = wolf.add_new_child<TovikRunDust>(TovikRunDust::NODE_NAME);
    inventory_ = wolf.add_new_child<InventoryComponent>(InventoryComponent::NODE_NAME);
    item_actions_ = wolf.add_new_child<OriginalItemActions>(OriginalItemActions::NODE_NAME);
    wolf.add_new_child<OriginalActionPrompt>(OriginalActionPrompt::NODE_NAME);
}

InventoryContract* TovikCompanions::inventory() const { return inventory_.get(); }

engine::Node* TovikCompanions::equipped_node() const {
    const InventoryComponent* component = inventory_.get();
    return component ? component->equipped_node() : nullptr;
}

void TovikCompanions::close_wheel(bool cancelled) {
    if (InventoryComponent* component = inventory_.get()) component->close_wheel(cancelled);
}

void TovikCompanions::drop_uncommitted() {
    if (InventoryComponent* component = inventory_.get()) component->drop_uncommitted();
}

WolfActions* TovikCompanions::item_actions() const { return item_actions_.get(); }

bool TovikCompanions::actions_busy() const {
    // A sequencer that is absent counts as idle, so callers can ask without testing for it first.
    const OriginalItemActions* actions = item_actions_.get();
    return actions && actions->busy();
}

void TovikCompanions::cancel_actions() {
    if (OriginalItemActions* actions = item_actions_.get()) actions->cancel();
}

void TovikCompanions::set_fade_amount(float amount) {
    // The amount is passed on only while the fade is in the tree, whereas the iris setting below
    // is passed on regardless.
    if (OriginalRestartFade* f = fade_.get(); f && f->is_inside_tree()) f->set_amount(amount);
}

void TovikCompanions::set_fade_iris(bool enabled) {
    if (OriginalRestartFade* f = fade_.get()) f->set_iris(enabled);
}

void TovikCompanions::dizzy_start() {
    if (OriginalDizzyEffect* d = dizzy_.get()) d->start();
}

void TovikCompanions::dizzy_stop() {
    // The controller calls this on each state change it accepts, mostly with no stars showing, so
    // stop is kept for an effect that is active.
    if (OriginalDizzyEffect* d = dizzy_.get(); d && d->active()) d->stop();
}

void TovikCompanions::dizzy_update_attachment() {
    if (OriginalDizzyEffect* d = dizzy_.get()) d->update_attachment();
}

void TovikCompanions::update_dust(double delta, bool emitting, const engine::Vec3& point, const engine::Vec3& facing,
                                  float speed, float maximum) {
    if (TovikRunDust* d = dust_.get()) d->update_dust(delta, emitting, point, facing, speed, maximum);
}

void TovikCompanions::clear_dust() {
    if (TovikRunDust* d = dust_.get()) d->clear();
}

void TovikCompanions::set_burnt(bool on) {
    // The tint is applied to the wolf's skin and has no node here, hence the plain pointer, which
    // stays null until attach has accepted the wolf. The skin is fetched anew at each call.
    if (wolf_) OriginalBurntTint::apply(wolf_->legacy_skin(), on);
}

}  // namespace woolbane
