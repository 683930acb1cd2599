// Shared texture loading: one ImageTexture per resolved path while someone holds it.
#include "engine/render/texture_cache.h"

#include <map>
#include <mutex>

#include "engine/core/log.h"
#include "engine/render/resource_file.h"

namespace engine {

namespace {
// Hands out one shared ImageTexture per resolved path. load looks for a living entry and otherwise
// decodes the file and stores a weak reference, so the cache itself keeps no texture alive.
// cache_mutex guards each use of the map but is not held during decoding, so one slow file does
// not block other loads.
std::mutex cache_mutex;
std::map<std::string, std::weak_ptr<ImageTexture>>& cache() {
    static std::map<std::string, std::weak_ptr<ImageTexture>> c;
    return c;
}
}  // namespace

std::shared_ptr<ImageTexture> TextureCache::load(const std::string& path) {
    auto resolved = resource_file::resolve(path, ResourceKind::Texture);
    if (!resolved) {
        Log::warning("Texture: missing texture " + path);
        return nullptr;
    }
    {
        std::lock_guard lock(cache_mutex);
        if (auto hit = cache()[*resolved].lock()) return hit;
    }
    auto image = Image::load(*resolved);
    if (!image) return nullptr;
    auto tex = ImageTexture::create(std::move(*image));
    tex->set_resource_path(*resolved);
    std::lock_guard lock(cache_mutex);
    auto& slot = cache()[*resolved];
    // Another thread may have stored this path during the decoding; its texture wins and this copy
    // is dropped, so both callers share one.
    if (auto raced = slot.lock()) return raced;
    slot = tex;
    return tex;
}

void TextureCache::clear() {
    std::lock_guard lock(cache_mutex);
    cache().clear();
}

}  // namespace engine
