// Shared mesh loading: one Mesh per resolved path while someone holds it.
#include "engine/render/mesh_cache.h"

#include <map>
#include <mutex>

#include "engine/core/log.h"
#include "engine/render/mesh_file.h"
#include "engine/render/resource_file.h"

namespace engine {

namespace {
// Shares meshes through weak references keyed by resolved path, so the cache alone keeps no mesh
// alive. The mutex guards the map only: load looks up under it, reads the file without it, then
// locks again to store.
std::mutex cache_mutex;
std::map<std::string, std::weak_ptr<Mesh>>& cache() {
    static std::map<std::string, std::weak_ptr<Mesh>> c;
    return c;
}
}  // namespace

std::shared_ptr<Mesh> MeshCache::load(const std::string& path) {
    auto resolved = resource_file::resolve(path, ResourceKind::Mesh);
    if (!resolved) {
        Log::warning("MeshCache: missing mesh " + path);
        return nullptr;
    }
    {
        std::lock_guard lock(cache_mutex);
        if (auto hit = cache()[*resolved].lock()) return hit;
    }
    auto mesh = MeshFile::load(*resolved);
    if (!mesh) return nullptr;
    std::lock_guard lock(cache_mutex);
    auto& slot = cache()[*resolved];
    // Two threads can miss together and both read the file; the later one drops its copy and takes
    // the stored mesh.
    if (auto raced = slot.lock()) return raced;
    slot = mesh;
    return mesh;
}

void MeshCache::clear() {
    std::lock_guard lock(cache_mutex);
    cache().clear();
}

}  // namespace engine
