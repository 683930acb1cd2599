// demo_ui: writes the demo content's bitmap-text assets under assets/ui/pause:
// - font.png, the glyph atlas of the retro screens: 16 cells of 16 x 16 pixels per row for the codes
//   32..255, each glyph in its cell's top-left 15 x 15 pixels. The letters are stb_easy_font's, drawn
//   two pixels wide and fitted into 15 rows (room for accents above, short descenders below), centred
//   in the cell, with a soft shadow; Latin-1 letters are composed from a base letter and an accent.
//   The cells of the unused codes 128..159 hold two "boiling" forms of the commonest lowercase letters;
// - source.json, the flicker table ("variants": "Fwd" and "Rev") that sends those letters to them,
//   and the pause menu's sounds ("sounds", pause_menu_sounds_table.cpp);
// - original_font.fnt, the label font: a bitmap font description over the same atlas, each glyph
//   advancing by its own width;
// - frame.png, the text box's border strip: 432 x 8 pixels, its outer edge on row 0;
// and the item wheel's and action prompt's art (inventory_art.cpp) and the touch controls' button
// icons (touch_icons.cpp).
// Every run writes the same bytes.
//   demo_ui [content root, default "."]     (run from the repository root)
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

#include <nlohmann/json.hpp>

#include "engine/render/image.h"
#include "inventory_art.h"
#include "lure_art.h"
#include "touch_icons.h"
#include "telescope_mask.h"
#include "dulo_head_border.h"
#include "catapult_gauge_art.h"
#include "pause_menu_sounds_table.h"

