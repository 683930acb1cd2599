// SequenceSoundPool: the duplicate rule, the idle player, the round robin and new players.
#include "cinematics/sequence_sound_pool.h"

namespace woolbane {

// Dead entries go first, so every slot looked at afterwards has a live player and the returned
// slot does too; `play` relies on this.
SequenceSoundPool::Slot* SequenceSoundPool::free_slot() {
    // A player freed with its owner's children is dropped from the list.
    std::erase_if(slots_, [](const Slot& s) { return !s.player; });
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
        if (!it->player->is_playing()) return &*it;
    }
    // Reaching this point means that every player is busy. At the cap the cursor picks the one to
    // cut off, moving on each time so that the same slot is not always the victim.
    if (int(slots_.size()) >= MAX_CINEMATIC_SOUNDS) {
        Slot& stolen = slots_[size_t(cursor_ % int(slots_.size()))];
        cursor_ = (cursor_ + 1) % MAX_CINEMATIC_SOUNDS;
        stolen.player->stop();
        return &stolen;
    }
    // The owner node holds the player and the slot only a weak reference, which is why slots can
    // go dead.
    auto* player = owner_.add_new_child<engine::AudioPlayer3D>("CinematicSound");
    player->set_max_distance(MAX_DISTANCE);
    slots_.push_back({engine::WeakRef<engine::AudioPlayer3D>(player), "", -1});
    return &slots_.back();
}

bool SequenceSoundPool::play(const std::string& actor, int id, const std::string& path, const engine::Vec3& at) {
    // The same sound of the same actor is not started again while it still plays.
    for (const Slot& s : slots_) {
        if (s.player && s.player->is_playing() && s.id == id && s.actor == actor) return false;
    }
    Slot* slot = free_slot();
    engine::AudioPlayer3D* player = slot->player.get();
    player->set_global_position(at);
    slot->actor = actor;
    slot->id = id;
    player->set_stream_path(path);
    player->play();
    return true;
}

void SequenceSoundPool::stop_all() {
    // The slots stay in the list, so their players can be used again.
    for (const Slot& s : slots_) {
        if (s.player) s.player->stop();
    }
}

}  // namespace woolbane
