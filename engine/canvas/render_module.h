#pragma once
// RenderModule: the application's window and renderer. Windowed runs open an SDL window with an
// OpenGL 3.3 core context (and fail to start without one), where SDL allows it on a start-up thread
// while the first scene loads and enters the tree; headless runs use the null renderer and never
// touch SDL video or GL, nor start a thread.
// After every frame it draws the sub-views, the main world from its current camera (only where the
// screen layers' opaque edge bars leave it to be seen: they are painted first), then the screen
// layers in order; without vertical sync it shows each frame only after the next frame's update
// (or before the loop rests). After the last frame it writes the --screenshot PNG. Before the first
// frame, and again before the first frame after every scene change, it draws every instance of those
// worlds through one pixel and builds the plain build of every shader loaded so far, so that the
// scene's frames find their shader programs and GPU copies built, for what shows only later as well.
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/screen_layers.h"
#include "engine/platform/app_module.h"
#include "engine/render/pixel_rect.h"
#include "engine/scene/signal.h"

namespace engine {

class GlRenderer;
class Renderer;
class SubView;
class Window;
class ClassRegistry;

class RenderModule : public AppModule {
public:
    explicit RenderModule(const AppOptions& options);
    ~RenderModule() override;

    const char* name() const override { return "render"; }
    int order() const override { return 100; }   // presents after the other modules' updates
    bool init(SceneTree& tree, const AppOptions& options) override;
    // Joins the window thread and makes its GL context current on this one, then builds the shader
    // programs and GPU copies of everything the first scene holds, so that no frame waits for them.
    // A later scene's are built the same way as the first frame after the change begins.
    bool prepare(SceneTree& tree) override;
    void poll_events(SceneTree& tree, bool& quit) override;
    // Shows the frame held back last time, draws this one, and shows it at once or holds it.
    void present(SceneTree& tree) override;
    void show_drawn(SceneTree& tree) override;
    bool visible() const override;
    bool finish(SceneTree& tree, const AppOptions& options) override;
    void shutdown() override;

    // Draws one frame without showing it.
    void draw_frame(SceneTree& tree);
    Renderer* renderer() const { return renderer_.get(); }
    bool has_window() const { return window_ != nullptr; }
    // The screen layers of the last frame with their commands.
    const std::vector<DrawnLayer>& last_layers() const { return last_layers_; }

private:
    // What the window thread opened: both, or neither (the failure was logged).
    struct Opened {
        std::unique_ptr<Window> window;
        std::unique_ptr<GlRenderer> renderer;
    };
    static Opened open_window(const AppOptions& options);
    // Adopts the opened window (its context current on this thread); false when it did not open.
    bool take(Opened o, SceneTree& tree);
    // Waits for the window thread and takes what it opened; false when it did not open.
    bool take_opened(SceneTree& tree);
    static void report_size(SceneTree& tree, glm::ivec2 size);
    void warm_up(SceneTree& tree, glm::ivec2 size);
    // The sub-views that want drawing this frame and have a world of their own.
    static std::vector<SubView*> views_to_draw(SceneTree& tree);
    // What this frame's painted layers leave visible of the window; nullopt when that is all of it.
    std::optional<PixelRect> visible_part(glm::ivec2 size) const;

    AppOptions options_;
    std::future<Opened> opening_;      // the window thread, from init to prepare
    std::unique_ptr<Window> window_;
    std::shared_ptr<Window*> window_handle_;   // what the full-screen switch reaches the window through
    std::unique_ptr<Renderer> renderer_;
    GlRenderer* gl_ = nullptr;         // renderer_ when it is the GL one
    bool warmed_up_ = false;           // false again at every scene change
    Connection scene_changes_;
    bool holding_ = false;             // a drawn frame waits to be shown
    Canvas canvas_;
    std::vector<DrawnLayer> last_layers_;
};

std::unique_ptr<AppModule> make_render_module(const AppOptions& options);
// The node types of the render and canvas modules, by their type names.
void register_render_classes(ClassRegistry& registry);

}  // namespace engine
