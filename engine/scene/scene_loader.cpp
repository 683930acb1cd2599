// SceneLoader: reads, validates and instances scene descriptions on the calling thread.
#include "engine/scene/scene_loader.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_description.h"

namespace engine {
namespace {
std::shared_ptr<const SceneDescription> describe(const std::string& text, const std::string& file) {
    std::vector<std::string> warnings;
    auto desc = SceneDescription::parse(text, file, SceneDescription::resource_sources(), warnings);
    // Only the first fault is worth reporting: the rest follow from it.
    if (!warnings.empty()) Log::warning(warnings.front());
    return desc;
}

std::unique_ptr<Node> build(const std::string& text, const std::string& file, const ClassRegistry* registry) {
    auto desc = describe(text, file);
    if (!desc) return nullptr;
    return desc->instantiate(registry ? *registry : ClassRegistry::instance());
}

// Descriptions of resource scenes, read once for as long as the mounted resources stay as they are:
// a model scene instanced a thousand times in a level is parsed once. Only good descriptions are
// kept (they are immutable); a bad file is read, and reported, again on its next load.
std::shared_ptr<const SceneDescription> cached_description(const std::string& file) {
    static std::mutex mutex;
    static uint64_t generation = 0;
    static std::map<std::string, std::shared_ptr<const SceneDescription>, std::less<>> cache;
    std::lock_guard lock(mutex);
    if (generation != ResourceFS::generation()) {
        cache.clear();
        generation = ResourceFS::generation();
    }
    if (const auto it = cache.find(file); it != cache.end()) return it->second;
    auto text = ResourceFS::read_text(file, DataLimits::SCENE_BYTES);
    if (!text) {
        Log::warning("Scene file '" + file + "' cannot be read");
        return nullptr;
    }
    auto desc = describe(*text, file);
    if (desc) cache.emplace(file, desc);
    return desc;
}
}  // namespace

std::optional<std::string> SceneLoader::resolve(std::string_view path) {
    auto confined = ResourceFS::confine(path);
    if (!confined) return std::nullopt;
    return ResourceFS::resolve(*confined, ResourceKind::Scene);
}

std::unique_ptr<Node> SceneLoader::load(std::string_view path, const ClassRegistry* registry) {
    auto file = resolve(path);
    if (!file) {
        Log::warning("Scene file '" + std::string(path) + "' not found");
        return nullptr;
    }
    auto desc = cached_description(*file);
    if (!desc) return nullptr;
    std::unique_ptr<Node> root = desc->instantiate(registry ? *registry : ClassRegistry::instance());
    if (root) mark_scene_path(*root, path);
    return root;
}

std::string SceneLoader::scene_path_of(const Node& root) {
    const Variant* value = root.get_meta(SCENE_PATH_META);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string();
}

void SceneLoader::mark_scene_path(Node& root, std::string_view path) { root.set_meta(SCENE_PATH_META, std::string(path)); }

std::unique_ptr<Node> SceneLoader::load_file(const std::string& disk_path, const ClassRegistry* registry) {
    std::ifstream in(disk_path, std::ios::binary);
    if (!in) {
        Log::warning("Scene file '" + disk_path + "' not found");
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        Log::warning("Scene file '" + disk_path + "' cannot be read");
        return nullptr;
    }
    return build(ss.str(), disk_path, registry);
}

std::unique_ptr<Node> SceneLoader::load_text(const std::string& text, const std::string& file_label,
                                             const ClassRegistry* registry) {
    return build(text, file_label, registry);
}

}  // namespace engine
