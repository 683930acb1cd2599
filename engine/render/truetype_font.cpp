// TrueTypeFont: outlines through stb_truetype (compiled into the system's libstb), glyphs rendered
// on demand into a shelf-packed atlas.
#include "engine/render/truetype_font.h"

#include <algorithm>
#include <cmath>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/log.h"
#include "engine/io/resource_fs.h"

namespace engine {

// Reads a font through stb_truetype and draws its glyphs into a growing atlas as they are first
// asked for. A new font is handed out only once open accepts its bytes. glyph looks in a map keyed
// by character and whole pixel size; on a miss, render finds a spot with place, writes the
// coverage there and returns the region. The measuring methods round the size the same way, so
// line widths agree with the advances of drawn glyphs.
struct TrueTypeFont::Face {
    stbtt_fontinfo info{};
};

namespace {
constexpr uint32_t WHITE_CLEAR = 0xFFFFFF00u;   // white with no coverage: filtering stays white
}

std::shared_ptr<TrueTypeFont> TrueTypeFont::load_packaged(const std::string& path) {
    std::optional<std::string> bytes = ResourceFS::read_packaged_text(path, MAX_FONT_BYTES);
    if (!bytes) {
        Log::warning("TrueTypeFont: '" + path + "' cannot be read");
        return nullptr;
    }
    return from_bytes(std::move(*bytes), path);
}

std::shared_ptr<TrueTypeFont> TrueTypeFont::from_bytes(std::string bytes, const std::string& name) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<TrueTypeFont> font(new TrueTypeFont(std::move(bytes)));
    if (!font->open()) {
        Log::warning("TrueTypeFont: '" + name + "' is not a TrueType font");
        return nullptr;
    }
    return font;
}

TrueTypeFont::TrueTypeFont(std::string bytes)
    : bytes_(std::move(bytes)), face_(std::make_unique<Face>()),
      atlas_(ImageTexture::create(Image(ATLAS_WIDTH, ATLAS_START_HEIGHT, WHITE_CLEAR))) {}

// The offset table is read before anything else: a file too short for it is no font.
bool TrueTypeFont::open() {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
    if (bytes_.size() < MIN_FONT_BYTES || stbtt_GetNumberOfFonts(data) < 1) return false;
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    return offset >= 0 && size_t(offset) < bytes_.size() && stbtt_InitFont(&face_->info, data, offset);
}

TrueTypeFont::~TrueTypeFont() = default;

int TrueTypeFont::pixel_size(float size) {
    // Rounds, then clamps: 15.6 gives 16, 2 gives 4 and 300 gives 256. Nearby sizes thus share one
    // set of glyphs.
    return std::clamp(int(std::lround(size)), MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
}

bool TrueTypeFont::has_glyph(char32_t code) const { return stbtt_FindGlyphIndex(&face_->info, int(code)) != 0; }

TrueTypeFont::Metrics TrueTypeFont::metrics(float size) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, float(pixel_size(size)));
    // The font's descent is normally negative, hence the sign change. With ascent 800, descent
    // -200, gap 100 and a scale of 0.02, the results are 16, 4 and 22 pixels.
    return Metrics{float(ascent) * scale, float(-descent) * scale, float(ascent - descent + gap) * scale};
}

float TrueTypeFont::advance(char32_t code, char32_t next, float size) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, float(pixel_size(size)));
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face_->info, int(code), &advance, &bearing);
    // A next character of 0 means that nothing follows, so no kerning is added; line_width passes
    // it for the last character.
    const int kern = next ? stbtt_GetCodepointKernAdvance(&face_->info, int(code), int(next)) : 0;
    return float(advance + kern) * scale;
}

float TrueTypeFont::line_width(std::u32string_view line, float size) const {
    float width = 0.0f;
    for (size_t i = 0; i < line.size(); ++i) width += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, size);
    return width;
}

TrueTypeFont::Glyph TrueTypeFont::glyph(char32_t code, float size) {
    const int pixels = pixel_size(size);
    const auto key = std::make_pair(code, pixels);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // render may empty the map through start_over. The new glyph is stored only after render
    // returns, so it survives that.
    return glyphs_.emplace(key, render(code, pixels)).first->second;
}

