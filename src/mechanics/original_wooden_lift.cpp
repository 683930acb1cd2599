// OriginalWoodenLift: its record, its switches and its move.
#include "mechanics/original_wooden_lift.h"

#include <algorithm>
#include <cmath>

#include "data/game_space.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "mechanics/record_parts.h"

namespace woolbane {

// The constructor only names the node. The record is read and the model, shapes and sound player
// are built on the first entry into the tree, so settings have to be applied before that.
OriginalWoodenLift::OriginalWoodenLift() : engine::AnimatableBody("OriginalWoodenLift") {}

void OriginalWoodenLift::apply_settings(const nlohmann::json& settings) {
    engine::AnimatableBody::apply_settings(settings);
    if (!settings.is_object()) return;
    // A value of another type leaves the earlier definition in place, so the record stays an
    // object that can be searched by key.
    if (settings.contains("definition") && settings["definition"].is_object()) definition = settings["definition"];
    if (settings.contains("sound_path") && settings["sound_path"].is_string()) sound_path = settings["sound_path"].get<std::string>();
}

// All or nothing: a bad field leaves the lift still, with one warning naming it.
bool OriginalWoodenLift::read_record() {
    const std::string where = "switches.json: lift " + name();
    if (definition.empty()) {
        engine::Log::warning(where + ": no record; it does not move");
        return false;
    }
    // Without props this binds to an empty temporary, which lives as long as the reference; both
    // prop lookups below then give none.
    const nlohmann::json& props = definition.contains("props") ? definition["props"] : nlohmann::json();
    const auto pos = definition.contains("pos") ? GameSpace::vector_from_json(definition["pos"]) : std::nullopt;
    const auto raised = props.is_object() && props.contains(RAISED_PROP) ? engine::JsonAccess::as_int(props[RAISED_PROP]) : std::nullopt;
    const auto pace = props.is_object() && props.contains(SPEED_PROP) ? engine::JsonAccess::as_int(props[SPEED_PROP]) : std::nullopt;
    // Only the first bad field is named, in the order pos, raised height, speed.
    const char* bad = !pos ? "pos" : !raised ? "props.0xc" : !pace ? "props.0x10" : nullptr;
    if (bad) {
        engine::Log::warning(where + ": bad field " + bad + "; it does not move");
        return false;
    }
    // The heights and speed are written only once all three fields have passed. Raw values of 250
    // and 5 give 2.5 m and 1.5 m/s.
    home_height = pos->y;
    raised_height = float(*raised) * RAISED_UNIT;
    speed = float(*pace) * SPEED_UNIT;
    return true;
}

void OriginalWoodenLift::on_enter_tree() {
    engine::AnimatableBody::on_enter_tree();
    // A second entry into the tree would otherwise add the model, the shapes and the sound player
    // again.
    if (entered_) return;
    entered_ = true;
    usable = read_record();
    RecordParts::add_model(*this, definition);
    RecordParts::add_boxes(*this, definition);
    // Without a sound path the pointer stays null, which play_creak and sound_playing both check.
    if (!sound_path.empty()) sound_ = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("LiftSound")));
    add_to_group(GROUP);
    set_physics_process(true);
}

// Each sender has its own entry, so releasing one button does not cancel another that is still
// held.
void OriginalWoodenLift::set_switch(engine::Node& sender, bool on) { inputs[&sender] = on; }

bool OriginalWoodenLift::sound_playing() const { return sound_ && sound_->is_playing(); }

void OriginalWoodenLift::play_creak(bool on) {
    if (!sound_) return;
    if (!on) {
        sound_->stop();
        return;
    }
    // This is reached on every moving step, so a creak already playing must be left to run on.
    if (sound_->is_playing()) return;
    if (!sound_->has_sound()) {
        const std::shared_ptr<engine::AudioStream> stream = engine::AudioStream::load(sound_path);
        if (!stream) return;
        // The loop is set on a duplicate, so the stream that load returned keeps its own loop
        // settings.
        std::shared_ptr<engine::AudioStream> looping = stream->duplicate();
        looping->set_loop_mode(engine::AudioStream::LoopMode::Forward);
        looping->set_loop_begin(0);
        // The end is a frame index: 2 s at 44100 Hz gives 88200. Rounding keeps a product just
        // under a whole number from losing a frame.
        looping->set_loop_end(int64_t(std::llround(looping->length() * looping->mix_rate())));
        sound_->set_stream(looping);
    }
    sound_->play();
}

void OriginalWoodenLift::physics_process(double delta) {
    if (!usable) return;
    bool up = false;
    // With no inputs recorded the lift heads home.
    for (const auto& [who, on] : inputs) up = up || on;
    const float target = up ? raised_height : home_height;
    engine::Vec3 at = global_position();
    const float step = speed * float(delta);
    // At 1.5 m/s and a step of 0.02 s the lift moves at most 0.03 m; with 0.01 m left it moves
    // just that, so it does not overshoot and tremble around the target.
    const float next = at.y + std::clamp(target - at.y, -step, step);
    moving = std::fabs(next - at.y) > STILL;
    if (moving) {
        at.y = next;
        set_global_position(at);
    }
    play_creak(moving);
}

}  // namespace woolbane
