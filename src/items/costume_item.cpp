// CostumeItem: putting on, taking off and using a worn costume.
#include "items/costume_item.h"

#include <memory>

#include "contracts/costume_model.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/settings_reader.h"
#include "items/original_costume_change.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {
constexpr const char* PICKUP_MODEL_NAME = "PickupModel";
}

CostumeItem::CostumeItem(std::string name) : GameItem(std::move(name)) {}

// Both keys fill the same field. "original_scene" is read second, so it decides when the settings
// carry both.
void CostumeItem::apply_settings(const nlohmann::json& settings) {
    GameItem::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "visual_scene", visual_scene, *this);
    engine::SettingsReader::read_string(settings, "original_scene", visual_scene, *this);
}

void CostumeItem::on_ready() {
    GameItem::on_ready();
    const bool has_mesh = visual() && visual()->mesh();
    // A pickup model is added only when a scene is named, the definition gave no mesh and no child
    // already has the name.
    if (!visual_scene.empty() && !has_mesh && !find_child(PICKUP_MODEL_NAME)) {
        std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(visual_scene);
        model->set_name(PICKUP_MODEL_NAME);
        add_child(std::move(model));
    }
}

// Being held is not enough: the wolf must also name this very item as its costume, which tells two
// costumes of one kind apart.
bool CostumeItem::worn() const {
    const auto* wolf = dynamic_cast<const WolfBody*>(holder());
    return wolf && wolf->worn_costume_item() == this;
}

void CostumeItem::equip_to(engine::Node& actor) {
    auto* wolf = dynamic_cast<WolfBody*>(&actor);
    WolfActions* actions = wolf ? wolf->companions().item_actions() : nullptr;
    if (wolf && actions && !actions->busy() && wolf->costume() != costume_kind()) {
        auto stages = std::make_shared<ActionStages>();
        append_equip_stages(*stages, actor);
        // The cancel callback may run after either node is gone, so it holds weak references and
        // does nothing unless both still resolve.
        const engine::WeakRef<engine::Node> self(this), wearer(&actor);
        // Cancelled, the costume goes on at once.
        auto on_cancel = [self, wearer] {
            auto* item = dynamic_cast<CostumeItem*>(self.get());
            if (engine::Node* wolf_node = wearer.get(); item && wolf_node) item->finish_equip(*wolf_node);
        };
        // If begin() refuses, control falls through to the immediate change below.
        if (actions->begin(std::move(stages), std::move(on_cancel))) return;
    }
    finish_equip(actor);
}

bool CostumeItem::append_equip_stages(ActionStages& stages, engine::Node& actor) {
    // The item disappears when its stages are built, before the change reaches its callback.
    set_visible(false);
    const engine::WeakRef<engine::Node> self(this), wearer(&actor);
    OriginalCostumeChange::append_stages(stages, actor, [self, wearer] {
        auto* item = dynamic_cast<CostumeItem*>(self.get());
        if (engine::Node* wolf_node = wearer.get(); item && wolf_node) item->finish_equip(*wolf_node);
    });
    return true;
}

bool CostumeItem::append_store_stages(ActionStages& stages, engine::Node& actor) {
    const engine::WeakRef<engine::Node> self(this);
    OriginalCostumeChange::append_stages(stages, actor, [self] {
        if (auto* item = dynamic_cast<CostumeItem*>(self.get())) item->store();
    });
    return true;
}

// The staged callback, the cancel callback and the direct path of equip_to() all end here. The
// holder is set before the wolf is told, so worn() is true as soon as the wolf names this item.
bool CostumeItem::finish_equip(engine::Node& actor) {
    set_holder(&actor);
    set_available(false);
    set_deployed(false);
    set_visible(false);
    hide_hint();
    if (auto* wolf = dynamic_cast<WolfBody*>(&actor)) wolf->set_item_costume(costume_kind(), this);
    return true;
}

void CostumeItem::deactivate() {
    // The costume is cleared only if the wolf still wears this item; otherwise deactivating it
    // would strip another one. This precedes the base call because the test depends on holder().
    if (auto* wolf = dynamic_cast<WolfBody*>(holder()); wolf && wolf->worn_costume_item() == this)
        wolf->set_item_costume("", nullptr);
    GameItem::deactivate();
}

ItemUseResult CostumeItem::use_item(engine::Node& actor) {
    auto* wolf = dynamic_cast<WolfBody*>(&actor);
    if (wolf) {
        // A wolf without a costume model skips the clip but still gets the kind's own use.
        if (auto* model = dynamic_cast<CostumeModel*>(wolf->costume_model())) model->perform_action();
        use_costume(*wolf);
    }
    return {true, false};
}

}  // namespace woolbane
