#pragma once
// OriginalActionPrompt: the small label box in the top-left corner of the screen that tells the player
// what the action key would do now: a key cap with the letter "E", the icon of an item when the target
// is one, and a short verb phrase. Every frame it asks the wolf's inventory for the interaction target
// and picks the label for it; the box wobbles in over half a second and out again as the earlier
// release's pop-up boxes did, keeping its last label while it goes. A screen layer (25, above the item
// wheel) on the logical 512 x 240 screen, scaled from the window's top-left corner, not centred. The
// wolf makes it as its child "ActionPrompt". It makes the range prompt of a held lettuce, fan or flute
// (OriginalLettucePrompt) as its own child "LettucePrompt".
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "contracts/localization_contract.h"

namespace woolbane {

class TovikController;

class OriginalActionPrompt : public engine::CanvasLayer, public LocalizationContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalActionPrompt";
    static constexpr const char* NODE_NAME = "ActionPrompt";
    static constexpr int LAYER = 25;
    static constexpr int PROCESS_PRIORITY = 200;   // after the wolf and everything else
    static constexpr const char* BACKGROUND_PATH = "assets/ui/action_prompt/background.png";
    static constexpr const char* CANVAS_NAME = "PromptCanvas";
    static constexpr double APPEAR_SECONDS = 0.5;
    static constexpr double TIMER_RESIDUE = 1e-9;   // what summed frame times leave of a wobble-out

    // --- the label rules: texts of list 0 of the bank "lvl_01", and interface texts ---
    static constexpr const char* LABEL_BANK = "lvl_01";
    static constexpr int LABEL_LIST = 0;
    static constexpr int PICK_UP_TEXT = 39;        // an item on the ground
    static constexpr int LIFT_TEXT = 41;           // a sheep on the ground
    static constexpr int PUSH_TEXT = 42;           // a pushable rock
    static constexpr int BUSH_TEXT = 45;
    static constexpr int PUT_DOWN_TEXT = 54;       // an item in hand, a carried sheep
    static constexpr int LETTUCE_CLASS = 3;        // a held lettuce is a target of its own
    static constexpr const char* PUSHABLE_ROCKS_GROUP = "pushable_rocks";
    static constexpr const char* BUSHES_GROUP = "bushes";

    // --- the box, in box units ---
    static constexpr engine::Vec2 BOX_ORIGIN{16.0f, 16.0f};
    static constexpr float BOX_HEIGHT = 31.0f;
    static constexpr float BOX_BASE_WIDTH = 48.0f;
    static constexpr float ICON_EXTRA_WIDTH = 24.0f;
    static constexpr engine::Color BACKGROUND_TINT{80.0f / 255.0f, 80.0f / 255.0f, 160.0f / 255.0f, 1.0f};
    static constexpr engine::Vec2 KEY_CAP_POSITION{10.0f, 6.0f};
    static constexpr engine::Vec2 KEY_CAP_SIZE{18.0f, 19.0f};
    static constexpr engine::Color KEY_CAP_FILL{0.0f, 0.0f, 0.0f, 0.55f};
    static constexpr engine::Color KEY_CAP_BORDER{0.8f, 0.9f, 1.0f, 1.0f};
    static constexpr float KEY_CAP_RADIUS = 3.0f;
    static constexpr engine::Vec2 KEY_LETTER_CELL{14.0f, 9.0f};
    static constexpr const char32_t* KEY_LETTER = U"E";   // whatever the action is bound to
    static constexpr engine::Vec2 ICON_POSITION{35.0f, 5.0f};
    static constexpr engine::Vec2 ICON_SIZE{22.0f, 22.0f};
    static constexpr float TEXT_X = 35.0f;
    static constexpr float TEXT_X_WITH_ICON = 60.0f;
    static constexpr float TEXT_Y = 9.0f;
    static constexpr engine::Vec2 GLYPH_CELL{9.0f, 13.0f};
    static constexpr float GLYPH_ADVANCE = 9.0f;
    static constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

    // --- the wobble ---
    static constexpr double WOBBLE_TICKS = 64.0;      // steps of the wobble per second of the timer
    static constexpr double WOBBLE_X_RATE = 44.0 / 7.0;   // units of 2 pi / 4096 per squared step
    static constexpr double WOBBLE_Y_RATE = 4.0;
    static constexpr float WOBBLE_X = 24.0f;
    static constexpr float WOBBLE_Y = 12.0f;

    explicit OriginalActionPrompt(std::string name = NODE_NAME);
    const char* type_name() const override { return TYPE_NAME; }

    // The label for a target, by the first rule that applies (see the cpp's table).
    std::string label_for(engine::Node& target) const;

    // The width of the box for a label of `characters` code points.
    static float box_width(size_t characters, bool with_icon);
    // The box's sway at a timer: both 0 at APPEAR_SECONDS.
    static engine::Vec2 wobble(double timer);
    // The text's code points as the atlas draws them: each clamped into 32..255.
    static std::u32string atlas_codes(std::string_view text);

    engine::Node* target() const { return target_.get(); }
    const std::string& text() const { return text_; }
    // The icon path of an item target ("" for none); an image that does not load leaves its cell blank.
    const std::string& icon_path() const { return icon_path_; }
    double timer() const { return timer_; }

    void reload_localization() override;
    void draw_prompt(engine::Canvas& canvas) const;

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void process(double delta) override;

private:
    TovikController* actor() const;
    engine::Node* candidate(TovikController& wolf) const;
    // The icon image of a path, loaded once (nullptr when it does not load).
    std::shared_ptr<engine::ImageTexture> icon_image(const std::string& path);

    engine::WeakRef<engine::Node> target_;
    std::string text_;
    std::string icon_path_;
    std::shared_ptr<engine::ImageTexture> icon_;
    double timer_ = 0.0;
    std::shared_ptr<engine::ImageTexture> background_;
    bool background_read_ = false;
    std::map<std::string, std::shared_ptr<engine::ImageTexture>> icons_;
    engine::WeakRef<engine::CanvasItem> canvas_;
};

}  // namespace woolbane
