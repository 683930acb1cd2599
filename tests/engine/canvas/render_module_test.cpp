// The headless render module: the null renderer records the main view and the screen layers in
// layer order; hidden layers and items are skipped. A windowed start opens its window while the
// scene is built and has every shader program the scene can need built by its first frame, and so
// has every later scene by its own first frame.
#include <gtest/gtest.h>

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/render_module.h"
#include "engine/core/log.h"
#include "engine/core/sdl_thread.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image_texture.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_service.h"
#include "engine/render/shader_material.h"
#include "engine/render/sub_view.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {
AppOptions headless(int width, int height) {
    AppOptions options;
    options.headless = true;
    options.window_width = width;
    options.window_height = height;
    return options;
}

// A square window whose frames are kept to be read back.
AppOptions read_back_window(int size) {
    AppOptions options;
    options.window_width = size;
    options.window_height = size;
    options.screenshot = "unused.png";   // keeps a copy of the frame to read back
    return options;
}

// A level with a camera named "Cam", made the tree's current scene.
Node3D* camera_level(SceneTree& tree) {
    auto root = std::make_unique<Node3D>("Level");
    Node3D* level = root.get();
    tree.set_current_scene(std::move(root));
    level->add_new_child<Camera>("Cam");
    return level;
}

CanvasLayer* add_layer(Node* parent, const std::string& name, int layer, Color color) {
    auto* l = parent->add_new_child<CanvasLayer>(name);
    l->set_layer(layer);
    l->add_new_child<CanvasItem>("Item")->set_draw_callback([color](Canvas& c) {
        c.draw_rect(Rect2(Vec2(0), c.size()), color);
    });
    return l;
}
}  // namespace

TEST(RenderModuleTest, HeadlessFramesRecordTheViewAndLayersInOrder) {
    AppOptions options = headless(1024, 480);
    SceneTree tree;
    Node3D* level = camera_level(tree);
    add_layer(level, "Fade", 90, Color(0, 0, 0, 1));
    add_layer(level, "Wheel", 20, Color(1));
    CanvasLayer* prompt = add_layer(level, "Prompt", 25, Color(1, 0, 0, 1));
    CanvasLayer* touch = add_layer(level, "Touch", 280, Color(0, 1, 0, 1));
    touch->set_visible(false);
    Vec2 painted_for(0);   // the main view's size as the layers are painted
    level->add_new_child<CanvasItem>("Loose")->set_draw_callback([&](Canvas& c) {
        painted_for = tree.main_world()->ext<RenderScene>().viewport_size();
        c.draw_circle(Vec2(5), 2, Color(1));
    });

    RenderModule module(options);
    ASSERT_TRUE(module.init(tree, options));
    EXPECT_FALSE(module.has_window());
    auto* null = dynamic_cast<NullRenderer*>(module.renderer());
    ASSERT_TRUE(null);
    EXPECT_EQ(tree.find_service<RenderService>()->renderer(), null);
    null->set_recording(true);
    module.present(tree);

    ASSERT_EQ(null->views().size(), 1u);
    EXPECT_EQ(null->views()[0].camera, "Cam");
    EXPECT_EQ(null->views()[0].size, glm::ivec2(1024, 480));
    EXPECT_EQ(painted_for, Vec2(1024, 480));   // already this frame's, though the layers are painted first
    std::vector<int> order;
    for (const auto& l : module.last_layers()) order.push_back(l.layer);
    EXPECT_EQ(order, (std::vector<int>{0, 20, 25, 90}));
    ASSERT_EQ(null->layers().size(), 4u);
    EXPECT_EQ(null->layers()[1].triangles, 2);
    const DrawnLayer& wheel = module.last_layers()[1];
    EXPECT_EQ(wheel.name, "Wheel");
    ASSERT_EQ(wheel.commands.size(), 1u);
    EXPECT_EQ(wheel.commands[0].rect, Rect2(0, 0, 1024, 480));

    // Layer numbers can change between frames; hidden layers draw nothing.
    prompt->set_layer(100);
    prompt->find_child("Item")->set_visible(false);
    module.present(tree);
    order.clear();
    for (const auto& l : module.last_layers()) order.push_back(l.layer);
    EXPECT_EQ(order, (std::vector<int>{0, 20, 90, 100}));
    EXPECT_TRUE(module.last_layers()[3].commands.empty());
    EXPECT_EQ(null->frames(), 2);

    // A headless screenshot has no pixels: an error, no file, and the run is not a success.
    LogCapture log;
    options.screenshot = "/nonexistent/shot.png";
    EXPECT_FALSE(module.finish(tree, options));
    EXPECT_TRUE(log.contains(LogLevel::Error, "no screenshot"));
    module.shutdown();
}

