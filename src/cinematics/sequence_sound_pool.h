#pragma once
// SequenceSoundPool: the positional players of one movie's sound events, at most
// MAX_CINEMATIC_SOUNDS, made under the movie on demand and reused. A sound already playing for the
// same actor is not started twice; the last idle player is reused first, and when all of them are
// busy the one at a round-robin cursor is stopped and taken. A player is placed where the actor
// stands when its sound starts; it does not follow.
#include <string>
#include <vector>

#include "engine/audio/audio_player_3d.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

class SequenceSoundPool {
public:
    static constexpr int MAX_CINEMATIC_SOUNDS = 8;
    static constexpr float MAX_DISTANCE = 50.0f;   // metres a movie's sound carries

    struct Slot {
        engine::WeakRef<engine::AudioPlayer3D> player;
        std::string actor;
        int id = -1;
    };

    // Players are made as children of `owner`.
    explicit SequenceSoundPool(engine::Node& owner) : owner_(owner) {}

    // Starts sound `id` (file `path`) for `actor` at `at`; false when the same sound already plays
    // for that actor.
    bool play(const std::string& actor, int id, const std::string& path, const engine::Vec3& at);
    void stop_all();
    const std::vector<Slot>& slots() const { return slots_; }

private:
    Slot* free_slot();

    engine::Node& owner_;
    std::vector<Slot> slots_;
    int cursor_ = 0;
};

}  // namespace woolbane
