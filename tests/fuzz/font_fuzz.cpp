// Fuzz harness: the game's bitmap font description (".fnt" text, its page image beside it) and the
// glyph flicker table. A font that reads must answer for every code it may be asked to draw.
#include <nlohmann/json.hpp>

#include "engine/canvas/glyph_flicker.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/render/bitmap_font.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    static const bool content = engine::ResourceFS::init(WOOLBANE_FIXTURES_DIR "/../..");
    (void)content;
    const std::string_view text = fuzz_support::as_text(data, size);
    // A page named "font.png" is the demo font's own atlas.
    if (auto font = engine::BitmapFont::parse_fnt(text, "assets/ui/pause", "fuzz.fnt")) {
        for (uint32_t code = 0; code < 300; ++code) engine::BitmapFont::drawn_code(code);
    }
    engine::BitmapFont::decode_utf8(text);
    if (const auto table = engine::JsonAccess::parse_quietly(text, nullptr)) {
        int bad = 0;
        const engine::GlyphFlicker flicker = engine::GlyphFlicker::from_json(*table, &bad);
        if (bad < 0) std::abort();
        for (uint32_t code = 0; code < 300; code += 7) {
            const uint32_t drawn = flicker.code_at(code, double(code) * 0.05);
            if (drawn < engine::GlyphFlicker::FIRST_CODE || drawn > engine::GlyphFlicker::LAST_CODE) std::abort();
        }
    }
    return 0;
}
