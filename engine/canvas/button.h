#pragma once
// Button: a text on a rounded plate that acts when tapped, clicked, or, while it holds the keyboard
// focus, on Enter or Space. A disabled or hidden button does nothing; its screen decides which button
// a tap or key reaches.
#include <string>

#include "engine/canvas/widget.h"
#include "engine/scene/signal.h"

namespace engine {

class Button : public Widget {
public:
    static constexpr float DEFAULT_FONT_SIZE = 20.0f;
    static constexpr float PADDING_X = 24.0f;
    static constexpr float PADDING_Y = 10.0f;
    static constexpr float CORNER_RADIUS = 6.0f;
    static constexpr float FOCUS_BORDER = 3.0f;
    static constexpr Color PLATE{0.16f, 0.22f, 0.34f, 1.0f};
    static constexpr Color PLATE_HOVERED{0.22f, 0.30f, 0.45f, 1.0f};
    static constexpr Color PLATE_DISABLED{0.12f, 0.14f, 0.18f, 1.0f};
    static constexpr Color FOCUS_RING{0.95f, 0.80f, 0.35f, 1.0f};
    static constexpr Color TEXT{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color TEXT_DISABLED{0.5f, 0.52f, 0.56f, 1.0f};

    explicit Button(std::string name = "Button", std::string text = "") : Widget(std::move(name)), text_(std::move(text)) {
        set_fills_width(false);
    }
    const char* type_name() const override { return "Button"; }

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }
    float font_size() const { return font_size_; }
    void set_font_size(float size) { font_size_ = size; }
    bool disabled() const { return disabled_; }
    void set_disabled(bool on) { disabled_ = on; }
    // Shown and enabled: taps, clicks and keys can reach it.
    bool usable() const { return !disabled_ && is_visible_in_tree() && !is_queued_for_deletion(); }

    bool has_focus() const;
    void grab_focus();
    bool hovered() const { return hovered_; }
    void set_hovered(bool on) { hovered_ = on; }

    // Acts as if tapped: emits `pressed` when usable; answers whether it did.
    bool press();
    Signal<> pressed;

    Vec2 needed_size(float width) const override;
    void draw(Canvas& canvas) override;

private:
    std::string text_;
    float font_size_ = DEFAULT_FONT_SIZE;
    bool disabled_ = false;
    bool hovered_ = false;
};

}  // namespace engine
