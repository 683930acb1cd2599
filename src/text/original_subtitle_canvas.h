#pragma once
// OriginalSubtitleCanvas: draws the text of its hidden label as subtitles, centred in whatever area it
// is given: the retro glyphs at the scale of the whole view, wrapped to the area's width, every glyph
// flickering with the canvas's clock, in the subtitle gold. Its clock runs while it is visible.
#include <string>

#include "engine/canvas/control.h"
#include "engine/canvas/label.h"

namespace woolbane {

class OriginalSubtitleCanvas : public engine::Control {
public:
    static constexpr const char* TYPE_NAME = "OriginalSubtitleCanvas";
    // Virtual units of the area kept free of text, left and right together.
    static constexpr float SIDE_MARGIN = 64.0f;

    explicit OriginalSubtitleCanvas(std::string name = "SubtitleCanvas");
    const char* type_name() const override { return TYPE_NAME; }

    // max(1, floor((area width / scale - 64) / 15)) for the view's scale.
    static int columns_for(float area_width, float scale);

    // The hidden label whose text the canvas draws (empty draws nothing).
    engine::WeakRef<engine::Label> text_label;
    double clock = 0.0;

    void draw(engine::Canvas& canvas) override;

protected:
    void process(double delta) override;
};

}  // namespace woolbane
