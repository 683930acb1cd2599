// VisualInstance: joining and leaving the world's render scene.
#include "engine/render/visual_instance.h"

namespace engine {

VisualInstance::~VisualInstance() { leave_scene(); }

void VisualInstance::on_enter_tree() {
    Node3D::on_enter_tree();
    if (RenderScene* s = link_.join(*this)) s->add_instance(this);
}

void VisualInstance::on_exit_tree() {
    leave_scene();
    Node3D::on_exit_tree();
}

void VisualInstance::leave_scene() {
    if (RenderScene* s = link_.get()) s->remove_instance(this);
    link_.reset();
}

}  // namespace engine
