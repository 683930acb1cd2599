// ImageTexture: replacing its content.
#include "engine/render/image_texture.h"

namespace engine {

void ImageTexture::update(const Image& image) {
    image_ = image;
    bump_version();
}

}  // namespace engine
