#pragma once
// SubtitleStyle: the name the lessons and the sign posts give the game font's label styling.
#include "engine/canvas/label.h"

namespace woolbane {

class SubtitleStyle {
public:
    SubtitleStyle() = delete;
    // The same styling as OriginalGameFont::apply.
    static void apply(engine::Label& label);
};

}  // namespace woolbane
