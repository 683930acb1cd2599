// Per-frame update of the tree's sound players.
#include "engine/audio/audio_service.h"

#include <algorithm>

#include "engine/audio/audio_server.h"

namespace engine {

void AudioService::add(Client* client) {
    if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) clients_.push_back(client);
}

void AudioService::remove(Client* client) {
    auto it = std::find(clients_.begin(), clients_.end(), client);
    if (it == clients_.end()) return;
    // A player may leave while the service walks the list (a finished slot frees it): blank it then.
    if (iterating_) *it = nullptr;
    else clients_.erase(it);
}

int AudioService::client_count() const {
    return int(std::count_if(clients_.begin(), clients_.end(), [](Client* c) { return c != nullptr; }));
}

void AudioService::before_frame(double delta) { AudioServer::pass_time(delta); }

void AudioService::after_frame(double delta) {
    iterating_ = true;
    std::vector<Client*> ended;
    for (size_t i = 0; i < clients_.size(); ++i) {
        if (clients_[i] && clients_[i]->audio_update(delta)) ended.push_back(clients_[i]);
    }
    for (Client* c : ended) {
        // Skip players that an earlier slot removed.
        if (std::find(clients_.begin(), clients_.end(), c) != clients_.end()) c->audio_finished();
    }
    iterating_ = false;
    std::erase(clients_, nullptr);
}

}  // namespace engine
