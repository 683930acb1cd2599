// BackgroundSceneLoad: scene file reading and parsing on a worker thread, instancing on the main thread.
#include "engine/scene/background_scene_load.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_description.h"
#include "engine/scene/scene_loader.h"

namespace engine {

namespace {
// Loads a scene in two halves: a worker thread finds, reads and parses the files, and take()
// builds the nodes on the caller's thread. The worker fills result_ and warnings_ before it stores
// the final status_, and take() joins it before touching either. Progress and status are atomics,
// so they can be polled meanwhile.
constexpr float READ_SHARE = 0.1f;   // progress once the main file is found
}  // namespace

BackgroundSceneLoad::BackgroundSceneLoad(std::string path) : path_(std::move(path)) {
    thread_ = std::thread([this] { run(); });
}

BackgroundSceneLoad::~BackgroundSceneLoad() {
    if (thread_.joinable()) thread_.join();
}

void BackgroundSceneLoad::report_progress(int done, int known) {
    // One of two files done gives 0.1 + 0.9 * 0.5 = 0.55; the max keeps a count of 0 from dividing
    // by zero.
    float p = READ_SHARE + (1.0f - READ_SHARE) * float(done) / float(std::max(known, 1));
    p = std::min(p, 0.99f);   // 1 only once the whole result is in place
    float cur = progress_.load(std::memory_order_relaxed);
    // The known count can grow while parsing: 1 of 4 would give 0.325 after 0.55, and is dropped
    // so that progress does not run backwards.
    if (p > cur) progress_.store(p, std::memory_order_release);
}

void BackgroundSceneLoad::run() {
    auto file = SceneLoader::resolve(path_);
    if (!file) {
        warnings_.push_back("Scene file '" + path_ + "' not found");
        status_.store(Status::Failed, std::memory_order_release);
        return;
    }
    auto text = ResourceFS::read_text(*file);
    if (!text) {
        warnings_.push_back("Scene file '" + *file + "' cannot be read");
        status_.store(Status::Failed, std::memory_order_release);
        return;
    }
    progress_.store(READ_SHARE, std::memory_order_release);
    SceneDescription::Sources sources = SceneDescription::resource_sources();
    sources.progress = [this](int done, int known) { report_progress(done, known); };
    result_ = SceneDescription::parse(*text, *file, sources, warnings_);
    if (result_) progress_.store(1.0f, std::memory_order_release);
    // Stored last, with release order, so whoever reads Ready or Failed also sees the finished
    // result and warnings.
    status_.store(result_ ? Status::Ready : Status::Failed, std::memory_order_release);
}

std::unique_ptr<Node> BackgroundSceneLoad::take(const ClassRegistry* registry) {
    if (thread_.joinable()) thread_.join();
    if (taken_) return nullptr;
    // Set before the result is looked at, so a failed load is also reported once and later calls
    // return quietly.
    taken_ = true;
    if (!warnings_.empty()) Log::warning(warnings_.front());
    if (!result_) return nullptr;
    auto node = result_->instantiate(registry ? *registry : ClassRegistry::instance());
    result_.reset();
    if (node) SceneLoader::mark_scene_path(*node, path_);
    return node;
}

}  // namespace engine
