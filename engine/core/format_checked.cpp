// Checked formatting: the pattern is parsed and matched against the values first; only a pattern
// that matches is formatted, with a printf conversion built here from the parsed parts.
#include "engine/core/format_checked.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/log.h"

namespace engine {
namespace {
// Turns a pattern and a list of values into text in two passes. The first collects the markers and
// checks their number and kinds; the second copies the literal text between them and formats one
// value per marker. A mismatch logs a warning and returns the pattern unchanged, so a bad text
// never reaches snprintf. These limits on width and precision also keep the output within the
// fixed buffers of format_one().
constexpr int MAX_WIDTH = 64;
constexpr int MAX_PRECISION = 20;

// One parsed marker. A precision of -1 means none was given, which differs from an explicit 0.
struct Marker {
    size_t begin = 0, end = 0;   // range in the pattern
    bool left = false, zero = false, plus = false, space = false;
    int width = 0;
    int precision = -1;
    char conv = 0;               // 'd' 'i' 'f' 's' or '%'
};

// Parses the marker at pattern[pos] == '%'; nullopt when it is not a valid marker.
std::optional<Marker> parse_marker(std::string_view p, size_t pos) {
    Marker m;
    m.begin = pos;
    size_t i = pos + 1;
    // Flags may come in any order and may repeat.
    for (; i < p.size(); ++i) {
        char c = p[i];
        if (c == '-') m.left = true;
        else if (c == '0') m.zero = true;
        else if (c == '+') m.plus = true;
        else if (c == ' ') m.space = true;
        else break;
    }
    auto digits = [&](int& out) {
        size_t start = i;
        int v = 0;
        while (i < p.size() && p[i] >= '0' && p[i] <= '9') {
            // Stops growing once past 1000, so a long run of digits cannot overflow int; the value
            // stays at most 10009, still above both limits, and is rejected below.
            if (v <= 1000) v = v * 10 + (p[i] - '0');
            ++i;
        }
        out = v;
        return i > start;
    };
    digits(m.width);
    if (i < p.size() && p[i] == '.') {
        ++i;
        // A point without digits means precision 0, as in printf.
        if (!digits(m.precision)) m.precision = 0;
    }
    if (m.width > MAX_WIDTH || m.precision > MAX_PRECISION) return std::nullopt;
    if (i >= p.size()) return std::nullopt;
    char c = p[i];
    if (c != 'd' && c != 'i' && c != 'f' && c != 's' && c != '%') return std::nullopt;
    if (c == '%' && i != pos + 1) return std::nullopt;   // only a bare "%%"
    m.conv = c;
    m.end = i + 1;
    return m;
}

std::string pad(std::string s, const Marker& m) {
    // Width is counted in bytes, and longer text is never cut here.
    if (int(s.size()) >= m.width) return s;
    std::string fill(size_t(m.width) - s.size(), ' ');
    return m.left ? s + fill : fill + s;
}

std::string format_one(const Marker& m, const FormatArg& a) {
    char spec[32];
    char buf[160];
    std::string flags;
    if (m.left) flags += '-';
    // Left alignment overrides zero padding, and below a plus overrides a space, the same
    // precedence printf has.
    if (m.zero && !m.left) flags += '0';
    if (m.plus) flags += '+';
    if (m.space && !m.plus) flags += ' ';
    switch (m.conv) {
        case 'd':
        case 'i':
            // Builds the real conversion: width 5 with the left flag gives "%-5lld". Precision is
            // not used for whole numbers.
            std::snprintf(spec, sizeof spec, "%%%s%dlld", flags.c_str(), m.width);
            std::snprintf(buf, sizeof buf, spec, static_cast<long long>(a.as_int()));
            return buf;
        case 'f': {
            double v = a.as_float();
            // Padded with spaces even when the zero flag is set.
            if (!std::isfinite(v)) return pad(std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf"), m);
            // Below 1e20 there are at most 20 digits before the point, so with 20 decimals, a sign
            // and the point the text takes 42 characters and fits buf. Larger values switch to
            // exponent form.
            if (std::abs(v) >= 1e20) {  // keep the text short whatever the value
                std::snprintf(spec, sizeof spec, "%%%s%d.%de", flags.c_str(), m.width, m.precision < 0 ? 6 : m.precision);
            } else {
                std::snprintf(spec, sizeof spec, "%%%s%d.%df", flags.c_str(), m.width, m.precision < 0 ? 6 : m.precision);
            }
            std::snprintf(buf, sizeof buf, spec, v);
            return buf;
        }
        default: {
            std::string s = a.as_text();
            // For text, precision is a maximum length in bytes: "%.3s" turns "abcdef" into "abc".
            if (m.precision >= 0 && int(s.size()) > m.precision) s.resize(size_t(m.precision));
            return pad(std::move(s), m);
        }
    }
}

// A whole number may fill an 'f' marker, but a float is refused for 'd' and 'i', so no fraction is
// dropped silently. Every kind can be shown as text.
bool accepts(char conv, FormatArg::Kind kind) {
    switch (conv) {
        case 'd':
        case 'i': return kind == FormatArg::Kind::Int;
        case 'f': return kind != FormatArg::Kind::Text;
        default: return true;
    }
}

const char* kind_name(char conv) {
    return conv == 'f' ? "a number" : conv == 's' ? "a value" : "a whole number";
}
}  // namespace

std::string FormatArg::as_text() const {
    switch (kind_) {
        case Kind::Int: return std::to_string(i_);
        case Kind::Float: {
            char buf[64];
            // Without a format argument, to_chars writes the shortest text that reads back as the
            // same value, so 0.1 gives "0.1".
            auto r = std::to_chars(buf, buf + sizeof buf, f_);
            return std::string(buf, r.ptr);
        }
        case Kind::Text: return s_;
    }
    return {};
}

std::string format_checked(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::vector<Marker> markers;
    std::string problem;
    for (size_t i = 0; i < pattern.size() && problem.empty(); ++i) {
        if (pattern[i] != '%') continue;
        auto m = parse_marker(pattern, i);
        if (!m) {
            problem = "has an unknown marker at position " + std::to_string(i);
            break;
        }
        markers.push_back(*m);
        // The loop's own increment then lands just after the marker, so in "%%d" the 'd' is plain
        // text.
        i = m->end - 1;
    }
    if (problem.empty()) {
        size_t values = 0;
        for (const auto& m : markers) {
            if (m.conv == '%') continue;
            // Markers beyond the last value are only counted here; the comparison after the loop
            // reports the shortage.
            if (values < args.size() && !accepts(m.conv, args[values].kind())) {
                problem = "marker " + std::to_string(values + 1) + " needs " + kind_name(m.conv);
                break;
            }
            ++values;
        }
        if (problem.empty() && values != args.size())
            problem = "has " + std::to_string(values) + " markers for " + std::to_string(args.size()) + " values";
    }
    if (!problem.empty()) {
        Log::warning("Text \"" + std::string(pattern) + "\" " + problem);
        return std::string(pattern);
    }

    std::string out;
    size_t pos = 0, next = 0;
    for (const auto& m : markers) {
        out.append(pattern.substr(pos, m.begin - pos));
        // "%%" takes no value. The index stays in range because the first pass found as many
        // values as markers that need one.
        out += m.conv == '%' ? std::string("%") : format_one(m, args[next++]);
        pos = m.end;
    }
    out.append(pattern.substr(pos));
    return out;
}

}  // namespace engine
