// What the GL renderer's shortcuts must leave as they were, read back pixel by pixel: the sky drawn
// late only where nothing else is, cut-out texels still cut out, the inside of a shell still seen
// from inside, each colour step of the retro shaders built in when its material asks for it, screen
// batches textured only when they have a texture and mixed with what lies under them unless opaque
// all over, a view kept to what the screen layers leave visible, and the last frame readable after it
// was shown. Skipped when no 3.3 core context can be made.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image_texture.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/render/sprite3d.h"
#include "engine/render/window.h"
#include "engine/render/world_environment.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {

constexpr int SIZE = 64;
constexpr float CHANNEL_TOLERANCE = 2.0f / 255.0f;
const Color CLEAR(0.0f, 0.0f, 1.0f, 1.0f);
const Color RED(1, 0, 0, 1), GREEN(0, 1, 0, 1), GREY(0.5f, 0.5f, 0.5f, 1);
// The six faces of MeshBuilder::add_box in its order: +x, -x, +y, -y, +z, -z.
const Color FACES[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}};

bool near(const Color& a, const Color& b) {
    const Vec4 d = glm::abs(a - b);
    return d.r <= CHANNEL_TOLERANCE && d.g <= CHANNEL_TOLERANCE && d.b <= CHANNEL_TOLERANCE;
}

std::string text(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

std::shared_ptr<Mesh> quad(const Color& colour, std::shared_ptr<ShaderMaterial> material, float size = 1.0f) {
    MeshBuilder b;
    b.set_color(colour);
    b.add_quad(Vec3(0), Vec2(size));
    return b.build(std::move(material), "quad");
}

// A box with each face in its own colour; `inside_out` winds it the other way round. Small boxes far
// out of sight make the surface large enough for the renderer to look for its shells.
std::shared_ptr<Mesh> coloured_box(float size, bool inside_out) {
    constexpr int FILLER_BOXES = 8;
    MeshBuilder b;
    b.add_box(Vec3(0), Vec3(size));
    for (int i = 0; i < FILLER_BOXES; ++i) b.add_box(Vec3(float(i) * 2.0f, 0, 50), Vec3(0.1f));
    SurfaceArrays a = b.arrays();
    a.colors.resize(a.positions.size());
    for (size_t v = 0; v < a.positions.size(); ++v) a.colors[v] = FACES[(v / 4) % 6];
    if (inside_out)
        for (size_t k = 0; k + 2 < a.indices.size(); k += 3) std::swap(a.indices[k + 1], a.indices[k + 2]);
    auto mesh = std::make_shared<Mesh>();
    mesh->add_surface(std::move(a), ShaderMaterial::create("shaders/retro_opaque"), "box");
    return mesh;
}

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create("gl renderer test", SIZE, SIZE, false);
        if (!window) GTEST_SKIP() << "no OpenGL 3.3 core context here";
        renderer = GlRenderer::create();
        if (!renderer) GTEST_SKIP() << "no usable GL renderer here";
        auto root = std::make_unique<Node3D>("Root");
        level = root.get();
        tree.set_current_scene(std::move(root));
        auto env = std::make_shared<Environment>();
        env->background = Environment::Background::Color;
        env->background_color = CLEAR;
        level->add_new_child<WorldEnvironment>("Env")->set_environment(env);
        camera = level->add_new_child<Camera>("Cam");   // at the origin, looking down -z
        camera->set_fov(60);
    }

    MeshInstance* add(const std::string& name, std::shared_ptr<Mesh> mesh, const Vec3& at) {
        auto* m = level->add_new_child<MeshInstance>(name);
        m->set_mesh(std::move(mesh));
        m->set_position(at);
        return m;
    }

    Image draw(std::optional<PixelRect> visible = std::nullopt) {
        renderer->begin_frame({SIZE, SIZE});
        ViewSetup setup = make_view_setup(*tree.main_world(), {SIZE, SIZE}, "main");
        setup.visible = visible;
        renderer->draw_view(setup);
        renderer->end_frame();
        auto shot = renderer->read_pixels();
        return shot ? *shot : Image();
    }

    Color centre() { return draw().get_color(SIZE / 2, SIZE / 2); }

    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    SceneTree tree;
    Node3D* level = nullptr;
    Camera* camera = nullptr;
};

