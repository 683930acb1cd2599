// ScreenLayers: registration and the ordered walk over layers and their items.
#include "engine/canvas/screen_layers.h"

#include <algorithm>

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"

namespace engine {

namespace {
// Keeps two lists of raw pointers, one of layers and one of items outside any layer, and walks
// them when drawing. Each layer, and the loose items together, goes onto the same canvas, which is
// reset first and handed to the sink before the next reset, so the sink must take what it needs
// during its call. Adding a pointer twice has no effect, and neither does removing one that is not
// listed.
template <typename T>
void erase_value(std::vector<T*>& v, T* x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }

// Draws the visible canvas items below `node` in tree order; nested layers draw on their own.
void draw_items(Node* node, Canvas& canvas, const Transform2D& base) {
    for (const auto& child : node->children()) {
        Node* c = child.get();
        // A skipped node takes its whole subtree with it, because the recursion below is not
        // reached.
        if (!c->visible() || c->is_queued_for_deletion() || dynamic_cast<CanvasLayer*>(c)) continue;
        if (auto* item = dynamic_cast<CanvasItem*>(c)) {
            // Set again for each item, so a transform left behind by the previous item's draw does
            // not carry over.
            canvas.set_transform(base);
            item->draw(canvas);
        }
        // Runs for plain nodes too, so items below a node that is no canvas item are still found.
        draw_items(c, canvas, base);
    }
}
}  // namespace

void ScreenLayers::add_layer(CanvasLayer* l) {
    if (std::find(layers_.begin(), layers_.end(), l) == layers_.end()) layers_.push_back(l);
}
void ScreenLayers::remove_layer(CanvasLayer* l) { erase_value(layers_, l); }
void ScreenLayers::add_loose_item(CanvasItem* i) {
    if (std::find(loose_.begin(), loose_.end(), i) == loose_.end()) loose_.push_back(i);
}
void ScreenLayers::remove_loose_item(CanvasItem* i) { erase_value(loose_, i); }

void ScreenLayers::draw(Vec2 window_size, Canvas& canvas,
                        const std::function<void(int, const std::string&, Canvas&)>& sink) const {
    std::vector<CanvasLayer*> order = layers_;
    // A stable sort keeps layers with equal numbers in the order they were added.
    std::stable_sort(order.begin(), order.end(), [](CanvasLayer* a, CanvasLayer* b) { return a->layer() < b->layer(); });
    bool loose_done = loose_.empty();
    auto draw_loose = [&] {
        canvas.reset(window_size);
        for (CanvasItem* item : loose_) {
            if (!item->is_visible_in_tree()) continue;
            canvas.set_transform(Transform2D());
            item->draw(canvas);
            draw_items(item, canvas, Transform2D());
        }
        sink(0, "", canvas);
        loose_done = true;
    };
    for (CanvasLayer* l : order) {
        // Loose items go just before the first layer numbered 0 or higher: layers -1, 0, 2 give
        // -1, loose, 0, 2. The test precedes the visibility check, so a hidden layer still marks
        // the place.
        if (!loose_done && l->layer() >= 0) draw_loose();
        if (!l->is_visible_in_tree()) continue;
        canvas.reset(window_size);
        draw_items(l, canvas, l->transform());
        sink(l->layer(), l->name(), canvas);
    }
    // Reached when there are no layers or all have negative numbers.
    if (!loose_done) draw_loose();
}

}  // namespace engine
