#pragma once
// Textures: what materials and screen drawing sample. An ImageTexture holds its CPU image and can be
// updated from a new one; a ViewTexture is the picture an off-screen view renders into.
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

class ImageTexture : public Texture {
public:
    ImageTexture() = default;
    explicit ImageTexture(Image image) : image_(std::move(image)) {}
    static std::shared_ptr<ImageTexture> create(Image image) { return std::make_shared<ImageTexture>(std::move(image)); }

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    const Image& image() const { return image_; }
    // Replaces the content (any size); the GPU copy is refreshed before the next draw.
    void update(const Image& image);

private:
    Image image_;
};

// The target of an off-screen view; its pixels exist only on the GPU.
class ViewTexture : public Texture {
public:
    int width() const override { return width_; }
    int height() const override { return height_; }
    void set_size(int w, int h);
    // Counts renders into it; renderers bump it after each render.
    void mark_rendered() { bump_version(); }

private:
    int width_ = 1;
    int height_ = 1;
};

}  // namespace engine
