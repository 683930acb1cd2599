#pragma once
// OriginalMinePanel: the defusable mine's rhythm panel on screen layer 35, the mine's child, shown
// while its defuse runs. In a reference frame of 960 x 540 scaled to fit (scale s), centred at
// (width / 2, height × 0.32): a frame of 340 x 200 whose top-left quarter is the "panel" picture,
// mirrored into the other three; the title ("Observa el ritmo" while the rhythm is shown, else
// "Repite el ritmo"); four arrows, the lit one yellow with a white outline; and four beat lights
// below, lit yellow up to the count the mine shows. The pictures are the "sprites" of mines.json.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/rect2.h"
#include "engine/core/math.h"

namespace engine {
class Canvas;
class Texture;
}

namespace woolbane {

class OriginalDefusableMine;

class OriginalMinePanel : public engine::CanvasLayer {
public:
    static constexpr const char* TYPE_NAME = "OriginalMinePanel";
    static constexpr int LAYER = 35;
    static constexpr float FRAME_W = 960.0f, FRAME_H = 540.0f;
    static constexpr float CENTRE_Y = 0.32f;
    static constexpr float BOX_W = 340.0f, BOX_H = 200.0f;
    static constexpr float TITLE_SIZE = 18.0f, TITLE_BASELINE = -65.0f;
    static constexpr engine::Color TITLE_COLOR{2.0f, 1.7f, 0.44f, 1.0f};
    static constexpr engine::Color LIT_ARROW{1.0f, 0.9f, 0.15f, 1.0f};
    static constexpr engine::Color ARROW{0.15f, 0.65f, 0.8f, 1.0f};
    static constexpr engine::Color OUTLINE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float OUTLINE_WIDTH = 3.0f;
    static constexpr float LIGHT_W = 20.0f, LIGHT_H = 9.0f, LIGHT_X = -54.0f, LIGHT_STEP = 36.0f, LIGHT_Y = 77.0f;
    static constexpr engine::Color LIT_LIGHT{2.0f, 2.0f, 0.0f, 1.0f};
    static constexpr engine::Color DARK_LIGHT{0.5f, 0.3f, 0.3f, 1.0f};
    static constexpr int LIGHTS = 4;
    static constexpr const char* TITLE_WATCH = "Observa el ritmo";
    static constexpr const char* TITLE_REPEAT = "Repite el ritmo";

    struct Layout {
        float scale = 1.0f;
        engine::Vec2 centre{0.0f};
    };

    explicit OriginalMinePanel(std::string name = "MinePanel");
    const char* type_name() const override { return TYPE_NAME; }

    // Set before attachment.
    OriginalDefusableMine* mine = nullptr;

    static Layout layout_for(engine::Vec2 size);
    // The arrow of a direction (0 up, 1 right, 2 left, 3 down): its seven corners on screen.
    static std::vector<engine::Vec2> arrow(int direction, const Layout& layout);
    bool showing() const;
    bool has_pictures() const { return frame_ && beat_; }
    void draw_panel(engine::Canvas& canvas) const;

protected:
    void on_ready() override;
    void process(double delta) override;

private:
    std::shared_ptr<engine::Texture> frame_;
    std::shared_ptr<engine::Texture> beat_;
    engine::WeakRef<engine::Node> surface_;
};

}  // namespace woolbane
