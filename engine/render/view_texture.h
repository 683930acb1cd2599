#pragma once
// The target of an off-screen view; its pixels exist only on the GPU.
#include "engine/render/texture.h"

namespace engine {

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
