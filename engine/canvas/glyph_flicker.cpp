// GlyphFlicker: the three-form cycle and its tables.
#include "engine/canvas/glyph_flicker.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/io/json_access.h"

namespace engine {

namespace {
// Lies outside 32..255, so it can't be mistaken for a stored code.
constexpr int16_t MISSING = -1;

// Fills a table from a JSON array; answers how many entries were bad (a non-array counts one).
int fill(std::array<int16_t, GlyphFlicker::TABLE_SIZE>& table, const nlohmann::json* source) {
    // Cleared first, so that the early return and a short source both leave the remaining entries
    // missing.
    table.fill(MISSING);
    if (!source || !source->is_array()) return 1;
    int bad = 0;
    const size_t n = std::min(source->size(), table.size());
    for (size_t i = 0; i < n; ++i) {
        const auto code = JsonAccess::as_int((*source)[i], GlyphFlicker::FIRST_CODE, GlyphFlicker::LAST_CODE);
        if (code) table[i] = int16_t(*code);
        else ++bad;
    }
    // Adds one however many entries are lacking: 200 entries with 3 bad ones count 4. Entries
    // beyond the table's size are ignored and not counted.
    if (source->size() < table.size()) ++bad;   // a short table: the rest is missing
    return bad;
}
}  // namespace

// The arrays have no initialisers, so they must be filled before any lookup.
GlyphFlicker::GlyphFlicker() {
    forward_.fill(MISSING);
    reverse_.fill(MISSING);
}

GlyphFlicker GlyphFlicker::from_json(const nlohmann::json& variants, int* bad_entries) {
    GlyphFlicker out;
    const bool object = variants.is_object();
    auto table = [&](const char* key) -> const nlohmann::json* {
        if (!object) return nullptr;
        auto it = variants.find(key);
        return it == variants.end() ? nullptr : &*it;
    };
    // An absent key reaches fill as nullptr and counts one, so input that is not an object yields
    // 2.
    const int bad = fill(out.forward_, table("Fwd")) + fill(out.reverse_, table("Rev"));
    if (bad_entries) *bad_entries = bad;
    return out;
}

int GlyphFlicker::entry(const std::array<int16_t, TABLE_SIZE>& table, uint32_t code) {
    // The range check must precede the subtraction, which would wrap for unsigned codes below 32.
    if (code < FIRST_CODE || code > LAST_CODE) return MISSING;
    return table[code - FIRST_CODE];
}

int GlyphFlicker::forward(uint32_t code) const { return entry(forward_, code); }
int GlyphFlicker::reverse(uint32_t code) const { return entry(reverse_, code); }

uint32_t GlyphFlicker::code_at(uint32_t code, double clock) const {
    if (code < FIRST_CODE || code > LAST_CODE) return REPLACEMENT_CODE;
    // fmod of an infinite or NaN clock is NaN, which has no place in the cycle.
    if (!std::isfinite(clock)) return code;
    double phase = std::fmod(clock, CYCLE_SECONDS);
    // fmod keeps the sign of the clock: -0.05 becomes 0.136, which falls in the third form.
    if (phase < 0.0) phase += CYCLE_SECONDS;
    int variant = MISSING;
    // A clock of 0.3 has phase 0.114 and shows the reverse variant; 0.5 has phase 0.128, past both
    // forms, and shows the character itself.
    if (phase < FORM_SECONDS) variant = forward(code);
    else if (phase < SECOND_FORM_END) variant = reverse(code);
    return variant == MISSING ? code : uint32_t(variant);
}

}  // namespace engine
