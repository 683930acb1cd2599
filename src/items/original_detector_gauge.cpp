// OriginalDetectorGauge: the detector's reading on screen.
#include "items/original_detector_gauge.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_item.h"
#include "engine/core/format_checked.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/render/texture_cache.h"
#include "items/mine_detector_item.h"

namespace woolbane {

// Shows the detector's reading as a canvas layer. Once ready, it loads its pictures through the
// detector's rules and adds a hidden child surface that draws through draw_gauge. Each process
// call then shows or hides that surface by the detector's phase and holder, and the reading is
// fetched anew at every draw. Without a detector no picture loads and the surface stays hidden.
OriginalDetectorGauge::OriginalDetectorGauge(std::string name) : engine::CanvasLayer(std::move(name)) { set_layer(LAYER); }

std::optional<OriginalDetectorGauge::Bar> OriginalDetectorGauge::bar_for(float reading) {
    // Written as a negated comparison so that a NaN reading also gives no bar.
    if (!(reading <= FULL_RANGE)) return std::nullopt;
    // A reading of 0.5 gives amount 0.75: the bar is 96.75 high with its top at 87.25, coloured
    // 0.75 red and 0.25 green. At exactly 2 the height is zero, and negative readings count as 0.
    const float amount = 1.0f - std::clamp(reading / FULL_RANGE, 0.0f, 1.0f);
    Bar bar;
    const float top = BAR_BOTTOM - BAR_H * amount;
    bar.rect = engine::Rect2(BAR_X, top, BAR_W, BAR_BOTTOM - top);
    bar.color = engine::Color(amount, 1.0f - amount, 0.0f, 1.0f);
    return bar;
}

void OriginalDetectorGauge::on_ready() {
    engine::CanvasLayer::on_ready();
    if (detector) {
        const nlohmann::json& rules = detector->rules();
        const auto sprites = rules.find("sprites");
        // A missing or malformed entry yields nullptr instead of an error, and drawing skips that
        // picture.
        auto picture = [&](const char* key) -> std::shared_ptr<engine::Texture> {
            if (sprites == rules.end() || !sprites->is_object()) return nullptr;
            const auto it = sprites->find(key);
            const auto path = it != sprites->end() ? engine::JsonAccess::as_string(*it) : std::nullopt;
            return path ? engine::TextureCache::load(*path) : nullptr;
        };
        gauge_picture_ = picture("gauge");
        icon_ = picture("icon");
        if (!gauge_picture_ || !icon_)
            engine::Log::warning(engine::format_checked(MineDetectorItem::RULES_PATTERN, detector->source_level) +
                                 ": field 'sprites' lacks a 'gauge' or 'icon' picture that loads; the gauge draws its bar alone");
    }
    auto* surface = add_new_child<engine::CanvasItem>("Surface");
    surface->set_draw_callback([this](engine::Canvas& canvas) { draw_gauge(canvas); });
    surface->set_visible(false);
    surface_ = surface;
}

bool OriginalDetectorGauge::showing() const {
    return detector && detector->phase() == MineDetectorItem::SCANNING && detector->holder();
}

void OriginalDetectorGauge::process(double) {
    if (engine::Node* surface = surface_.get()) surface->set_visible(showing());
}

void OriginalDetectorGauge::draw_gauge(engine::Canvas& canvas) const {
    // Checked again here because the detector may have changed since process last set the
    // visibility.
    if (!showing()) return;
    const engine::Vec2 size = canvas.size();
    // The smaller ratio keeps the whole virtual screen in view. A 1920 x 1080 canvas gives scale
    // 4.5 and origin (240, 0), leaving equal margins at the sides.
    const float scale = std::min(size.x / SCREEN_W, size.y / SCREEN_H);
    const engine::Vec2 origin = (size - engine::Vec2(SCREEN_W, SCREEN_H) * scale) * 0.5f;
    auto to_screen = [&](const engine::Rect2& r) { return engine::Rect2(origin + r.position * scale, r.size * scale); };
    if (gauge_picture_) {
        // The width comes from the picture but the height is fixed, so a picture of another height
        // is stretched vertically.
        const float w = float(gauge_picture_->width());
        canvas.draw_texture_rect(gauge_picture_, to_screen(engine::Rect2(GAUGE_X - w * 0.5f, GAUGE_Y, w, GAUGE_H)));
    }
    if (const std::optional<Bar> bar = bar_for(detector->reading())) canvas.draw_rect(to_screen(bar->rect), bar->color);
    if (icon_) {
        const engine::Vec2 s = icon_->size();
        canvas.draw_texture_rect(icon_, to_screen(engine::Rect2(ICON_X - s.x * 0.5f, ICON_Y - s.y * 0.5f, s.x, s.y)));
    }
}

}  // namespace woolbane
