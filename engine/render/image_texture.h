#pragma once
// A texture that holds its CPU image and can be updated from a new one.
#include <memory>
#include <utility>

#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace engine {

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
    // Changes the content in place (a glyph atlas adds glyphs this way); refreshed like update().
    template <typename Edit>
    void modify(Edit&& edit) {
        edit(image_);
        bump_version();
    }

private:
    Image image_;
};

}  // namespace engine
