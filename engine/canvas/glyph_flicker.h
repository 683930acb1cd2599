#pragma once
// GlyphFlicker: the shimmer of the retro screens' glyphs. Every character cycles through three forms
// of FORM_SECONDS each: its forward variant, its reverse variant, then itself. The variants are
// character codes taken from two tables of TABLE_SIZE entries indexed by code - 32 (data made
// outside the code). A missing or bad entry, or a short table, leaves the character as it is.
#include <array>
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GlyphFlicker {
public:
    static constexpr double FORM_SECONDS = 0.062;
    static constexpr double SECOND_FORM_END = 0.124;   // two forms
    static constexpr double CYCLE_SECONDS = 0.186;     // three forms
    static constexpr uint32_t FIRST_CODE = 32;
    static constexpr uint32_t LAST_CODE = 255;
    static constexpr size_t TABLE_SIZE = LAST_CODE - FIRST_CODE + 1;
    static constexpr uint32_t REPLACEMENT_CODE = '?';

    // No variants: every character shows itself.
    GlyphFlicker();
    // From the object {"Fwd": [codes], "Rev": [codes]}. Entries that are not whole numbers within
    // 32..255 count as missing; `bad_entries` (when given) receives how many there were, a missing or
    // malformed table counting as one.
    static GlyphFlicker from_json(const nlohmann::json& variants, int* bad_entries = nullptr);

    // The code to draw for `code` at `clock` seconds: codes outside 32..255 give '?'; otherwise the
    // phase clock mod CYCLE_SECONDS picks the forward variant, the reverse variant or the code itself.
    uint32_t code_at(uint32_t code, double clock) const;

    // A table entry, or -1 when it is missing.
    int forward(uint32_t code) const;
    int reverse(uint32_t code) const;

private:
    static int entry(const std::array<int16_t, TABLE_SIZE>& table, uint32_t code);
    std::array<int16_t, TABLE_SIZE> forward_;
    std::array<int16_t, TABLE_SIZE> reverse_;
};

}  // namespace engine
