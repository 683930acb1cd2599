// OriginalGameFont: the shared atlas, label font and flicker table, read once.
#include "text/original_game_font.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/canvas/retro_screen.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"

namespace woolbane {

namespace {

// Loads three shared font resources on first use and applies them to label styling and canvas
// drawing. The accessors atlas(), label_font() and flicker() each fill one slot of a single Loaded
// object and return a reference into it. The outer optional records that a load was tried, so a
// null label font is a finished result and is not loaded again. reset_for_tests() replaces the
// whole object, so a reference obtained before it must not be used afterwards.
struct Loaded {
    std::optional<std::shared_ptr<engine::BitmapFont>> atlas;
    std::optional<std::shared_ptr<engine::BitmapFont>> label_font;
    std::optional<engine::GlyphFlicker> flicker;
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

engine::GlyphFlicker read_flicker() {
    const std::string path = OriginalGameFont::FLICKER_PATH;
    const auto data = engine::JsonAccess::read_resource(path);
    // An unreadable file, a root that is not an object and a missing key all end in the default
    // table. flicker() keeps that table too, so the warning is not repeated on later calls.
    if (!data || !data->is_object() || !data->contains(OriginalGameFont::FLICKER_KEY)) {
        engine::Log::warning(path + ": no flicker table; the glyphs do not flicker");
        return engine::GlyphFlicker();
    }
    int bad = 0;
    // A partly bad table is still used: the count serves only the warning below.
    engine::GlyphFlicker table = engine::GlyphFlicker::from_json((*data)[OriginalGameFont::FLICKER_KEY], &bad);
    if (bad > 0)
        engine::Log::warning(path + ": " + std::to_string(bad) + " bad or missing flicker entries, treated as missing");
    return table;
}

}  // namespace

void OriginalGameFont::draw_shadowed_line(engine::Canvas& canvas, engine::Vec2 first_cell, std::u32string_view codes,
                                          engine::Vec2 cell, float advance) {
    const std::shared_ptr<engine::BitmapFont>& glyphs = atlas();
    if (!glyphs) return;
    const engine::RetroScreen::GlyphMetrics metrics{cell, advance, cell.y};
    // The shadow goes first so that the text covers it where the two overlap.
    engine::RetroScreen::draw_line(canvas, *glyphs, first_cell + SHADOW_OFFSET, codes, SHADOW_COLOR, metrics);
    engine::RetroScreen::draw_line(canvas, *glyphs, first_cell, codes, engine::RetroScreen::tint(COLOR), metrics);
}

const std::shared_ptr<engine::BitmapFont>& OriginalGameFont::atlas() {
    Loaded& l = loaded();
    if (!l.atlas) {
        auto font = engine::BitmapFont::load(ATLAS_PATH);
        if (!font) {
            engine::Log::warning(std::string(ATLAS_PATH) + ": no glyph atlas; text uses the built-in font");
            font = engine::BitmapFont::builtin();
        }
        l.atlas = std::move(font);
    }
    return *l.atlas;
}

const std::shared_ptr<engine::BitmapFont>& OriginalGameFont::label_font() {
    Loaded& l = loaded();
    if (!l.label_font) l.label_font = engine::BitmapFont::load_fnt(PATH);
    return *l.label_font;
}

const engine::GlyphFlicker& OriginalGameFont::flicker() {
    Loaded& l = loaded();
    if (!l.flicker) l.flicker = read_flicker();
    return *l.flicker;
}

uint32_t OriginalGameFont::animated_glyph(uint32_t code, double clock) { return flicker().code_at(code, clock); }

void OriginalGameFont::apply(engine::Label& label) {
    label.set_font(label_font());
    label.set_font_color(engine::RetroScreen::tint(COLOR));
    label.set_outline(OUTLINE_SIZE, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    label.set_shadow(SHADOW_COLOR, SHADOW_OFFSET);
    label.set_texture_filter(engine::TextureFilter::Nearest);
}

void OriginalGameFont::reset_for_tests() { loaded() = Loaded{}; }

}  // namespace woolbane
