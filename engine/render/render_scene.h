#pragma once
// RenderScene: the per-world registry of what draws (visual instances), the world's cameras with
// its current camera, and its environment. Also collects, culls and orders a view's draw items.
#include <memory>
#include <vector>

#include "engine/render/draw_item.h"
#include "engine/scene/world3d.h"

namespace engine {

class VisualInstance;
class Camera;
class WorldEnvironment;
struct Environment;
class Node;

class RenderScene : public WorldExtension {
public:
    static constexpr Vec2 DEFAULT_VIEWPORT_SIZE{1280.0f, 720.0f};

    explicit RenderScene(World3D& world);
    ~RenderScene() override;

    void add_instance(VisualInstance* v);
    void remove_instance(VisualInstance* v);
    const std::vector<VisualInstance*>& instances() const { return instances_; }

    // The first camera to enter becomes current unless one already is; a current camera that leaves
    // hands over to the earliest remaining one.
    void add_camera(Camera* c);
    void remove_camera(Camera* c);
    Camera* current_camera() const { return current_; }
    void set_current_camera(Camera* c);        // must be registered; nullptr clears
    const std::vector<Camera*>& cameras() const { return cameras_; }

    void add_environment(WorldEnvironment* e);
    void remove_environment(WorldEnvironment* e);
    const Environment* environment() const;    // nullptr: the renderer's default background

    // The size in pixels of the view that shows this world (the window, or a sub-view).
    Vec2 viewport_size() const { return viewport_size_; }
    void set_viewport_size(Vec2 size) { viewport_size_ = size; }

    // Visible instances' surfaces that touch the frustum, ordered: render priority, then opaque before
    // transparent; opaque ones keep tree entry order, transparent ones go back to front.
    std::vector<DrawItem> collect(const ViewInfo& view) const;
    // Every instance's surfaces, hidden and out of view ones too, in the same order: what the world
    // can come to draw (GPU copies, shader programs).
    std::vector<DrawItem> collect_everything(const ViewInfo& view) const;
    ViewInfo view_from_current_camera() const;

    // Anything registered keeps this to know whether the scene still exists when it leaves.
    std::weak_ptr<bool> alive_token() const { return alive_; }

private:
    std::vector<DrawItem> collect_items(const ViewInfo& view, bool everything) const;

    std::vector<VisualInstance*> instances_;
    std::vector<Camera*> cameras_;
    std::vector<WorldEnvironment*> environments_;
    Camera* current_ = nullptr;
    Vec2 viewport_size_ = DEFAULT_VIEWPORT_SIZE;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The link of one node to its world's RenderScene, safe against the world going first.
class RenderSceneLink {
public:
    RenderScene* join(const Node& node);   // nullptr when the node has no world
    RenderScene* get() const { return scene_alive_.expired() ? nullptr : scene_; }
    void reset() { scene_ = nullptr; scene_alive_.reset(); }

private:
    RenderScene* scene_ = nullptr;
    std::weak_ptr<bool> scene_alive_;
};

}  // namespace engine
