// LocalizedUiLookup: interface texts for the saves, through GameLocalization.
#include "game/localized_ui_lookup.h"

#include "text/game_localization.h"

namespace woolbane {

std::string LocalizedUiLookup::ui(std::string_view source_text) const {
    return GameLocalization::ui(std::string(source_text));
}

const LocalizedUiLookup& LocalizedUiLookup::instance() {
    static const LocalizedUiLookup lookup;
    return lookup;
}

}  // namespace woolbane
