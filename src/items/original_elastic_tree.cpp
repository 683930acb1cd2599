// OriginalElasticTree: an anchor for the elastic band.
#include "items/original_elastic_tree.h"

#include "contracts/wolf_body.h"
#include "contracts/wolf_companions.h"
#include "engine/physics/character_body.h"
#include "data/game_space.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "items/original_elastic_controller.h"
#include "items/original_elastic_item.h"
#include "models/original_cinematic_actor.h"
#include "text/game_localization.h"

namespace woolbane {

namespace {

// A point [x, y, z] of three numbers, or none.
std::optional<engine::Vec3> point_of(const nlohmann::json& value) {
    // The length is checked before any element is read, so a list of two or four numbers gives
    // none instead of a partial point.
    if (!value.is_array() || value.size() != 3) return std::nullopt;
    engine::Vec3 p(0.0f);
    for (int i = 0; i < 3; ++i) {
        const auto n = engine::JsonAccess::as_number(value[size_t(i)]);
        // A NaN or infinite coordinate is refused here, because it would spread into every
        // position computed from the point.
        if (!n || !std::isfinite(*n)) return std::nullopt;
        p[i] = float(*n);
    }
    return p;
}

}  // namespace

OriginalElasticTree::OriginalElasticTree() : engine::Node3D("ElasticTree") {}

void OriginalElasticTree::apply_settings(const nlohmann::json& settings) {
    engine::Node3D::apply_settings(settings);
    // A definition that is not an object leaves the earlier one in place.
    if (settings.contains("definition") && settings["definition"].is_object()) definition = settings["definition"];
    engine::SettingsReader::read_string(settings, "visual_scene", visual_scene, *this);
    if (settings.contains("pull_up_point")) {
        // This point is stored as given, in world space. It lasts only if on_ready finds no valid
        // point in the definition, since that one is written later.
        if (const auto p = point_of(settings["pull_up_point"])) pull_up_point = *p;
        else engine::Log::warning(name() + ": field 'pull_up_point' must be three numbers; ignored");
    }
}

void OriginalElasticTree::on_ready() {
    // OriginalElasticItem::use_item searches this group; a tree outside it could not be found with
    // the use key.
    add_to_group(GROUP);
    add_to_group(WorldInteractableContract::GROUP);
    // An empty scene path gives a tree without a model, which still works as an anchor.
    if (!visual_scene.empty()) {
        std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(visual_scene);
        model->set_name(VISUAL_NAME);
        engine::Node* shown = add_child(std::move(model));
        if (auto* actor = dynamic_cast<OriginalCinematicActor*>(shown); actor && actor->rig().clip(IDLE_CLIP))
            actor->idle(IDLE_CLIP);
    }
    if (definition.contains("pull_up_point")) {
        // Unlike the point from the settings, this one is in the original coordinates and goes
        // through GameSpace first. Converting the settings point too, or skipping it here, would
        // send the band to the wrong place.
        if (const auto raw = point_of(definition["pull_up_point"])) pull_up_point = GameSpace::original_point(*raw);
        else engine::Log::warning(name() + ": elastic.json: field 'pull_up_point' must be three numbers; the origin taken");
    }
}

engine::Vec3 OriginalElasticTree::anchor() const { return global_position() + engine::Vec3(0.0f, ANCHOR_RISE, 0.0f); }

bool OriginalElasticTree::nearby(const engine::Node& actor) const {
    const auto* node = dynamic_cast<const engine::Node3D*>(&actor);
    if (!node) return false;
    const engine::Vec3 d = node->global_position() - global_position();
    // The region is an upright cylinder around the foot, its edges included. Comparing squares
    // avoids a root: an offset of 0.5 and 0.6 m gives 0.61 and is near, while 0.6 and 0.6 m gives
    // 0.72 and is not.
    return std::fabs(d.y) <= NEAR_HEIGHT && d.x * d.x + d.z * d.z <= NEAR_SQUARED;
}

int OriginalElasticTree::resource() const {
    const engine::Variant* res = get_meta("original_resource");
    if (!res) return NO_RESOURCE;
    // Only a tag stored as int64_t counts; a tag of another type reads as NO_RESOURCE, the same as
    // no tag.
    if (const auto* i = std::get_if<int64_t>(res)) return int(*i);
    return NO_RESOURCE;
}

// A band in the wolf's paw is asked first and settles the answer, even if its controller is null,
// so a band tied elsewhere cannot take over the action. An empty paw, another item or an actor
// that is no wolf leads on to the group search.
OriginalElasticController* OriginalElasticTree::relevant(engine::Node& actor) const {
    if (auto* wolf = dynamic_cast<WolfBody*>(&actor))
        if (auto* band = dynamic_cast<OriginalElasticItem*>(wolf->companions().equipped_node()))
            return band->controller();
    engine::SceneTree* t = tree();
    if (!t) return nullptr;
    for (engine::Node* member : t->group_members(OriginalElasticController::GROUP)) {
        auto* controller = dynamic_cast<OriginalElasticController*>(member);
        // The first controller in group order that accepts this tree for this actor wins.
        if (controller && member->world() == world() && controller->accepts_tree(this, actor)) return controller;
    }
    return nullptr;
}

bool OriginalElasticTree::can_interact(WolfBody& wolf) {
    // A wolf carrying a sheep is refused before any band is looked for.
    return !wolf.takeovers().carried_sheep && nearby(wolf.body()) && relevant(wolf.body());
}

bool OriginalElasticTree::interact(WolfBody& wolf) {
    // The controller is looked up afresh, not kept from can_interact. The tests for nearness and a
    // carried sheep are made there and are not repeated in this method.
    OriginalElasticController* controller = relevant(wolf.body());
    return controller && controller->tree_action(*this, wolf.body());
}

std::optional<std::string> OriginalElasticTree::action_label(WolfBody& wolf) {
    const OriginalElasticController* controller = relevant(wolf.body());
    // With no relevant controller the label falls back to the tying text; the untying text needs a
    // band that already has this very tree as an anchor.
    const bool tied_here = controller && controller->has_anchor(this);
    return GameLocalization::text(TEXT_BANK, 0, tied_here ? UNTIE_TEXT : TIE_TEXT);
}

}  // namespace woolbane
