#pragma once
// VisualInstance: base of the 3D objects that draw (meshes, sprites, labels). It joins its world's
// RenderScene when it enters the tree and leaves it on exit.
#include <memory>
#include <vector>

#include "engine/render/draw_item.h"
#include "engine/render/render_scene.h"
#include "engine/scene/node3d.h"

namespace engine {

class VisualInstance : public Node3D {
public:
    using Node3D::Node3D;
    ~VisualInstance() override;
    const char* type_name() const override { return "VisualInstance"; }

    // Bounds in local space used for culling.
    virtual Aabb local_aabb() const = 0;
    // Appends this object's surfaces for a view (culling has already passed).
    virtual void gather(const ViewInfo& view, std::vector<DrawItem>& out) const = 0;

    RenderScene* render_scene() const { return link_.get(); }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    void leave_scene();
    RenderSceneLink link_;
};

}  // namespace engine
