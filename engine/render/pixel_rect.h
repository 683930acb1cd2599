#pragma once
// PixelRect: a rectangle of whole pixels, x and y from the top left corner of the window.
namespace engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect& o) const = default;
};

}  // namespace engine
