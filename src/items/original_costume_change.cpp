// OriginalCostumeChange: the puff's stages around a costume change.
#include "items/original_costume_change.h"

#include <memory>

#include "engine/scene/node.h"
#include "items/costume_change_puff.h"

namespace woolbane {

// Appends two stages whose callbacks share one slot for the puff: entering the first fills it,
// both steps pose through it, and leaving the second queues the puff for freeing.
void OriginalCostumeChange::append_stages(ActionStages& stages, engine::Node& actor, std::function<void()> change) {
    // Shared ownership keeps the slot alive after this call returns, when the stages run. It holds
    // a weak reference, so a puff freed along with the wolf reads as null and is skipped.
    auto puff = std::make_shared<engine::WeakRef<engine::Node>>();
    const engine::WeakRef<engine::Node> wearer(&actor);
    auto effect = [puff] { return dynamic_cast<CostumeChangePuff*>(puff->get()); };

    ActionStage appear;
    appear.clip = CLIP;
    appear.duration = APPEAR_SECONDS;
    appear.enter = [puff, wearer] {
        if (engine::Node* wolf = wearer.get()) *puff = wolf->add_child(std::make_unique<CostumeChangePuff>());
    };
    appear.step = [effect](double time, double) {
        if (CostumeChangePuff* p = effect()) p->pose(CostumeChangePuff::APPEAR, time);
    };
    // The change runs as the first stage ends, before the puff starts to fade.
    appear.exit = [change = std::move(change)] {
        if (change) change();
    };
    stages.push_back(std::move(appear));

    ActionStage disappear;
    disappear.clip = CLIP;
    disappear.duration = DISAPPEAR_SECONDS;
    disappear.step = [effect](double time, double) {
        if (CostumeChangePuff* p = effect()) p->pose(CostumeChangePuff::DISAPPEAR, time);
    };
    disappear.exit = [puff] {
        if (engine::Node* p = puff->get()) p->queue_free();
    };
    stages.push_back(std::move(disappear));
}

}  // namespace woolbane
