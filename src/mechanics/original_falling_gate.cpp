// OriginalFallingGate: the switch rule, the moving clips and the collision that follows them.
#include "mechanics/original_falling_gate.h"

#include "data/original_solid_builder.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/collision_object.h"
#include "engine/scene/scene_tree.h"
#include "mechanics/solid_switch.h"
#include "models/original_cinematic_actor.h"
#include "mechanics/record_parts.h"

namespace woolbane {

// Opens or closes a gate from the combined values of its buttons. set_switch works out the wanted
// position and calls start_moving only on a change; process then advances the clip through
// step_clip until finish_moving settles on the final pose. The clip name doubles as the state, and
// elapsed is its clock. Collision switches at the start of a move, through a deferred call while
// the gate is in a tree. Settings must be applied before the gate enters, because the model and
// collision are built there once.
OriginalFallingGate::OriginalFallingGate() : engine::Node3D("OriginalFallingGate") {}

void OriginalFallingGate::apply_settings(const nlohmann::json& settings) {
    engine::Node3D::apply_settings(settings);
    if (!settings.is_object()) return;
    // A field that is missing or not an object leaves the earlier value in place.
    if (settings.contains("definition") && settings["definition"].is_object()) definition = settings["definition"];
    if (settings.contains("sounds") && settings["sounds"].is_object()) sounds = settings["sounds"];
}

engine::Node3D* OriginalFallingGate::collision_holder() const { return dynamic_cast<engine::Node3D*>(collision_.get()); }

bool OriginalFallingGate::collision_disabled() const {
    engine::Node* holder = collision_.get();
    // No holder counts as disabled, which is the answer for a gate without a record.
    return !holder || !SolidSwitch::any_enabled(*holder);
}

void OriginalFallingGate::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    if (entered_) return;
    entered_ = true;
    const std::string where = "switches.json: gate " + name();
    if (definition.empty()) engine::Log::warning(where + ": no record; it stays closed with no collision");
    // While this is false, set_switch ignores its buttons, so the gate cannot leave "closed"
    // through them.
    usable_ = !definition.empty();
    if (usable_ && definition.contains("props") && definition["props"].is_object() && definition["props"].contains(LATCH_PROP)) {
        const auto value = engine::JsonAccess::as_int(definition["props"][LATCH_PROP]);
        if (value) latches = *value != 0;
        else engine::Log::warning(where + ": bad field props." + LATCH_PROP + "; it does not latch");
    }
    model_ = engine::WeakRef<engine::Node>(RecordParts::add_model(*this, definition));
    pose(CLOSED, 0.0);
    if (usable_) build_collision();
    // The gate owns the player as its child; sound_ only points to it.
    sound_ = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("GateSound")));
    add_to_group(GROUP);
    set_process(true);
}

void OriginalFallingGate::build_collision() {
    nlohmann::json own = definition;
    // The holder hangs under the gate, which already gives the place; keeping the record's
    // position would add it a second time.
    own["position"] = nlohmann::json::array({0, 0, 0});
    std::unique_ptr<engine::Node3D> holder = OriginalSolidBuilder::make(nlohmann::json::array({std::move(own)}), {}, "switches.json");
    holder->set_name(COLLISION_NAME);
    collision_ = engine::WeakRef<engine::Node>(add_child(std::move(holder)));
}

void OriginalFallingGate::on_ready() {
    engine::Node3D::on_ready();
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { align_collision(); });
}

// The boxes stay on the world axes whatever the gate's own rotation.
void OriginalFallingGate::align_collision() {
    // The inverse cancels the gate's own basis: a gate turned by 90 degrees gets a holder turned
    // by -90.
    if (engine::Node3D* holder = collision_holder()) holder->set_basis(glm::inverse(global_transform().basis));
}

void OriginalFallingGate::set_collision_disabled(bool disabled) {
    // The call may run after the gate is gone, so it holds a weak reference and then does nothing.
    auto apply = [self = engine::WeakRef<engine::Node>(this), disabled] {
        auto* gate = static_cast<OriginalFallingGate*>(self.get());
        if (engine::Node* holder = gate ? gate->collision_.get() : nullptr) SolidSwitch::set_enabled(*holder, !disabled);
    };
    if (engine::SceneTree* t = tree()) t->call_deferred(apply);
    else apply();
}

double OriginalFallingGate::clip_duration(const std::string& name) const {
    const auto* model = dynamic_cast<const OriginalCinematicActor*>(model_.get());
    const RigClip* data = model ? model->rig().clip(name) : nullptr;
    // 0 for a missing model or clip makes step_clip finish the move on its first step.
    return data ? data->duration : 0.0;
}

void OriginalFallingGate::pose(const std::string& name, double time) {
    if (auto* model = dynamic_cast<OriginalCinematicActor*>(model_.get())) model->sample_animation(name, time);
}

void OriginalFallingGate::set_switch(engine::Node& sender, bool on) {
    if (!usable_) return;
    // Each sender keeps one entry, so a repeated press counts once. With A and B on, releasing A
    // leaves the gate open through B.
    inputs[&sender] = on;
    // Set before the wanted value is worked out, so the latching press itself opens the gate and
    // later releases cannot close it.
    if (on && latches) latched = true;
    bool wanted = latched;
    for (const auto& [who, value] : inputs) wanted = wanted || value;
    // Without this return, a second button would restart the clip from its beginning.
    if (wanted == opened) return;
    opened = wanted;
    start_moving(opened);
}

// --- entries ---

void OriginalFallingGate::start_moving(bool opening) {
    // An open gate is hidden, so it has to be shown again before the closing clip plays.
    set_visible(true);
    clip = opening ? OPENING : CLOSING;
    elapsed = 0.0;
    const auto* model = dynamic_cast<const OriginalCinematicActor*>(model_.get());
    const RigClip* data = model ? model->rig().clip(clip) : nullptr;
    if (data) cues_.start(clip, *data, false);
    else cues_.start(clip, {}, 0.0, false);
    set_collision_disabled(opening);
}

void OriginalFallingGate::finish_moving() {
    clip = opened ? OPEN : CLOSED;
    elapsed = 0.0;
    cues_.clear();
    pose(clip, 0.0);
    set_visible(!opened);
}

void OriginalFallingGate::restore_state(bool is_open, bool is_latched) {
    opened = is_open;
    latched = is_latched;
    // finish_moving reads opened, so both flags are written first; it leaves collision alone,
    // hence the separate call after it.
    finish_moving();
    set_collision_disabled(opened);
}

// --- step ---

void OriginalFallingGate::step_clip(double delta) {
    elapsed += delta;
    pose(clip, elapsed);
    for (int id : cues_.advance(elapsed)) {
        const std::string key = std::to_string(id);
        // A cue without a sound file is skipped and the clip runs on.
        if (!sounds.contains(key) || !sounds[key].is_string() || !sound_) continue;
        sound_->set_stream_path(sounds[key].get<std::string>());
        if (sound_->has_sound()) sound_->play();
    }
    // Checked after the cues, because finish_moving clears the tracker and those reached in the
    // last step would be lost.
    if (elapsed >= clip_duration(clip)) finish_moving();
}

void OriginalFallingGate::process(double delta) {
    // Runs in the resting states too, so the boxes stay aligned if the gate is turned while still.
    align_collision();
    // Matches only at position 0: "mv_open" and "mv_close" are stepped, "open" and "closed" are
    // not.
    if (clip.rfind(MOVING_PREFIX, 0) == 0) step_clip(delta);
}

}  // namespace woolbane
