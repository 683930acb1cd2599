// ScreenView: an off-screen view kept at the window's size and shown across a screen layer.
#include "engine/canvas/screen_view.h"

#include "engine/canvas/canvas_item.h"
#include "engine/render/render_service.h"
#include "engine/render/sub_view.h"
#include "engine/render/view_texture.h"
#include "engine/scene/scene_tree.h"

namespace engine {

// Builds the off-screen view and a picture item as children, the picture's callback drawing the
// view's texture over the full canvas. The size is matched to the window on entering the tree and
// again in each process call. The view is held by a weak reference, so once it is gone nothing is
// drawn or resized.
ScreenView::ScreenView(std::string name) : CanvasLayer(std::move(name)) {
    auto view = std::make_unique<SubView>(VIEW_NAME);
    view->set_update_mode(SubView::UpdateMode::Always);
    view_ = static_cast<SubView*>(add_child(std::move(view)));
    auto picture = std::make_unique<CanvasItem>(PICTURE_NAME);
    picture->set_draw_callback([this](Canvas& canvas) {
        if (SubView* v = view_.get()) canvas.draw_texture_rect(v->texture(), Rect2(Vec2(0.0f), canvas.size()));
    });
    add_child(std::move(picture));
}

void ScreenView::on_enter_tree() {
    CanvasLayer::on_enter_tree();
    // Sizes the view before the first process call.
    fit_to_window();
}

void ScreenView::process(double) { fit_to_window(); }

void ScreenView::fit_to_window() {
    SubView* v = view_.get();
    if (!v || !tree()) return;
    const glm::ivec2 size = tree()->service<RenderService>().window_size();
    if (v->size() != size) v->set_size(size);
}

}  // namespace engine