TEST_F(GlRendererTest, TheSkyShowsOnlyWhereNothingElseWasDrawnWhateverItsDistance) {
    // The dome is smaller than the distance of the far quad: drawn first it is covered by everything
    // drawn after it, however far, and so it must be when drawn late.
    auto sky_material = ShaderMaterial::create("shaders/original_sky");
    sky_material->set_render_priority(-128);
    MeshBuilder dome;
    dome.set_color(RED);
    dome.add_box(Vec3(0), Vec3(20));
    auto sky = dome.build(sky_material, "sky");
    add("Sky", sky, Vec3(0))->set_custom_aabb(Aabb(Vec3(-1000), Vec3(2000)));
    add("Near", quad(GREEN, ShaderMaterial::create("shaders/retro_opaque"), 0.5f), Vec3(0, 0, -2));
    add("Far", quad(GREY, ShaderMaterial::create("shaders/retro_opaque"), 30.0f), Vec3(8, 0, -40));

    Image shot = draw();
    EXPECT_TRUE(near(shot.get_color(SIZE / 2, SIZE / 2), GREEN)) << text(shot.get_color(SIZE / 2, SIZE / 2));
    EXPECT_TRUE(near(shot.get_color(SIZE - 4, SIZE / 2), GREY)) << text(shot.get_color(SIZE - 4, SIZE / 2));
    EXPECT_TRUE(near(shot.get_color(2, 2), RED)) << text(shot.get_color(2, 2));

    // A sky drawn after something wrote depth stays where it was and is hidden by it.
    sky_material->set_render_priority(1);
    EXPECT_TRUE(near(centre(), GREEN));
}

TEST_F(GlRendererTest, SurfacesDrawnAfterAnEarlySkyStillCoverIt) {
    // A near surface of many triangles takes the left half and a farther wall beyond the dome the
    // right: the sky, put among them at the far plane, must still be hidden by both.
    constexpr int CELLS = 40;   // 2 * 40 * 40 triangles
    auto sky_material = ShaderMaterial::create("shaders/original_sky");
    sky_material->set_render_priority(-128);
    MeshBuilder dome;
    dome.set_color(RED);
    dome.add_box(Vec3(0), Vec3(5));   // between the two walls
    add("Sky", dome.build(sky_material, "sky"), Vec3(0))->set_custom_aabb(Aabb(Vec3(-1000), Vec3(2000)));
    MeshBuilder grid;
    grid.set_color(GREEN);
    for (int y = 0; y < CELLS; ++y)
        for (int x = 0; x < CELLS; ++x)
            grid.add_quad(Vec3(-4.0f + (float(x) + 0.5f) * 0.1f, -1.5f + (float(y) + 0.5f) * 0.05f, 0), Vec2(0.1f, 0.05f));
    add("Near", grid.build(ShaderMaterial::create("shaders/retro_opaque"), "grid"), Vec3(0, 0, -2));
    add("Far", quad(GREY, ShaderMaterial::create("shaders/retro_opaque"), 8.0f), Vec3(4, 0, -3));

    Image shot = draw();
    const Color left = shot.get_color(SIZE / 4, SIZE / 2), right = shot.get_color(3 * SIZE / 4, SIZE / 2);
    EXPECT_TRUE(near(left, GREEN)) << text(left);
    EXPECT_TRUE(near(right, GREY)) << text(right);
    EXPECT_TRUE(near(shot.get_color(SIZE / 4, 1), RED)) << text(shot.get_color(SIZE / 4, 1));
}

