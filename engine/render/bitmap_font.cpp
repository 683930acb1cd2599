// BitmapFont: atlas cells, font descriptions, UTF-8 decoding and the built-in fallback font.
#include "engine/render/bitmap_font.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include "engine/core/log.h"
#include "engine/render/resource_file.h"
#include "engine/render/texture_cache.h"

namespace engine {

namespace {

// Numbers of a description line are small: pixel positions and sizes in a page.
constexpr int MAX_DESCRIPTION_NUMBER = 65535;

// One "key=value" line of a font description: its tag and its values (quotes removed).
struct DescriptionLine {
    // The tag, keys and values are views into the parsed text, so a DescriptionLine must not
    // outlive it.
    std::string_view tag;
    std::map<std::string_view, std::string_view> values;

    // The whole value has to be a number within the limit: "12" gives 12, while "12px", an empty
    // value, 70000 and a missing key all give nullopt.
    std::optional<int> number(std::string_view key) const {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        int v = 0;
        const char* end = it->second.data() + it->second.size();
        auto [ptr, ec] = std::from_chars(it->second.data(), end, v);
        if (ec != std::errc() || ptr != end || v < -MAX_DESCRIPTION_NUMBER || v > MAX_DESCRIPTION_NUMBER)
            return std::nullopt;
        return v;
    }
};

// Splits a line into its tag and key=value pairs; nullopt when a pair is malformed (an unclosed
// quote, a key without '=').
std::optional<DescriptionLine> split_line(std::string_view line) {
    DescriptionLine out;
    size_t i = 0;
    auto skip_spaces = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skip_spaces();
    const size_t tag_start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // A blank line yields an empty tag and no values, which parse_fnt() passes over without
    // counting it as malformed.
    out.tag = line.substr(tag_start, i - tag_start);
    for (skip_spaces(); i < line.size(); skip_spaces()) {
        const size_t key_start = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ') ++i;
        if (i >= line.size() || line[i] != '=') return std::nullopt;
        std::string_view key = line.substr(key_start, i - key_start);
        ++i;
        std::string_view value;
        // Quotes let a value hold spaces: page id=0 file="a b.png" gives the tag page, id 0 and
        // file a b.png.
        if (i < line.size() && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const size_t value_start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(value_start, i - value_start);
        }
        // A key repeated on one line keeps its last value.
        out.values[key] = value;
    }
    return out;
}

}  // namespace

BitmapFont::BitmapFont(std::shared_ptr<ImageTexture> atlas, int cell_width, int cell_height)
    : atlas_(std::move(atlas)), cell_w_(std::max(cell_width, 1)), cell_h_(std::max(cell_height, 1)) {
    // Cell sizes are at least 1, so the division cannot be by zero, and at least one column is
    // kept so that cell_region() can divide by columns_.
    columns_ = atlas_ ? std::max(atlas_->width() / cell_w_, 1) : 1;
    line_height_ = float(cell_h_);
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

std::shared_ptr<BitmapFont> BitmapFont::load_fnt(const std::string& path) {
    auto resolved = resource_file::resolve(path, ResourceKind::Any);
    if (!resolved) {
        Log::warning("BitmapFont: missing font description " + path);
        return nullptr;
    }
    // A description larger than the limit is refused unread (read_bytes warns).
    auto bytes = resource_file::read_bytes(*resolved, MAX_DESCRIPTION_BYTES);
    if (!bytes) return nullptr;
    // Page images are named relative to the description, so its folder comes from the resolved
    // path; a path without a slash gives an empty folder.
    const size_t slash = resolved->rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : resolved->substr(0, slash);
    return parse_fnt(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), folder, path);
}

std::shared_ptr<BitmapFont> BitmapFont::parse_fnt(std::string_view text, const std::string& folder,
                                                  const std::string& name) {
    std::optional<int> line_height;
    std::string page_file;
    std::map<uint32_t, Glyph> glyphs;
    int skipped = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline; start then lands one past the end of the text and the
        // loop stops.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        const auto line = split_line(raw);
        if (!line) {
            ++skipped;
            continue;
        }
        if (line->tag == "common") {
            line_height = line->number("lineHeight");
        } else if (line->tag == "page" && line->number("id") == 0) {
            auto it = line->values.find("file");
            if (it != line->values.end()) page_file = std::string(it->second);
        } else if (line->tag == "char") {
            const auto id = line->number("id"), x = line->number("x"), y = line->number("y");
            const auto w = line->number("width"), h = line->number("height");
            const auto ox = line->number("xoffset"), oy = line->number("yoffset"), adv = line->number("xadvance");
            // A char line that names no page counts as page 0, but one with an unreadable page
            // number does not.
            const bool page_zero = !line->values.count("page") || line->number("page") == 0;
            // All eight numbers are required. Offsets and advance may be negative; position and
            // size may not.
            if (!id || !x || !y || !w || !h || !ox || !oy || !adv || *w < 0 || *h < 0 || *x < 0 || *y < 0 || !page_zero) {
                ++skipped;
                continue;
            }
            // Characters outside the supported range are valid input, so they are not counted as
            // skipped. An id of -1 wraps to a huge unsigned value and leaves here as well.
            if (uint32_t(*id) < FIRST_CODE || uint32_t(*id) > LAST_CODE) continue;
            glyphs[uint32_t(*id)] = Glyph{Vec4(float(*x), float(*y), float(*w), float(*h)), Vec2(float(*ox), float(*oy)),
                                          float(*adv)};
        }
    }
    if (page_file.empty()) {
        Log::warning("BitmapFont: " + name + " names no page 0 image");
        return nullptr;
    }
    // Loaded after all lines are read, so the page line may stand anywhere, and before the region
    // check, which needs the image size.
    auto atlas = TextureCache::load(folder.empty() ? page_file : folder + "/" + page_file);
    if (!atlas) {
        Log::warning("BitmapFont: " + name + ": its page image " + page_file + " cannot be loaded");
        return nullptr;
    }
    // Regions must lie inside the page; those that do not are dropped like malformed lines.
    for (auto it = glyphs.begin(); it != glyphs.end();) {
        const Vec4& r = it->second.region;
        // With a page 256 wide, x 250 and width 10 reach 260, so the glyph is dropped. erase()
        // returns the next entry, which is why only the other branch advances.
        if (r.x + r.z > float(atlas->width()) || r.y + r.w > float(atlas->height())) {
            it = glyphs.erase(it);
            ++skipped;
        } else {
            ++it;
        }
    }
    if (skipped > 0) Log::warning("BitmapFont: " + name + ": " + std::to_string(skipped) + " malformed lines skipped");
    auto font = std::make_shared<BitmapFont>(atlas);
    // Without a usable lineHeight, the cell height set by the constructor stays.
    if (line_height && *line_height > 0) font->line_height_ = float(*line_height);
    font->glyphs_ = std::move(glyphs);
    return font;
}

