#pragma once
// TovikCompanions: the wolf's companions as the game builds them today: the restart fade, the dizzy
// stars, the run dust, the burnt tint, the inventory, the staged-action sequencer and the action
// prompt, each made under the wolf when it is attached.
#include "engine/scene/node.h"
#include "contracts/wolf_companions.h"

namespace woolbane {

class InventoryComponent;
class OriginalDizzyEffect;
class OriginalItemActions;
class OriginalRestartFade;
class TovikController;
class TovikRunDust;

class TovikCompanions : public WolfCompanions {
public:
    void attach(WolfBody& wolf) override;

    InventoryContract* inventory() const override;
    engine::Node* equipped_node() const override;
    void close_wheel(bool cancelled) override;
    void drop_uncommitted() override;
    bool actions_busy() const override;
    void cancel_actions() override;
    WolfActions* item_actions() const override;
    void set_fade_amount(float amount) override;
    void set_fade_iris(bool enabled) override;
    void dizzy_start() override;
    void dizzy_stop() override;
    void dizzy_update_attachment() override;
    void update_dust(double delta, bool emitting, const engine::Vec3& point, const engine::Vec3& facing, float speed,
                     float maximum) override;
    void clear_dust() override;
    void set_burnt(bool on) override;

private:
    TovikController* wolf_ = nullptr;
    engine::WeakRef<OriginalRestartFade> fade_;
    engine::WeakRef<OriginalDizzyEffect> dizzy_;
    engine::WeakRef<TovikRunDust> dust_;
    engine::WeakRef<InventoryComponent> inventory_;
    engine::WeakRef<OriginalItemActions> item_actions_;
};

}  // namespace woolbane