TEST_F(GlRendererTest, TheBuildsEveryLevelDrawsAreMadeWithTheRendererAndUsedAsTheyShow) {
    // Each kind of surface the levels show, drawn for the first time: no new program is built for
    // it, and the one made with the renderer draws it as it should look.
    const int made = renderer->program_count();
    auto material = [](const char* shader, std::initializer_list<std::pair<const char*, ShaderValue>> params) {
        auto m = ShaderMaterial::create(shader);
        for (const auto& [name, value] : params) m->set_shader_parameter(name, value);
        return m;
    };
    const TextureRef white(ImageTexture::create(Image(1, 1, 0xffffffffu)));
    struct Case {
        const char* name;
        std::shared_ptr<ShaderMaterial> material;
        Color seen;
    };
    const Case cases[] = {
        {"plain", material("shaders/retro_opaque", {}), GREEN},
        {"textured", material("shaders/retro_opaque", {{"is_textured", true}, {"albedo_texture", white}}), GREEN},
        {"skinned", material("shaders/retro_opaque", {{"use_legacy_skin", true}}), GREEN},
        {"skinned and tinted", material("shaders/retro_opaque", {{"use_legacy_skin", true},
                                                                 {"original_tint_color", Vec3(1, 0, 0)},
                                                                 {"original_tint_amount", 1.0f}}), RED},
        {"blended", material("shaders/retro_blend", {}), GREEN},
        {"sky", material("shaders/original_sky", {}), GREEN},
    };
    for (const Case& c : cases) {
        MeshInstance* shown = add(c.name, quad(GREEN, c.material, 4.0f), Vec3(0, 0, -2));
        const Color got = centre();
        EXPECT_TRUE(near(got, c.seen)) << c.name << " " << text(got);
        EXPECT_EQ(renderer->program_count(), made) << c.name;
        shown->set_visible(false);
    }
}

TEST_F(GlRendererTest, AViewDrawsOnlyWhereTheLayersLeaveItVisible) {
    add("Wall", quad(GREEN, ShaderMaterial::create("shaders/retro_opaque"), 10.0f), Vec3(0, 0, -2));
    const PixelRect visible{8, 4, 40, 20};   // from the top left
    Image shot = draw(visible);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const bool inside = x >= visible.x && x < visible.x + visible.width && y >= visible.y && y < visible.y + visible.height;
            const Color got = shot.get_color(x, y);
            ASSERT_TRUE(near(got, inside ? GREEN : CLEAR)) << x << "," << y << " " << text(got);
        }
    // The next view draws whole again.
    EXPECT_TRUE(near(draw().get_color(1, SIZE - 2), GREEN));
}

TEST_F(GlRendererTest, CutOutTexelsAndVerticesStillCutOut) {
    Image half(2, 1);
    half.set_pixel(0, 0, 0xff000000u);   // red, alpha 0: cut out
    half.set_pixel(1, 0, 0x00ff00ffu);   // green, opaque
    auto textured = ShaderMaterial::create("shaders/retro_opaque");
    textured->set_shader_parameter("is_textured", true);
    textured->set_shader_parameter("albedo_texture", TextureRef(ImageTexture::create(half)));
    add("Textured", quad(Color(1), textured, 2.0f), Vec3(0, 0, -2));
    add("Behind", quad(GREY, ShaderMaterial::create("shaders/retro_opaque"), 10.0f), Vec3(0, 0, -6));
    Image shot = draw();
    EXPECT_TRUE(near(shot.get_color(SIZE / 2 - 8, SIZE / 2), GREY)) << text(shot.get_color(SIZE / 2 - 8, SIZE / 2));
    EXPECT_TRUE(near(shot.get_color(SIZE / 2 + 8, SIZE / 2), GREEN));

    // Vertex alpha below one half cuts the whole surface out.
    level->find_child("Textured")->queue_free();
    tree.advance(0.0);
    add("Faint", quad(Color(1, 0, 0, 0.2f), ShaderMaterial::create("shaders/retro_opaque"), 2.0f), Vec3(0, 0, -2));
    EXPECT_TRUE(near(centre(), GREY));
}

