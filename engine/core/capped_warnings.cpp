// CappedWarnings: a few warnings per kind and source, the rest summed up in one line.
#include "engine/core/capped_warnings.h"

namespace engine {

bool CappedWarnings::counts(std::string_view kind) {
    ++total_;
    auto it = per_kind_.find(kind);
    if (it == per_kind_.end()) it = per_kind_.emplace(std::string(kind), 0).first;
    return ++it->second <= SHOWN_PER_KIND;
}

void CappedWarnings::flush() {
    for (const auto& [kind, count] : per_kind_) {
        if (count <= SHOWN_PER_KIND) continue;
        Log::warning(source_ + ": " + std::to_string(count - SHOWN_PER_KIND) + " more warnings like \"" + kind +
                     "\" not shown");
    }
    per_kind_.clear();
}

}  // namespace engine
