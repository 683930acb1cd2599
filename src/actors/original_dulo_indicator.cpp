/*
 * Shows a guard's alert state as a head portrait near the upper right of the screen, over a frame
 * tinted by alert level. The node tree is built once: an off-screen view with the head model and a
 * camera, and a panel whose callback draws. Each process step reads the guard and sets the shown
 * flag, which switches both the panel and the view and which the draw callback checks again.
 */
#include "actors/original_dulo_indicator.h"

#include <algorithm>

#include "actors/original_dulo.h"
#include "contracts/wolf_contract.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_item.h"
#include "engine/io/resource_fs.h"
#include "engine/render/camera.h"
#include "engine/render/sub_view.h"
#include "engine/render/texture_cache.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

OriginalDuloIndicator::OriginalDuloIndicator(OriginalDulo* guard)
    : engine::CanvasLayer("DuloIndicator"), guard_(guard) {
    set_layer(LAYER);
}

OriginalDuloIndicator::~OriginalDuloIndicator() = default;

OriginalCinematicActor* OriginalDuloIndicator::portrait() const { return portrait_.get(); }
engine::SubView* OriginalDuloIndicator::viewport() const { return viewport_.get(); }

// Red sits in the lowest byte: 0x0080FF gives red 1.0, green about 0.5 and blue 0. The clamp keeps
// an alert level of -1 inside the table, as entry 0.
engine::Color OriginalDuloIndicator::source_color(int index) {
    const int value = SOURCE_COLORS[std::clamp(index, 0, 2)];
    return {float(value & 255) / 255.0f, float((value >> 8) & 255) / 255.0f, float((value >> 16) & 255) / 255.0f, 1.0f};
}

// The anchor is the middle of the box's bottom edge: a 1600 x 800 canvas puts it at (1400, 200).
// Scaling by height alone keeps the box's proportions on any screen shape.
engine::Rect2 OriginalDuloIndicator::portrait_rect(const engine::Vec2& size) {
    const float scale = size.y / SCREEN_UNITS_HIGH;
    const engine::Vec2 anchor(size.x - size.x / 8.0f, size.y / 4.0f);
    return {anchor - engine::Vec2(BOX_WIDTH * 0.5f, BOX_HEIGHT) * scale, engine::Vec2(BOX_WIDTH, BOX_HEIGHT) * scale};
}

void OriginalDuloIndicator::on_enter_tree() {
    engine::CanvasLayer::on_enter_tree();
    // Entering the tree again must not add a second view, camera and panel.
    if (built_) return;
    built_ = true;
    auto view = std::make_unique<engine::SubView>("Viewport");
    view->set_size({VIEW_WIDTH, VIEW_HEIGHT});
    view->set_transparent_background(true);
    view->set_update_mode(engine::SubView::UpdateMode::Disabled);
    engine::SubView* sub = static_cast<engine::SubView*>(add_child(std::move(view)));
    viewport_ = sub;
    const OriginalDulo* guard = guard_.get();
    if (guard && !guard->rules.head_directory.empty()) {
        auto model = OriginalCinematicActor::instantiate_model(guard->rules.head_directory + "/" + OriginalCinematicActor::SCENE_NAME);
        // Ownership moves to the view only if the cast succeeds; otherwise the model is dropped
        // here and the portrait stays empty.
        if (auto* head = dynamic_cast<OriginalCinematicActor*>(model.get())) {
            head->set_name("Portrait");
            portrait_ = head;
            sub->add_child(std::move(model));
            head->idle_clip.clear();
            // With its own processing off, the head keeps the pose sampled below at time 0;
            // process only turns it.
            head->set_process(false);
            head->sample_animation(PORTRAIT_CLIP, 0.0, false);
        }
    }
    auto camera = std::make_unique<engine::Camera>("Camera");
    camera->set_position(engine::Vec3(0.0f, CAMERA_HEIGHT, CAMERA_DISTANCE));
    camera->set_fov(CAMERA_FOV);
    engine::Camera* eye = static_cast<engine::Camera*>(sub->add_child(std::move(camera)));
    eye->look_at(engine::Vec3(0.0f, CAMERA_HEIGHT, 0.0f));
    eye->make_current();
    // Without the picture the frame stays empty, and draw shows the head alone.
    if (engine::ResourceFS::exists(FRAME_PICTURE)) frame_ = engine::TextureCache::load(FRAME_PICTURE);
    auto panel = std::make_unique<engine::CanvasItem>("Panel");
    panel->set_draw_callback([this](engine::Canvas& canvas) { draw(canvas); });
    panel->set_visible(false);
    add_child(std::move(panel));
}

void OriginalDuloIndicator::process(double) {
    const OriginalDulo* guard = guard_.get();
    const WolfContract* wolf = guard ? guard->player() : nullptr;
    // Level 0 (green) still shows; only -1 hides. A missing wolf does not hide the portrait, but
    // locked cinematic controls do.
    shown_ = guard && guard->alert_level >= 0 && !(wolf && wolf->cinematic_controls_locked());
    if (engine::Node* panel = find_child("Panel")) panel->set_visible(shown_);
    if (engine::SubView* view = viewport_.get())
        view->set_update_mode(shown_ ? engine::SubView::UpdateMode::Always : engine::SubView::UpdateMode::Disabled);
    if (OriginalCinematicActor* head = portrait_.get(); head && guard) head->set_rotation(engine::Vec3(0.0f, guard->relative_angle, 0.0f));
}

// The frame first, so that it lies behind the head.
void OriginalDuloIndicator::draw(engine::Canvas& canvas) const {
    const OriginalDulo* guard = guard_.get();
    if (!shown_ || !guard) return;
    const engine::Rect2 rect = portrait_rect(canvas.size());
    if (frame_) {
        canvas.set_texture_filter(engine::TextureFilter::Nearest);
        canvas.draw_texture_rect(frame_, rect, source_color(guard->alert_level));
    }
    if (const engine::SubView* view = viewport_.get()) canvas.draw_texture_rect(view->texture(), rect);
}

}  // namespace woolbane
