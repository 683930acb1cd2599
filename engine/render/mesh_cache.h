#pragma once
// Meshes loaded once per resolved path and shared by every user.
#include <memory>
#include <string>

#include "engine/render/mesh.h"

namespace engine {

class MeshCache {
public:
    // Extension-less paths resolve as meshes; nullptr (with a warning) when missing or invalid.
    static std::shared_ptr<Mesh> load(const std::string& path);
    static void clear();
};

}  // namespace engine
