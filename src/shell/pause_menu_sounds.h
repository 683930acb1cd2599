#pragma once
// PauseMenuSounds: the pause menu's three interface sounds, "move", "confirm" and "cancel", read from
// `sounds` of assets/ui/pause/source.json (each kind an object with the `path` of its sound). Each
// kind gets a player of its own under the menu that keeps playing while the game is paused. A kind
// that is missing or not of that shape is silent, with one warning naming the file and the field.
#include <array>
#include <string>
#include <string_view>

#include "engine/scene/node.h"

namespace engine {
class AudioPlayer;
}

namespace woolbane {

class PauseMenuSounds {
public:
    static constexpr const char* SOURCE_PATH = "assets/ui/pause/source.json";
    static constexpr const char* SOUNDS_KEY = "sounds";
    static constexpr const char* PATH_KEY = "path";
    static constexpr std::array<const char*, 3> KINDS{"move", "confirm", "cancel"};

    // Reads the table and adds the players under `owner` (once).
    void attach(engine::Node& owner);
    // Plays the kind's sound from its start; an unknown or silent kind does nothing.
    void play(std::string_view kind);

    // The sound path of a kind ("" when silent), and its player (nullptr when silent or not attached).
    const std::string& path(std::string_view kind) const;
    engine::AudioPlayer* player(std::string_view kind) const;

private:
    static int index_of(std::string_view kind);
    void read_table();

    std::array<std::string, KINDS.size()> paths_;
    std::array<engine::WeakRef<engine::AudioPlayer>, KINDS.size()> players_;
    bool attached_ = false;
};

}  // namespace woolbane