TrueTypeFont::Glyph TrueTypeFont::render(char32_t code, int pixels) {
    const float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, float(pixels));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&face_->info, int(code), scale, scale, &x0, &y0, &x1, &y1);
    Glyph glyph;
    // Taken without kerning, because the glyph is cached per character while kerning depends on
    // the pair.
    glyph.advance = advance(code, 0, float(pixels));
    // The box is measured from the pen on the baseline with y pointing down, so y0 is negative for
    // a glyph that rises above the baseline.
    glyph.offset = Vec2(float(x0), float(y0));
    const int width = x1 - x0, height = y1 - y0;
    if (width <= 0 || height <= 0) return glyph;   // a space: nothing to draw

    Vec2 at;
    if (!place(width + 2 * GLYPH_PADDING, height + 2 * GLYPH_PADDING, at)) {
        // The atlas is full at its largest: start over with only what is drawn from now on.
        start_over();
        // A glyph that still finds no room comes back with an empty region but keeps its advance,
        // so the text after it stays in place.
        if (!place(width + 2 * GLYPH_PADDING, height + 2 * GLYPH_PADDING, at)) return glyph;
    }
    std::vector<unsigned char> coverage(size_t(width) * size_t(height));
    stbtt_MakeCodepointBitmap(&face_->info, coverage.data(), width, height, width, scale, scale, int(code));
    // The spot found is the corner of the padded cell: a cell at (100, 0) has its glyph at (101,
    // 1).
    const int left = int(at.x) + GLYPH_PADDING, top = int(at.y) + GLYPH_PADDING;
    atlas_->modify([&](Image& image) {
        for (int y = 0; y < height; ++y) {
            std::span<uint8_t> row = image.row(top + y);
            // Only the fourth byte of each pixel, the alpha, is written; the colour bytes keep the
            // white they were cleared to.
            for (int x = 0; x < width; ++x) row[size_t(left + x) * 4 + 3] = coverage[size_t(y) * size_t(width) + size_t(x)];
        }
    });
    glyph.source_position = Vec2(float(left), float(top));
    glyph.source_size = Vec2(float(width), float(height));
    return glyph;
}

bool TrueTypeFont::place(int width, int height, Vec2& at) {
    if (width > ATLAS_WIDTH) return false;
    // At x 1000 a cell 30 wide would end at 1030, past 1024, so a new shelf opens below the
    // tallest cell of the current one.
    if (shelf_x_ + width > ATLAS_WIDTH) {
        shelf_y_ += shelf_height_;
        shelf_x_ = 0;
        shelf_height_ = 0;
    }
    // The height doubles from 512 through 1024 and 2048 to 4096, as often as the cell needs.
    while (shelf_y_ + height > atlas_->height()) {
        if (atlas_->height() >= ATLAS_MAX_HEIGHT) return false;
        // Taller, keeping every glyph where it is.
        atlas_->modify([](Image& image) {
            Image taller(image.width(), std::min(image.height() * 2, ATLAS_MAX_HEIGHT), WHITE_CLEAR);
            taller.blit(image, 0, 0, image.width(), image.height(), 0, 0);
            image = std::move(taller);
        });
    }
    at = Vec2(float(shelf_x_), float(shelf_y_));
    shelf_x_ += width;
    // The current shelf may still grow taller, since nothing has been placed below it yet.
    shelf_height_ = std::max(shelf_height_, height);
    return true;
}

void TrueTypeFont::start_over() {
    Log::warning("TrueTypeFont: the glyph atlas is full; it starts over");
    // The map and the shelf position must be reset together with the image, or cached glyphs would
    // point at pixels that are erased and later reused.
    glyphs_.clear();
    shelf_x_ = shelf_y_ = shelf_height_ = 0;
    // Replaces the picture inside the same texture object, so holders of atlas() keep a valid
    // pointer; the height drops back to its starting value.
    atlas_->modify([](Image& image) { image = Image(ATLAS_WIDTH, ATLAS_START_HEIGHT, WHITE_CLEAR); });
}

}  // namespace engine
