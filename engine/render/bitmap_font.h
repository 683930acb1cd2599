#pragma once
// BitmapFont: a font atlas of fixed cells (16 x 16 pixels by default), one character per cell from
// code 32 on, row by row. Codes outside 32..255 draw as '?'. A font may also come from a bitmap font
// description (".fnt", the AngelCode text layout) that gives each character its own region, offset
// and advance; characters it does not list keep their fixed cell. A tiny built-in font is always
// available so that text draws even without data.
#include <cstdint>
#include <map>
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
    static constexpr uint32_t REPLACEMENT_CODE = '?';
    // A font description is a small text file: larger ones are refused.
    static constexpr size_t MAX_DESCRIPTION_BYTES = 256 * 1024;

    // One character of the font: its atlas region (x, y, width, height in pixels), where that region
    // is drawn relative to the pen (offset) and how far the pen then moves.
    struct Glyph {
        Vec4 region{0.0f};
        Vec2 offset{0.0f};
        float advance = 0.0f;
    };

    BitmapFont(std::shared_ptr<ImageTexture> atlas, int cell_width = CELL, int cell_height = CELL);
    // nullptr (with a warning) when the atlas cannot be loaded or is smaller than one cell.
    static std::shared_ptr<BitmapFont> load(const std::string& path, int cell_width = CELL, int cell_height = CELL);
    // Reads a ".fnt" description (its "common" line, page 0 and its "char" lines; the page image is
    // found beside the description). nullptr with one warning naming the file when it is unreadable,
    // has no usable page, or a line is malformed; characters outside 32..255 are ignored.
    static std::shared_ptr<BitmapFont> load_fnt(const std::string& path);
    // The same from the description's text; `folder` is where its page image lies.
    static std::shared_ptr<BitmapFont> parse_fnt(std::string_view text, const std::string& folder,
                                                 const std::string& name_for_warnings);
    static std::shared_ptr<BitmapFont> builtin();

    const std::shared_ptr<ImageTexture>& texture() const { return atlas_; }
    int cell_width() const { return cell_w_; }
    int cell_height() const { return cell_h_; }
    int columns() const { return columns_; }
    // The height of a line of text in pixels (the description's lineHeight, else the cell height).
    float line_height() const { return line_height_; }

    // The code a character draws as: itself within 32..255, else REPLACEMENT_CODE.
    static uint32_t drawn_code(uint32_t code);
    static uint32_t cell_index(uint32_t code);          // drawn_code minus 32
    // The whole cell of a character in atlas pixels: (x, y, width, height).
    Vec4 cell_region(uint32_t code) const;
    // The character's glyph: from the description when it lists it, else its whole cell with no
    // offset and an advance of one cell.
    Glyph glyph(uint32_t code) const;

    // UTF-8 to code points; each malformed byte becomes '?', and nothing past the end is read.
    static std::u32string decode_utf8(std::string_view text);
    // The number of code points decode_utf8 gives.
    static size_t length_utf8(std::string_view text) { return decode_utf8(text).size(); }
    // Code points back to UTF-8 (invalid code points become '?').
    static std::string encode_utf8(std::u32string_view codes);

private:
    std::shared_ptr<ImageTexture> atlas_;
    int cell_w_;
    int cell_h_;
    int columns_;
    float line_height_;
    std::map<uint32_t, Glyph> glyphs_;   // from a description; empty for a plain atlas
};

}  // namespace engine
