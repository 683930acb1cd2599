// RenderModule: window, renderer choice, the frame's drawing order and screenshots.
#include "engine/canvas/render_module.h"

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/screen_cover.h"
#include "engine/core/log.h"
#include "engine/core/sdl_thread.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_service.h"
#include "engine/render/shader.h"
#include "engine/render/shell_cache.h"
#include "engine/render/skeleton.h"
#include "engine/render/spring_arm.h"
#include "engine/render/sprite3d.h"
#include "engine/render/sub_view.h"
#include "engine/render/view_registry.h"
#include "engine/render/window.h"
#include "engine/render/world_environment.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_tree.h"

namespace engine {

namespace {

// Where SDL lets a window made on one thread be used from another (X11, Wayland), it opens on a
// start-up thread; elsewhere (Windows, macOS) it opens on the main thread in init.
#if defined(__linux__) && !defined(__ANDROID__)
constexpr bool OPENS_ON_START_UP_THREAD = true;
#else
constexpr bool OPENS_ON_START_UP_THREAD = false;
#endif

}  // namespace

RenderModule::RenderModule(const AppOptions& options) : options_(options) {}

RenderModule::~RenderModule() { shutdown(); }

RenderModule::Opened RenderModule::open_window(const AppOptions& options) {
    // On the start-up thread SDL goes back to the main thread on every way out, a failed one too.
    struct GiveBack {
        ~GiveBack() {
            if (OPENS_ON_START_UP_THREAD) SdlThread::give_back();
        }
    } give_back;
    Opened o;
    // Window::create and GlRenderer::create say why they fail.
    o.window = Window::create("Woolbane", options.window_width, options.window_height);
    if (!o.window) return o;
    o.renderer = GlRenderer::create();
    if (!o.renderer) {
        o.window.reset();
        return o;
    }
    // The screenshot is read after the last frame was shown.
    o.renderer->keep_frame_copy(!options.screenshot.empty());
    if (OPENS_ON_START_UP_THREAD) o.window->release_current();
    return o;
}

bool RenderModule::init(SceneTree& tree, const AppOptions& options) {
    options_ = options;
    // Whatever the next scene holds, the frame that first draws it warms it up before its own drawing
    // (the hub or title to a level, the next level, a restart, a snapshot loaded).
    scene_changes_ = tree.scene_changed.connect([this](Node*) { warmed_up_ = false; });
    auto& service = tree.service<RenderService>();
    if (options.headless) {
        renderer_ = std::make_unique<NullRenderer>();
        service.set_renderer(renderer_.get(), true);
        report_size(tree, glm::ivec2(options.window_width, options.window_height));
        return true;
    }
    if (!OPENS_ON_START_UP_THREAD) return take(open_window(options), tree);
    // Opening the window and its GL context takes longer than starting a level: the first scene
    // loads and enters the tree meanwhile, and the main thread's SDL code waits for the window or
    // puts its calls off until the thread is done with SDL (SdlThread).
    service.set_renderer(nullptr, false);
    report_size(tree, glm::ivec2(options.window_width, options.window_height));
    SdlThread::lend();
    opening_ = std::async(std::launch::async, open_window, options);
    return true;
}

bool RenderModule::prepare(SceneTree& tree) {
    if (opening_.valid() && !take_opened(tree)) return false;
    // Every shader program and GPU copy the first scene needs is built while it loads, so that its
    // first frame builds none.
    if (gl_ && window_ && !warmed_up_) warm_up(tree, glm::max(window_->drawable_size(), glm::ivec2(1)));
    return true;
}

bool RenderModule::take_opened(SceneTree& tree) {
    // The window usually opens after the scene has loaded: meanwhile the closed shells of everything
    // the first frame uploads are found here rather than by its warm-up.
    ShellCache shells;
    std::vector<World3D*> worlds;
    for (SubView* v : views_to_draw(tree)) worlds.push_back(v->own_world());
    if (World3D* world = tree.main_world()) worlds.push_back(world);
    for (World3D* world : worlds)
        for (const DrawItem& item : world->ext<RenderScene>().collect_everything(ViewInfo{}))
            if (item.mesh) shells.find(*item.mesh);
    Opened o = opening_.get();
    if (o.window) o.window->make_current();
    if (!take(std::move(o), tree)) return false;
    gl_->adopt_shells(std::move(shells));
    return true;
}

bool RenderModule::take(Opened o, SceneTree& tree) {
    if (!o.renderer) return false;
    window_ = std::move(o.window);
    gl_ = o.renderer.get();
    renderer_ = std::move(o.renderer);
    tree.service<RenderService>().set_renderer(renderer_.get(), false);
    if (window_->can_change_mode()) {
        // The handle empties when the window closes, so a late call changes nothing.
        window_handle_ = std::make_shared<Window*>(window_.get());
        tree.service<RenderService>().set_fullscreen_switch(
            [handle = window_handle_](bool on) { return *handle && (*handle)->set_fullscreen(on); },
            [handle = window_handle_] { return *handle && (*handle)->fullscreen(); });
    }
    report_size(tree, window_->drawable_size());
    return true;
}

void RenderModule::report_size(SceneTree& tree, glm::ivec2 size) {
    tree.service<RenderService>().set_window_size(size);
    Platform::set_screen_size(size.x, size.y);
}

void RenderModule::poll_events(SceneTree&, bool& quit) {
    if (window_ && window_->quit_requested()) quit = true;
}

void RenderModule::draw_frame(SceneTree& tree) {
    if (!renderer_) return;
    glm::ivec2 size = window_ ? window_->drawable_size() : glm::ivec2(options_.window_width, options_.window_height);
    size = glm::max(size, glm::ivec2(1));
    report_size(tree, size);
    renderer_->begin_frame(size);
    // A module drawn without being prepared (a test) builds them in its first frame instead.
    if (gl_ && !warmed_up_) warm_up(tree, size);
    // A frame that goes nowhere builds no views or layers.
    const bool drawn = renderer_->draws_frames();
    // The worlds learn their views' sizes first, even in such a frame, so that what the layers place
    // over the views is placed for this frame's sizes.
    const std::vector<SubView*> views = views_to_draw(tree);
    for (SubView* v : views) set_view_size(*v->own_world(), v->size());
    World3D* world = tree.main_world();
    if (world) set_view_size(*world, size);
    // The screen layers are painted first, drawn last: the bars among them tell the window's view
    // which of its pixels no one will see.
    last_layers_.clear();
    std::vector<std::vector<Batch2D>> layer_batches;
    if (drawn) {
        if (auto* layers = tree.find_service<ScreenLayers>()) {
            layers->draw(Vec2(size), canvas_, [&](int layer, const std::string& name, Canvas& c) {
                layer_batches.push_back(c.batches());
                last_layers_.push_back({layer, name, c.commands()});
            });
        }
    }
    for (SubView* v : views) {
        if (drawn)
            renderer_->draw_view(make_view_setup(*v->own_world(), v->size(), v->path(), v->texture().get(),
                                                 v->transparent_background()));
        v->rendered();
    }
    if (world && drawn) {
        ViewSetup setup = make_view_setup(*world, size, "main");
        setup.visible = visible_part(size);
        renderer_->draw_view(setup);
    }
    if (drawn)
        for (size_t i = 0; i < last_layers_.size(); ++i) renderer_->draw_layer(last_layers_[i].layer, layer_batches[i]);
    renderer_->end_frame();
    tree.service<RenderService>().notify_frame_drawn();
}

std::vector<SubView*> RenderModule::views_to_draw(SceneTree& tree) {
    std::vector<SubView*> out;
    if (auto* views = tree.find_service<ViewRegistry>())
        for (SubView* v : views->views())
            if (v->wants_render() && v->own_world()) out.push_back(v);
    return out;
}

std::optional<PixelRect> RenderModule::visible_part(glm::ivec2 size) const {
    std::vector<const std::vector<CanvasCommand>*> commands;
    for (const DrawnLayer& l : last_layers_) commands.push_back(&l.commands);
    const PixelRect visible = ScreenCover::visible_part(size, commands);
    if (visible == PixelRect{0, 0, size.x, size.y}) return std::nullopt;
    return visible;
}

void RenderModule::warm_up(SceneTree& tree, glm::ivec2 size) {
    // Every instance of the worlds this frame draws, hidden and out of view ones too, through one
    // pixel: no later frame meets a shader program or GPU copy still to build. The frame's own
    // drawing then covers that pixel.
    gl_->set_warming_up(true);
    auto draw_all = [this](World3D& world, glm::ivec2 view_size, const std::string& name, ViewTexture* target,
                           bool transparent) {
        ViewSetup setup = make_view_setup(world, view_size, name, target, transparent);
        if (setup.camera.empty()) return;
        setup.items = world.ext<RenderScene>().collect_everything(setup.view);
        renderer_->draw_view(setup);
    };
    for (SubView* v : views_to_draw(tree))
        draw_all(*v->own_world(), v->size(), v->path(), v->texture().get(), v->transparent_background());
    if (World3D* world = tree.main_world()) draw_all(*world, size, "main", nullptr, false);
    gl_->set_warming_up(false);
    // What the scene's materials show only later: screen layers while closed, effects not yet spawned.
    gl_->prepare_plain_builds(Shader::loaded());
    warmed_up_ = true;
}

void RenderModule::present(SceneTree& tree) {
    // What was held back last frame reaches the window before this frame is drawn over it.
    show_drawn(tree);
    draw_frame(tree);
    if (!window_) return;
    // Without vertical sync the picture is held until the next frame's update has run: a software
    // rasteriser finishes it meanwhile, where the swap would otherwise wait for it. With vertical
    // sync it goes at once, since holding it would show it a whole refresh later.
    if (window_->paces_swaps()) window_->swap();
    else holding_ = true;
}

void RenderModule::show_drawn(SceneTree&) {
    if (!holding_) return;
    holding_ = false;
    if (window_) window_->swap();
}

bool RenderModule::visible() const { return !window_ || window_->visible(); }

bool RenderModule::finish(SceneTree&, const AppOptions& options) {
    if (options.screenshot.empty()) return true;
    auto pixels = renderer_ ? renderer_->read_pixels() : std::nullopt;
    if (!pixels) {
        Log::error("Render: no screenshot written to " + options.screenshot + ": a headless run draws nothing");
        return false;
    }
    if (!pixels->save_png(options.screenshot)) {
        Log::error("Render: cannot write screenshot " + options.screenshot);
        return false;
    }
    Log::info("Render: screenshot written to " + options.screenshot);
    return true;
}

void RenderModule::shutdown() {
    // A start that ended before prepare() (the first scene did not load): the window thread is
    // joined here and what it opened closed.
    if (opening_.valid()) {
        Opened o = opening_.get();
        if (o.window) o.window->make_current();
        o.renderer.reset();
    }
    // GPU resources go while the context still exists.
    renderer_.reset();
    gl_ = nullptr;
    if (window_handle_) *window_handle_ = nullptr;
    window_.reset();
    scene_changes_.disconnect();
    warmed_up_ = false;
    holding_ = false;
}

std::unique_ptr<AppModule> make_render_module(const AppOptions& options) {
    return std::make_unique<RenderModule>(options);
}

void register_render_classes(ClassRegistry& registry) {
    registry.register_type<MeshInstance>("MeshInstance");
    registry.register_type<Camera>("Camera");
    registry.register_type<Skeleton>("Skeleton");
    registry.register_type<Sprite3D>("Sprite3D");
    registry.register_type<Label3D>("Label3D");
    registry.register_type<SpringArm>("SpringArm");
    registry.register_type<WorldEnvironment>("WorldEnvironment");
    registry.register_type<SubView>("SubView");
    registry.register_type<CanvasLayer>("CanvasLayer");
    registry.register_type<CanvasItem>("CanvasItem");
}

}  // namespace engine
