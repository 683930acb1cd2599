#pragma once
// Image: a CPU picture in RGBA8, row 0 at the top. Pixels and whole rows can be read and written,
// and regions copied between images (the texture scroll moves rows this way).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height, uint32_t fill_rgba = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<uint8_t>& data() const { return data_; }
    std::vector<uint8_t>& data() { return data_; }

    // Pixels as 0xRRGGBBAA; out-of-range reads give 0 and writes are ignored.
    uint32_t get_pixel(int x, int y) const;
    void set_pixel(int x, int y, uint32_t rgba);
    Color get_color(int x, int y) const;
    void set_color(int x, int y, const Color& c);

    // Row y as width*4 bytes; an empty span when y is out of range.
    std::span<const uint8_t> row(int y) const;
    std::span<uint8_t> row(int y);
    // Copies `bytes` (up to a row's length) into row y starting at column x0.
    void set_row(int y, std::span<const uint8_t> bytes, int x0 = 0);

    // Copies the region (sx, sy, w, h) of `src` to (dx, dy) of this image, clipped to both.
    void blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
    void fill(uint32_t rgba);

    // PNG only, through libpng; any channel count becomes RGBA8. The header's size is checked against
    // the texture budget (DataLimits::IMAGE_PIXELS) before any pixel is decoded, and the pixels are
    // decoded straight into the image. `source` names the file in warnings.
    static std::optional<Image> decode_png(const std::vector<uint8_t>& bytes, const std::string& source);
    static std::optional<Image> load(const std::string& path);   // resource path or plain file
    std::vector<uint8_t> encode_png() const;
    bool save_png(const std::string& path) const;                 // plain file path

    void flip_vertical();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> data_;
};

}  // namespace engine
