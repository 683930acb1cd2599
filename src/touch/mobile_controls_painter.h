#pragma once
// MobileControlsPainter: how the touch controls look. The stick is a translucent disc with a ring and
// a knob (and, in menus, four small arrow heads that say it steps); every button is a disc with a
// ring, brighter while pressed, holding its icon fitted into a square, or a drawn shape for the
// buttons without one. Icons are cut to their non-transparent rectangle and kept by path.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/canvas/canvas.h"
#include "touch/touch_layout.h"

namespace woolbane {

// What one frame of the controls shows.
struct TouchControlsPicture {
    const TouchLayout* layout = nullptr;
    bool menu = false;
    engine::Vec2 knob{0.0f};                              // the knob's centre
    std::function<bool(const TouchButton&)> pressed;      // drawn highlighted
    std::string use_icon;                                 // the use button's icon, "" for none
};

class MobileControlsPainter {
public:
    // Sizes in layout units.
    static constexpr float STICK_RADIUS = 100.0f;
    static constexpr float KNOB_RADIUS = 38.0f;
    static constexpr float STICK_ARROW_DISTANCE = 72.0f;
    static constexpr float BUTTON_RADIUS = 44.0f;
    static constexpr float ICON_BOX = 65.0f;
    static constexpr float RING_WIDTH = 3.0f;

    static constexpr const char* ICON_FOLDER = "assets/ui/mobile/";
    static constexpr const char* ACTION_ICON = "assets/ui/mobile/interact_hand.png";
    static constexpr const char* INVENTORY_ICON = "assets/ui/inventory/cloud_0.png";

    // The icon file a button shows ("" for the drawn shapes); the use button shows `use_icon`.
    static std::string icon_path(const std::string& button, const std::string& use_icon);

    void draw(engine::Canvas& canvas, const TouchControlsPicture& picture);

private:
    struct Icon {
        std::shared_ptr<engine::Texture> texture;   // nullptr: the file is missing or fully transparent
        engine::Rect2 region;                       // its non-transparent pixels
    };
    const Icon& icon(const std::string& path);
    void draw_stick(engine::Canvas& canvas, const TouchControlsPicture& picture, float u);
    void draw_button(engine::Canvas& canvas, const TouchButton& button, bool pressed, bool menu,
                     const std::string& use_icon, float u);
    static void draw_shape(engine::Canvas& canvas, const TouchButton& button, bool menu, float u);

    std::map<std::string, Icon> icons_;
};

}  // namespace woolbane
