// The wolf's sounds: players, footsteps, sneak steps, run sounds and the cue pool.
#include "player/tovik_sounds.h"

#include <cmath>

#include "engine/io/resource_fs.h"
#include "player/step_rules.h"
#include "player/tovik_controller.h"

namespace woolbane {

namespace {

// Linear volume -> decibels (silence as a very low level).
float linear_to_db(float v) { return v > 0.0f ? 20.0f * std::log10(v) : -80.0f; }

}  // namespace

// Looping and plain versions of one file live under separate keys: footstep.wav asked for with
// loop is cached as "assets/audio/sfx/footstep.wav#loop". An empty path, a missing file or a
// failed load gives nullptr and is not cached, so the next call tries again.
std::shared_ptr<engine::AudioStream> TovikSounds::stream(const std::string& path, bool loop) {
    const std::string key = loop ? path + LOOP_SUFFIX : path;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (path.empty() || !engine::ResourceFS::exists(path)) return nullptr;
    std::shared_ptr<engine::AudioStream> s = engine::AudioStream::load(path);
    if (s && loop) {
        // The loop flag goes on a duplicate, so the stream that load() returned keeps its own
        // setting.
        s = s->duplicate();
        s->set_loop(true);
    }
    if (s) cache_[key] = s;
    return s;
}

void TovikSounds::connect_loop_player() {
    // The handler captures this, so this object has to exist for as long as the signal can fire.
    if (engine::AudioPlayer3D* loop = wolf_.loop_audio_player())
        loop->finished.connect(&wolf_, [this] { on_loop_finished(); });
}

// One-shot sounds share the main player, so a new one takes the place of the one before. Without a
// player in the tree or a stream, nothing changes.
void TovikSounds::play_sfx(const std::string& path, float pitch) {
    engine::AudioPlayer3D* player = wolf_.audio_player();
    if (!player || !player->is_inside_tree()) return;
    auto s = stream(path, false);
    if (!s) return;
    player->set_stream(s);
    player->set_pitch_scale(pitch);
    player->play();
}

void TovikSounds::play_loop_sfx(const std::string& path) {
    engine::AudioPlayer3D* player = wolf_.loop_audio_player();
    if (!player) return;
    auto s = stream(path, true);
    if (!s) return;
    // stream() hands out the same cached pointer for a path, so asking again for the loop already
    // running neither swaps the stream nor restarts it.
    if (player->stream() != s) player->set_stream(s);
    if (!player->is_playing()) player->play();
}

void TovikSounds::stop_loop_sfx() {
    if (engine::AudioPlayer3D* player = wolf_.loop_audio_player()) player->stop();
}

void TovikSounds::play_animation_sfx(const std::string& path, bool native_falloff) {
    auto s = stream(path, false);
    if (!s) return;
    // The same sound never doubles.
    for (size_t i = 0; i < pool_.size(); ++i)
        if (OriginalCharacterAudio* p = pool_[i].get(); p && p->is_playing() && pool_paths_[i] == path) return;
    OriginalCharacterAudio* chosen = nullptr;
    size_t chosen_index = 0;
    // The search runs from the back, so with players 0 and 2 idle, 2 is taken. Entries whose
    // player is gone are skipped but stay in the pool, which keeps the indices of pool_ and
    // pool_paths_ in step.
    for (size_t i = pool_.size(); i-- > 0;) {
        OriginalCharacterAudio* p = pool_[i].get();
        if (p && !p->is_playing()) {
            chosen = p;
            chosen_index = i;
            break;
        }
    }
    if (!chosen) {
        // Each pool player gets a name of its own, so siblings never clash.
        chosen = wolf_.add_new_child<OriginalCharacterAudio>(std::string(CUE_PLAYER_NAME) + std::to_string(pool_.size() + 1));
        // Both lists grow together. Entries are never removed, so the size used in the player's
        // name only rises and no number comes twice.
        pool_.emplace_back(chosen);
        pool_paths_.push_back(path);
        chosen_index = pool_.size() - 1;
    }
    // With the falloff the cue fades linearly from the active camera; without it, ordinary distance
    // attenuation up to 30 m.
    chosen->configure_native(native_falloff, PLAYER_BASE_DB);
    chosen->set_stream(s);
    // A reused player still carries its former path; without this line the test for doubles would
    // compare against the wrong sound.
    pool_paths_[chosen_index] = path;
    chosen->play();
}

void TovikSounds::play_cue(int sound_id, bool falloff) {
    if (const TovikRunData::Sound* sound = wolf_.run_data.sound(sound_id)) play_animation_sfx(sound->path, falloff);
}

// Walking and sneaking share footstep_timer. In the air the timer is left as it stands, so the
// count goes on after landing.
void TovikSounds::handle_audio(double delta, bool moving, bool on_ground) {
    if (!on_ground) return;
    const WolfState s = wolf_.current_state();
    if ((s == WolfState::WALK || wolf_.elastic_pull_controller) && moving) {
        wolf_.footstep_timer += float(delta);
        // The timer restarts from zero and drops the overshoot: with steps of 1/60 s the sound
        // comes on the 27th step, after 0.45 s.
        if (wolf_.footstep_timer >= FOOTSTEP_INTERVAL) {
            wolf_.footstep_timer = 0.0f;
            // A draw of 12 gives pitch 0.75, 16 gives 1.0 and 20 gives 1.25.
            play_sfx(FOOTSTEP, float(rng.randi_range(FOOTSTEP_PITCH_MIN, FOOTSTEP_PITCH_MAX)) / FOOTSTEP_PITCH_DIVISOR);
        }
        return;
    }
    if (s != WolfState::SNEAK || !moving) return;
    wolf_.footstep_timer += float(delta);
    const TovikClipPlayer* clips = wolf_.clip_player();
    std::string clip = clips ? clips->current_clip() : std::string();
    if (!clips || !clips->has_clip(clip)) clip = "sneak";
    const float interval = StepRules::step_interval(clips ? clips->clip_length(clip) : 0.0f);
    // Nothing here sets sneak_step_count back, so after SNEAK_STEPS steps the sneaking stays
    // silent until the count is reset elsewhere.
    if (wolf_.sneak_step_count < StepRules::SNEAK_STEPS && wolf_.footstep_timer >= interval) {
        wolf_.footstep_timer = 0.0f;
        engine::AudioPlayer3D* sneak = wolf_.sneak_audio_player();
        auto step = StepRules::sneak_step(wolf_.sneak_step_count);
        if (sneak && step && !sneak->is_playing()) {
            if (auto st = stream(SNEAK_STEP, false)) {
                sneak->set_stream(st);
                sneak->set_pitch_scale(step->pitch);
                // The step's linear volume becomes an offset on the base level: 0.5 is about -6
                // dB, so the player is set to about -8 dB.
                sneak->set_volume_db(PLAYER_BASE_DB + linear_to_db(step->volume));
                sneak->play();
            }
        }
        // The step counts even when its sound was skipped because the player was busy, so the
        // sequence keeps pace with time and not with sounds heard.
        ++wolf_.sneak_step_count;
    }
}

// The start sound is a plain stream on the loop player, so it ends by itself, and
// on_loop_finished() then begins the loop. If it cannot be loaded, the loop player stays silent
// and keep_run_loop() begins the loop instead.
void TovikSounds::start_run_sound() {
    stop_loop_sfx();
    if (engine::AudioPlayer3D* main = wolf_.audio_player()) main->stop();
    engine::AudioPlayer3D* loop = wolf_.loop_audio_player();
    if (!loop) return;
    if (auto s = stream(RUN_START, false)) {
        loop->set_stream(s);
        loop->play();
    }
}

void TovikSounds::keep_run_loop() {
    engine::AudioPlayer3D* loop = wolf_.loop_audio_player();
    if (loop && !loop->is_playing() && is_run_state(wolf_.current_state())) play_loop_sfx(RUN_LOOP);
}

void TovikSounds::on_loop_finished() {
    if (is_run_state(wolf_.current_state())) play_loop_sfx(RUN_LOOP);
}

void TovikSounds::play_landing() { play_sfx(LAND, rng.randf_range(LAND_PITCH_MIN, LAND_PITCH_MAX)); }

void TovikSounds::stop_sneak() {
    if (engine::AudioPlayer3D* sneak = wolf_.sneak_audio_player()) sneak->stop();
}

// Cue players are stopped but stay in the pool, ready for play_animation_sfx() to reuse.
void TovikSounds::stop_all() {
    stop_loop_sfx();
    stop_sneak();
    if (engine::AudioPlayer3D* main = wolf_.audio_player()) main->stop();
    for (auto& p : pool_)
        if (OriginalCharacterAudio* player = p.get()) player->stop();
}

}  // namespace woolbane
