// Renders a small fixture scene through OpenGL (SDL offscreen) and compares it with the stored
// picture: every channel of at least 99.5 % of the pixels within 8 of it. Skipped when no 3.3 core
// context can be made. WOOLBANE_UPDATE_GOLDEN=1 rewrites the stored picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/render/sprite3d.h"
#include "engine/render/window.h"
#include "engine/render/world_environment.h"
#include "engine/scene/scene_tree.h"
#include "support/golden_picture.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

// Builds a fixed scene, draws one frame of it in a window of this size, reads the pixels back and
// measures how many match the stored picture. build_scene fills a root node before it joins the
// tree; the test then goes from window to renderer to tree to frame, in that order. The size,
// colours and positions are all part of the stored picture, so changing one calls for rewriting
// it.
constexpr int WIDTH = 160;
constexpr int HEIGHT = 120;
constexpr int GOLDEN_CHANNEL_TOLERANCE = 8;
// Of 160 x 120 = 19200 pixels, at most 96 may fall outside the channel tolerance.
constexpr double MIN_MATCHING = 0.995;

// An 8 x 8 board coloured by the parity of x + y: (0, 0) is even and gets the second colour, (1,
// 0) is odd and gets the first. The cube and the sprite each make their own texture from it.
Image checker() {
    Image img(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) img.set_pixel(x, y, ((x + y) & 1) ? 0xffd040ffu : 0x2050a0ffu);
    return img;
}

// A vertex-coloured floor, a textured cube, a blended pane and a two-joint skinned bar bent by its
// palette, seen from above and in front; a blue background.
void build_scene(Node3D* root) {
    auto env = root->add_new_child<WorldEnvironment>("Env");
    auto e = std::make_shared<Environment>();
    e->background = Environment::Background::Color;
    e->background_color = Color(0.1f, 0.15f, 0.3f, 1);
    env->set_environment(e);

    auto floor_mat = ShaderMaterial::create("shaders/retro_opaque");
    MeshBuilder fb;
    // Normal and colour are builder state that applies to vertices added afterwards, so each
    // set_color has to come before its add_vertex. Four different corners make the floor a
    // gradient.
    fb.set_normal({0, 1, 0});
    fb.set_color(Color(0.2f, 0.6f, 0.2f, 1)); uint32_t a = fb.add_vertex({-3, 0, -3});
    fb.set_color(Color(0.6f, 0.6f, 0.2f, 1)); uint32_t b = fb.add_vertex({3, 0, -3});
    fb.set_color(Color(0.2f, 0.2f, 0.6f, 1)); uint32_t c = fb.add_vertex({3, 0, 3});
    fb.set_color(Color(0.6f, 0.2f, 0.2f, 1)); uint32_t d = fb.add_vertex({-3, 0, 3});
    // The two triangles share the diagonal a-c and run round the corners in the same direction, so
    // both face the same way.
    fb.add_triangle(a, b, c);
    fb.add_triangle(a, c, d);
    root->add_new_child<MeshInstance>("Floor")->set_mesh(fb.build(floor_mat, "floor"));

    auto cube_mat = ShaderMaterial::create("shaders/retro_opaque");
    cube_mat->set_shader_parameter("is_textured", true);
    cube_mat->set_shader_parameter("vertex_color_scale", 1.0f);
    cube_mat->set_shader_parameter("albedo_texture", TextureRef(ImageTexture::create(checker())));
    MeshBuilder cb;
    cb.set_color(Color(1));
    cb.add_box(Vec3(0), Vec3(1));
    auto* cube = root->add_new_child<MeshInstance>("Cube");
    cube->set_mesh(cb.build(cube_mat, "cube"));
    // A unit cube centred at height 0.5 rests on the floor at y = 0.
    cube->set_position(Vec3(-1, 0.5f, 0));
    cube->set_rotation(Vec3(0, 0.6f, 0));

    auto pane_mat = ShaderMaterial::create("shaders/retro_blend");
    // Priority 1 puts the pane after the priority 0 surfaces, so what lies behind it is already
    // drawn when it blends.
    pane_mat->set_render_priority(1);
    MeshBuilder pb;
    pb.set_color(Color(1, 0.2f, 0.2f, 0.5f));
    pb.add_quad(Vec3(0), Vec2(1.2f, 1.2f));
    auto* pane = root->add_new_child<MeshInstance>("Pane");
    pane->set_mesh(pb.build(pane_mat, "pane"));
    pane->set_position(Vec3(-0.6f, 0.8f, 1.2f));

    // Skinned: joint 0 holds the lower half, joint 1 the upper half; the palette tilts joint 1.
    auto skin_mat = ShaderMaterial::create("shaders/retro_opaque");
    skin_mat->set_shader_parameter("use_legacy_skin", true);
    skin_mat->set_shader_parameter("original_tint_color", Vec3(1, 1, 1));
    skin_mat->set_shader_parameter("original_tint_amount", 0.5f);
    MeshBuilder sb;
    sb.set_color(Color(0.9f, 0.3f, 0.9f, 1));
    // The x of custom0 is the joint index for the vertices that follow. The first box spans y 0 to
    // 1 on joint 0, the second y 1 to 2 on joint 1.
    sb.set_custom0(Vec4(0, 0, 0, 0));
    sb.add_box(Vec3(0, 0.5f, 0), Vec3(0.4f, 1, 0.4f));
    sb.set_custom0(Vec4(1, 0, 0, 0));
    sb.add_box(Vec3(0, 1.5f, 0), Vec3(0.4f, 1, 0.4f));
    std::vector<Mat4> palette(2, Mat4(1.0f));
    // Read from right to left: move the seam at y = 1 to the origin, turn 0.8 rad about z, move
    // back. Points at (0, 1, 0) stay put, while the top centre (0, 2, 0) goes to about (-0.72,
    // 1.70, 0). Without the two moves the upper half would swing about the bar's foot and come
    // away from the lower one.
    palette[1] = glm::translate(Mat4(1.0f), Vec3(0, 1, 0)) * glm::rotate(Mat4(1.0f), 0.8f, Vec3(0, 0, 1)) *
                 glm::translate(Mat4(1.0f), Vec3(0, -1, 0));
    skin_mat->set_shader_parameter("legacy_joint_palette", palette);
    auto* bar = root->add_new_child<MeshInstance>("Bar");
    bar->set_mesh(sb.build(skin_mat, "bar"));
    bar->set_position(Vec3(1.3f, 0, 0));
    // Culling goes by these bounds, which reach 4 units each way and so leave ample room for the
    // bent half, whatever the mesh bounds say.
    bar->set_custom_aabb(Aabb(Vec3(-4), Vec3(8)));

    auto* sprite = root->add_new_child<Sprite3D>("Spark");
    sprite->set_texture(ImageTexture::create(checker()));
    // At 0.05 per pixel the 8-pixel texture makes a sprite 0.4 wide.
    sprite->set_pixel_size(0.05f);
    sprite->set_billboard(BillboardMode::Enabled);
    sprite->set_position(Vec3(0, 2.3f, 0));

    auto* cam = root->add_new_child<Camera>("Cam");
    cam->set_position(Vec3(0, 3, 5));
    // The aim depends on where the camera stands, so the position is set first.
    cam->look_at(Vec3(0, 0.8f, 0));
    cam->set_fov(50);
}

}  // namespace

