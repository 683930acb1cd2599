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

TEST(ImageTest, TextureUpdatesBumpTheVersion) {
    auto tex = ImageTexture::create(Image(2, 2));
    uint64_t v = tex->version();
    tex->update(Image(8, 4, 0xffffffffu));
    EXPECT_GT(tex->version(), v);
    EXPECT_EQ(tex->size(), Vec2(8, 4));
    EXPECT_EQ(tex->image().get_pixel(7, 3), 0xffffffffu);
}