TEST_F(GlRendererTest, TheBushsLeafShadersCutOutTheHolesOfTheirTexture) {
    Image half(2, 1);
    half.set_pixel(0, 0, 0xff000000u);   // red, alpha 0: a hole between the leaves
    half.set_pixel(1, 0, 0x00ff00ffu);   // green, opaque: a leaf
    add("Behind", quad(GREY, ShaderMaterial::create("shaders/retro_opaque"), 10.0f), Vec3(0, 0, -6));
    for (const char* shader : {"shaders/bush_depth_cutout", "shaders/bush_backface_cutout",
                               "shaders/bush_alpha_prepass", "shaders/bush_camera_facing"}) {
        SCOPED_TRACE(shader);
        auto leaves = ShaderMaterial::create(shader);
        leaves->set_shader_parameter("albedo_texture", TextureRef(ImageTexture::create(half)));
        add("Leaves", quad(Color(1), leaves, 2.0f), Vec3(0, 0, -2));
        Image shot = draw();
        EXPECT_TRUE(near(shot.get_color(SIZE / 2 - 8, SIZE / 2), GREY)) << text(shot.get_color(SIZE / 2 - 8, SIZE / 2));
        EXPECT_TRUE(near(shot.get_color(SIZE / 2 + 8, SIZE / 2), GREEN)) << text(shot.get_color(SIZE / 2 + 8, SIZE / 2));
        level->find_child("Leaves")->queue_free();
        tree.advance(0.0);
    }
}

TEST_F(GlRendererTest, ShellsShowTheirNearFacesFromOutsideAndTheirInsideFromWithin) {
    struct Case {
        const char* name;
        bool inside_out;
        Vec3 scale;
    };
    const Case cases[] = {
        {"wound outward", false, Vec3(1)},
        {"wound inward", true, Vec3(1)},
        {"mirrored", false, Vec3(-1, 1, 1)},
        {"mirrored and wound inward", true, Vec3(-1, 1, 1)},
    };
    for (const Case& c : cases) {
        auto* box = add("Box", coloured_box(1.0f, c.inside_out), Vec3(0, 0, -3));
        box->set_scale(c.scale);
        EXPECT_TRUE(near(centre(), FACES[4])) << c.name << ": " << text(centre());   // the +z face
        // From inside, the far wall (-z) fills the view.
        box->set_scale(c.scale * 20.0f);
        EXPECT_TRUE(near(centre(), FACES[5])) << c.name << " from inside: " << text(centre());
        box->queue_free();
        tree.advance(0.0);
    }
}

TEST_F(GlRendererTest, SkinnedShellsAreJudgedWhereTheirJointsCarryThem) {
    // The box rests far behind the eye; its one joint brings it in front, mirrors it, or grows it
    // round the eye.
    struct Case {
        const char* name;
        Mat4 joint;
        Color expected;
    };
    const Mat4 in_front = glm::translate(Mat4(1.0f), Vec3(0, 0, -103));
    const Case cases[] = {
        {"carried in front", in_front, FACES[4]},
        {"carried in front, mirrored", in_front * glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)), FACES[4]},
        {"grown round the eye", glm::translate(Mat4(1.0f), Vec3(0, 0, -100 * 20)) * glm::scale(Mat4(1.0f), Vec3(20)),
         FACES[5]},
    };
    for (const Case& c : cases) {
        std::shared_ptr<Mesh> mesh = coloured_box(1.0f, false);
        SurfaceArrays a = mesh->surfaces()[0].arrays;
        for (Vec3& p : a.positions) p.z += 100.0f;
        a.custom0.assign(a.positions.size(), Vec4(0));   // every corner on joint 0
        auto material = ShaderMaterial::create("shaders/retro_opaque");
        material->set_shader_parameter("use_legacy_skin", true);
        material->set_shader_parameter("legacy_joint_palette", std::vector<Mat4>{c.joint});
        auto skinned = std::make_shared<Mesh>();
        skinned->add_surface(std::move(a), material, "box");
        auto* box = add("Box", skinned, Vec3(0));
        box->set_custom_aabb(Aabb(Vec3(-1000), Vec3(2000)));
        EXPECT_TRUE(near(centre(), c.expected)) << c.name << ": " << text(centre());
        box->queue_free();
        tree.advance(0.0);
    }
}

