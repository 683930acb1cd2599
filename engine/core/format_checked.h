#pragma once
// Checked formatting of texts with markers (translations may come from content packs, so a pattern is
// data, never a printf format). Markers: %d %i (whole numbers), %f (numbers), %s (anything), each with
// optional flags '-', '0', '+', ' ', a width and a precision (%.2f, %02d, %-8s), and %% for '%'.
// A pattern whose markers do not match the values in number or kind gives the pattern unchanged and
// one warning.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FormatArg {
public:
    enum class Kind { Int, Float, Text };

    FormatArg(int v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Int), i_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::Int), i_(int64_t(v)) {}
    FormatArg(unsigned long long v) : kind_(Kind::Int), i_(int64_t(v)) {}
    FormatArg(float v) : kind_(Kind::Float), f_(v) {}
    FormatArg(double v) : kind_(Kind::Float), f_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), s_(v ? v : "") {}
    FormatArg(std::string_view v) : kind_(Kind::Text), s_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), s_(v) {}

    Kind kind() const { return kind_; }
    int64_t as_int() const { return i_; }
    double as_float() const { return kind_ == Kind::Int ? double(i_) : f_; }
    std::string as_text() const;

private:
    Kind kind_;
    int64_t i_ = 0;
    double f_ = 0.0;
    std::string s_;
};

std::string format_checked(std::string_view pattern, const std::vector<FormatArg>& args);

template <typename... Args>
std::string format_checked(std::string_view pattern, const Args&... args) {
    return format_checked(pattern, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace engine
