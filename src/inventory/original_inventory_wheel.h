#pragma once
// OriginalInventoryWheel: the inventory's picture, a screen layer (20, above the world and below the
// action prompt). A row of clouds slides down from the top edge while the wheel is open, each held
// class's icon on a cloud, the selected class in the middle and brightest with its neighbours on the
// ring to the left and right, and a count where several records share a class. It lays itself out on
// the logical 512 x 240 screen stretched over the whole window, x and y scaled separately. The look
// (cloud frames, cloud size, icons) comes from assets/ui/inventory/original_ui.json; an image that
// is missing is one warning and leaves its cell blank.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"

namespace woolbane {

class InventoryState;

class OriginalInventoryWheel : public engine::CanvasLayer {
public:
    static constexpr const char* TYPE_NAME = "OriginalInventoryWheel";
    static constexpr int LAYER = 20;
    static constexpr const char* LOOK_PATH = "assets/ui/inventory/original_ui.json";
    static constexpr const char* CANVAS_NAME = "WheelCanvas";
    static constexpr double MESSAGE_SECONDS = 3.0;
    static constexpr int64_t MAX_CLOUD_SIDE = 512;           // logical units
    static constexpr float CLOUD_FRAME_SECONDS_MIN = 0.05f;
    static constexpr float CLOUD_FRAME_SECONDS_MAX = 1.0f;
    // The counter "x3": the platform font at 8 lines of the 240-line screen, outlined in black.
    static constexpr float COUNTER_LINES = 8.0f;
    static constexpr engine::Vec2 COUNTER_OFFSET{2.0f, 2.0f};
    static constexpr float COUNTER_OUTLINE = 2.0f;
    static constexpr engine::Color COUNTER_COLOR{0.625f, 0.625f, 1.0f, 1.0f};
    static constexpr engine::Color COUNTER_OUTLINE_COLOR{0.0f, 0.0f, 0.0f, 1.0f};

    explicit OriginalInventoryWheel(std::string name = "InventoryWheel");
    ~OriginalInventoryWheel() override;
    const char* type_name() const override { return TYPE_NAME; }

    // Draws this store from now on (nullptr: nothing); the picture always shows the store as it is.
    void bind_state(InventoryState* store) { store_ = store; }
    // Opening also ends a turn's animation: a fresh picture.
    void set_open(bool open);
    bool is_open() const { return open_; }
    // The turn offset becomes direction x one slot step; it always returns at the turn rate, so the
    // duration is not used.
    void animate_turn(int direction, double duration);
    // Kept for MESSAGE_SECONDS; messages are not drawn in play.
    void show_message(const std::string& text);
    const std::string& message() const { return message_; }

    float cloud_frame_seconds = 0.2f;   // 0.05 .. 1.0
    double cloud_time() const { return cloud_time_; }
    double turn_offset_units() const { return turn_offset_; }
    float slide_offset() const { return slide_; }
    // Drawn at all: the slide offset is above its closed value.
    bool is_showing() const;

    // One slot of the picture: its class (the store's NONE for the empty hand), its angle in
    // 4096ths of a turn and its cloud frame.
    struct Slot {
        int class_id;
        double angle;
        int cloud_frame;
        bool operator==(const Slot&) const = default;
    };
    // The slots as they are drawn now, in drawing order (empty while the wheel is not showing).
    std::vector<Slot> slots() const;
    void draw_wheel(engine::Canvas& canvas) const;

    // "cloud_frame_seconds", besides the layer's "layer".
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    struct Look {
        std::vector<std::shared_ptr<engine::ImageTexture>> clouds;   // nullptr: a blank cloud
        engine::Vec2 cloud_size{0.0f};
        std::map<int, std::shared_ptr<engine::ImageTexture>> icons;  // by class; nullptr: a blank icon
    };
    static Look read_look();
    int middle_frame() const;
    void draw_slot(engine::Canvas& canvas, const Slot& slot, std::vector<std::pair<engine::Vec2, int>>& counters) const;

    InventoryState* store_ = nullptr;
    Look look_;
    bool look_read_ = false;
    engine::WeakRef<engine::CanvasItem> canvas_;
    bool open_ = false;
    double turn_offset_ = 0.0;   // 4096ths of a turn
    float slide_;
    double cloud_time_ = 0.0;
    std::string message_;
    double message_time_ = 0.0;
};

}  // namespace woolbane