TEST_F(GlRendererTest, EachColourStepIsBuiltInWhenItsMaterialAsksForIt) {
    Image grey(1, 1, 0x808080ffu);
    struct Case {
        const char* name;
        std::function<void(ShaderMaterial&)> set_up;
        Color expected;
    };
    const Case cases[] = {
        {"plain vertex colour", [](ShaderMaterial&) {}, Color(0.8f, 0.4f, 0.2f, 1)},
        {"scaled vertex colour", [](ShaderMaterial& m) { m.set_shader_parameter("vertex_color_scale", 0.5f); },
         Color(0.4f, 0.2f, 0.1f, 1)},
        {"textured", [&](ShaderMaterial& m) {
             m.set_shader_parameter("is_textured", true);
             m.set_shader_parameter("albedo_texture", TextureRef(ImageTexture::create(grey)));
         }, Color(0.8f, 0.4f, 0.2f, 1) * (128.0f / 255.0f)},
        {"tinted", [](ShaderMaterial& m) {
             m.set_shader_parameter("original_tint_color", Vec3(0, 1, 0));
             m.set_shader_parameter("original_tint_amount", 1.0f);
         }, GREEN},
        {"skinned: the palette moves it out of sight", [](ShaderMaterial& m) {
             std::vector<Mat4> palette(1, glm::translate(Mat4(1.0f), Vec3(100, 0, 0)));
             m.set_shader_parameter("use_legacy_skin", true);
             m.set_shader_parameter("legacy_joint_palette", palette);
         }, CLEAR},
    };
    for (const Case& c : cases) {
        auto material = ShaderMaterial::create("shaders/retro_opaque");
        c.set_up(*material);
        auto* m = add("Quad", quad(Color(0.8f, 0.4f, 0.2f, 1), material, 2.0f), Vec3(0, 0, -2));
        EXPECT_TRUE(near(centre(), c.expected)) << c.name << ": " << text(centre());
        m->queue_free();
        tree.advance(0.0);
    }

    // The draw's own modulate colour (a sprite drawn with a retro material).
    auto* sprite = level->add_new_child<Sprite3D>("Sprite");
    sprite->set_texture(ImageTexture::create(Image(1, 1, 0xffffffffu)));
    sprite->set_pixel_size(2.0f);
    sprite->set_position(Vec3(0, 0, -2));
    sprite->set_material_override(ShaderMaterial::create("shaders/retro_opaque"));
    sprite->set_modulate(Color(0.25f, 0.5f, 1.0f, 1));
    EXPECT_TRUE(near(centre(), Color(0.25f, 0.5f, 1.0f, 1))) << text(centre());
}

TEST_F(GlRendererTest, ATextureUpdatedInPlaceShowsItsNewTexels) {
    auto texture = ImageTexture::create(Image(4, 4, 0xff0000ffu));
    auto material = ShaderMaterial::create("shaders/retro_opaque");
    material->set_shader_parameter("is_textured", true);
    material->set_shader_parameter("albedo_texture", TextureRef(texture));
    add("Quad", quad(Color(1), material, 2.0f), Vec3(0, 0, -2));
    EXPECT_TRUE(near(centre(), RED));
    texture->update(Image(4, 4, 0x00ff00ffu));
    EXPECT_TRUE(near(centre(), GREEN));
    texture->update(Image(8, 2, 0x808080ffu));   // another size: new storage
    EXPECT_TRUE(near(centre(), Color(128.0f / 255.0f)));
}

