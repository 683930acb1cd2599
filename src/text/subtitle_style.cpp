/*
 * Styles a label by handing it straight to OriginalGameFont; keeps no state.
 */
#include "text/subtitle_style.h"

#include "text/original_game_font.h"

namespace woolbane {

void SubtitleStyle::apply(engine::Label& label) { OriginalGameFont::apply(label); }

}  // namespace woolbane
