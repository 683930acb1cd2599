// NullRenderer: recording frames instead of drawing them.
#include "engine/render/null_renderer.h"

#include "engine/render/mesh.h"
#include "engine/render/shader_material.h"
#include "engine/scene/node.h"

namespace engine {

// Copies each draw request into plain records of names and numbers, which stay readable after the
// nodes, meshes and materials are gone. Starting a frame discards the previous records; draw_view
// and draw_layer then append in call order, and the result stands until the next frame begins.
void NullRenderer::begin_frame(glm::ivec2 window_size) {
    window_size_ = window_size;
    views_.clear();
    layers_.clear();
}

void NullRenderer::draw_view(const ViewSetup& view) {
    RecordedView rv;
    rv.name = view.name;
    rv.size = view.size;
    rv.camera = view.camera;
    rv.clear_color = view.clear_color;
    rv.visible = view.visible;
    for (const DrawItem& item : view.items) {
        RecordedDraw d;
        if (item.node) d.node = item.node->name();
        if (item.mesh) {
            d.mesh = item.mesh->resource_path();
            d.surface = item.mesh->surface(item.surface).name;
        }
        // The cast gives null for a missing material too, leaving the shader path empty.
        if (auto* sm = dynamic_cast<const ShaderMaterial*>(item.material)) d.shader = sm->shader_path();
        d.priority = item.priority;
        d.transparent = item.transparent;
        rv.draws.push_back(std::move(d));
    }
    views_.push_back(std::move(rv));
}

void NullRenderer::draw_layer(int layer, const std::vector<Batch2D>& batches) {
    RecordedLayer rl;
    rl.layer = layer;
    rl.batches = int(batches.size());
    // Integer division per batch: 7 vertices count as 2 triangles.
    for (const Batch2D& b : batches) rl.triangles += int(b.vertices.size() / 3);
    layers_.push_back(rl);
}

const RecordedView* NullRenderer::view(const std::string& name) const {
    // The first view of that name wins. The pointer is good only until views_ next changes, by
    // another draw_view or begin_frame.
    for (const RecordedView& v : views_)
        if (v.name == name) return &v;
    return nullptr;
}

}  // namespace engine
