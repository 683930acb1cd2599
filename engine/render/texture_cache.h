#pragma once
// Textures loaded from PNG resources, once per path and shared.
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

class TextureCache {
public:
    // Extension-less paths resolve as textures; nullptr (with a warning) when the file is missing or bad.
    static std::shared_ptr<ImageTexture> load(const std::string& path);
    static void clear();
};

}  // namespace engine
