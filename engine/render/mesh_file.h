#pragma once
// MeshFile: the engine's binary mesh format ".wmesh" (layout in docs/formats.md). Reading is bounds
// checked: a truncated or corrupt file gives nullptr and one warning naming the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class MeshFile {
public:
    static constexpr char MAGIC[4] = {'W', 'M', 'S', 'H'};
    static constexpr uint32_t VERSION = 1;

    static std::vector<uint8_t> encode(const Mesh& mesh);
    static std::shared_ptr<Mesh> decode(const std::vector<uint8_t>& bytes, const std::string& source);
    static bool save(const Mesh& mesh, const std::string& path);   // plain file path
    static std::shared_ptr<Mesh> load(const std::string& path);     // resource path or plain file
};

}  // namespace engine
