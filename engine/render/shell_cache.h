#pragma once
// ShellCache: the closed shells (ClosedShells) of meshes' surfaces, kept by mesh and version until
// the renderer uploads them. Finding them is the costly part of a mesh's first upload, so the render
// module finds them ahead, while the window is still opening, and the first frame does not wait for
// them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/closed_shells.h"

namespace engine {

class Mesh;

class ShellCache {
public:
    // Smaller surfaces are drawn whole: skipping their far faces saves less than the extra draws cost.
    static constexpr size_t MIN_TRIANGLES = 64;

    // Finds and keeps the shells of every surface of `mesh` as it is now, unless they are kept already.
    void find(const Mesh& mesh);
    // The shells of surface `surface` of `mesh` as it is now: the kept ones, given up, or found now.
    ClosedShells take(const Mesh& mesh, int surface);
    void clear() { kept_.clear(); }
    size_t kept_meshes() const { return kept_.size(); }

private:
    static ClosedShells shells_of(const Mesh& mesh, int surface);

    struct Kept {
        uint64_t version = 0;
        std::vector<std::optional<ClosedShells>> surfaces;
    };
    std::unordered_map<uint64_t, Kept> kept_;   // by mesh id
};

}  // namespace engine
