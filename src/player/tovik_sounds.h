#pragma once
// TovikSounds: the wolf's sound players and rules: one-shot sounds on the main player, loops on the
// loop player, the fading sneak steps, footsteps, the run's start and loop, and the pool of character
// sound players for clip cue sounds (never two of the same sound at once). Loaded sounds are cached
// by path.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/original_character_audio.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/rng.h"
#include "engine/scene/signal.h"

namespace woolbane {

class TovikController;

class TovikSounds {
public:
    static constexpr const char* FOOTSTEP = "assets/audio/sfx/footstep.wav";
    static constexpr const char* SNEAK_STEP = "assets/audio/sfx/sneak_step.wav";
    static constexpr const char* LAND = "assets/audio/sfx/land.wav";
    static constexpr const char* RUN_START = "assets/audio/sfx/run_start.wav";
    static constexpr const char* RUN_LOOP = "assets/audio/sfx/run_loop.wav";
    static constexpr float FOOTSTEP_INTERVAL = 0.44f;
    static constexpr int FOOTSTEP_PITCH_MIN = 12, FOOTSTEP_PITCH_MAX = 20, FOOTSTEP_PITCH_DIVISOR = 16;
    static constexpr float PLAYER_BASE_DB = -2.0f;   // sneak player and cue pool
    static constexpr float PLAYER_MAX_DISTANCE = 30.0f;
    static constexpr float LAND_PITCH_MIN = 0.95f, LAND_PITCH_MAX = 1.05f;
    static constexpr const char* LOOP_SUFFIX = "#loop";
    static constexpr const char* CUE_PLAYER_NAME = "AnimationSfx";   // pool players: AnimationSfx1, 2, ...

    explicit TovikSounds(TovikController& wolf) : wolf_(wolf) {}

    // Connects the end of the loop player's sound to the run sound rule.
    void connect_loop_player();

    void play_sfx(const std::string& path, float pitch = 1.0f);
    void play_loop_sfx(const std::string& path);
    void stop_loop_sfx();
    void play_animation_sfx(const std::string& path, bool native_falloff = false);
    // A cue's sound from the clip record's bank; ids without an entry are skipped.
    void play_cue(int sound_id, bool falloff);
    void handle_audio(double delta, bool moving, bool on_ground);

    // Entering RUN_START: the start sound once on the loop player, then the loop.
    void start_run_sound();
    // A run step: the loop goes on when the loop player has fallen silent.
    void keep_run_loop();
    void play_landing();
    // Stops the main, loop and sneak players and every cue player.
    void stop_all();
    void stop_sneak();

    const std::vector<engine::WeakRef<OriginalCharacterAudio>>& cue_pool() const { return pool_; }
    engine::Rng rng;

private:
    std::shared_ptr<engine::AudioStream> stream(const std::string& path, bool loop);
    void on_loop_finished();

    TovikController& wolf_;
    std::map<std::string, std::shared_ptr<engine::AudioStream>> cache_;
    std::vector<engine::WeakRef<OriginalCharacterAudio>> pool_;
    std::vector<std::string> pool_paths_;
};

}  // namespace woolbane