TEST(ScreenshotTest, FixtureSceneMatchesTheStoredPicture) {
    // The window comes first because the renderer needs its GL context. Locals are destroyed in
    // reverse, so the tree goes first, then the renderer, and the window last.
    auto window = Window::create("screenshot test", WIDTH, HEIGHT, false);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 core context here";
    auto renderer = GlRenderer::create();
    if (!renderer) GTEST_SKIP() << "no usable GL renderer here";

    SceneTree tree;
    auto root = std::make_unique<Node3D>("Root");
    build_scene(root.get());
    tree.set_current_scene(std::move(root));

    renderer->begin_frame({WIDTH, HEIGHT});
    renderer->draw_view(make_view_setup(*tree.main_world(), {WIDTH, HEIGHT}, "main"));
    renderer->end_frame();
    // One draw for each of floor, cube, pane, bar and sprite. The bar's two boxes share one
    // surface and count once, so the scene was neither culled nor split.
    EXPECT_EQ(renderer->draw_calls_last_frame(), 5);
    auto shot = renderer->read_pixels();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), WIDTH);
    ASSERT_EQ(shot->height(), HEIGHT);

    const std::string golden_path = testing_support::fixture("render/golden_scene.png");
    // When an update is asked for, this run's picture replaces the stored one and the test ends as
    // skipped, since comparing the picture with itself would prove nothing.
    if (testing_support::golden_update_requested()) {
        ASSERT_TRUE(shot->save_png(golden_path));
        GTEST_SKIP() << "stored picture rewritten";
    }
    const auto ratio = testing_support::golden_matching_share(*shot, golden_path, GOLDEN_CHANNEL_TOLERANCE);
    // The ratio is optional, so an empty result has to stop the test before it is dereferenced
    // below.
    ASSERT_TRUE(ratio) << golden_path;
    // On a mismatch the picture is kept for a look by eye. The temporary TempDir lives until the
    // end of this statement, so the path through it and up by \"..\" still resolves while saving,
    // and the file lands beside that directory, not in it.
    if (*ratio < MIN_MATCHING) shot->save_png(testing_support::TempDir().path() + "/../woolbane_screenshot_test.png");
    EXPECT_GE(*ratio, MIN_MATCHING);
}
