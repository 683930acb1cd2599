#pragma once
// LocalizedUiLookup: hands the text service's interface translations to the save service's slot
// descriptions.
#include "save/ui_text_lookup.h"

namespace woolbane {

class LocalizedUiLookup : public UiTextLookup {
public:
    std::string ui(std::string_view source_text) const override;
    // The one instance the game installs at start-up.
    static const LocalizedUiLookup& instance();
};

}  // namespace woolbane
