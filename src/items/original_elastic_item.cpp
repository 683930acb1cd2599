// OriginalElasticItem: the band in the inventory and in the paw; its controller does the rest.
#include "items/original_elastic_item.h"

#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/scene_tree.h"
#include "items/original_elastic_controller.h"
#include "items/original_elastic_tree.h"
#include "models/original_cinematic_actor.h"
#include "text/game_localization.h"

namespace woolbane {

// Carries one elastic band through its life as an inventory item and hands everything about tying
// to a controller node, which it creates as its child in on_ready. Using the item looks for a tree
// near the actor and passes it to that controller, and the controller's mode then decides whether
// the item may be stored. Settings have to arrive before on_ready, because the definition is given
// to the controller there. Checkpoint records go through the same controller, so without it
// nothing is captured or restored.
OriginalElasticItem::OriginalElasticItem(std::string name) : ImportedOriginalItem(std::move(name)) {
    set_class_id(CLASS_ID);
    original_scene = DEFAULT_SCENE;
}

void OriginalElasticItem::apply_settings(const nlohmann::json& settings) {
    ImportedOriginalItem::apply_settings(settings);
    if (settings.contains("elastic_definition") && settings["elastic_definition"].is_object())
        elastic_definition = settings["elastic_definition"];
}

// Null until on_ready has added the child, so each caller here tests the result first.
OriginalElasticController* OriginalElasticItem::controller() const {
    return dynamic_cast<OriginalElasticController*>(controller_.get());
}

void OriginalElasticItem::on_ready() {
    ImportedOriginalItem::on_ready();
    if (engine::MeshInstance* mesh = visual()) mesh->set_visible(false);
    // The clip is looked up before it is played, so a model whose rig lacks it is left as it is.
    if (OriginalCinematicActor* model = original_visual(); model && model->rig().clip(STAND_CLIP)) model->idle(STAND_CLIP);
    set_icon_path(ICON);
    auto made = std::make_unique<OriginalElasticController>();
    made->set_name(OriginalElasticController::NODE_NAME);
    // item and definition are filled in before add_child, since after the move the node belongs to
    // this item's children and may be started.
    made->item = this;
    made->definition = elastic_definition;
    controller_ = add_child(std::move(made));
    reload_localization();
}

void OriginalElasticItem::show_model(bool shown) {
    if (OriginalCinematicActor* model = original_visual()) model->set_visible(shown);
}

ItemUseResult OriginalElasticItem::use_item(engine::Node& actor) {
    OriginalElasticController* band = controller();
    engine::SceneTree* t = tree();
    if (!band || !t) return {};
    for (engine::Node* member : t->group_members(OriginalElasticTree::GROUP)) {
        auto* tree_node = dynamic_cast<OriginalElasticTree*>(member);
        // The group can hold trees of another world, so the world is compared before the distance.
        if (!tree_node || member->world() != world() || !tree_node->nearby(actor)) continue;
        // The first near tree in group order is used, not the nearest, and the search ends there
        // even if tree_action returns false.
        return {band->tree_action(*tree_node, actor), false};
    }
    return {};
}

void OriginalElasticItem::store() {
    const OriginalElasticController* band = controller();
    // Any mode other than Item refuses storing without a message; with no controller the base
    // class stores as usual.
    if (band && band->mode != OriginalElasticController::Mode::Item) return;
    ImportedOriginalItem::store();
}

void OriginalElasticItem::restore() {
    if (OriginalElasticController* band = controller()) band->reset_item();
    ImportedOriginalItem::restore();
    // The model may still be hidden from the time the band was tied, so it is shown again once the
    // base has restored the item.
    show_model(true);
}

std::string OriginalElasticItem::band_title(const std::string& text) {
    std::string out = text;
    bool start = true;
    for (char& c : out) {
        if (c == '_') c = ' ';
        if (c == ' ') {
            start = true;
            continue;
        }
        // Only plain a-z and A-Z change, so "elastic_BAND" becomes "Elastic Band". The bytes of an
        // accented letter pass unchanged but still end the word's start, so the letter after them
        // is lowered.
        if (start && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        else if (!start && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        start = false;
    }
    return out;
}

void OriginalElasticItem::reload_localization() {
    GameItem::reload_localization();
    const std::string text = GameLocalization::text(source_level, CLASS_ID + 1, 0);
    // The label ends before the first colon: "BAND:red" gives "Band". Without a colon, find
    // returns npos and substr keeps the whole text.
    set_item_label(band_title(text.substr(0, text.find(':'))));
    refresh_hint();
}

bool OriginalElasticItem::band_state(nlohmann::json& record) const {
    const OriginalElasticController* band = controller();
    if (!band) return false;
    record = band->capture_state();
    return true;
}

// A record with a value of the wrong kind counts as missing: the band comes back untied.
void OriginalElasticItem::restore_band_state(const nlohmann::json& record) {
    OriginalElasticController* band = controller();
    if (!band) return;
    bool sound = record.is_object();
    // A missing key is fine; only a present one must be an integer. With "a" 3 and "b" "x" the
    // whole record is dropped, not just "b". contains comes before the index because reading an
    // absent key of a const object is not allowed.
    for (const char* key : {"a", "b"})
        if (sound && record.contains(key) && !engine::JsonAccess::as_int(record[key])) sound = false;
    if (sound && record.contains("kept") && !record["kept"].is_boolean()) sound = false;
    if (!sound) engine::Log::warning("Checkpoint record of " + name() + ": field elastic has a value of the wrong kind; it is ignored");
    band->restore_saved_state(sound ? record : nlohmann::json::object());
}

}  // namespace woolbane
