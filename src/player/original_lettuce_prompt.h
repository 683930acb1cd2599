#pragma once
// OriginalLettucePrompt: the small range prompt in the bottom-left corner of the screen while the wolf
// holds a lettuce, a switched-on fan or a flute: an animated frame (15 pictures a second) with an icon
// of what is in range (a sheep, a lettuce or the guard), tinted red when that is at the edge of the
// range (90 % and beyond) and blue otherwise. It opens with a wobble over half a second while the item
// reports something, and closes the same way after the last report, still showing it. The action
// prompt makes it as its child "LettucePrompt"; it draws on the action prompt's layer, on the logical
// 512 x 240 screen scaled from the window's top-left corner.
//
// The frame pictures are "assets/ui/lettuce_prompt/frame_%d.png" for 0 .. count - 1, the count being
// "frames" of "assets/ui/lettuce_prompt/source.json"; a count below 1, or a picture that does not load,
// draws nothing, with one warning.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/detection_report.h"
#include "engine/canvas/canvas_item.h"
#include "engine/render/texture.h"

namespace woolbane {

class WolfBody;

class OriginalLettucePrompt : public engine::CanvasItem {
public:
    static constexpr const char* TYPE_NAME = "OriginalLettucePrompt";
    static constexpr const char* NODE_NAME = "LettucePrompt";
    static constexpr const char* SOURCE_FILE = "assets/ui/lettuce_prompt/source.json";
    static constexpr const char* FRAME_PATTERN = "assets/ui/lettuce_prompt/frame_%d.png";
    static constexpr const char* SHEEP_ICON = "assets/ui/lettuce_prompt/sheep.png";
    static constexpr const char* LETTUCE_ICON = "assets/ui/lettuce_prompt/lettuce.png";
    static constexpr const char* GUARD_ICON = "assets/items/flute/target_dulo.png";
    static constexpr int MAX_FRAMES = 256;
    static constexpr double OPEN_SECONDS = 0.5;
    static constexpr double FRAMES_PER_SECOND = 15.0;
    static constexpr int LETTUCE_CLASS = 3, FAN_CLASS = 7, FLUTE_CLASS = 41;
    static constexpr int RED_FROM = 58981;   // 90 % of the range
    static constexpr engine::Color RED_TINT{80.0f / 255.0f, 16.0f / 255.0f, 16.0f / 255.0f, 1.0f};
    static constexpr engine::Color BLUE_TINT{40.0f / 255.0f, 40.0f / 255.0f, 80.0f / 255.0f, 1.0f};
    static constexpr float LEFT = 18.0f, BOTTOM = 14.0f;   // virtual pixels from the screen's edges

    explicit OriginalLettucePrompt(std::string name = NODE_NAME);
    const char* type_name() const override { return TYPE_NAME; }

    // The wolf, set by the action prompt before attachment.
    WolfBody* actor = nullptr;

    const std::optional<DetectionReport>& result() const { return result_; }
    const std::optional<DetectionReport>& displayed_result() const { return displayed_result_; }
    double timer() const { return timer_; }
    double elapsed() const { return elapsed_; }
    const std::vector<std::shared_ptr<engine::Texture>>& frames() const { return frames_; }

    // One frame of the prompt (the frame update calls it).
    void advance(double delta);
    void draw(engine::Canvas& canvas) override;

protected:
    void on_ready() override;
    void process(double delta) override { advance(delta); }

private:
    std::optional<DetectionReport> report_now() const;
    void read_pictures();

    std::optional<DetectionReport> result_;
    std::optional<DetectionReport> displayed_result_;
    std::vector<std::shared_ptr<engine::Texture>> frames_;
    std::shared_ptr<engine::Texture> sheep_icon_, lettuce_icon_, guard_icon_;
    double elapsed_ = 0.0;
    double timer_ = 0.0;
    bool read_ = false;
};

}  // namespace woolbane
