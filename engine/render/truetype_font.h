#pragma once
// TrueTypeFont: outline text from a TrueType font file, for the plain interface screens (the start
// gate, the controls help, the statistics consent). Glyphs are rendered at whole pixel sizes on first
// use into one shared atlas texture (white, the coverage in alpha), so any character the font holds
// can be drawn, arrows and roman numerals included. Sizes are em sizes in pixels.
//
// The font file is trusted data: it is read from the packaged content folder only, never from a
// mounted content pack, because the outline reader does not guard against hostile files.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/image_texture.h"

namespace engine {

class TrueTypeFont {
public:
    static constexpr size_t MAX_FONT_BYTES = 32 * 1024 * 1024;
    static constexpr size_t MIN_FONT_BYTES = 12;   // the offset table that names the font's tables
    static constexpr int MIN_PIXEL_SIZE = 4;
    static constexpr int MAX_PIXEL_SIZE = 256;
    static constexpr int ATLAS_WIDTH = 1024;
    static constexpr int ATLAS_START_HEIGHT = 512;
    static constexpr int ATLAS_MAX_HEIGHT = 4096;
    static constexpr int GLYPH_PADDING = 1;   // empty pixels around each glyph, so filtering never bleeds

    // One rendered character: where it lies in the atlas, where its top-left corner goes relative to
    // the pen on the baseline, and how far the pen then moves.
    struct Glyph {
        Vec2 source_position{0.0f};   // the atlas region, in pixels; empty size for a blank
        Vec2 source_size{0.0f};
        Vec2 offset{0.0f};
        float advance = 0.0f;
    };
    // Vertical measures at one size, in pixels: ascent above the baseline, descent below it (positive),
    // and the distance from one baseline to the next.
    struct Metrics {
        float ascent = 0.0f;
        float descent = 0.0f;
        float line_height = 0.0f;
    };

    // A font file of the packaged content folder; nullptr with one warning when it is missing, too
    // large or not a TrueType font.
    static std::shared_ptr<TrueTypeFont> load_packaged(const std::string& path);
    // The same from the file's bytes; `name` names it in warnings.
    static std::shared_ptr<TrueTypeFont> from_bytes(std::string bytes, const std::string& name);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // Whether the font has its own outline for the character (else the missing-glyph box is drawn).
    bool has_glyph(char32_t code) const;
    Metrics metrics(float size) const;
    // The pen's move from `code` to the next character, kerning included.
    float advance(char32_t code, char32_t next, float size) const;
    // The width of a line: the sum of its advances.
    float line_width(std::u32string_view line, float size) const;

    // The character at a size, rendered into the atlas the first time it is asked for. A full atlas
    // starts over, so a glyph is only good until the next call.
    Glyph glyph(char32_t code, float size);
    const std::shared_ptr<ImageTexture>& atlas() const { return atlas_; }

    static int pixel_size(float size);

private:
    struct Face;
    explicit TrueTypeFont(std::string bytes);
    bool open();
    Glyph render(char32_t code, int pixels);
    bool place(int width, int height, Vec2& at);
    void start_over();

    std::string bytes_;             // the face points into these
    std::unique_ptr<Face> face_;
    std::shared_ptr<ImageTexture> atlas_;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
    // The shelf packer: glyphs go left to right on the current shelf, shelves top to bottom.
    int shelf_x_ = 0;
    int shelf_y_ = 0;
    int shelf_height_ = 0;
};

}  // namespace engine
