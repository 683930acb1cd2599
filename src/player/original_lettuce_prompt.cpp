// OriginalLettucePrompt: the range prompt of a held lettuce, fan or flute.
#include "player/original_lettuce_prompt.h"

#include <algorithm>
#include <cmath>

#include "contracts/game_item_contract.h"
#include "contracts/inventory_contract.h"
#include "contracts/wolf_body.h"
#include "engine/canvas/virtual_screen.h"
#include "engine/core/format_checked.h"
#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "engine/io/json_access.h"
#include "engine/render/texture_cache.h"
#include "player/original_action_prompt.h"

namespace woolbane {

using engine::Vec2;

OriginalLettucePrompt::OriginalLettucePrompt(std::string name) : engine::CanvasItem(std::move(name)) {}

void OriginalLettucePrompt::on_ready() {
    set_process_priority(OriginalActionPrompt::PROCESS_PRIORITY);
}

void OriginalLettucePrompt::read_pictures() {
    // Set before anything can fail, so a bad file is read, and warned about, only once.
    read_ = true;
    std::string problem;
    const auto source = engine::JsonAccess::read_resource(SOURCE_FILE);
    std::optional<int64_t> count;
    if (source && source->is_object() && source->contains("frames"))
        count = engine::JsonAccess::as_int((*source)["frames"], 1, MAX_FRAMES);
    if (!count) {
        problem = ": field 'frames' must be a picture count of 1 to " + std::to_string(MAX_FRAMES);
    } else {
        for (int i = 0; i < int(*count); ++i) {
            const std::string path = engine::format_checked(FRAME_PATTERN, i);
            std::shared_ptr<engine::Texture> picture = engine::TextureCache::load(path);
            if (!picture) {
                problem = ": the frame picture " + path + " does not load";
                break;
            }
            frames_.push_back(std::move(picture));
        }
    }
    if (!problem.empty()) {
        // It is all or nothing: if the third picture fails, the two already loaded are dropped as
        // well, and draw() stops on the empty list.
        frames_.clear();
        engine::Log::warning(std::string(SOURCE_FILE) + problem + "; the range prompt draws nothing");
    }
    // An icon that does not load stays null, and draw() then shows the frame without it.
    sheep_icon_ = engine::TextureCache::load(SHEEP_ICON);
    lettuce_icon_ = engine::TextureCache::load(LETTUCE_ICON);
    guard_icon_ = engine::TextureCache::load(GUARD_ICON);
}

// ------------------------------------------------------------------------------------------------
// Every frame

std::optional<DetectionReport> OriginalLettucePrompt::report_now() const {
    if (!actor) return std::nullopt;
    InventoryContract* inventory = actor->companions().inventory();
    if (!inventory || inventory->wheel_open()) return std::nullopt;
    engine::Node* equipped = inventory->equipped_node();
    auto* item = dynamic_cast<GameItemContract*>(equipped);
    auto* source = dynamic_cast<DetectionSource*>(equipped);
    // The equipped node must be both an item and a detection source, and the wolf's own body must
    // be its holder. With nothing equipped both casts give null.
    if (!item || !source || item->holder() != static_cast<engine::Node*>(&actor->body())) return std::nullopt;
    switch (item->class_id()) {
        case LETTUCE_CLASS:
            // A lettuce needs a wolf that can use its inventory, while the fan and the flute only
            // need its controls to be unlocked.
            if (!actor->can_use_inventory()) return std::nullopt;
            break;
        case FAN_CLASS:
        case FLUTE_CLASS:
            if (actor->cinematic_controls_locked()) return std::nullopt;
            break;
        default: return std::nullopt;
    }
    return source->detection_report();
}

void OriginalLettucePrompt::advance(double delta) {
    // This clock runs with or without a report, so the animation does not restart when the prompt
    // opens.
    elapsed_ += delta;
    result_ = report_now();
    if (result_) {
        // The pictures are read the first time there is something to show.
        if (!read_) read_pictures();
        // The last report is kept in a separate member, so draw() has something to show while the
        // prompt closes.
        displayed_result_ = result_;
        timer_ = std::min(timer_ + delta, OPEN_SECONDS);
    } else {
        // Closing takes as long as the prompt had been opening: a report lost at 0.2 s is gone 0.2
        // s later. A tiny remainder is snapped to 0, which is what stops the drawing.
        timer_ = std::max(timer_ - delta, 0.0);
        if (timer_ < OriginalActionPrompt::TIMER_RESIDUE) timer_ = 0.0;
    }
}

// ------------------------------------------------------------------------------------------------
// Drawing

void OriginalLettucePrompt::draw(engine::Canvas& canvas) {
    if (timer_ <= 0.0 || frames_.empty() || !displayed_result_) return;
    const engine::Transform2D base = canvas.transform();
    const engine::Transform2D screen = engine::VirtualScreen::fit_top_left(canvas.size(), engine::VirtualScreen::RETRO);
    const Vec2 window = canvas.size();
    // The smaller ratio keeps the whole logical screen visible. A window of 1024 x 720 gives
    // min(2, 3) = 2.
    const float factor = std::min(window.x / engine::VirtualScreen::RETRO.x, window.y / engine::VirtualScreen::RETRO.y);
    if (factor <= 0.0f) return;
    const Vec2 extent = frames_[0]->size() - Vec2(1.0f);
    // The bottom is measured from the real window edge: at 720 pixels and factor 2 it lies at 360,
    // not at 240.
    const Vec2 origin(LEFT, window.y / factor - BOTTOM - extent.y);
    const Vec2 sway = OriginalActionPrompt::wobble(timer_);
    // The frame grows by the sway on both sides and is drawn from origin - sway, so its centre
    // stays put. A sway negative enough to leave no size skips the frame but not the icon.
    const Vec2 size = extent + 2.0f * sway;
    canvas.set_transform(base * screen);
    canvas.set_texture_filter(engine::TextureFilter::Nearest);
    if (size.x > 0.0f && size.y > 0.0f) {
        // The picture number wraps at 256 before the remainder is taken: after 20 s it is 300,
        // which becomes 44, and with 10 pictures number 4 is shown.
        const int picture = (int(std::floor(elapsed_ * FRAMES_PER_SECOND)) & 0xff) % int(frames_.size());
        const engine::Color tint = displayed_result_->value >= RED_FROM ? RED_TINT : BLUE_TINT;
        canvas.draw_texture_rect(frames_[size_t(picture)], engine::Rect2(origin - sway, size), tint);
    }
    std::shared_ptr<engine::Texture> icon = displayed_result_->sheep ? sheep_icon_ : lettuce_icon_;
    // The guard's icon replaces either of the others, whatever the sheep flag says.
    if (displayed_result_->class_id == DetectionReport::GUARD_CLASS) icon = guard_icon_;
    if (icon) {
        const Vec2 icon_size = icon->size() - Vec2(1.0f);
        // The icon is centred on the unswayed frame, so it keeps its size and place during the
        // wobble.
        canvas.draw_texture_rect(icon, engine::Rect2(origin + extent * 0.5f - icon_size * 0.5f, icon_size));
    }
    // The caller's transform is put back, so later drawing is not scaled by this prompt.
    canvas.set_transform(base);
}

}  // namespace woolbane
