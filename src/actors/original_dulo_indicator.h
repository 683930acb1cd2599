#pragma once
// OriginalDuloIndicator: the guard's alert portrait in the upper right corner of the screen. The
// guard's head, drawn in an off-screen view of its own, shows in a frame tinted green, orange or red
// by the guard's alert level whenever the wolf is in the guard's watch zones or being chased, and
// turns the way the guard looks relative to the wolf. The guard makes it on attach.
#include <memory>
#include <string>

#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/rect2.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace engine {
class Canvas;
class CanvasItem;
class SubView;
class Texture;
}

namespace woolbane {

class OriginalCinematicActor;
class OriginalDulo;

class OriginalDuloIndicator : public engine::CanvasLayer {
public:
    static constexpr const char* TYPE_NAME = "OriginalDuloIndicator";
    static constexpr int LAYER = 20;
    static constexpr int VIEW_WIDTH = 140;
    static constexpr int VIEW_HEIGHT = 120;
    static constexpr const char* FRAME_PICTURE = "assets/levels/lvl_01/dulo_head/border.png";
    static constexpr const char* PORTRAIT_CLIP = "default";
    static constexpr float CAMERA_HEIGHT = 0.245f;
    static constexpr float CAMERA_DISTANCE = 1.4f;
    static constexpr float CAMERA_FOV = 25.0f;
    // The screen is laid out as 240 units high; the portrait's box in those units, anchored at the
    // middle of its lower edge.
    static constexpr float SCREEN_UNITS_HIGH = 240.0f;
    static constexpr float BOX_WIDTH = 70.0f;
    static constexpr float BOX_HEIGHT = 40.0f;
    // One colour per alert level, packed 0xBBGGRR: green, orange, red.
    static constexpr int SOURCE_COLORS[3] = {2060330, 1003680, 4336};

    explicit OriginalDuloIndicator(OriginalDulo* guard = nullptr);
    ~OriginalDuloIndicator() override;
    const char* type_name() const override { return TYPE_NAME; }

    // The frame colour of an alert level (clamped to 0..2), opaque.
    static engine::Color source_color(int index);
    // Where the portrait sits on a screen of `size` pixels.
    static engine::Rect2 portrait_rect(const engine::Vec2& size);

    OriginalCinematicActor* portrait() const;
    engine::SubView* viewport() const;
    // Shown this frame (the guard is alert and the wolf is free to move).
    bool shown() const { return shown_; }

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    void draw(engine::Canvas& canvas) const;

    engine::WeakRef<OriginalDulo> guard_;
    engine::WeakRef<OriginalCinematicActor> portrait_;
    engine::WeakRef<engine::SubView> viewport_;
    std::shared_ptr<engine::Texture> frame_;
    bool built_ = false;
    bool shown_ = false;
};

}  // namespace woolbane
