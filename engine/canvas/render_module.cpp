// RenderModule: window, renderer choice, the frame's drawing order and screenshots.
#include "engine/canvas/render_module.h"

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_service.h"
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

RenderModule::RenderModule(const AppOptions& options) : options_(options) {}

RenderModule::~RenderModule() { shutdown(); }

bool RenderModule::init(SceneTree& tree, const AppOptions& options) {
    options_ = options;
    if (options.headless) {
        renderer_ = std::make_unique<NullRenderer>();
    } else {
        // Window::create and GlRenderer::create say why they fail.
        window_ = Window::create("Woolbane", options.window_width, options.window_height);
        if (window_) {
            if (auto gl = GlRenderer::create()) {
                // The screenshot is read after the last frame was shown.
                gl->keep_frame_copy(!options.screenshot.empty());
                renderer_ = std::move(gl);
            }
        }
        if (!renderer_) {
            window_.reset();
            return false;
        }
    }
    auto& service = tree.service<RenderService>();
    service.set_renderer(renderer_.get(), options.headless);
    const glm::ivec2 size = window_ ? window_->drawable_size() : glm::ivec2(options.window_width, options.window_height);
    service.set_window_size(size);
    Platform::set_screen_size(size.x, size.y);
    return true;
}

void RenderModule::poll_events(SceneTree&, bool& quit) {
    if (window_ && window_->quit_requested()) quit = true;
}

void RenderModule::draw_frame(SceneTree& tree) {
    if (!renderer_) return;
    glm::ivec2 size = window_ ? window_->drawable_size() : glm::ivec2(options_.window_width, options_.window_height);
    size = glm::max(size, glm::ivec2(1));
    tree.service<RenderService>().set_window_size(size);
    Platform::set_screen_size(size.x, size.y);
    renderer_->begin_frame(size);
    // A frame that goes nowhere builds no views or layers; the worlds still learn their views' sizes.
    const bool drawn = renderer_->draws_frames();
    if (auto* views = tree.find_service<ViewRegistry>()) {
        for (SubView* v : views->views()) {
            if (!v->wants_render() || !v->own_world()) continue;
            if (drawn)
                renderer_->draw_view(make_view_setup(*v->own_world(), v->size(), v->path(), v->texture().get(),
                                                     v->transparent_background()));
            else
                set_view_size(*v->own_world(), v->size());
            v->rendered();
        }
    }
    if (World3D* world = tree.main_world()) {
        if (drawn) renderer_->draw_view(make_view_setup(*world, size, "main"));
        else set_view_size(*world, size);
    }
    last_layers_.clear();
    if (!drawn) {
        renderer_->end_frame();
        tree.service<RenderService>().notify_frame_drawn();
        return;
    }
    if (auto* layers = tree.find_service<ScreenLayers>()) {
        layers->draw(Vec2(size), canvas_, [this](int layer, const std::string& name, Canvas& c) {
            renderer_->draw_layer(layer, c.batches());
            last_layers_.push_back({layer, name, c.commands()});
        });
    }
    renderer_->end_frame();
    tree.service<RenderService>().notify_frame_drawn();
}

void RenderModule::present(SceneTree& tree) {
    draw_frame(tree);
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
    // GPU resources go while the context still exists.
    renderer_.reset();
    window_.reset();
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