namespace {

namespace fs = std::filesystem;
using engine::Image;

constexpr int CELL = 16;
constexpr int GLYPH = 15;
constexpr int COLUMNS = 16;
constexpr int FIRST = 32, LAST = 255;
constexpr int ATLAS_W = CELL * COLUMNS, ATLAS_H = CELL * ((LAST - FIRST + 1) / COLUMNS);
constexpr uint32_t INK = 0xffffffffu;
constexpr uint32_t SHADOW = 0x000000b0u;
constexpr int LETTER_TOP = 2;        // pixel rows above a capital, for accents
constexpr int BOIL_FIRST = 128;      // the C1 control codes never appear in text: their cells are free
constexpr const char* BOILING_LETTERS = "eaosnrildtucmphg";
constexpr int LABEL_SPACE_ADVANCE = 7;
constexpr int LABEL_LETTER_GAP = 2;

// stb_easy_font's unit rows 0..8 (capitals on 0..6, descenders on 7..8) become pixel rows: the even
// rows of the body two pixels, the odd ones and the descenders one, so lowercase strokes stay even.
constexpr std::array<int, 9> ROW_HEIGHT{2, 1, 2, 1, 2, 1, 2, 1, 1};

int row_top(int unit_row) {
    int y = LETTER_TOP;
    for (int r = 0; r < unit_row && r < int(ROW_HEIGHT.size()); ++r) y += ROW_HEIGHT[size_t(r)];
    return y;
}

// One glyph as a 15 x 15 mask of ink.
using Mask = std::array<std::array<bool, GLYPH>, GLYPH>;

Mask letter(char c) {
    Mask m{};
    std::vector<char> buffer(64 * 1024);
    char text[2] = {c, 0};
    const int quads = stb_easy_font_print(0, 0, text, nullptr, buffer.data(), int(buffer.size()));
    for (int q = 0; q < quads; ++q) {
        // Each quad: four vertices of (x, y, z floats, 4 colour bytes), corners 0 and 2 opposite.
        const float* v0 = reinterpret_cast<const float*>(buffer.data() + size_t(q) * 64);
        const float* v2 = reinterpret_cast<const float*>(buffer.data() + size_t(q) * 64 + 32);
        const int x0 = int(std::min(v0[0], v2[0])), x1 = int(std::max(v0[0], v2[0]));
        const int y0 = int(std::min(v0[1], v2[1])), y1 = int(std::max(v0[1], v2[1]));
        for (int uy = y0; uy < y1 && uy < int(ROW_HEIGHT.size()); ++uy)
            for (int py = row_top(uy); py < row_top(uy + 1); ++py)
                for (int px = 2 * x0 + 1; px < 2 * x1 + 1; ++px)
                    if (px >= 0 && px < GLYPH && py >= 0 && py < GLYPH) m[size_t(py)][size_t(px)] = true;
    }
    return m;
}

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

// The accents of the Latin-1 letters, drawn above the base letter's top.
enum class Accent { None, Grave, Acute, Circumflex, Tilde, Diaeresis, Ring, Cedilla };

void add_accent(Mask& m, Accent a, bool capital, int centre) {
    const int top = capital ? 0 : 2;
    auto ink = [&](int x, int y) {
        if (x >= 0 && x < GLYPH && y >= 0 && y < GLYPH) m[size_t(y)][size_t(x)] = true;
    };
    switch (a) {
        case Accent::None: break;
        case Accent::Grave: ink(centre - 1, top); ink(centre, top); ink(centre + 1, top + 1); ink(centre + 2, top + 1); break;
        case Accent::Acute: ink(centre + 1, top); ink(centre + 2, top); ink(centre - 1, top + 1); ink(centre, top + 1); break;
        case Accent::Circumflex:
            ink(centre, top); ink(centre + 1, top); ink(centre - 2, top + 1); ink(centre - 1, top + 1);
            ink(centre + 2, top + 1); ink(centre + 3, top + 1);
            break;
        case Accent::Tilde:
            for (int x : {-2, -1, 2, 3}) ink(centre + x, top + 1);
            for (int x : {0, 1, 4}) ink(centre + x, top);
            break;
        case Accent::Diaeresis:
            for (int x : {-2, -1, 2, 3}) ink(centre + x, top + 1);
            break;
        case Accent::Ring:
            for (int x : {-1, 0, 1, 2}) ink(centre + x, top);
            ink(centre - 1, top + 1); ink(centre + 2, top + 1);
            break;
        case Accent::Cedilla:
            ink(centre, 13); ink(centre + 1, 13); ink(centre + 1, 14); ink(centre - 1, 14); ink(centre, 14);
            break;
    }
}

// The base letter and accent of a Latin-1 letter, or 0 for codes drawn another way.
struct Composed {
    char base;
    Accent accent;
};

Composed composed(int code) {
    static const char* const upper = "AAAAAA_CEEEEIIII_NOOOOO_OUUUUY";   // 192..221
    static const Accent upper_accents[] = {Accent::Grave,  Accent::Acute,     Accent::Circumflex, Accent::Tilde,
                                           Accent::Diaeresis, Accent::Ring,    Accent::None,       Accent::Cedilla,
                                           Accent::Grave,  Accent::Acute,     Accent::Circumflex, Accent::Diaeresis,
                                           Accent::Grave,  Accent::Acute,     Accent::Circumflex, Accent::Diaeresis,
                                           Accent::None,   Accent::Tilde,     Accent::Grave,      Accent::Acute,
                                           Accent::Circumflex, Accent::Tilde, Accent::Diaeresis,  Accent::None,
                                           Accent::None,   Accent::Grave,     Accent::Acute,      Accent::Circumflex,
                                           Accent::Diaeresis, Accent::Acute};
    if (code >= 192 && code <= 221 && upper[code - 192] != '_') return {upper[code - 192], upper_accents[code - 192]};
    if (code >= 224 && code <= 253 && upper[code - 224] != '_') {
        const char base = char(upper[code - 224] - 'A' + 'a');
        return {base == 'i' ? '\x01' : base, upper_accents[code - 224]};   // an accented i loses its dot
    }
    if (code == 255) return {'y', Accent::Diaeresis};
    return {0, Accent::None};
}

// The dotless i: 'i' with nothing above the lowercase body.
Mask dotless_i() {
    Mask m = letter('i');
    for (int y = 0; y < row_top(2); ++y) m[size_t(y)].fill(false);
    return m;
}

int ink_centre(const Mask& m) {
    int lo = GLYPH, hi = -1;
    for (const auto& row : m)
        for (int x = 0; x < GLYPH; ++x)
            if (row[size_t(x)]) { lo = std::min(lo, x); hi = std::max(hi, x); }
    return hi < 0 ? GLYPH / 2 : (lo + hi) / 2;
}

Mask flipped(Mask m) {
    std::reverse(m.begin(), m.end());
    return m;
}

Mask glyph_for(int code) {
    if (code >= 33 && code <= 126) return letter(char(code));
    if (code == 161) return flipped(letter('!'));   // inverted exclamation mark
    if (code == 191) return flipped(letter('?'));   // inverted question mark
    if (code == 170 || code == 186) return letter(code == 170 ? 'a' : 'o');
    if (code == 183) {   // middle dot
        Mask m{};
        for (int y : {7, 8}) for (int x : {6, 7}) m[size_t(y)][size_t(x)] = true;
        return m;
    }
    const Composed c = composed(code);
    if (c.base == 0) return Mask{};
    Mask m = c.base == '\x01' ? dotless_i() : letter(c.base);
    add_accent(m, c.accent, is_upper(c.base), ink_centre(m));
    return m;
}

// The glyph moved sideways so that its ink is centred in the cell: with the fixed advance of the
// retro screens, narrow and wide letters then keep even gaps.
Mask centred(const Mask& m) {
    int lo = GLYPH, hi = -1;
    for (const auto& row : m)
        for (int x = 0; x < GLYPH; ++x)
            if (row[size_t(x)]) { lo = std::min(lo, x); hi = std::max(hi, x); }
    if (hi < 0) return m;
    const int shift = (GLYPH - 1 - hi - lo) / 2;
    Mask out{};
    for (int y = 0; y < GLYPH; ++y)
        for (int x = 0; x < GLYPH; ++x)
            if (m[size_t(y)][size_t(x)] && x + shift >= 0 && x + shift < GLYPH) out[size_t(y)][size_t(x + shift)] = true;
    return out;
}

// A boiling form: the upper half (forward) or the lower half (reverse) moved one pixel right.
Mask boiled(const Mask& m, bool upper_half) {
    Mask out = m;
    for (int y = 0; y < GLYPH; ++y) {
        const bool moves = upper_half ? y < 8 : y >= 8;
        if (!moves) continue;
        for (int x = GLYPH - 1; x >= 0; --x) out[size_t(y)][size_t(x)] = x > 0 && m[size_t(y)][size_t(x - 1)];
    }
    return out;
}

void stamp(Image& atlas, int code, const Mask& m) {
    const int cell = code - FIRST, ox = cell % COLUMNS * CELL, oy = cell / COLUMNS * CELL;
    // The shadow first, one pixel down and right, where there is no ink.
    for (int y = 0; y < GLYPH; ++y)
        for (int x = 0; x < GLYPH; ++x)
            if (m[size_t(y)][size_t(x)] && x + 1 < GLYPH && y + 1 < GLYPH && !m[size_t(y + 1)][size_t(x + 1)])
                atlas.set_pixel(ox + x + 1, oy + y + 1, SHADOW);
    for (int y = 0; y < GLYPH; ++y)
        for (int x = 0; x < GLYPH; ++x)
            if (m[size_t(y)][size_t(x)]) atlas.set_pixel(ox + x, oy + y, INK);
}

struct Metrics {
    int left = 0;
    int width = 0;   // 0: no ink
};

Metrics metrics(const Mask& m) {
    int lo = GLYPH, hi = -1;
    for (const auto& row : m)
        for (int x = 0; x < GLYPH; ++x)
            if (row[size_t(x)]) { lo = std::min(lo, x); hi = std::max(hi, x); }
    return hi < 0 ? Metrics{} : Metrics{lo, hi - lo + 1};
}

bool write_text(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    if (f) std::printf("wrote %s (%zu bytes)\n", path.string().c_str(), text.size());
    return bool(f);
}

bool write_png(const fs::path& path, const Image& image) {
    const bool ok = image.save_png(path.string());
    if (ok) std::printf("wrote %s\n", path.string().c_str());
    return ok;
}

// The border strip: a bevelled bar, light on its outer edge, with a notch every 12 pixels.
Image frame_strip() {
    Image strip(432, 8);
    static const engine::Color rows[8] = {
        {0.86f, 0.93f, 1.0f, 1}, {0.55f, 0.72f, 0.95f, 1}, {0.36f, 0.52f, 0.82f, 1}, {0.3f, 0.45f, 0.75f, 1},
        {0.3f, 0.45f, 0.75f, 1}, {0.24f, 0.36f, 0.64f, 1}, {0.14f, 0.22f, 0.42f, 1}, {0.05f, 0.08f, 0.18f, 0.9f}};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 432; ++x) {
            engine::Color c = rows[y];
            const bool stud = (y == 3 || y == 4) && (x % 12 == 5 || x % 12 == 6);
            if (stud) c = engine::Color(1.0f, 0.85f, 0.35f, 1.0f);
            strip.set_color(x, y, c);
        }
    }
    return strip;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path root = argc > 1 ? argv[1] : ".";
    const fs::path dir = root / "assets/ui/pause";
    std::error_code ec;
    fs::create_directories(dir, ec);

    Image atlas(ATLAS_W, ATLAS_H, 0x00000000u);
    std::vector<Mask> masks(size_t(LAST + 1));
    for (int code = FIRST; code <= LAST; ++code) {
        if (code >= BOIL_FIRST && code < BOIL_FIRST + 32) continue;
        masks[size_t(code)] = centred(glyph_for(code));
        stamp(atlas, code, masks[size_t(code)]);
    }
    nlohmann::json fwd = nlohmann::json::array(), rev = nlohmann::json::array();
    for (int code = FIRST; code <= LAST; ++code) {
        fwd.push_back(code);
        rev.push_back(code);
    }
    const std::string boiling = BOILING_LETTERS;
    for (size_t i = 0; i < boiling.size(); ++i) {
        const int code = boiling[i];
        const int forward = BOIL_FIRST + int(i), reverse = BOIL_FIRST + int(boiling.size() + i);
        stamp(atlas, forward, boiled(masks[size_t(code)], true));
        stamp(atlas, reverse, boiled(masks[size_t(code)], false));
        fwd[size_t(code - FIRST)] = forward;
        rev[size_t(code - FIRST)] = reverse;
    }

    std::string fnt = "info face=\"Woolbane demo\" size=15 bold=0 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=0 "
                      "aa=1 padding=0,0,0,0 spacing=1,1\n";
    fnt += "common lineHeight=17 base=13 scaleW=" + std::to_string(ATLAS_W) + " scaleH=" + std::to_string(ATLAS_H) +
           " pages=1 packed=0\npage id=0 file=\"font.png\"\n";
    std::string chars;
    int count = 0;
    for (int code = FIRST; code <= LAST; ++code) {
        if (code >= BOIL_FIRST && code < BOIL_FIRST + 32) continue;
        const Metrics m = metrics(masks[size_t(code)]);
        const int cell = code - FIRST, x = cell % COLUMNS * CELL, y = cell / COLUMNS * CELL;
        // The region spans the ink and its shadow column; a blank glyph only advances.
        const int left = m.width > 0 ? m.left : 0, width = m.width > 0 ? std::min(m.width + 1, GLYPH - left) : 0;
        const int advance = m.width > 0 ? m.width + LABEL_LETTER_GAP : LABEL_SPACE_ADVANCE;
        chars += "char id=" + std::to_string(code) + " x=" + std::to_string(x + left) + " y=" + std::to_string(y) +
                 " width=" + std::to_string(width) + " height=" + std::to_string(GLYPH) + " xoffset=0 yoffset=0 xadvance=" +
                 std::to_string(advance) + " page=0 chnl=15\n";
        ++count;
    }
    fnt += "chars count=" + std::to_string(count) + "\n" + chars;

    bool ok = write_png(dir / "font.png", atlas);
    ok = write_text(dir / "source.json", nlohmann::json{{"variants", {{"Fwd", fwd}, {"Rev", rev}}}, {"sounds", demo_ui::pause_menu_sounds()}}.dump(1) + "\n") && ok;
    ok = write_text(dir / "original_font.fnt", fnt) && ok;
    ok = write_png(dir / "frame.png", frame_strip()) && ok;
    ok = demo_ui::write_inventory_art(root) && ok;
    ok = demo_ui::write_touch_icons(root) && ok;
    ok = demo_ui::write_telescope_mask(root) && ok;
    ok = demo_ui::write_dulo_head_border(root) && ok;
    ok = demo_ui::write_lure_prompt_art(root) && ok;
    ok = demo_ui::write_catapult_gauge_art(root) && ok;
    return ok ? 0 : 1;
}
