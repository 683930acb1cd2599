// TextWrap: greedy word wrap by measured width or by character columns.
#include "engine/canvas/text_wrap.h"

#include "engine/render/bitmap_font.h"

namespace engine {

// Splits text into paragraphs and fills lines greedily, word by word, with widths supplied by a
// callback. The column versions reuse the same loop with a callback that counts code points, and
// the UTF-8 one decodes first and encodes each finished line again.
std::vector<std::u32string> TextWrap::paragraphs(std::u32string_view text) {
    std::vector<std::u32string> out(1);
    for (char32_t c : text) {
        if (c == U'\n') out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

std::vector<std::u32string> TextWrap::wrap(std::u32string_view text, float width, const Measure& measure) {
    std::vector<std::u32string> lines;
    const float space = measure(U" ");
    for (const std::u32string& paragraph : paragraphs(text)) {
        std::u32string line;
        float line_width = 0.0f;
        size_t start = 0;
        // The bound includes size(): an empty paragraph or a trailing space then yields one empty
        // word, which is dropped, and start moves past the end.
        while (start <= paragraph.size()) {
            size_t end = paragraph.find(U' ', start);
            if (end == std::u32string::npos) end = paragraph.size();
            const std::u32string_view word = std::u32string_view(paragraph).substr(start, end - start);
            start = end + 1;
            if (word.empty()) continue;
            const float word_width = measure(word);
            // With 5 columns, "ab cd ef" joins "cd" because 2 + 1 + 2 = 5 is not over 5, then
            // breaks before "ef" because 5 + 1 + 2 = 8 is.
            if (!line.empty() && line_width + space + word_width > width) {
                lines.push_back(std::move(line));
                // A moved-from string has an unspecified value, so it is emptied explicitly.
                line.clear();
                line_width = 0.0f;
            }
            if (!line.empty()) {
                line.push_back(U' ');
                line_width += space;
            }
            line.append(word);
            line_width += word_width;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::u32string> TextWrap::wrap_columns(std::u32string_view text, size_t columns) {
    return wrap(text, float(columns), [](std::u32string_view s) { return float(s.size()); });
}

std::vector<std::string> TextWrap::wrap_columns(std::string_view utf8, size_t columns) {
    std::vector<std::string> out;
    for (const std::u32string& line : wrap_columns(BitmapFont::decode_utf8(utf8), columns))
        out.push_back(BitmapFont::encode_utf8(line));
    return out;
}

}  // namespace engine
