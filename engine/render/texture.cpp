// Texture identities and updates.
#include "engine/render/texture.h"

#include <algorithm>

namespace engine {

namespace {
std::atomic<uint64_t> next_texture_id{1};
}

Texture::Texture() : id_(next_texture_id++) {}

void ImageTexture::update(const Image& image) {
    image_ = image;
    bump_version();
}

void ViewTexture::set_size(int w, int h) {
    w = std::clamp(w, 1, 8192);
    h = std::clamp(h, 1, 8192);
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    bump_version();
}

}  // namespace engine
