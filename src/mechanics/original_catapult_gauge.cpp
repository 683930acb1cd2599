// OriginalCatapultGauge: the catapult's power on screen.
#include "mechanics/original_catapult_gauge.h"

#include <algorithm>
#include <cmath>

#include "contracts/touch_controls.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_item.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_tree.h"
#include "mechanics/original_catapult.h"

namespace woolbane {

// Shows a linked catapult's power through a child surface that draws by callback. Each process
// step shows or hides that surface by the catapult's state, and the callback reads the power
// straight from the catapult, so no copy is kept here. The `catapult` link has to be set from
// outside; while it is empty or points at another kind of node, nothing is drawn.
OriginalCatapultGauge::OriginalCatapultGauge(std::string name) : engine::CanvasLayer(std::move(name)) { set_layer(LAYER); }

std::array<engine::Vec2, 3> OriginalCatapultGauge::marker(float power, bool touch) {
    // Floored to whole virtual pixels: power 300 gives 24.6, so 24, and x = 48; power 512 gives 42
    // and x = 66.
    const float x = std::floor(power * MARKER_SPAN / OriginalCatapult::MAX_POWER) + MARKER_LEFT;
    const float drop = touch ? TOUCH_DROP : 0.0f;
    return {engine::Vec2(x, MARKER_TIP + drop), engine::Vec2(x + MARKER_HALF, MARKER_BASE + drop),
            engine::Vec2(x - MARKER_HALF, MARKER_BASE + drop)};
}

void OriginalCatapultGauge::on_ready() {
    engine::CanvasLayer::on_ready();
    frame_ = engine::TextureCache::load(FRAME_PICTURE);
    gauge_ = engine::TextureCache::load(GAUGE_PICTURE);
    auto* surface = add_new_child<engine::CanvasItem>("Surface");
    surface->set_draw_callback([this](engine::Canvas& canvas) { draw_gauge(canvas); });
    // Stays hidden until a process step finds the catapult in OPERATED.
    surface->set_visible(false);
    surface_ = surface;
}

bool OriginalCatapultGauge::showing() const {
    const auto* c = dynamic_cast<const OriginalCatapult*>(catapult.get());
    return c && c->state() == OriginalCatapult::State::OPERATED;
}

bool OriginalCatapultGauge::touch() const {
    const engine::SceneTree* t = tree();
    return t && TouchControls::enabled_in(*t);
}

void OriginalCatapultGauge::process(double) {
    if (engine::Node* surface = surface_.get()) surface->set_visible(showing());
}

void OriginalCatapultGauge::draw_gauge(engine::Canvas& canvas) const {
    const auto* c = dynamic_cast<const OriginalCatapult*>(catapult.get());
    if (!c || !showing()) return;
    const engine::Vec2 size = canvas.size();
    // The smaller ratio keeps the whole virtual screen visible: a 1024 x 960 canvas gives min(2,
    // 4) = 2.
    const float scale = std::min(size.x / SCREEN_W, size.y / SCREEN_H);
    const float drop = touch() ? TOUCH_DROP : 0.0f;
    auto at = [&](float x, float y) { return engine::Vec2(x, y + drop) * scale; };
    // Without the gauge picture the size is zero and the frame shrinks to its 16-pixel border.
    const engine::Vec2 gauge_size = gauge_ ? gauge_->size() : engine::Vec2(0.0f);
    if (frame_)
        canvas.draw_texture_rect(frame_, engine::Rect2(at(0.0f, FRAME_Y), (gauge_size + engine::Vec2(FRAME_BORDER)) * scale),
                                 engine::Color(0.5f, 0.5f, 1.0f, 1.0f));
    if (gauge_) canvas.draw_texture_rect(gauge_, engine::Rect2(at(GAUGE_X, GAUGE_Y), gauge_size * scale));
    std::vector<engine::Vec2> corners;
    // marker() has already added the touch drop, so its corners are only scaled, not passed
    // through at().
    for (const engine::Vec2& p : marker(c->power(), touch())) corners.push_back(p * scale);
    canvas.draw_polygon(corners, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace woolbane
