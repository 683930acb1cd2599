// VisibleOnScreenNotifier: the box against the current camera's view volume.
#include "engine/render/visible_on_screen_notifier.h"

#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/render_scene.h"
#include "engine/scene/world3d.h"

namespace engine {

// Tests a node's box against the current camera's view each time it is asked, keeping no result
// between calls. Hidden nodes, nodes outside the tree and worlds without a render scene or camera
// answer false before any matrix is built.
bool VisibleOnScreenNotifier::is_on_screen() const {
    if (!is_inside_tree() || !is_visible_in_tree()) return false;
    World3D* w = world();
    RenderScene* scene = w ? w->find_ext<RenderScene>() : nullptr;
    const Camera* camera = scene ? scene->current_camera() : nullptr;
    if (!camera) return false;
    const Mat4 clip_from_world = camera->projection_matrix(scene->viewport_size()) * camera->view_matrix();
    // The box stays in local space and the matrix carries it to clip space, so the node's rotation
    // and scale count too.
    return !outside_frustum(clip_from_world * global_transform().to_mat4(), aabb);
}

}  // namespace engine
