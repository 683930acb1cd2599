// FanItem: switched on in hand, it blows on what lies in front of the wolf.
#include "items/fan_item.h"

#include <cmath>

#include "contracts/fan_target.h"
#include "contracts/wolf_body.h"
#include "engine/physics/character_body.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "items/item_rules.h"
#include "items/perfume_item.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

FanItem::FanItem(std::string name) : GameItem(std::move(name)) { set_class_id(CLASS_ID); }

void FanItem::apply_settings(const nlohmann::json& settings) {
    GameItem::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "original_scene", original_scene, *this);
}

// The weak reference does not own the model, which is a child node. The result is null without a
// model, so users of it test first.
OriginalCinematicActor* FanItem::actor_visual() const { return dynamic_cast<OriginalCinematicActor*>(actor_visual_.get()); }

void FanItem::on_ready() {
    GameItem::on_ready();
    add_to_group(GROUP_SOURCES);
    if (!original_scene.empty()) {
        // The plain mesh is hidden only when a model scene is named to take its place.
        if (engine::MeshInstance* mesh = visual()) mesh->set_visible(false);
        std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(original_scene);
        model->set_name(MODEL_NAME);
        actor_visual_ = add_child(std::move(model));
    }
    pose(LYING_CLIP);
}

// Holds the first frame of the clip. Without a model this does nothing.
void FanItem::pose(const char* clip) {
    if (OriginalCinematicActor* model = actor_visual()) {
        model->idle_clip.clear();
        model->sample_animation(clip, 0.0);
    }
}

// ------------------------------------------------------------------------------------------------
// In hand, on and off

void FanItem::equip_to(engine::Node& actor) {
    GameItem::equip_to(actor);
    pose(HELD_CLIP);
}

void FanItem::prepare_held_visual() { pose(HELD_CLIP); }

void FanItem::update_held_position() { hold_in_paw(); }

std::optional<engine::Transform> FanItem::attachment_transform(engine::Node& actor) const { return hand_transform(actor); }

// The use key toggles, and both directions report the same result. Switching on only resets the
// state; the sound and the blowing begin with the next item_step.
ItemUseResult FanItem::use_item(engine::Node&) {
    if (!holder()) return {};
    if (is_active()) {
        deactivate();
    } else {
        set_active(true);
        spin_time_ = 0.0;
        // step_sound reads this flag, so clearing it lets the start sound play again at each
        // switching on.
        start_played_ = false;
        pose(START_CLIP);
    }
    return {true, false};
}

void FanItem::deactivate() {
    GameItem::deactivate();
    spin_time_ = 0.0;
    start_played_ = false;
    // The holder may already be gone when the fan stops, so the clip is chosen by who holds it
    // now.
    pose(holder() ? HELD_CLIP : LYING_CLIP);
}

void FanItem::item_step(double delta) {
    if (!is_active() || !holder()) {
        // A fan lying in the world is posed anew each step, while one held but switched off keeps
        // the pose it was given.
        if (!holder()) pose(LYING_CLIP);
        return;
    }
    spin_time_ += delta;
    step_model();
    step_sound();
    blow(delta);
}

void FanItem::step_model() {
    OriginalCinematicActor* model = actor_visual();
    if (!model) return;
    // A rig without the start clip counts as length 0, so the spin begins at once.
    const RigClip* start = model->rig().clip(START_CLIP);
    const double start_length = start ? start->duration : 0.0;
    if (spin_time_ < start_length) {
        model->sample_animation(START_CLIP, spin_time_);
        return;
    }
    const auto* wolf = dynamic_cast<const WolfBody*>(holder());
    const bool turning = wolf && wolf->current_clip() == WOLF_TURN_CLIP;
    // The loop counts from the end of the start clip: with a start of 0.4 s, a spin time of 1.0 s
    // samples it at 0.6 s. Both spin clips share this clock, so a turn changes the clip without
    // starting again from 0.
    model->sample_animation(turning ? TURN_SPIN_CLIP : SPIN_CLIP, spin_time_ - start_length, true);
}

void FanItem::step_sound() {
    if (!start_played_) {
        start_played_ = true;
        // Silences whatever the player still has running, so that the start sound begins cleanly.
        if (engine::AudioPlayer3D* player = sound()) player->stop();
        play_item_sound(START_SOUND);
        return;
    }
    const engine::AudioPlayer3D* player = sound();
    // The loop waits until the start sound has run out. While the player is busy nothing is
    // restarted, and a loop that stops is begun again.
    if (player && !player->is_playing()) play_item_sound(LOOP_SOUND, true);
}

void FanItem::blow(double delta) {
    auto* wolf = dynamic_cast<WolfBody*>(holder());
    engine::SceneTree* t = tree();
    if (!wolf || !t) return;
    const engine::Vec3 origin = wolf->body().global_position();
    const engine::Vec3 facing = wolf->item_facing();
    // Targets are gathered first and blown on afterwards, because on_fan_blow may change the group
    // or free a node. The weak references let the second loop pass over nodes that are gone.
    std::vector<engine::WeakRef<engine::Node>> reached;
    for (engine::Node* member : t->group_members(FanTarget::GROUP)) {
        if (member == this) continue;
        auto* target = dynamic_cast<FanTarget*>(member);
        auto* node = dynamic_cast<engine::Node3D*>(member);
        if (!target) continue;
        // A target that accepts the fan from this holder skips the cone test and needs no
        // position; the others must be 3D nodes inside the cone.
        if (target->receives_fan_from(holder(), facing) ||
            (node && ItemRules::in_fan_cone(origin, facing, node->global_position())))
            reached.emplace_back(member);
    }
    for (const auto& ref : reached)
        if (auto* target = dynamic_cast<FanTarget*>(ref.get())) target->on_fan_blow(facing, delta);
}

std::optional<DetectionReport> FanItem::detection_report() const {
    auto* wolf = dynamic_cast<const WolfBody*>(holder());
    engine::SceneTree* t = tree();
    if (!is_active() || !wolf || !t) return std::nullopt;
    const engine::Vec3 origin = wolf->body().global_position();
    std::optional<DetectionReport> best;
    for (engine::Node* member : t->group_members(FanTarget::GROUP)) {
        // The group holds other fan targets too; only perfumes have a report to pass on.
        const auto* perfume = dynamic_cast<const PerfumeItem*>(member);
        if (!perfume || !ItemRules::in_fan_cone(origin, wolf->item_facing(), perfume->global_position())) continue;
        const std::optional<DetectionReport> report = perfume->detection_report();
        // The smallest value wins, so 12 replaces 40; of two equal values the one found first
        // stays.
        if (report && (!best || report->value < best->value)) best = report;
    }
    return best;
}

}  // namespace woolbane
