// The non-positional sound player node.
#include "engine/audio/audio_player.h"

#include <nlohmann/json.hpp>

#include "engine/audio/player_lifecycle.h"

namespace engine {

AudioPlayer::~AudioPlayer() { PlayerLifecycle::forget(*this, *this); }

void AudioPlayer::on_enter_tree() {
    // Playback starts here only when the shared enter step returns true; otherwise entering the
    // tree leaves play() uncalled.
    if (PlayerLifecycle::enter(*this, *this, voice_, autoplay_, autoplayed_)) play();
}

void AudioPlayer::on_exit_tree() { PlayerLifecycle::exit(*this, *this, voice_); }

// Passing the negated can_process() is what holds a pausable player still while the tree is
// paused.
bool AudioPlayer::audio_update(double delta) { return voice_.update(delta, !can_process()); }

void AudioPlayer::apply_settings(const nlohmann::json& s) {
    Node::apply_settings(s);
    PlayerLifecycle::read_settings(s, *this, voice_, autoplay_);
}

}  // namespace engine
