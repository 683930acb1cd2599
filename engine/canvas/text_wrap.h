#pragma once
// TextWrap: the word wrap of screen text. The text is split into paragraphs at line breaks and each
// paragraph into words at single spaces (empty words dropped). Words join the current line with one
// space; a word starts a new line when the line is not empty and the line, the space and the word
// together would be wider than the width. A word wider than the width stands alone on its line and is
// never broken; an empty paragraph gives an empty line, so an empty text gives one empty line.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextWrap {
public:
    using Measure = std::function<float(std::u32string_view)>;

    // Lines of code points, widths given by `measure`.
    static std::vector<std::u32string> wrap(std::u32string_view text, float width, const Measure& measure);
    // Widths in characters: a line holds at most `columns` characters unless one word is longer.
    static std::vector<std::u32string> wrap_columns(std::u32string_view text, size_t columns);
    // The same on UTF-8 text (lengths count code points; malformed bytes count one each, as '?').
    static std::vector<std::string> wrap_columns(std::string_view utf8, size_t columns);
    // The text's paragraphs (split at line breaks; "a\n\nb" gives "a", "", "b").
    static std::vector<std::u32string> paragraphs(std::u32string_view text);
};

}  // namespace engine
