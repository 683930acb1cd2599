#pragma once
// CappedWarnings: the warnings about one source (a data file) held to a few lines per kind, so that
// a file with a million bad records prints a handful of lines rather than a million. The first
// SHOWN_PER_KIND warnings of each kind are printed as they come; the rest are counted, and flush()
// (or the destructor) sums each kind up in one line:
//   "assets/levels/lvl_01/data/solid_boxes.json: 999995 more warnings like "Solid box skipped" not shown"
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

class CappedWarnings {
public:
    static constexpr int64_t SHOWN_PER_KIND = 5;

    explicit CappedWarnings(std::string source) : source_(std::move(source)) {}
    ~CappedWarnings() { flush(); }
    CappedWarnings(const CappedWarnings&) = delete;
    CappedWarnings& operator=(const CappedWarnings&) = delete;

    // `make_line` builds the text only when the warning is printed.
    template <typename MakeLine>
    void warn(std::string_view kind, MakeLine&& make_line) {
        if (counts(kind)) Log::warning(make_line());
    }
    void warn_line(std::string_view kind, std::string_view line) {
        if (counts(kind)) Log::warning(line);
    }

    // Prints one line for every kind that had warnings beyond the shown ones, and starts afresh.
    void flush();
    // Every warning given so far, shown or not.
    int64_t total() const { return total_; }
    const std::string& source() const { return source_; }

private:
    // Counts one warning of `kind`; true while it is still one to print.
    bool counts(std::string_view kind);

    std::string source_;
    std::map<std::string, int64_t, std::less<>> per_kind_;
    int64_t total_ = 0;
};

}  // namespace engine
