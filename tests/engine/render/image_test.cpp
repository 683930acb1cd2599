// Images: rows, clipped blits, PNG round trip and updatable textures.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "support/test_paths.h"

using namespace engine;

TEST(ImageTest, RowsAndClippedBlits) {
    Image src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.set_pixel(x, y, uint32_t(0x01000000 * (y * 4 + x + 1)) | 0xff);
    Image dst(3, 3, 0x000000ffu);
    dst.blit(src, 1, 1, 10, 10, -1, 1);   // clipped on the left and at the bottom/right
    EXPECT_EQ(dst.get_pixel(0, 1), src.get_pixel(2, 1));
    EXPECT_EQ(dst.get_pixel(1, 2), src.get_pixel(3, 2));
    EXPECT_EQ(dst.get_pixel(2, 1), 0x000000ffu);
    EXPECT_EQ(dst.get_pixel(0, 0), 0x000000ffu);
    EXPECT_EQ(dst.get_pixel(-1, 0), 0u);   // out of range reads give 0

    // Moving a row, as the texture scroll does.
    Image work = src;
    work.set_row(0, src.row(3));
    EXPECT_EQ(work.get_pixel(2, 0), src.get_pixel(2, 3));
    EXPECT_TRUE(work.row(4).empty());
    work.set_row(9, src.row(0));   // ignored
}

TEST(ImageTest, PngRoundTripAndBadData) {
    testing_support::TempDir dir;
    Image img(5, 3, 0x10203040u);
    img.set_pixel(4, 2, 0xffeeddccu);
    ASSERT_TRUE(img.save_png(dir.file("a.png")));
    auto back = Image::load(dir.file("a"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->data(), img.data());
    LogCapture log;
    EXPECT_FALSE(Image::decode_png({1, 2, 3, 4}, "junk.png"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "junk.png"));
}

// A PNG of the given size with correct chunk CRCs and no pixel data: enough to pass the header,
// never enough to decode.
std::vector<uint8_t> png_header(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(data.size() >> shift));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        uint32_t crc = 0xFFFFFFFFu;
        for (uint8_t b : body) {
            crc ^= b;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        out.insert(out.end(), body.begin(), body.end());
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(crc >> shift));
    };
    std::vector<uint8_t> header;
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(uint8_t(v >> shift));
    for (uint8_t b : {8, 6, 0, 0, 0}) header.push_back(b);   // 8 bits, RGBA, no interlace
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9C});   // a zlib stream that stops at once
    chunk("IEND", {});
    return out;
}

// Textures are PNG only, and a header announcing more pixels than the budget is refused before any
// pixel is decoded or allocated.
TEST(ImageTest, OnlyPngWithinThePixelBudgetIsDecoded) {
    // 18 bytes of TGA header announcing 16384 x 16384 true-colour pixels, and a run-length one.
    const std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x40, 0x00, 0x40, 32, 8};
    std::vector<uint8_t> rle_tga = tga;
    rle_tga[2] = 10;
    rle_tga.resize(17);
    struct Case { const char* what; std::vector<uint8_t> bytes; const char* warning; };
    const Case cases[] = {
        {"a TGA header", tga, "is not a PNG file"},
        {"a run-length TGA header", rle_tga, "is not a PNG file"},
        {"a PNG header of 16384 x 16384", png_header(16384, 16384), "beyond the texture budget"},
        {"a PNG header of 4097 x 4096", png_header(4097, 4096), "beyond the texture budget"},
        {"a PNG of 64 x 64 with no pixels", png_header(64, 64), "cannot decode"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(Image::decode_png(c.bytes, "huge.tga")) << c.what;
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << c.what;
        EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning)) << c.what;
    }
}

TEST(ImageTest, TextureUpdatesBumpTheVersion) {
    auto tex = ImageTexture::create(Image(2, 2));
    uint64_t v = tex->version();
    tex->update(Image(8, 4, 0xffffffffu));
    EXPECT_GT(tex->version(), v);
    EXPECT_EQ(tex->size(), Vec2(8, 4));
    EXPECT_EQ(tex->image().get_pixel(7, 3), 0xffffffffu);
}
