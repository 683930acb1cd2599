// OriginalLevelSequence: binding the level's objects, the start, the voice-led clock and the finish.
#include "cinematics/original_level_sequence.h"

#include <algorithm>

#include "cinematics/sequence_camera_return.h"
#include "contracts/wolf_contract.h"
#include "contracts/wolf_movie_contract.h"
#include "engine/audio/audio_server.h"
#include "engine/core/variant.h"
#include "text/original_level_dialogue.h"

namespace woolbane {

OriginalLevelSequence::OriginalLevelSequence(std::string name) : OriginalSequence(std::move(name)) {}

engine::Node* OriginalLevelSequence::level_root() const {
    engine::Node* holder = parent();
    return holder ? holder->parent() : nullptr;
}

void OriginalLevelSequence::on_enter_tree() {
    OriginalSequence::on_enter_tree();
    if (attached_) return;
    attached_ = true;
    dialogue_ = engine::WeakRef<OriginalLevelDialogue>(add_new_child<OriginalLevelDialogue>(DIALOGUE_NAME));
    if (engine::AudioPlayer* voice = voice_player()) voice->finished.connect([this] { voice_completed_ = true; });
    bind_world_actors();
}

void OriginalLevelSequence::bind_world_actors() {
    engine::Node* root = level_root();
    if (!root || !data()) return;
    for (const auto& child : root->children()) {
        auto* object = dynamic_cast<engine::Node3D*>(child.get());
        const engine::Variant* tag = object ? object->get_meta(RESOURCE_META) : nullptr;
        const std::optional<int64_t> resource = tag ? engine::variant_int(*tag) : std::nullopt;
        if (!resource) continue;
        for (const auto& [key, entry] : data()->actors) {
            if (entry.resource == resource) world_actors[key] = engine::WeakRef<engine::Node3D>(object);
        }
    }
}

engine::Node3D* OriginalLevelSequence::wolf_stand_in() const {
    if (!data()) return nullptr;
    for (const auto& [key, entry] : data()->actors) {
        // A missing key is not the wolf.
        if (entry.model && *entry.model == WOLF_MODEL) return actor(key);
    }
    return nullptr;
}

bool OriginalLevelSequence::start_sequence(bool replay) {
    WolfContract* rules = wolf();
    if (rules && rules->cinematic_controls_locked()) return false;
    for (const auto& [key, ref] : world_actors) {
        engine::Node3D* object = ref.get();
        engine::Node3D* stand_in = actor(key);
        if (object && stand_in) stand_in->set_global_transform(object->global_transform());
    }
    engine::Camera* before = current_camera();
    if (!OriginalSequence::start_sequence(replay)) return false;
    const bool has_camera_track =
        std::any_of(data()->tracks.begin(), data()->tracks.end(),
                    [](const SequenceTrack& track) { return track.selector == CAMERA_SELECTOR; });
    if (!has_camera_track) {
        if (before) before->make_current();
        if (OriginalFraming* mask = framing()) mask->set_visible(false);
    }
    // A voice that could not be loaded never plays nor ends: it counts as ended at once.
    engine::AudioPlayer* voice = voice_player();
    voice_completed_ = !data()->voice_path.empty() && (!voice || !voice->has_sound());
    hidden_objects_.clear();
    for (const auto& [key, ref] : world_actors) {
        engine::Node3D* object = ref.get();
        if (!object || !object->visible()) continue;
        object->set_visible(false);
        hidden_objects_.emplace_back(object);
    }
    show_subtitle();
    return true;
}

void OriginalLevelSequence::show_subtitle() {
    OriginalLevelDialogue* lines = dialogue();
    if (lines && playing() && data() && !data()->text.empty()) lines->show_line(data()->text, voice_player(), false);
}

double OriginalLevelSequence::next_clock(double previous, double delta) const {
    const SequenceFile& file = *data();
    engine::AudioPlayer* voice = voice_player();
    if (file.voice_path.empty() || !voice) return OriginalSequence::next_clock(previous, delta);
    if (!voice_completed_) {
        if (!voice->is_playing()) return previous;
        const double audible = voice->playback_position() + engine::AudioServer::time_since_last_mix() -
                               engine::AudioServer::output_latency();
        return std::max(previous, std::min(audible, file.duration));
    }
    const double length = voice->has_sound() ? voice->stream_length() : 0.0;
    return std::max(previous, std::min(std::max(previous, length) + std::max(0.0, delta), file.duration));
}

void OriginalLevelSequence::finish_sequence(bool skipped) {
    if (!playing()) return;
    sample(data()->duration);
    for (const auto& [key, ref] : world_actors) {
        engine::Node3D* object = ref.get();
        engine::Node3D* stand_in = actor(key);
        if (object && stand_in) object->set_global_transform(stand_in->global_transform());
    }
    for (const engine::WeakRef<engine::Node3D>& ref : hidden_objects_) {
        if (engine::Node3D* object = ref.get()) object->set_visible(true);
    }
    hidden_objects_.clear();
    OriginalSequence::finish_sequence(skipped);
}

void OriginalLevelSequence::before_return(bool skipped) {
    if (OriginalLevelDialogue* lines = dialogue()) lines->close();
    const double blend = data() && data()->return_blend_seconds ? *data()->return_blend_seconds : 0.0;
    if (blend <= 0.0 || skipped) return;
    WolfMovieContract* movie = wolf_movie();
    SequenceCameraReturn::start(level_root(), camera(), movie ? movie->follow_camera() : nullptr, blend);
}

void OriginalLevelSequence::reload_localization() {
    OriginalSequence::reload_localization();
    show_subtitle();
}

}  // namespace woolbane
