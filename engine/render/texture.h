#pragma once
// Textures: what materials and screen drawing sample. The kinds (ImageTexture, ViewTexture) have
// their own headers, included at the end so that this header alone sees every kind.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace engine {

class Texture {
public:
    Texture();
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    virtual int width() const = 0;
    virtual int height() const = 0;
    Vec2 size() const { return Vec2(float(width()), float(height())); }

    // The resource path the texture was loaded from ("" when made in code).
    const std::string& resource_path() const { return resource_path_; }
    void set_resource_path(std::string path) { resource_path_ = std::move(path); }

    // Identity and content version, for renderers that keep GPU copies.
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

protected:
    void bump_version() { ++version_; }

private:
    std::string resource_path_;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine

// Every texture kind, for code that includes only this header.
#include "engine/render/image_texture.h"
#include "engine/render/view_texture.h"
