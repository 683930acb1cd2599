#pragma once
// OriginalFraming: the 4:3 mask of a movie. Two black bars at the left and right edges leave a 4:3
// picture between them, each max(0, (width - height * 4/3) / 2) wide, measured at every draw so that
// a resized window is framed at once. A full-screen overlay that takes no pointer input.
#include <string>

#include "engine/canvas/control.h"
#include "engine/canvas/rect2.h"

namespace woolbane {

class OriginalFraming : public engine::Control {
public:
    static constexpr const char* TYPE_NAME = "OriginalFraming";
    static constexpr float PICTURE_ASPECT = 4.0f / 3.0f;

    explicit OriginalFraming(std::string name = "Framing");
    const char* type_name() const override { return TYPE_NAME; }

    // The width of each bar on a screen of this size.
    static float bar_width(engine::Vec2 screen);

    void draw(engine::Canvas& canvas) override;
};

}  // namespace woolbane
