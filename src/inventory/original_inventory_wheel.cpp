// OriginalInventoryWheel: the look file, the slide and turn animations and the slots' picture.
#include "inventory/original_inventory_wheel.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/canvas/virtual_screen.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/field_reader.h"
#include "engine/io/json_access.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/settings_reader.h"
#include "inventory/inventory_state.h"
#include "inventory/inventory_wheel_rules.h"

namespace woolbane {

using Rules = InventoryWheelRules;
using engine::Rect2;
using engine::Vec2;

namespace {

// Every image of the wheel is used without its last row and column.
Vec2 cropped_size(const engine::ImageTexture& texture) {
    // The max keeps an image without pixels at size 0 instead of -1.
    return Vec2(float(std::max(0, texture.width() - 1)), float(std::max(0, texture.height() - 1)));
}

void draw_cropped(engine::Canvas& canvas, const std::shared_ptr<engine::ImageTexture>& texture, const Rect2& rect,
                  engine::Color tint) {
    canvas.draw_texture_rect_region(texture, rect, Rect2(Vec2(0.0f), cropped_size(*texture)), tint);
}

// Half of a whole size, as a shift right by one.
Vec2 half_down(Vec2 size) { return Vec2(float(int(size.x) >> 1), float(int(size.y) >> 1)); }

}  // namespace

// The slide starts at its closed value, so the wheel has no slots until it has been opened and
// processed.
OriginalInventoryWheel::OriginalInventoryWheel(std::string name)
    : engine::CanvasLayer(std::move(name)), slide_(Rules::SLIDE_CLOSED) {
    set_layer(LAYER);
}

OriginalInventoryWheel::~OriginalInventoryWheel() = default;

void OriginalInventoryWheel::apply_settings(const nlohmann::json& settings) {
    engine::CanvasLayer::apply_settings(settings);
    float seconds = cloud_frame_seconds;
    // The clamp also keeps the divisor in middle_frame above zero when the setting is 0 or
    // negative.
    if (engine::SettingsReader::read_float(settings, "cloud_frame_seconds", seconds, *this))
        cloud_frame_seconds = std::clamp(seconds, CLOUD_FRAME_SECONDS_MIN, CLOUD_FRAME_SECONDS_MAX);
}

// ------------------------------------------------------------------------------------------------
// The look

OriginalInventoryWheel::Look OriginalInventoryWheel::read_look() {
    // The cloud block is taken whole or not at all, while icons are judged one by one. A fault in
    // the clouds therefore still lets the icons load.
    Look look;
    const std::string file = LOOK_PATH;
    const auto data = engine::JsonAccess::read_resource(file);
    if (!data) {
        engine::Log::warning(file + ": no wheel look; its clouds and icons stay blank");
        return look;
    }
    engine::FieldReader root(*data, file);
    engine::FieldReader cloud = root.object("cloud");
    const nlohmann::json* frames = cloud.get_array("frames");
    const nlohmann::json* size = cloud.get_array("size");
    std::vector<std::string> frame_paths;
    if (frames) {
        // Only paths are gathered here; the textures are loaded once the whole block has passed.
        for (size_t i = 0; i < frames->size(); ++i) frame_paths.push_back(cloud.element("frames", i).get_string("path"));
    }
    std::optional<int64_t> w, h;
    if (size && size->size() == 2) {
        w = engine::JsonAccess::as_int((*size)[0], 1, MAX_CLOUD_SIDE);
        h = engine::JsonAccess::as_int((*size)[1], 1, MAX_CLOUD_SIDE);
    }
    // Tested only while root is still ok, so an earlier fault keeps its own message. It also
    // guards the dereference of w and h below, which are empty when the size is missing or not a
    // pair.
    if (root.ok() && (!w || !h)) root.fail("cloud.size", "must be [width, height] of whole numbers from 1");
    if (root.ok()) {
        look.cloud_size = Vec2(float(*w), float(*h));
        for (const std::string& path : frame_paths) look.clouds.push_back(engine::TextureCache::load(path));
    } else {
        root.warn();
    }

    // The root may be something other than an object, and the const operator[] must not be used
    // with an absent key, so both are checked first.
    const nlohmann::json* icons = data->is_object() && data->contains("icons") ? &(*data)["icons"] : nullptr;
    if (!icons) return look;
    if (!icons->is_object()) {
        engine::Log::warning(file + ": field 'icons' must be an object; no icons");
        return look;
    }
    engine::CappedWarnings warnings(file);
    for (const auto& field : icons->items()) {
        const std::string& key = field.key();
        const auto& entry = field.value();
        // NONE is accepted here, unlike in the item definitions: an icon under "65535" is the
        // picture of the empty hand, which draw_slot looks up like any class.
        const std::optional<int> number = InventoryState::class_from_key(key);
        const bool valid_class = number.has_value();
        engine::FieldReader record(entry, file + " [icons." + key + "]");
        const std::string path = record.get_string("path");
        if (!valid_class || !record.ok()) {
            warnings.warn("Icon skipped", [&] {
                return valid_class ? record.error() + "; icon skipped"
                                   : file + ": icon '" + key + "' is not a class id; icon skipped";
            });
            continue;
        }
        look.icons[*number] = engine::TextureCache::load(path);
    }
    return look;
}

void OriginalInventoryWheel::on_enter_tree() {
    engine::CanvasLayer::on_enter_tree();
    // The flag is set whatever the reading gives, so entering the tree again neither reads the
    // file nor warns a second time.
    if (!look_read_) {
        look_read_ = true;
        look_ = read_look();
    }
    // The reference is weak and the parent owns the child; a new canvas is made only when none is
    // alive.
    if (!canvas_) {
        auto item = std::make_unique<engine::CanvasItem>(CANVAS_NAME);
        item->set_draw_callback([this](engine::Canvas& canvas) { draw_wheel(canvas); });
        canvas_ = static_cast<engine::CanvasItem*>(add_child(std::move(item)));
    }
}

// ------------------------------------------------------------------------------------------------
// Opening, turning and messages

void OriginalInventoryWheel::set_open(bool open) {
    open_ = open;
    if (open) turn_offset_ = 0.0;
}

void OriginalInventoryWheel::animate_turn(int direction, double) {
    // Expects the store to have stepped already. After a forward step the new selection starts at
    // 3072 + 341 = 3413 and its left neighbour, the old selection, at 3072, so the picture begins
    // where it stood and glides on. A direction of 0 counts as forward.
    turn_offset_ = double(direction < 0 ? -1 : 1) * Rules::SLOT_STEP;
}

void OriginalInventoryWheel::show_message(const std::string& text) {
    message_ = text;
    message_time_ = MESSAGE_SECONDS;
}

bool OriginalInventoryWheel::is_showing() const { return slide_ > Rules::SLIDE_CLOSED; }

void OriginalInventoryWheel::process(double delta) {
    cloud_time_ += delta;
    const double turn_step = Rules::TURN_RATE * delta;
    // Moves toward zero and stops there without crossing it. At 1024 units a second, an offset of
    // 341 is gone in about a third of a second.
    turn_offset_ = turn_offset_ > 0.0 ? std::max(0.0, turn_offset_ - turn_step) : std::min(0.0, turn_offset_ + turn_step);
    const float target = open_ ? 0.0f : Rules::SLIDE_CLOSED;
    const float slide_step = Rules::SLIDE_SPEED * float(delta);
    // Clamped to the target, so closing ends exactly on SLIDE_CLOSED, which is what makes
    // is_showing turn false. The full 32 units take about 0.18 seconds at 180 a second.
    slide_ = slide_ < target ? std::min(target, slide_ + slide_step) : std::max(target, slide_ - slide_step);
    if (message_time_ > 0.0) {
        message_time_ = std::max(0.0, message_time_ - delta);
        if (message_time_ <= 0.0) message_.clear();
    }
}

// ------------------------------------------------------------------------------------------------
// The picture

int OriginalInventoryWheel::middle_frame() const {
    const int frames = int(look_.clouds.size());
    // Guards the modulo below. With 4 frames of 0.2 seconds, a time of 1.1 seconds gives step 5
    // and so frame 1.
    if (frames == 0) return 0;
    return int(std::floor(cloud_time_ / double(cloud_frame_seconds))) % frames;
}

std::vector<OriginalInventoryWheel::Slot> OriginalInventoryWheel::slots() const {
    std::vector<Slot> out;
    if (!store_ || !is_showing()) return out;
    const int none = InventoryState::NONE;
    const int s = store_->selected_class();
    int p = store_->prev_class(s), n = store_->next_class(s);
    // The ring functions never answer the class they were given, so this holds only when the store
    // is empty and NONE is selected. The picture is then one slot with the empty hand.
    const bool single = p == s && n == s;
    // One class held: the empty hand shows on the store's side of the two-slot ring.
    if (!single && p == n) (store_->wheel_side() == 1 ? p : n) = none;

    const double base = Rules::MIDDLE_ANGLE + turn_offset_;
    out.push_back({s, base, middle_frame()});
    if (!single) {
        // Smaller angles lie to the left of the middle: 2731 is left and 3413 right.
        out.push_back({p, base - Rules::SLOT_STEP, 0});
        out.push_back({n, base + Rules::SLOT_STEP, 0});
    }
    // A turn in progress brings one more slot in or out at the far side.
    if (turn_offset_ != 0.0) {
        const bool after_forward = base > Rules::MIDDLE_ANGLE;
        // After a forward step this is the slot on its way out: it starts at 3413 - 682 = 2731,
        // the old left neighbour's place, and moves further left. A backward step mirrors this on
        // the right.
        int extra = after_forward ? store_->prev_class(p) : store_->next_class(n);
        // On a ring of one class the second neighbour can come round to the selection itself,
        // where the slot to show is the empty hand.
        if (extra == s) extra = none;
        out.push_back({extra, after_forward ? base - 2 * Rules::SLOT_STEP : base + 2 * Rules::SLOT_STEP, 0});
    }
    return out;
}

void OriginalInventoryWheel::draw_slot(engine::Canvas& canvas, const Slot& slot,
                                       std::vector<std::pair<Vec2, int>>& counters) const {
    const Vec2 at = Rules::slot_position(slot.angle, slide_);
    const float grey = Rules::slot_brightness(slot.angle);
    const engine::Color tint(grey, grey, grey, 1.0f);
    // Covers a look without clouds too, since middle_frame then answers 0, which is not below 0.
    if (slot.cloud_frame < int(look_.clouds.size())) {
        if (const auto& cloud = look_.clouds[size_t(slot.cloud_frame)])
            draw_cropped(canvas, cloud, Rect2(at - half_down(look_.cloud_size), look_.cloud_size), tint);
    }
    if (auto icon = look_.icons.find(slot.class_id); icon != look_.icons.end() && icon->second) {
        // The drawn size is twice the halved size and so always even: an image 32 wide is cropped
        // to 31, halved to 15 and drawn 30 wide.
        const Vec2 half = half_down(cropped_size(*icon->second));
        draw_cropped(canvas, icon->second, Rect2(at - half, half * 2.0f), tint);
    }
    // The store accepts no record of class NONE, so the empty hand never gets a counter. The point
    // is only collected here, because the text is drawn later under another transform. store_ is
    // set whenever slots() gave a slot.
    if (const int count = store_->count_class(slot.class_id); count > 1) counters.emplace_back(at + COUNTER_OFFSET, count);
}

void OriginalInventoryWheel::draw_wheel(engine::Canvas& canvas) const {
    const std::vector<Slot> layout = slots();
    if (layout.empty()) return;
    const engine::Transform2D base = canvas.transform();
    const engine::Transform2D screen = base * engine::VirtualScreen::stretch(canvas.size(), engine::VirtualScreen::RETRO);
    canvas.set_texture_filter(engine::TextureFilter::Nearest);
    canvas.set_transform(screen);
    std::vector<std::pair<Vec2, int>> counters;
    for (const Slot& slot : layout) draw_slot(canvas, slot, counters);

    // The counters in window pixels, outlined and then filled.
    canvas.set_transform(base);
    // The height follows the window in whole pixels: 8 lines on a window 720 high give 24. The max
    // keeps tiny windows at 1.
    const float size = std::max(1.0f, std::floor(COUNTER_LINES * canvas.size().y / engine::VirtualScreen::RETRO.y));
    for (const auto& [point, count] : counters) {
        const Vec2 at = screen.xform(point);
        const std::string text = "x" + std::to_string(count);
        // Eight copies around the point form the outline; the fill must come last to lie on top of
        // them.
        for (Vec2 d : {Vec2(-1, -1), Vec2(0, -1), Vec2(1, -1), Vec2(-1, 0), Vec2(1, 0), Vec2(-1, 1), Vec2(0, 1), Vec2(1, 1)})
            canvas.draw_string(nullptr, at + d * COUNTER_OUTLINE, text, size, COUNTER_OUTLINE_COLOR);
        canvas.draw_string(nullptr, at, text, size, COUNTER_COLOR);
    }
}

}  // namespace woolbane
