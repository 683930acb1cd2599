// RenderScene registration, current camera and draw collection.
#include "engine/render/render_scene.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/visual_instance.h"
#include "engine/render/world_environment.h"

namespace engine {

namespace {
// Keeps a world's instances, cameras and environments as raw pointers it does not own, and turns
// the instances into sorted draw items. What registers must therefore unregister before it is
// destroyed. Both public collect methods run the same gathering and sorting, differing only in
// whether hidden and out-of-view instances are skipped. RenderSceneLink pairs the scene pointer
// with a weak token, so a node that outlives its world gets nullptr from it.
template <typename T>
void erase_value(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

RenderScene::RenderScene(World3D&) {}

// Code that has locked a token keeps the bool alive past the scene, and reads false from it.
RenderScene::~RenderScene() { *alive_ = false; }

void RenderScene::add_instance(VisualInstance* v) {
    // A second entry would make the instance draw twice.
    if (std::find(instances_.begin(), instances_.end(), v) == instances_.end()) instances_.push_back(v);
}

void RenderScene::remove_instance(VisualInstance* v) { erase_value(instances_, v); }

void RenderScene::add_camera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) return;
    cameras_.push_back(c);
    if (!current_) current_ = c;
}

void RenderScene::remove_camera(Camera* c) {
    // Erasing comes first so that the leaving camera cannot be picked as its own successor.
    erase_value(cameras_, c);
    if (current_ == c) current_ = cameras_.empty() ? nullptr : cameras_.front();
}

void RenderScene::set_current_camera(Camera* c) {
    // A camera that is not registered is ignored and the current one stays.
    if (!c || std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) current_ = c;
}

void RenderScene::add_environment(WorldEnvironment* e) {
    if (std::find(environments_.begin(), environments_.end(), e) == environments_.end()) environments_.push_back(e);
}

void RenderScene::remove_environment(WorldEnvironment* e) { erase_value(environments_, e); }

const Environment* RenderScene::environment() const {
    // The earliest registered node that actually holds an environment wins.
    for (WorldEnvironment* e : environments_)
        if (e->environment()) return e->environment().get();
    return nullptr;
}

ViewInfo RenderScene::view_from_current_camera() const {
    ViewInfo view;
    view.size = viewport_size_;
    if (current_) {
        view.camera = current_->global_transform();
        view.view = current_->view_matrix();
        view.projection = current_->projection_matrix(viewport_size_);
    }
    return view;
}

std::vector<DrawItem> RenderScene::collect(const ViewInfo& view) const { return collect_items(view, false); }

std::vector<DrawItem> RenderScene::collect_everything(const ViewInfo& view) const { return collect_items(view, true); }

std::vector<DrawItem> RenderScene::collect_items(const ViewInfo& view, bool everything) const {
    std::vector<DrawItem> items;
    Mat4 clip_from_world = view.projection * view.view;
    Vec3 eye = view.camera.origin;
    // The camera looks down its negative z axis; normalizing keeps a scaled camera from stretching
    // the depths.
    Vec3 forward = -glm::normalize(view.camera.basis[2]);
    for (VisualInstance* v : instances_) {
        if (!everything && !v->is_visible_in_tree()) continue;
        Mat4 model = v->global_transform().to_mat4();
        // The matrix takes local space straight to clip space, so the local box is tested as it
        // is.
        if (!everything && outside_frustum(clip_from_world * model, v->local_aabb())) continue;
        // gather appends, so the entries from here on belong to this instance.
        size_t first = items.size();
        v->gather(view, items);
        for (size_t i = first; i < items.size(); ++i) {
            Vec3 origin = Vec3(items[i].model[3]);
            // Distance along the view direction to the model's origin, not to its nearest point:
            // eye z = 5 looking down -z at an origin with z = 2 gives 3.
            items[i].depth = glm::dot(origin - eye, forward);
            if (!items[i].node) items[i].node = v;
        }
    }
    // Stability keeps opaque items of equal priority in registration order. Priority outranks
    // transparency, so a transparent item at 0 precedes an opaque one at 1; at equal priority,
    // transparent depths 3 and 8 come out as 8, 3.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.transparent) return a.depth > b.depth;
        return false;
    });
    return items;
}

RenderScene* RenderSceneLink::join(const Node& node) {
    World3D* world = node.world();
    if (!world) {
        // Without this, get() could still return the scene of the world the node was in before.
        reset();
        return nullptr;
    }
    scene_ = &world->ext<RenderScene>();
    // Must be renewed together with scene_, since get() judges the pointer by this token alone.
    scene_alive_ = scene_->alive_token();
    return scene_;
}

}  // namespace engine
