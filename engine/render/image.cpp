// Image: RGBA8 pixel access, row copies, blits and PNG decoding/encoding.
#include "engine/render/image.h"

#include <algorithm>
#include <cstring>

#include <png.h>
#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/render/resource_file.h"

namespace engine {

namespace {
// Pixels live in one tightly packed byte vector, four bytes each in R, G, B, A order, and the
// pixel, row and blit code finds its place by the same offset, (y * width + x) * 4. That holds
// only while the vector's size matches width and height, so the constructor and the PNG decoder
// set the three together. Loading runs from path lookup through a size-limited read to decoding,
// and saving goes through the encoder to a plain file. Failed reads and decodes log a warning and
// give an empty optional.
constexpr int MAX_IMAGE_SIDE = 16384;
}

// Sides are clamped, not refused: a negative side becomes 0 and gives an empty image, and 20000
// becomes 16384. Callers that depend on the size should read it back.
Image::Image(int width, int height, uint32_t fill_rgba)
    : width_(std::clamp(width, 0, MAX_IMAGE_SIDE)), height_(std::clamp(height, 0, MAX_IMAGE_SIDE)) {
    data_.resize(size_t(width_) * size_t(height_) * 4);
    fill(fill_rgba);
}

uint32_t Image::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = &data_[(size_t(y) * width_ + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Image::set_pixel(int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &data_[(size_t(y) * width_ + x) * 4];
    p[0] = uint8_t(rgba >> 24); p[1] = uint8_t(rgba >> 16); p[2] = uint8_t(rgba >> 8); p[3] = uint8_t(rgba);
}

Color Image::get_color(int x, int y) const {
    uint32_t v = get_pixel(x, y);
    return Color(float((v >> 24) & 255), float((v >> 16) & 255), float((v >> 8) & 255), float(v & 255)) / 255.0f;
}

void Image::set_color(int x, int y, const Color& c) {
    // Clamping comes first because a float outside the range of uint32_t has no defined
    // conversion. Adding 0.5 rounds to nearest, so 0.5 becomes 127.5 + 0.5 = 128.
    auto b = [](float f) { return uint32_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    set_pixel(x, y, (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | b(c.a));
}

std::span<const uint8_t> Image::row(int y) const {
    if (y < 0 || y >= height_) return {};
    return {data_.data() + size_t(y) * width_ * 4, size_t(width_) * 4};
}

std::span<uint8_t> Image::row(int y) {
    if (y < 0 || y >= height_) return {};
    return {data_.data() + size_t(y) * width_ * 4, size_t(width_) * 4};
}

void Image::set_row(int y, std::span<const uint8_t> bytes, int x0) {
    auto r = row(y);
    if (r.empty() || x0 < 0 || x0 >= width_) return;
    size_t offset = size_t(x0) * 4;
    // Bytes past the right edge are dropped. In a row 4 pixels wide with x0 = 3, 16 - 12 = 4 bytes
    // fit, which is one pixel.
    size_t n = std::min(bytes.size(), r.size() - offset);
    std::memmove(r.data() + offset, bytes.data(), n);
}

// A negative start on either side shrinks the region and moves the other side's start by the same
// amount, so the remaining pixels keep their pairing. With sx = -2, w = 10 and dx = 5, the copy
// becomes sx = 0, w = 8 and dx = 7.
void Image::blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    // Clip against the source, then against the destination.
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    w = std::min({w, src.width_ - sx, width_ - dx});
    h = std::min({h, src.height_ - sy, height_ - dy});
    // A region wholly outside either image ends up with a zero or negative size here, before any
    // pointer is formed from it.
    if (w <= 0 || h <= 0) return;
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = src.data_.data() + (size_t(sy + y) * src.width_ + sx) * 4;
        uint8_t* to = data_.data() + (size_t(dy + y) * width_ + dx) * 4;
        std::memmove(to, from, size_t(w) * 4);
    }
}

void Image::fill(uint32_t rgba) {
    for (size_t i = 0; i + 3 < data_.size(); i += 4) {
        data_[i] = uint8_t(rgba >> 24); data_[i + 1] = uint8_t(rgba >> 16);
        data_[i + 2] = uint8_t(rgba >> 8); data_[i + 3] = uint8_t(rgba);
    }
}

// Swaps rows from both ends towards the middle through a one-row buffer. With 5 rows it swaps 0
// with 4 and 1 with 3, and row 2 stays.
void Image::flip_vertical() {
    std::vector<uint8_t> tmp(size_t(width_) * 4);
    for (int y = 0; y < height_ / 2; ++y) {
        auto a = row(y);
        auto b = row(height_ - 1 - y);
        std::memcpy(tmp.data(), a.data(), tmp.size());
        std::memcpy(a.data(), b.data(), tmp.size());
        std::memcpy(b.data(), tmp.data(), tmp.size());
    }
}

std::optional<Image> Image::decode_png(const std::vector<uint8_t>& bytes, const std::string& source) {
    static constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof PNG_SIGNATURE || std::memcmp(bytes.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0) {
        Log::warning("Image: " + source + " is not a PNG file");
        return std::nullopt;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // The header alone is read first: a forged size must not make us allocate or decode anything.
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        Log::warning("Image: cannot decode " + source + ": " + png.message);
        return std::nullopt;
    }
    // Widened before multiplying, since two 32-bit sides can wrap: 65536 x 65536 would give 0 and
    // pass the budget test.
    const uint64_t pixels = uint64_t(png.width) * uint64_t(png.height);
    if (png.width == 0 || png.height == 0 || png.width > uint32_t(MAX_IMAGE_SIDE) ||
        png.height > uint32_t(MAX_IMAGE_SIDE) || pixels > DataLimits::IMAGE_PIXELS) {
        png_image_free(&png);
        Log::warning("Image: " + source + " is " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                     " pixels, beyond the texture budget of " + std::to_string(DataLimits::IMAGE_PIXELS));
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    Image img;
    // The buffer is sized from the RGBA format set above, four bytes a pixel, so the format must
    // be chosen first. The stride of 0 passed below means rows without padding, as the offsets in
    // this class expect.
    img.data_.resize(size_t(PNG_IMAGE_SIZE(png)));
    // Decoded straight into the image's own pixels: no second copy.
    if (!png_image_finish_read(&png, nullptr, img.data_.data(), 0, nullptr)) {
        Log::warning("Image: cannot decode " + source + ": " + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    // The size is set only once decoding has succeeded.
    img.width_ = int(png.width);
    img.height_ = int(png.height);
    return img;
}

std::optional<Image> Image::load(const std::string& path) {
    auto resolved = resource_file::resolve(path, ResourceKind::Texture);
    auto bytes = resolved ? resource_file::read_bytes(*resolved, DataLimits::IMAGE_FILE_BYTES) : std::nullopt;
    if (!bytes) {
        Log::warning("Image: cannot read " + path);
        return std::nullopt;
    }
    return decode_png(*bytes, *resolved);
}

namespace {
// The encoder's output callback: context is the vector being filled. It appends, so the output may
// arrive in any number of pieces.
void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* p = static_cast<uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<uint8_t> Image::encode_png() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    stbi_write_png_to_func(append_bytes, &out, width_, height_, 4, data_.data(), width_ * 4);
    return out;
}

bool Image::save_png(const std::string& path) const {
    auto bytes = encode_png();
    // An empty result means an empty image or a failed encode. Stopping here keeps an existing
    // file from being replaced by one with no bytes.
    if (bytes.empty()) return false;
    return resource_file::write_bytes(path, bytes);
}

}  // namespace engine