TEST(RenderModuleTest, TheMainViewIsToldWhatTheLayersBarsLeaveVisible) {
    const AppOptions options = headless(1280, 720);
    SceneTree tree;
    Node3D* level = camera_level(tree);
    auto* bars = level->add_new_child<CanvasLayer>("Framing");
    bars->set_layer(30);
    bars->add_new_child<CanvasItem>("Bars")->set_draw_callback([](Canvas& c) {
        c.draw_rect(Rect2(0, 0, 160, c.size().y), Color(0, 0, 0, 1));
        c.draw_rect(Rect2(c.size().x - 160, 0, 160, c.size().y), Color(0, 0, 0, 1));
    });
    add_layer(level, "Tint", 10, Color(1, 0, 0, 0.5f));

    RenderModule module(options);
    ASSERT_TRUE(module.init(tree, options));
    auto* null = dynamic_cast<NullRenderer*>(module.renderer());
    ASSERT_TRUE(null);
    null->set_recording(true);
    module.present(tree);
    ASSERT_EQ(null->views().size(), 1u);
    EXPECT_EQ(null->views()[0].visible, (PixelRect{160, 0, 960, 720}));
    EXPECT_EQ(null->layers().size(), 2u);   // the layers are still drawn, after the view

    // Without the bars the whole window is seen.
    bars->set_visible(false);
    module.present(tree);
    ASSERT_EQ(null->views().size(), 1u);
    EXPECT_EQ(null->views()[0].visible, std::nullopt);
}

TEST(RenderModuleTest, AHeadlessFrameThatNothingRecordsBuildsNothingButKeepsTheViewSize) {
    const AppOptions options = headless(800, 200);
    SceneTree tree;
    Node3D* level = camera_level(tree);
    int drawn = 0;
    level->add_new_child<CanvasItem>("Loose")->set_draw_callback([&](Canvas&) { ++drawn; });

    RenderModule module(options);
    ASSERT_TRUE(module.init(tree, options));
    auto* null = dynamic_cast<NullRenderer*>(module.renderer());
    ASSERT_TRUE(null);
    EXPECT_FALSE(null->draws_frames());
    module.present(tree);
    EXPECT_TRUE(null->views().empty());
    EXPECT_TRUE(module.last_layers().empty());
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(null->frames(), 1);
    EXPECT_EQ(tree.main_world()->ext<RenderScene>().viewport_size(), Vec2(800, 200));
    module.shutdown();
}

