// BitmapFont: atlas cells, UTF-8 decoding and the built-in fallback font.
#include "engine/render/bitmap_font.h"

#include <algorithm>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include "engine/core/log.h"
#include "engine/render/texture_cache.h"

namespace engine {

BitmapFont::BitmapFont(std::shared_ptr<ImageTexture> atlas, int cell_width, int cell_height)
    : atlas_(std::move(atlas)), cell_w_(std::max(cell_width, 1)), cell_h_(std::max(cell_height, 1)) {
    columns_ = atlas_ ? std::max(atlas_->width() / cell_w_, 1) : 1;
}

std::shared_ptr<BitmapFont> BitmapFont::load(const std::string& path, int cell_width, int cell_height) {
    auto tex = TextureCache::load(path);
    if (!tex) return nullptr;
    if (tex->width() < cell_width || tex->height() < cell_height) {
        Log::warning("BitmapFont: atlas " + path + " is smaller than one cell");
        return nullptr;
    }
    return std::make_shared<BitmapFont>(tex, cell_width, cell_height);
}

uint32_t BitmapFont::cell_index(uint32_t code) { return std::clamp(code, FIRST_CODE, LAST_CODE) - FIRST_CODE; }

Vec4 BitmapFont::cell_region(uint32_t code) const {
    uint32_t c = cell_index(code);
    return Vec4(float(int(c) % columns_ * cell_w_), float(int(c) / columns_ * cell_h_), float(cell_w_), float(cell_h_));
}

std::u32string BitmapFont::decode_utf8(std::string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        auto b = uint8_t(text[i]);
        int extra = b < 0x80 ? 0 : (b & 0xe0) == 0xc0 ? 1 : (b & 0xf0) == 0xe0 ? 2 : (b & 0xf8) == 0xf0 ? 3 : -1;
        if (extra == 0) { out.push_back(b); ++i; continue; }
        if (extra < 0 || i + size_t(extra) >= text.size()) { out.push_back(U'?'); ++i; continue; }
        uint32_t cp = b & (0x3fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra && ok; ++k) {
            auto c = uint8_t(text[i + size_t(k)]);
            ok = (c & 0xc0) == 0x80;
            cp = (cp << 6) | (c & 0x3f);
        }
        if (!ok) { out.push_back(U'?'); ++i; continue; }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

std::shared_ptr<BitmapFont> BitmapFont::builtin() {
    static std::shared_ptr<BitmapFont> font = [] {
        // Rasterise stb_easy_font's glyphs, doubled, into 16 x 16 cells for the codes 32..127.
        constexpr int COLUMNS = 16;
        constexpr int ROWS = int(LAST_CODE - FIRST_CODE + 1 + COLUMNS - 1) / COLUMNS;
        Image atlas(COLUMNS * CELL, ROWS * CELL, 0x00000000u);
        std::vector<char> buffer(64 * 1024);
        for (uint32_t code = FIRST_CODE; code < 127; ++code) {
            char text[2] = {char(code), 0};
            int quads = stb_easy_font_print(0, 0, text, nullptr, buffer.data(), int(buffer.size()));
            int cell = int(code - FIRST_CODE);
            int ox = cell % COLUMNS * CELL + 2, oy = cell / COLUMNS * CELL + 1;
            for (int q = 0; q < quads; ++q) {
                // Each quad: four vertices of (x, y, z floats, 4 colour bytes).
                const float* v0 = reinterpret_cast<const float*>(buffer.data() + size_t(q) * 64);
                const float* v2 = reinterpret_cast<const float*>(buffer.data() + size_t(q) * 64 + 32);
                int x0 = int(v0[0] * 2), y0 = int(v0[1] * 2), x1 = int(v2[0] * 2), y1 = int(v2[1] * 2);
                for (int y = std::min(y0, y1); y < std::max(y0, y1); ++y)
                    for (int x = std::min(x0, x1); x < std::max(x0, x1); ++x)
                        if (x < CELL - 2 && y < CELL - 1) atlas.set_pixel(ox + x, oy + y, 0xffffffffu);
            }
        }
        auto tex = ImageTexture::create(std::move(atlas));
        tex->set_resource_path("builtin:font");
        return std::make_shared<BitmapFont>(tex, CELL, CELL);
    }();
    return font;
}

}  // namespace engine
