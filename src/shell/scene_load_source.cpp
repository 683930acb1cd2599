// SceneLoadSource: the engine's background scene load behind the loading screen's interface.
#include "shell/scene_load_source.h"

#include "engine/scene/background_scene_load.h"
#include "engine/scene/scene_loader.h"

namespace woolbane {

namespace {
// Adapts the engine's background scene load to the loading screen's interface. The source checks
// the path and makes one job per load; the job translates the engine's status and hands over the
// finished scene through take.
class BackgroundJob : public SceneLoadSource::Job {
public:
    explicit BackgroundJob(const std::string& path) : load_(path) {}
    SceneLoadSource::Status status() const override {
        switch (load_.status()) {
            case engine::BackgroundSceneLoad::Status::Loading: return SceneLoadSource::Status::Loading;
            case engine::BackgroundSceneLoad::Status::Ready: return SceneLoadSource::Status::Ready;
            // Failed shares the return below the switch, so a status matching no case also counts
            // as a failure.
            case engine::BackgroundSceneLoad::Status::Failed: break;
        }
        return SceneLoadSource::Status::Failed;
    }
    std::unique_ptr<engine::Node> take() override { return load_.take(); }

private:
    engine::BackgroundSceneLoad load_;
};

class BackgroundSource : public SceneLoadSource {
public:
    std::unique_ptr<Job> start(const std::string& path) override {
        // A path that does not resolve gives null instead of a job, so callers must test the
        // result before asking for its status.
        if (!engine::SceneLoader::resolve(path)) return nullptr;
        return std::make_unique<BackgroundJob>(path);
    }
};
}  // namespace

std::unique_ptr<SceneLoadSource> SceneLoadSource::background() { return std::make_unique<BackgroundSource>(); }

}  // namespace woolbane