// Parts hidden or out of view at the start need their programs too, each its own build of the
// shader here; a view drawn once is still drawn by the first frame.
TEST(RenderModuleTest, AWindowedStartBuildsEveryProgramBeforeTheFirstFrame) {
    AppOptions options;
    options.window_width = 64;
    options.window_height = 64;
    const int misuses = SdlThread::misuses();
    SceneTree tree;
    RenderModule module(options);
    ASSERT_TRUE(module.init(tree, options));   // the window opens meanwhile

    auto root = std::make_unique<Node3D>("Level");
    Node3D* level = root.get();
    level->add_new_child<Camera>("Cam");   // at the origin, looking down -z
    auto quad = [&](const std::string& name, std::shared_ptr<ShaderMaterial> material, const Vec3& at) {
        MeshBuilder b;
        b.add_quad(Vec3(0), Vec2(1.0f));
        auto* m = level->add_new_child<MeshInstance>(name);
        m->set_mesh(b.build(std::move(material), "quad"));
        m->set_position(at);
        return m;
    };
    quad("Shown", ShaderMaterial::create("shaders/retro_opaque"), Vec3(0, 0, -2));
    auto tinted = ShaderMaterial::create("shaders/retro_opaque");
    tinted->set_shader_parameter("is_textured", true);
    tinted->set_shader_parameter("albedo_texture", TextureRef(ImageTexture::create(Image(1, 1, 0x808080ffu))));
    tinted->set_shader_parameter("original_tint_amount", 0.5f);
    MeshInstance* hidden = quad("Hidden", tinted, Vec3(0.5f, 0, -2));
    hidden->set_visible(false);
    auto scaled = ShaderMaterial::create("shaders/retro_opaque");
    scaled->set_shader_parameter("vertex_color_scale", 2.0f);
    MeshInstance* behind = quad("Behind", scaled, Vec3(0, 0, 5));
    auto* once = level->add_new_child<SubView>("Once");
    once->set_size({16, 16});
    once->set_update_mode(SubView::UpdateMode::Once);
    once->add_new_child<Camera>("OnceCam");
    tree.set_current_scene(std::move(root));

    if (!module.prepare(tree)) GTEST_SKIP() << "no OpenGL 3.3 core context here";
    auto* gl = dynamic_cast<GlRenderer*>(module.renderer());
    ASSERT_TRUE(gl);
    EXPECT_TRUE(module.has_window());
    EXPECT_EQ(tree.find_service<RenderService>()->renderer(), gl);
    EXPECT_TRUE(once->wants_render());
    module.present(tree);
    const int programs = gl->program_count();
    EXPECT_FALSE(once->wants_render());
    EXPECT_EQ(gl->draw_calls_last_frame(), 1);
    hidden->set_visible(true);
    behind->set_position(Vec3(-0.5f, 0, -2));
    module.present(tree);
    EXPECT_EQ(gl->draw_calls_last_frame(), 3);
    EXPECT_EQ(gl->program_count(), programs);
    module.shutdown();
    EXPECT_EQ(SdlThread::misuses(), misuses);
}

// The programs are built while the scene loads, by the same build choice the frames make: the first
// frame builds none, and the tinted quad it shows is drawn by the one built at load.
TEST(RenderModuleTest, TheProgramsBuiltWhileLoadingDrawTheFirstFrame) {
    constexpr int SIZE = 32;
    const AppOptions options = read_back_window(SIZE);
    SceneTree tree;
    RenderModule module(options);
    ASSERT_TRUE(module.init(tree, options));
    Node3D* level = camera_level(tree);
    auto tinted = ShaderMaterial::create("shaders/retro_opaque");
    tinted->set_shader_parameter("original_tint_color", Vec3(1, 0, 0));
    tinted->set_shader_parameter("original_tint_amount", 1.0f);
    MeshBuilder b;
    b.add_quad(Vec3(0), Vec2(1.0f));
    auto* quad = level->add_new_child<MeshInstance>("Quad");
    quad->set_mesh(b.build(tinted, "quad"));
    quad->set_position(Vec3(0, 0, -2));

    if (!module.prepare(tree)) GTEST_SKIP() << "no OpenGL 3.3 core context here";
    auto* gl = dynamic_cast<GlRenderer*>(module.renderer());
    ASSERT_TRUE(gl);
    const int at_load = gl->program_count();
    EXPECT_GE(at_load, 3);   // the quad's, and the screen shader's two builds
    module.present(tree);
    EXPECT_EQ(gl->program_count(), at_load);
    auto shot = gl->read_pixels();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->get_color(SIZE / 2, SIZE / 2), Color(1, 0, 0, 1));
    // The warm-up's pixel at the window's corner shows the frame's own background.
    EXPECT_EQ(shot->get_color(0, SIZE - 1), shot->get_color(0, 0));
    module.shutdown();
}

