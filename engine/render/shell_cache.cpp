// ShellCache: closed shells found ahead of a mesh's upload, kept for the version they were found for.
#include "engine/render/shell_cache.h"

#include "engine/render/mesh.h"

namespace engine {

// Finds closed shells per surface, either ahead of time through find or on demand in take, which
// hands each kept result out once. A kept result counts only while the mesh's version is
// unchanged.
ClosedShells ShellCache::shells_of(const Mesh& mesh, int surface) {
    const SurfaceArrays& a = mesh.surface(surface).arrays;
    return a.triangle_count() >= MIN_TRIANGLES ? ClosedShells::build(a) : ClosedShells();
}

void ShellCache::find(const Mesh& mesh) {
    Kept& k = kept_[mesh.id()];
    // Surfaces already taken still count as kept, so a repeated find at the same version does not
    // refill them.
    if (k.version == mesh.version() && k.surfaces.size() == size_t(mesh.surface_count())) return;
    k.version = mesh.version();
    k.surfaces.clear();
    for (int i = 0; i < mesh.surface_count(); ++i) k.surfaces.emplace_back(shells_of(mesh, i));
}

ClosedShells ShellCache::take(const Mesh& mesh, int surface) {
    auto it = kept_.find(mesh.id());
    // A negative surface becomes a huge size_t and also fails the range test.
    if (it == kept_.end() || it->second.version != mesh.version() || size_t(surface) >= it->second.surfaces.size() ||
        !it->second.surfaces[size_t(surface)])
        return shells_of(mesh, surface);
    ClosedShells out = std::move(*it->second.surfaces[size_t(surface)]);
    // A moved-from optional still holds a value, so it is reset to make a second take search
    // again.
    it->second.surfaces[size_t(surface)].reset();
    return out;
}

}  // namespace engine
