/*
 * Turns the progress of the sheep's clip into hop sounds. Each frame the remembered clip and time
 * give the window just played, the clip's hop cues are tested against it, and a due cue starts the
 * sound on a child voice that is made on first entering the tree. The memory moves on even in
 * frames where the sheep is silenced.
 */
#include "actors/sheep_animation_audio.h"

#include <cmath>

#include "actors/original_dulo.h"
#include "actors/original_flock.h"
#include "actors/original_sheep.h"
#include "audio/original_character_audio.h"
#include "models/original_cinematic_actor.h"
#include "engine/audio/audio_stream.h"

namespace woolbane {

SheepAnimationAudio::SheepAnimationAudio(std::string name) : engine::Node3D(std::move(name)) {}

bool SheepAnimationAudio::cue_due(double cue_time, double duration, double window_start, double time) {
    if (!(duration > 0.0)) return false;
    // The last time the cue came round at or before `time`. With a cue at 0.25 in a clip of 1.0,
    // time 1.3 gives 1.25: due for a window from 1.2, no longer due for one from 1.3. A window
    // longer than the clip still counts the cue once.
    const double latest = cue_time + duration * std::floor((time - cue_time) / duration);
    return latest > window_start && latest <= time && latest >= 0.0;
}

void SheepAnimationAudio::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    // Entering the tree again keeps the voice made the first time.
    if (set_up_) return;
    set_up_ = true;
    set_process_priority(FRAME_PRIORITY);
    auto made = std::make_unique<OriginalCharacterAudio>(VOICE_NAME);
    made->configure_native(true);
    // Taken before the move below, which leaves `made` empty.
    voice_ = engine::WeakRef<OriginalCharacterAudio>(made.get());
    add_child(std::move(made));
}

OriginalSheep* SheepAnimationAudio::sheep() const { return dynamic_cast<OriginalSheep*>(parent()); }
OriginalCharacterAudio* SheepAnimationAudio::voice() const { return voice_.get(); }

bool SheepAnimationAudio::silenced(const OriginalSheep& s) const {
    const OriginalCinematicActor* v = s.visual();
    return s.dead() || s.sleepy || s.carried() || s.dulo_recovery_owner.get() || !v || !v->is_visible_in_tree();
}

void SheepAnimationAudio::process(double) {
    OriginalSheep* s = sheep();
    const OriginalCinematicActor* v = s ? s->visual() : nullptr;
    if (!v) return;
    // 1. The window of clip time played since the previous frame.
    const std::string& clip = v->idle_clip;
    const double time = v->idle_time;
    // Another clip, or a time that ran backwards, means a fresh start, so the window opens at 0
    // and takes in cues already passed.
    const double window_start = (clip == previous_clip && time >= previous_time) ? previous_time : 0.0;
    // Stored before the silence test, so hops passed while silenced are not made up for
    // afterwards.
    previous_clip = clip;
    previous_time = time;
    // 2. No hops from a sheep that does not walk on its own hooves, or cannot be seen.
    if (silenced(*s)) {
        if (OriginalCharacterAudio* p = voice()) p->stop();
        return;
    }
    // 3. Each hop cue whose latest occurrence falls in the window.
    const RigClip* data = v->rig().clip(clip);
    if (!data) return;
    for (const SoundCue& cue : data->sound_cues)
        if (cue.sound_id == HOP_SOUND && cue_due(cue.time, data->duration, window_start, time)) play_jump();
}

std::string SheepAnimationAudio::hop_path() const {
    const OriginalSheep* s = sheep();
    const OriginalFlock* f = s ? s->flock_node() : nullptr;
    // A missing flock, guard or entry, or an empty path, falls through to the default.
    if (const OriginalDulo* g = f ? f->guard.get() : nullptr) {
        const auto entry = g->sounds.find(std::to_string(HOP_SOUND));
        if (entry != g->sounds.end() && !entry->second.empty()) return entry->second;
    }
    return DEFAULT_HOP;
}

void SheepAnimationAudio::play_jump() {
    OriginalCharacterAudio* p = voice();
    if (!p) return;
    const std::string path = hop_path();
    // The path is set only when it differs from the stream already loaded.
    if (!p->stream() || p->stream()->path() != path) p->set_stream_path(path);
    // A hop still sounding is left to finish, and the new cue is dropped.
    if (p->is_playing()) return;
    p->update_gain();
    p->play();
}

}  // namespace woolbane