// Every road to a new scene: what the scene holds hidden (a surface in a build no one drew yet) and
// what it shows only later (a screen layer's material) have their programs built before its first
// frame, so that showing them builds none.
TEST(RenderModuleTest, WhatANewSceneShowsLaterIsBuiltBeforeItsFirstFrame) {
    constexpr int SIZE = 32;
    enum class Road { SetNow, AtTheFramesEnd, Adopted };
    for (Road road : {Road::SetNow, Road::AtTheFramesEnd, Road::Adopted}) {
        SCOPED_TRACE(int(road));
        const AppOptions options = read_back_window(SIZE);
        SceneTree tree;
        RenderModule module(options);
        ASSERT_TRUE(module.init(tree, options));
        camera_level(tree);
        if (!module.prepare(tree)) GTEST_SKIP() << "no OpenGL 3.3 core context here";
        auto* gl = dynamic_cast<GlRenderer*>(module.renderer());
        ASSERT_TRUE(gl);
        module.present(tree);

        auto next = std::make_unique<Node3D>("Next");
        next->add_new_child<Camera>("Cam");
        auto scaled = ShaderMaterial::create("shaders/retro_opaque");
        scaled->set_shader_parameter("vertex_color_scale", 0.5f);   // a build the first scene never drew
        MeshBuilder b;
        b.add_quad(Vec3(0), Vec2(1.0f));
        auto* quad = next->add_new_child<MeshInstance>("Quad");
        quad->set_mesh(b.build(scaled, "quad"));
        quad->set_position(Vec3(0, 0, -2));
        quad->set_visible(false);
        auto veil = ShaderMaterial::create("shaders/pause_background");
        auto* menu = next->add_new_child<CanvasLayer>("Menu");
        menu->add_new_child<CanvasItem>("Veil")->set_draw_callback([veil](Canvas& c) {
            c.draw_material_rect(Rect2(Vec2(0), c.size() * 0.25f), Color(0, 0, 0, 0.5f), veil);
        });
        menu->set_visible(false);
        switch (road) {
            case Road::SetNow: tree.set_current_scene(std::move(next)); break;
            case Road::AtTheFramesEnd:
                tree.change_scene_to(std::move(next));
                tree.run_frames(1);
                break;
            case Road::Adopted: tree.adopt_current_scene(std::move(next)); break;
        }
        module.present(tree);
        const int built = gl->program_count();
        quad->set_visible(true);
        menu->set_visible(true);
        module.present(tree);
        EXPECT_EQ(gl->program_count(), built);
        auto shot = gl->read_pixels();
        ASSERT_TRUE(shot);
        EXPECT_NE(shot->get_color(SIZE / 2, SIZE / 2), shot->get_color(SIZE - 1, SIZE - 1));   // the quad shows
        module.shutdown();
    }
}

TEST(RenderModuleTest, RegistersItsNodeTypes) {
    ClassRegistry registry;
    register_render_classes(registry);
    for (const char* type : {"MeshInstance", "Camera", "Skeleton", "Sprite3D", "Label3D", "SpringArm",
                             "WorldEnvironment", "SubView", "CanvasLayer", "CanvasItem"}) {
        auto node = registry.create(type);
        ASSERT_TRUE(node) << type;
        EXPECT_STREQ(node->type_name(), type);
    }
}

TEST(RenderModuleTest, MaterialRectCarriesTheIrisMaterial) {
    auto iris = ShaderMaterial::create("shaders/restart_iris");
    iris->set_shader_parameter("amount", 0.5f);
    iris->set_shader_parameter("iris_enabled", true);
    Canvas c({640, 480});
    c.draw_material_rect(Rect2(0, 0, 640, 480), Color(0, 0, 0, 7.0f / 15.0f), iris);
    ASSERT_EQ(c.batches().size(), 1u);
    EXPECT_EQ(c.batches()[0].material, iris);
    EXPECT_TRUE(iris->shader()->state().transparent());
    EXPECT_FALSE(iris->shader()->state().depth_test);
}

// A window drawn offscreen cannot change mode, and a headless run has no window: neither offers the
// full-screen switch, so asking for full screen changes nothing.
TEST(RenderModuleTest, NeitherAHeadlessRunNorAnOffscreenWindowOffersFullScreen) {
    {
        const AppOptions options = headless(64, 64);
        SceneTree tree;
        RenderModule module(options);
        ASSERT_TRUE(module.init(tree, options));
        RenderService& service = tree.service<RenderService>();
        EXPECT_FALSE(service.window_can_change());
        EXPECT_FALSE(service.set_fullscreen(true));
        EXPECT_FALSE(service.fullscreen());
        module.shutdown();
    }
    AppOptions options;
    options.window_width = 64;
    options.window_height = 64;
    SceneTree tree;
    RenderModule module(options);
    ASSERT_TRUE(module.init(tree, options));
    tree.set_current_scene(std::make_unique<Node3D>("Level"));
    if (!module.prepare(tree)) GTEST_SKIP() << "no OpenGL 3.3 core context here";
    RenderService& service = tree.service<RenderService>();
    EXPECT_FALSE(service.window_can_change());
    EXPECT_FALSE(service.set_fullscreen(true));
    EXPECT_FALSE(service.fullscreen());
    module.present(tree);
    module.shutdown();
}
