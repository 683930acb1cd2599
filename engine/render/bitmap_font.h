#pragma once
// BitmapFont: a font atlas of fixed cells (16 x 16 pixels by default), one character per cell from
// code 32 on, row by row. Codes outside 32..255 draw as the nearest code in that range. A tiny
// built-in font is always available so that text draws even without data.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class BitmapFont {
public:
    static constexpr int CELL = 16;
    static constexpr uint32_t FIRST_CODE = 32;
    static constexpr uint32_t LAST_CODE = 255;

    BitmapFont(std::shared_ptr<ImageTexture> atlas, int cell_width = CELL, int cell_height = CELL);
    // nullptr (with a warning) when the atlas cannot be loaded or is smaller than one cell.
    static std::shared_ptr<BitmapFont> load(const std::string& path, int cell_width = CELL, int cell_height = CELL);
    static std::shared_ptr<BitmapFont> builtin();

    const std::shared_ptr<ImageTexture>& texture() const { return atlas_; }
    int cell_width() const { return cell_w_; }
    int cell_height() const { return cell_h_; }
    int columns() const { return columns_; }

    static uint32_t cell_index(uint32_t code);          // clamp to 32..255, minus 32
    // The whole cell of a character in atlas pixels: (x, y, width, height).
    Vec4 cell_region(uint32_t code) const;

    // UTF-8 to code points; malformed bytes become '?'.
    static std::u32string decode_utf8(std::string_view text);

private:
    std::shared_ptr<ImageTexture> atlas_;
    int cell_w_;
    int cell_h_;
    int columns_;
};

}  // namespace engine
