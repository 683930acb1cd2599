#pragma once
// ScreenCover: the part of the window that a frame's screen layers leave to be seen. Opaque filled
// rectangles that run from one edge of the window to the other along a side (the black bars of a 4:3
// picture, or of a letterbox) hide whatever the views draw beneath them, so the views need draw only
// the rectangle between the bars. Only pixels whose centres lie inside such a bar count as hidden.
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/render/pixel_rect.h"

namespace engine {

class ScreenCover {
public:
    // What the commands of every layer drawn over the views leave visible of a window of `window`
    // pixels: the whole window when nothing covers an edge, an empty rectangle when bars cover it all.
    static PixelRect visible_part(glm::ivec2 window, const std::vector<const std::vector<CanvasCommand>*>& layers);

    // Whether the command paints every pixel of its rectangle with one opaque colour.
    static bool paints_opaque_rect(const CanvasCommand& c);
};

}  // namespace engine
