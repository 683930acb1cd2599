// LettuceItem: bait lying, held, thrown, eaten and grown back.
#include "items/lettuce_item.h"

#include <algorithm>
#include <limits>

#include "contracts/wolf_body.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "engine/scene/world3d.h"
#include "items/item_rules.h"
#include "items/item_throw_down.h"
#include "items/original_lettuce_guidance.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

// The lettuce moves between lying, held, thrown down, eaten and grown back, and holder, available,
// deployed and two timers tell these apart. on_ready builds the plant and defers the snap to the
// ground that fixes its home. A wolf's use starts a staged throw that ends in land; eat counts up
// to the vanishing, and item_step counts down to the return at home. item_step also keeps the
// plant's height and clip in line with the state.
LettuceItem::LettuceItem(std::string name) : GameItem(std::move(name)) { set_class_id(CLASS_ID); }

void LettuceItem::apply_settings(const nlohmann::json& settings) {
    GameItem::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "original_scene", original_scene, *this);
}

OriginalCinematicActor* LettuceItem::original_visual() const {
    return dynamic_cast<OriginalCinematicActor*>(plant_.get());
}

// ------------------------------------------------------------------------------------------------
// Start

void LettuceItem::on_ready() {
    GameItem::on_ready();
    // The group is how those drawn to bait can find it.
    add_to_group(SheepAttractor::GROUP);
    if (!original_scene.empty()) make_plant();
    // After the level build has placed it.
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { snap_to_ground(); });
}

void LettuceItem::make_plant() {
    // The plant takes the place of the base item's mesh, which would otherwise show through it.
    if (engine::MeshInstance* mesh = visual()) mesh->set_visible(false);
    std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(original_scene);
    model->set_name(PLANT_NAME);
    plant_ = add_child(std::move(model));
    OriginalCinematicActor* plant = original_visual();
    if (!plant) return;
    plant->idle(LYING_CLIP);
    // The pose has to be sampled before measuring, because plant_lowest_point reads the skin's
    // last matrices.
    plant->sample_animation(LYING_CLIP, 0.0);
    // Lifts the plant so that its lowest vertex sits at the item's origin: a lowest point of -0.3
    // gives an offset of 0.3.
    ground_visual_offset_ = -plant_lowest_point();
    plant->set_position(engine::Vec3(0.0f, ground_visual_offset_, 0.0f));
}

// The lowest skinned vertex of the plant's rig, in the plant's own space (0 without vertices).
float LettuceItem::plant_lowest_point() const {
    const OriginalCinematicActor* plant = original_visual();
    if (!plant) return 0.0f;
    const ModelRig& rig = plant->rig();
    const LegacySkinRenderer* skin = plant->legacy_skin.get();
    // Both arrays are indexed by the same joint, so skinning is used only when their sizes agree;
    // otherwise the vertices are measured in their unposed export form.
    const bool skinned = skin && !skin->last_matrices.empty() && skin->last_matrices.size() == skin->inverse_rests.size();
    engine::Transform frame;
    if (skinned && plant->skeleton) frame = plant->skeleton->transform();
    float lowest = std::numeric_limits<float>::infinity();
    for (const auto& [name, surface] : rig.surfaces) {
        for (size_t i = 0; i < surface.verts.size(); ++i) {
            // Skinned: the joint's pose (world-oriented) times its inverse rest (export space).
            const engine::Vec3& v = surface.verts[i];
            // A vertex without a bone entry gets -1 and takes the unskinned path below.
            const int joint = i < surface.bones.size() ? surface.bones[i] : -1;
            const engine::Vec3 p = skinned && joint >= 0 && size_t(joint) < skin->last_matrices.size()
                                       ? frame.xform(skin->last_matrices[size_t(joint)].xform(skin->inverse_rests[size_t(joint)].xform(v)))
                                       : GameSpace::from_export(v);
            lowest = std::min(lowest, p.y);
        }
    }
    // Without any vertex lowest is still infinity, which would throw the plant out of the world as
    // an offset.
    return std::isfinite(lowest) ? lowest : 0.0f;
}

void LettuceItem::snap_to_ground() {
    // Only a lettuce lying where the level put it: one already set down or taken keeps its home.
    if (holder() || deployed()) return;
    engine::World3D* space = world();
    if (space) {
        // The player and the members of the grounded group are left out, so the ray cannot take
        // one of them for the ground.
        engine::ExcludeList exclude;
        if (engine::SceneTree* t = tree())
            for (const char* group : {PLAYER_GROUP, GROUNDED_GROUP})
                for (engine::Node* member : t->group_members(group)) exclude.push_back(member);
        const engine::Vec3 at = global_position();
        const auto hit = space->ext<engine::PhysicsWorld>().intersect_ray(
            at + engine::Vec3(0.0f, SNAP_ABOVE, 0.0f), at - engine::Vec3(0.0f, SNAP_BELOW, 0.0f), GROUND_LAYER, exclude);
        // The ray starts above the item, so a lettuce placed slightly under the floor is found
        // too. With no hit it stays where it is.
        if (hit) set_global_position(hit->point + engine::Vec3(0.0f, SNAP_LIFT, 0.0f));
    }
    // Set with or without a hit, because growing back uses this place.
    set_home_position(global_position());
}

void LettuceItem::pose_plant(const char* clip) {
    if (OriginalCinematicActor* plant = original_visual()) {
        plant->idle(clip);
        plant->sample_animation(clip, 0.0);
    }
}

// ------------------------------------------------------------------------------------------------
// In hand and thrown down

void LettuceItem::prepare_held_visual() {
    if (OriginalCinematicActor* plant = original_visual()) {
        // The ground lift is dropped in hand, or the plant would float off the paw by that amount.
        plant->set_position(engine::Vec3(0.0f));
        plant->sample_animation(HELD_CLIP, 0.0);
    }
}

