// Starting and stopping the audio server for a run of the application.
#include "engine/audio/audio_module.h"

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_stream.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_tree.h"

namespace engine {

namespace {

class AudioModule : public AppModule {
public:
    const char* name() const override { return "audio"; }
    // Starts after the render module, whose window opens on a thread of its own meanwhile.
    int order() const override { return 200; }

    bool init(SceneTree& tree, const AppOptions& options) override {
        // No sound device is not an error: the game runs silently with the same timing.
        AudioServer::init(options.headless ? AudioDriver::Null : AudioDriver::Device);
        tree.service<AudioService>();
        return true;
    }

    void shutdown() override {
        AudioStream::clear_cache();
        AudioServer::shutdown();
    }
};

}  // namespace

std::unique_ptr<AppModule> make_audio_module(const AppOptions&) { return std::make_unique<AudioModule>(); }

void register_audio_classes(ClassRegistry& registry) {
    registry.register_type<AudioPlayer>("AudioPlayer");
    registry.register_type<AudioPlayer3D>("AudioPlayer3D");
}

}  // namespace engine
