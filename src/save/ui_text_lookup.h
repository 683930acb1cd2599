#pragma once
// The interface-text lookup of slot descriptions: the text keyed by its Spanish source text.
// SaveFiles uses GameLocalization::ui unless another lookup is set (tests use a fixed table).
#include <string>
#include <string_view>

namespace woolbane {

class UiTextLookup {
public:
    virtual ~UiTextLookup() = default;
    virtual std::string ui(std::string_view source_text) const = 0;
};

}  // namespace woolbane