uint32_t BitmapFont::drawn_code(uint32_t code) {
    return code < FIRST_CODE || code > LAST_CODE ? REPLACEMENT_CODE : code;
}

// The subtraction is unsigned, so the code must pass through drawn_code() first; a code below
// FIRST_CODE would otherwise wrap to a huge index.
uint32_t BitmapFont::cell_index(uint32_t code) { return drawn_code(code) - FIRST_CODE; }

// Cells run left to right, then down. With 16 columns of 16 x 16 cells, code 65 has index 33,
// which is column 1 of row 2, so its region starts at (16, 32).
Vec4 BitmapFont::cell_region(uint32_t code) const {
    uint32_t c = cell_index(code);
    return Vec4(float(int(c) % columns_ * cell_w_), float(int(c) / columns_ * cell_h_), float(cell_w_), float(cell_h_));
}

// A glyph from a font description comes first; otherwise the code gets its whole grid cell, no
// offset and an advance of one cell width.
BitmapFont::Glyph BitmapFont::glyph(uint32_t code) const {
    if (auto it = glyphs_.find(drawn_code(code)); it != glyphs_.end()) return it->second;
    return Glyph{cell_region(code), Vec2(0.0f), float(cell_w_)};
}

std::u32string BitmapFont::decode_utf8(std::string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        auto b = uint8_t(text[i]);
        // The top bits of the first byte tell how many bytes follow; -1 marks a byte that cannot
        // start a sequence.
        int extra = b < 0x80 ? 0 : (b & 0xe0) == 0xc0 ? 1 : (b & 0xf0) == 0xe0 ? 2 : (b & 0xf8) == 0xf0 ? 3 : -1;
        if (extra == 0) { out.push_back(b); ++i; continue; }
        // A stray byte or a sequence cut off by the end of the text becomes one '?', and decoding
        // goes on at the next byte.
        if (extra < 0 || i + size_t(extra) >= text.size()) { out.push_back(U'?'); ++i; continue; }
        // The shifted mask keeps the payload bits: 0x1f, 0x0f or 0x07 for one, two or three
        // further bytes. For C3 A9 that leaves 3, and joining 0x29 gives 0xE9.
        uint32_t cp = b & (0x3fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra && ok; ++k) {
            auto c = uint8_t(text[i + size_t(k)]);
            ok = (c & 0xc0) == 0x80;
            cp = (cp << 6) | (c & 0x3f);
        }
        // Only the first byte is skipped, so a valid character after it survives: C3 41 decodes to
        // '?' and 'A'.
        if (!ok) { out.push_back(U'?'); ++i; continue; }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

std::string BitmapFont::encode_utf8(std::u32string_view codes) {
    std::string out;
    for (char32_t c : codes) {
        auto cp = uint32_t(c);
        // Surrogates and values above 0x10ffff have no UTF-8 form, so they are replaced before the
        // length is chosen.
        if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) cp = REPLACEMENT_CODE;
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xc0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3f)));
        } else if (cp < 0x10000) {
            // Four, six and six bits: 0x20AC becomes E2 82 AC.
            out.push_back(char(0xe0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(char(0x80 | (cp & 0x3f)));
        } else {
            out.push_back(char(0xf0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3f)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(char(0x80 | (cp & 0x3f)));
        }
    }
    return out;
}

std::shared_ptr<BitmapFont> BitmapFont::builtin() {
    // Drawn once, on the first call; later calls share the same font.
    static std::shared_ptr<BitmapFont> font = [] {
        // Rasterise stb_easy_font's glyphs, doubled, into 16 x 16 cells for the codes 32..127.
        constexpr int COLUMNS = 16;
        // Rounds up so that a partly filled last row still gets space.
        constexpr int ROWS = int(LAST_CODE - FIRST_CODE + 1 + COLUMNS - 1) / COLUMNS;
        Image atlas(COLUMNS * CELL, ROWS * CELL, 0x00000000u);
        std::vector<char> buffer(64 * 1024);
        // Code 127 has no visible glyph, so its cell stays transparent.
        for (uint32_t code = FIRST_CODE; code < 127; ++code) {
            char text[2] = {char(code), 0};
            int quads = stb_easy_font_print(0, 0, text, nullptr, buffer.data(), int(buffer.size()));
            int cell = int(code - FIRST_CODE);
            // Glyphs start 2 pixels in and 1 down: 'A' is cell 33, so it starts at (18, 33). The
            // limits in the pixel loop take off the same amounts, which stops a glyph from
            // spilling into the next cell.
            int ox = cell % COLUMNS * CELL + 2, oy = cell / COLUMNS * CELL + 1;
            for (int q = 0; q < quads; ++q) {
                // Each quad: four vertices of (x, y, z floats, 4 colour bytes).
                const float* v0 = reinterpret_cast<const float*>(buffer.data() + size_t(q) * 64);
                // A vertex takes 16 bytes, so offset 32 is the third one, the corner opposite the
                // first; those two are enough to fill the rectangle.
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
