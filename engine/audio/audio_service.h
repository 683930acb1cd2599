#pragma once
// AudioService: the tree's sound players, brought up to date once per frame after the frame's update:
// positional gains follow the listener, paused players hold still, and the players whose sound ended
// report it. Before the frame's updates it tells the audio server that the frame's time passes.
// Reached as tree.service<AudioService>(); players register themselves.
#include <vector>

#include "engine/scene/scene_tree.h"

namespace engine {

class AudioService : public TreeService {
public:
    // What a player offers the service.
    class Client {
    public:
        virtual ~Client() = default;
        // The frame's time passes; true when the sound ended in this update.
        virtual bool audio_update(double delta) = 0;
        // Emits the player's `finished` (after every player has been updated).
        virtual void audio_finished() = 0;
    };

    explicit AudioService(SceneTree&) {}

    void add(Client* client);
    void remove(Client* client);
    int client_count() const;

    void before_frame(double delta) override;
    void after_frame(double delta) override;

private:
    std::vector<Client*> clients_;
    bool iterating_ = false;
};

}  // namespace engine