TEST_F(GlRendererTest, TheLastFrameReadsBackBeforeItIsShownOrFromItsCopyAfter) {
    add("Quad", quad(GREEN, ShaderMaterial::create("shaders/retro_opaque"), 2.0f), Vec3(0, 0, -2));
    EXPECT_TRUE(near(centre(), GREEN));   // straight from the back buffer
    renderer->keep_frame_copy(true);
    draw();
    window->swap();
    auto shot = renderer->read_pixels();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(near(shot->get_color(SIZE / 2, SIZE / 2), GREEN));
    EXPECT_TRUE(near(shot->get_color(0, 0), CLEAR));
}

TEST_F(GlRendererTest, ScreenBatchesSampleTheirTextureOnlyWhenTheyHaveOne) {
    // Two rectangles over the left and right halves: a plain colour, then a texture times its colour.
    auto rect = [](float x0, float x1, const Color& c) {
        Batch2D b;
        const Vec2 corners[6] = {{x0, 0}, {x1, 0}, {x1, SIZE}, {x0, 0}, {x1, SIZE}, {x0, SIZE}};
        for (const Vec2& p : corners) b.vertices.push_back({p, Vec2(0.5f), c});
        return b;
    };
    std::vector<Batch2D> batches = {rect(0, SIZE / 2, Color(0.2f, 0.4f, 0.6f, 1)),
                                    rect(SIZE / 2, SIZE, Color(1, 1, 1, 1))};
    batches[1].texture = ImageTexture::create(Image(1, 1, 0x40c080ffu));
    renderer->begin_frame({SIZE, SIZE});
    renderer->draw_layer(0, batches);
    renderer->end_frame();
    auto shot = renderer->read_pixels();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(near(shot->get_color(8, SIZE / 2), Color(0.2f, 0.4f, 0.6f, 1))) << text(shot->get_color(8, SIZE / 2));
    EXPECT_TRUE(near(shot->get_color(SIZE - 8, SIZE / 2), Color(64 / 255.0f, 192 / 255.0f, 128 / 255.0f, 1)));
}

TEST_F(GlRendererTest, ScreenBatchesMixWithWhatLiesUnderThemUnlessOpaqueAllOver) {
    // A grey ground, then a batch over it: its left rectangle has full alpha; its right one is mixed
    // half and half with the grey when the batch has anything short of full alpha.
    auto rect = [](Batch2D& b, float x0, float x1, const Color& c) {
        const Vec2 corners[6] = {{x0, 0}, {x1, 0}, {x1, SIZE}, {x0, 0}, {x1, SIZE}, {x0, SIZE}};
        for (const Vec2& p : corners) b.vertices.push_back({p, Vec2(0.5f), c});
    };
    const Color mixed(0.75f, 0.25f, 0.25f, 1);   // half red, half grey
    struct Case {
        const char* name;
        float right_alpha;              // vertex alpha of the right rectangle
        uint32_t texel;                 // 0: no texture
        Color left, right;
    };
    const Case cases[] = {
        {"opaque colours", 1.0f, 0, RED, RED},
        {"one rectangle half transparent", 0.5f, 0, RED, mixed},
        {"a half transparent texture", 1.0f, 0xffffff80u, mixed, mixed},
        {"an opaque texture", 1.0f, 0xffffffffu, RED, RED},
    };
    for (const Case& c : cases) {
        Batch2D ground, over;
        rect(ground, 0, SIZE, GREY);
        rect(over, 0, SIZE / 2, RED);
        rect(over, SIZE / 2, SIZE, Color(1, 0, 0, c.right_alpha));
        if (c.texel) over.texture = ImageTexture::create(Image(1, 1, c.texel));
        renderer->begin_frame({SIZE, SIZE});
        renderer->draw_layer(0, {ground});
        renderer->draw_layer(1, {over});
        renderer->end_frame();
        auto shot = renderer->read_pixels();
        ASSERT_TRUE(shot) << c.name;
        const Color left = shot->get_color(8, SIZE / 2), right = shot->get_color(SIZE - 8, SIZE / 2);
        EXPECT_TRUE(near(left, c.left)) << c.name << " " << text(left);
        EXPECT_TRUE(near(right, c.right)) << c.name << " " << text(right);
    }
}

}  // namespace