void LettuceItem::equip_to(engine::Node& actor) {
    prepare_held_visual();
    GameItem::equip_to(actor);
}

void LettuceItem::update_held_position() { hold_in_paw(); }

std::optional<engine::Transform> LettuceItem::attachment_transform(engine::Node& actor) const {
    return hand_transform(actor);
}

ItemUseResult LettuceItem::use_item(engine::Node& actor) {
    // A wolf throws in stages and the lettuce lands later, from the callback; any other actor sets
    // it down at once. The cast in the callback holds because begin hands back the very item it
    // was given.
    if (auto* wolf = dynamic_cast<WolfBody*>(&actor))
        return ItemThrowDown::begin(*this, *wolf, [](GameItem& item, WolfBody& thrower, const Placement& spot) {
            static_cast<LettuceItem&>(item).land(thrower, spot);
        });
    return {place_in_world(actor), false};
}

// Runs from the exit of the first throw stage and hands the item from the wolf to the world. The
// holder is cleared first, then the item stands upright at the spot and follows the support if
// there is one. The deployed flag makes item_step drop the ground lift and keeps snap_to_ground
// away. The inventory record goes last, once the lettuce is fully in the world; this is why the
// use itself reports nothing consumed.
void LettuceItem::land(WolfBody& wolf, const Placement& spot) {
    deactivate();
    set_holder(nullptr);
    set_global_transform(engine::Transform(engine::Basis(1.0f), spot.position));
    if (spot.support) wolf.follow_support(*this, spot);
    set_available(true);
    set_deployed(true);
    set_visible(true);
    hide_hint();
    pose_plant(LYING_CLIP);
    remove_own_record();
}

// ------------------------------------------------------------------------------------------------
// Eaten and grown back

std::optional<float> LettuceItem::scent_strength() const {
    // A held lettuce smells only while it is shown, so one stored away attracts nothing. A lettuce
    // without scent answers a radius of 0, not an empty value.
    const bool lying_or_shown = available() || (holder() && visible());
    return lying_or_shown && !eaten() ? ItemRules::LETTUCE_RADIUS : 0.0f;
}

// Callers add their step time to one shared clock, so two sheep eating in the same steps finish it
// in about 1.5 s instead of 3. Progress is kept between calls. The call that finishes the lettuce
// still answers true; later ones answer false until it is back.
bool LettuceItem::eat(double delta) {
    if (!available() || holder() || eaten()) return false;
    eat_time_ += delta;
    // Summed steps can end a hair below the limit, and the epsilon spares one step more.
    if (eat_time_ + TIME_EPSILON >= ItemRules::LETTUCE_EAT_TIME) {
        set_available(false);
        // Starts the countdown that item_step runs.
        respawn_time_ = ItemRules::LETTUCE_RESPAWN_TIME;
        eat_time_ = 0.0;
        set_visible(false);
        hide_hint();
    }
    return true;
}

void LettuceItem::restore() {
    // Both clocks are cleared, so a half-eaten lettuce comes back whole and one waiting to grow
    // back does not wait on. An appear animation under way is ended as well.
    eat_time_ = 0.0;
    respawn_time_ = 0.0;
    GameItem::restore();
    appear_time_ = NOT_APPEARING;
    pose_plant(LYING_CLIP);
}

void LettuceItem::reveal_from_lesson() {
    set_available(true);
    set_visible(true);
    OriginalCinematicActor* plant = original_visual();
    // A rig without the appear clip simply shows the plant at once.
    if (plant && plant->rig().clip(APPEAR_CLIP)) {
        // No idle clip is set while item_step samples the appear clip by its own clock; idle is
        // called again when that ends.
        plant->idle_clip.clear();
        appear_time_ = 0.0;
        plant->sample_animation(APPEAR_CLIP, 0.0);
    }
}

void LettuceItem::item_step(double delta) {
    if (OriginalCinematicActor* plant = original_visual()) {
        plant->set_position(engine::Vec3(0.0f, holder() || deployed() ? 0.0f : ground_visual_offset_, 0.0f));
        // A negative time means that no appear animation is running.
        if (appear_time_ < 0.0) {
            const char* wanted = holder() && plant->rig().clip(HELD_CLIP) ? HELD_CLIP : LYING_CLIP;
            // Compared first, so that the idle is not started anew at each step.
            if (plant->idle_clip != wanted) plant->idle(wanted);
        } else {
            appear_time_ += delta;
            plant->sample_animation(APPEAR_CLIP, appear_time_);
            const RigClip* clip = plant->rig().clip(APPEAR_CLIP);
            // A missing clip ends the animation too, or the plant would never return to its idle.
            if (!clip || appear_time_ >= clip->duration) {
                appear_time_ = NOT_APPEARING;
                plant->idle(LYING_CLIP);
            }
        }
    }
    if (eaten()) {
        respawn_time_ -= delta;
        if (respawn_time_ <= TIME_EPSILON) {
            respawn_time_ = 0.0;
            // It grows back at its home, even when it was thrown down and eaten elsewhere.
            set_global_position(home_position());
            set_available(true);
            set_visible(true);
        }
    }
}

// Answers only while a 3D node holds the lettuce. The guidance is asked from the holder's
// position, and finding nothing gives no report.
std::optional<DetectionReport> LettuceItem::detection_report() const {
    auto* body = dynamic_cast<engine::Node3D*>(holder());
    if (!body) return std::nullopt;
    const auto found = OriginalLettuceGuidance::query(*this, body->global_position());
    if (!found) return std::nullopt;
    return found->report();
}

}  // namespace woolbane
