// ViewTexture: sizing its render target.
#include "engine/render/view_texture.h"

#include <algorithm>

namespace engine {

void ViewTexture::set_size(int w, int h) {
    w = std::clamp(w, 1, 8192);
    h = std::clamp(h, 1, 8192);
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    bump_version();
}

}  // namespace engine
