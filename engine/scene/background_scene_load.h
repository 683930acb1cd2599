#pragma once
// BackgroundSceneLoad: reads and validates a scene description (and the files it instances) on a
// thread of its own; progress() can be polled from the main thread. take() creates the nodes on the
// calling (main) thread and reports the load's warnings there.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/node.h"

namespace engine {

class ClassRegistry;
class SceneDescription;

class BackgroundSceneLoad {
public:
    enum class Status { Loading, Ready, Failed };

    // Starts loading an extension-less scene path at once.
    explicit BackgroundSceneLoad(std::string path);
    ~BackgroundSceneLoad();   // waits for the thread
    BackgroundSceneLoad(const BackgroundSceneLoad&) = delete;
    BackgroundSceneLoad& operator=(const BackgroundSceneLoad&) = delete;

    const std::string& path() const { return path_; }
    float progress() const { return progress_.load(std::memory_order_acquire); }   // 0..1; 1 once read and parsed
    Status status() const { return status_.load(std::memory_order_acquire); }
    bool done() const { return status() != Status::Loading; }

    // Waits if needed, then instances the scene; nullptr when it failed (the warning is logged here).
    // A second call returns nullptr.
    std::unique_ptr<Node> take(const ClassRegistry* registry = nullptr);

private:
    void run();
    void report_progress(int done, int known);

    std::string path_;
    std::atomic<float> progress_{0.0f};
    std::atomic<Status> status_{Status::Loading};
    std::shared_ptr<const SceneDescription> result_;   // written by the thread before status_
    std::vector<std::string> warnings_;                // likewise
    bool taken_ = false;
    std::thread thread_;
};

}  // namespace engine
