// One geyser at run time: its model's pose and its sound.
#include "mechanics/geyser_site.h"

#include "audio/original_character_audio.h"
#include "engine/audio/audio_stream.h"
#include "engine/render/camera.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

// The sound player becomes a child of the model, which owns it; the site keeps only weak
// references to both. Later methods therefore look each one up again and cope with its being gone.
GeyserSite::GeyserSite(GeyserRecord r, engine::Node3D& model) : record(std::move(r)), model_(&model) {
    if (auto* actor = dynamic_cast<OriginalCinematicActor*>(&model)) actor->idle_clip.clear();
    auto* player = model.add_new_child<OriginalCharacterAudio>(SOUND_NODE);
    player->configure_native(true, SOUND_DB);
    sound_ = engine::WeakRef<OriginalCharacterAudio>(player);
}

engine::Vec3 GeyserSite::position() const {
    const engine::Node3D* m = model_.get();
    return m ? m->global_position() : engine::Vec3(0.0f);
}

// The rig's own clip comes first and the animation player is the fallback. The 0 for an unknown
// clip matters to callers: pose() skips sampling and clip_finished() is true at once.
float GeyserSite::clip_length(const std::string& clip) const {
    const auto* actor = dynamic_cast<const OriginalCinematicActor*>(model_.get());
    if (!actor) return 0.0f;
    if (const RigClip* c = actor->rig().clip(clip)) return float(c->duration);
    return actor->animation_player ? actor->animation_player->clip_length(clip) : 0.0f;
}

void GeyserSite::pose(const std::string& clip, bool looping, double delta) {
    if (clip != shown_) {
        shown_ = clip;
        clip_time_ = 0.0;
    } else {
        // The time runs on even while the model is unbuilt or lacks the clip, so a sequence still
        // moves forward. It is not wrapped here; the looping flag is handed on with the growing
        // time.
        clip_time_ += delta;
    }
    auto* actor = dynamic_cast<OriginalCinematicActor*>(model_.get());
    if (actor && actor->is_built() && clip_length(clip) > 0.0f) actor->sample_animation(clip, clip_time_, looping);
}

void GeyserSite::pose_then_loop(const std::string& first, const std::string& then, double delta) {
    // clip_finished() measures the clip now shown, so it counts only once that clip is the first
    // one. If the model lacks the first clip, one call shows it at time 0 and the next finds 0 >=
    // 0 and goes on to the loop.
    if (shown_ == then || (shown_ == first && clip_finished())) pose(then, true, delta);
    else pose(first, false, delta);
}

// The gap between the two distances stops the sound from flickering at the edge: at 26 m a playing
// sound goes on, while a silent one waits until the camera is within 25 m.
bool GeyserSite::sound_plays(bool on, bool playing, float distance) {
    if (distance > SOUND_STOP_DISTANCE || !on) return false;
    return playing || distance <= SOUND_START_DISTANCE;
}

void GeyserSite::sound(const std::string& path, bool on) {
    OriginalCharacterAudio* player = sound_.get();
    if (!player) return;
    const engine::Camera* camera = OriginalCharacterAudio::active_camera(*player);
    // Without an active camera the distance counts as 0, so the sound is not held back by range.
    const float distance = camera ? glm::length(camera->global_position() - position()) : 0.0f;
    const bool playing = player->is_playing();
    const bool plays = !path.empty() && sound_plays(on, playing, distance);
    if (!plays) {
        if (playing) player->stop();
        return;
    }
    // A sound already playing is left alone whatever path is passed, so calling this repeatedly
    // does not restart it. To change to another file, the old sound must have stopped first.
    if (playing) return;
    std::shared_ptr<engine::AudioStream> stream = engine::AudioStream::load(path);
    if (!stream) return;
    auto looped = stream->duplicate();
    looped->set_loop_mode(engine::AudioStream::LoopMode::Forward);
    looped->set_loop_begin(0);
    player->set_stream(std::move(looped));
    player->play();
}

void GeyserSite::stop_sound() {
    if (OriginalCharacterAudio* player = sound_.get(); player && player->is_playing()) player->stop();
}

}  // namespace woolbane
