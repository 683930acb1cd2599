#pragma once
// SceneLoadSource: where the loading screen gets its background scene loads. Each load is a job of
// its own, owned by the entry that started it, so a load that was given up can never be taken by a
// later entry. The game's source reads scenes on the engine's loader thread; tests give a stand-in
// that finishes when they say so.
#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace woolbane {

class SceneLoadSource {
public:
    enum class Status { Loading, Ready, Failed };

    class Job {
    public:
        virtual ~Job() = default;
        // Polled once per frame on the main thread.
        virtual Status status() const = 0;
        // The loaded scene's nodes, made on the calling (main) thread; nullptr when the load failed
        // or was already taken.
        virtual std::unique_ptr<engine::Node> take() = 0;
    };

    virtual ~SceneLoadSource() = default;
    // Starts loading an extension-less scene path; nullptr when the load cannot start.
    virtual std::unique_ptr<Job> start(const std::string& path) = 0;

    // The engine's background loader: a scene whose file cannot be found does not start.
    static std::unique_ptr<SceneLoadSource> background();
};

}  // namespace woolbane
