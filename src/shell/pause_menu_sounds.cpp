// PauseMenuSounds: the sound table and its players.
#include "shell/pause_menu_sounds.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_player.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"

namespace woolbane {

namespace {
// Maps each sound kind to one index shared by the name, path and player arrays. Attaching reads
// the JSON table into the paths and then makes a player for each path that is not empty; play and
// both lookups go through the same index. Until attach has run, playing does nothing.
const std::string NO_PATH;
}

int PauseMenuSounds::index_of(std::string_view kind) {
    for (size_t i = 0; i < KINDS.size(); ++i)
        if (kind == KINDS[i]) return int(i);
    return -1;
}

void PauseMenuSounds::read_table() {
    const std::optional<nlohmann::json> source = engine::JsonAccess::read_resource(SOURCE_PATH);
    if (!source || !source->is_object()) return;   // the reader has said why
    const auto sounds = source->find(SOUNDS_KEY);
    if (sounds == source->end()) {
        engine::Log::warning(std::string(SOURCE_PATH) + ": field '" + SOUNDS_KEY + "' is missing; the pause menu is silent");
        return;
    }
    if (!sounds->is_object()) {
        engine::Log::warning(std::string(SOURCE_PATH) + ": field '" + SOUNDS_KEY + "' is not an object; the pause menu is silent");
        return;
    }
    for (size_t i = 0; i < KINDS.size(); ++i) {
        const auto entry = sounds->find(KINDS[i]);
        const std::string field = std::string(SOUNDS_KEY) + "." + KINDS[i] + "." + PATH_KEY;
        // Stays null unless the entry is an object whose path is a string, so the one test below
        // covers a missing kind, a wrong type and an empty text.
        const nlohmann::json* path = nullptr;
        if (entry != sounds->end() && entry->is_object())
            if (const auto p = entry->find(PATH_KEY); p != entry->end() && p->is_string()) path = &*p;
        if (!path || path->get_ref<const std::string&>().empty()) {
            engine::Log::warning(std::string(SOURCE_PATH) + ": field '" + field + "' is missing or not a text; that sound is silent");
            continue;
        }
        paths_[i] = path->get<std::string>();
    }
}

void PauseMenuSounds::attach(engine::Node& owner) {
    if (attached_) return;
    // Set before the table is read, so a failed read is not tried again and a second call cannot
    // add duplicate players.
    attached_ = true;
    read_table();
    for (size_t i = 0; i < KINDS.size(); ++i) {
        if (paths_[i].empty()) continue;
        auto player = std::make_unique<engine::AudioPlayer>(std::string("Sound_") + KINDS[i]);
        // The menu's sounds play while the game is paused.
        player->set_process_mode(engine::ProcessMode::Always);
        player->set_stream_path(paths_[i]);
        // The owner node holds the player and this class keeps only a weak reference, so once the
        // player is freed the lookup gives null and play does nothing.
        players_[i] = static_cast<engine::AudioPlayer*>(owner.add_child(std::move(player)));
    }
}

void PauseMenuSounds::play(std::string_view kind) {
    if (engine::AudioPlayer* p = player(kind)) p->play();
}

const std::string& PauseMenuSounds::path(std::string_view kind) const {
    const int i = index_of(kind);
    // The result is a reference, so an unknown kind needs a string that outlives the call.
    return i < 0 ? NO_PATH : paths_[size_t(i)];
}

engine::AudioPlayer* PauseMenuSounds::player(std::string_view kind) const {
    const int i = index_of(kind);
    return i < 0 ? nullptr : players_[size_t(i)].get();
}

}  // namespace woolbane
