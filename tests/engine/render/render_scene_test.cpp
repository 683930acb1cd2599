// What the null renderer records for a world: culling, order, visibility, materials, cameras and
// sub-views, driven through a real scene tree.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/shader_material.h"
#include "engine/render/sprite3d.h"
#include "engine/render/sub_view.h"
#include "engine/render/view_registry.h"
#include "engine/render/world_environment.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {

// Builds small scenes in a live SceneTree and checks the draw list a NullRenderer records, so no
// GL context is needed. The fixture supplies a camera and a helper that adds boxes; draw() turns
// the tree's main world into a ViewSetup, runs it through one frame and returns the recorded view.
// Tests change nodes between draws and compare node names, shaders and colours. The surface name
// given here also forms the mesh path, which lets a recorded draw be traced back to its box.
std::shared_ptr<Mesh> box_mesh(const std::string& shader, const std::string& surface, int priority = 0) {
    auto mat = ShaderMaterial::create(shader);
    mat->set_render_priority(priority);
    MeshBuilder b;
    b.add_box(Vec3(0), Vec3(1));
    auto mesh = b.build(mat, surface);
    mesh->set_resource_path("test/" + surface);
    return mesh;
}

// Holds the tree, a camera 10 units in front of the origin and the renderer. The tree owns the
// nodes; level and camera are borrowed pointers that dangle once their node is destroyed.
class RenderSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto root = std::make_unique<Node3D>("Level");
        // Taken before the move below, after which root is null.
        level = root.get();
        tree.set_current_scene(std::move(root));
        camera = level->add_new_child<Camera>("Cam");
        camera->set_position(Vec3(0, 0, 10));   // looking down -z at the origin
    }
    // Each box gets its own mesh and material, so changing one never affects another. For "Front"
    // the surface is "Front_surface" and the mesh path "test/Front_surface".
    MeshInstance* add_box(const std::string& name, Vec3 at, const std::string& shader = "shaders/retro_opaque",
                          int priority = 0) {
        auto* m = level->add_new_child<MeshInstance>(name);
        m->set_mesh(box_mesh(shader, name + "_surface", priority));
        m->set_position(at);
        return m;
    }
    // Records one frame from the current state of the tree. The result is a copy, so a view kept
    // by a test still holds after later calls. at(0) throws if the frame recorded no view.
    RecordedView draw() {
        renderer.begin_frame({1280, 720});
        renderer.draw_view(make_view_setup(*tree.main_world(), {1280, 720}, "main"));
        renderer.end_frame();
        return renderer.views().at(0);
    }
    static std::vector<std::string> names(const RecordedView& v) {
        std::vector<std::string> out;
        for (const auto& d : v.draws) out.push_back(d.node);
        return out;
    }

    SceneTree tree;
    Node3D* level = nullptr;
    Camera* camera = nullptr;
    NullRenderer renderer;
};

TEST_F(RenderSceneTest, DrawsVisibleObjectsInFrontOfTheCameraOnly) {
    add_box("Front", Vec3(0));
    // The camera stands at z = 10 looking down -z, so z = 20 is behind it. FarLeft has the right
    // depth but lies 500 to the side, outside the view.
    add_box("Behind", Vec3(0, 0, 20));
    add_box("FarLeft", Vec3(-500, 0, 0));
    auto* hidden = add_box("Hidden", Vec3(1, 0, 0));
    hidden->set_visible(false);
    auto* parent = level->add_new_child<Node3D>("HiddenParent");
    parent->set_visible(false);
    // The child itself is left visible; it has to drop out because its parent is hidden.
    parent->add_new_child<MeshInstance>("Child")->set_mesh(box_mesh("shaders/retro_opaque", "c"));

    RecordedView v = draw();
    EXPECT_EQ(v.camera, "Cam");
    EXPECT_EQ(names(v), std::vector<std::string>{"Front"});
    EXPECT_EQ(v.draws[0].mesh, "test/Front_surface");
    EXPECT_EQ(v.draws[0].surface, "Front_surface");
    EXPECT_EQ(v.draws[0].shader, "shaders/retro_opaque");
}

TEST_F(RenderSceneTest, CustomBoundsDecideCulling) {
    auto* m = add_box("Skinned", Vec3(0, 0, 30));   // mesh behind the camera...
    EXPECT_TRUE(draw().draws.empty());
    // The box is in the node's own space: z from -40 to 40 around a node at z = 30 spans -10 to 70
    // in the world, which takes in the camera at 10 and space ahead of it.
    m->set_custom_aabb(Aabb(Vec3(-4, -4, -40), Vec3(8, 8, 80)));   // ...but its fixed bounds reach the view
    EXPECT_EQ(names(draw()), std::vector<std::string>{"Skinned"});
}

TEST_F(RenderSceneTest, OrderIsPriorityThenOpaqueThenTransparentBackToFront) {
    // Added in mixed order, so the expected list can't come from insertion order alone. From z =
    // 10, GlassFar at -5 is 15 away and GlassNear at 2 is 8 away, so the far pane comes first.
    // Priority outranks both rules: Sky at -128 leads, and Glow at 1 follows GlassNear although it
    // is farther away. Ground and Rock are equally far from the camera and appear in the order
    // added.
    add_box("GlassNear", Vec3(0, 0, 2), "shaders/retro_blend");
    add_box("Ground", Vec3(0, -1, 0));
    add_box("GlassFar", Vec3(0, 0, -5), "shaders/retro_blend");
    add_box("Sky", Vec3(0, 0, -20), "shaders/original_sky", -128);
    add_box("Glow", Vec3(1, 0, 0), "shaders/retro_add", 1);
    add_box("Rock", Vec3(-1, 0, 0));
    RecordedView v = draw();
    EXPECT_EQ(names(v), (std::vector<std::string>{"Sky", "Ground", "Rock", "GlassFar", "GlassNear", "Glow"}));
    EXPECT_TRUE(v.draws[3].transparent);
    EXPECT_FALSE(v.draws[1].transparent);
}

TEST_F(RenderSceneTest, MaterialPrecedenceOverrideThenSurfaceThenMesh) {
    auto* m = add_box("Box", Vec3(0));
    EXPECT_EQ(draw().draws[0].shader, "shaders/retro_opaque");
    m->set_surface_override_material(0, ShaderMaterial::create("shaders/retro_blend"));
    EXPECT_EQ(draw().draws[0].shader, "shaders/retro_blend");
    // The surface override from the step before is still set here, so this shows that the override
    // for the whole instance wins over it.
    m->set_material_override(ShaderMaterial::create("shaders/retro_add"));
    EXPECT_EQ(draw().draws[0].shader, "shaders/retro_add");
    // Both overrides have to be cleared to get back to the mesh's own material; with only this one
    // cleared, the surface override would show again.
    m->set_material_override(nullptr);
    m->set_surface_override_material(0, nullptr);
    EXPECT_EQ(draw().draws[0].shader, "shaders/retro_opaque");
}

TEST_F(RenderSceneTest, CurrentCameraAndEnvironment) {
    add_box("Box", Vec3(0));
    auto* second = level->add_new_child<Camera>("Second");
    second->set_position(Vec3(0, 0, -10));   // looks away from the box
    EXPECT_TRUE(camera->is_current());        // the first camera stays current
    second->make_current();
    RecordedView v = draw();
    EXPECT_EQ(v.camera, "Second");
    EXPECT_TRUE(v.draws.empty());
    // No environment node exists yet, so the view falls back to the default clear colour.
    EXPECT_EQ(v.clear_color, Environment::DEFAULT_CLEAR_COLOR);

    auto* env = level->add_new_child<WorldEnvironment>("Env");
    // Copies the node's environment and hands the copy back, so the original object, which others
    // may share, keeps its values.
    auto plain = std::make_shared<Environment>(*env->environment());
    plain->background = Environment::Background::Color;
    plain->background_color = Color(0.2f, 0.4f, 0.6f, 1);
    env->set_environment(plain);
    EXPECT_EQ(draw().clear_color, Color(0.2f, 0.4f, 0.6f, 1));

    // A current camera that leaves hands over to the first remaining one.
    level->remove_child(second);
    EXPECT_EQ(draw().camera, "Cam");
    // The returned owner is dropped, which destroys the node, so camera must not be used below.
    // With no camera left the view has an empty name and draws nothing.
    level->remove_child(camera);
    RecordedView none = draw();
    EXPECT_EQ(none.camera, "");
    EXPECT_TRUE(none.draws.empty());
}

TEST_F(RenderSceneTest, RemovedObjectsLeaveTheScene) {
    auto* m = add_box("Box", Vec3(0));
    EXPECT_EQ(draw().draws.size(), 1u);
    // Keeping the returned owner keeps the node alive outside the tree, so the same object, mesh
    // included, can be added again.
    std::unique_ptr<Node> detached = level->remove_child(m);
    EXPECT_TRUE(draw().draws.empty());
    level->add_child(std::move(detached));
    EXPECT_EQ(draw().draws.size(), 1u);
}

TEST_F(RenderSceneTest, SpritesAndLabelsDrawTransparentQuads) {
    auto* sprite = level->add_new_child<Sprite3D>("Puff");
    sprite->set_texture(ImageTexture::create(Image(16, 8, 0xffffffffu)));
    sprite->set_billboard(BillboardMode::Enabled);
    auto* label = level->add_new_child<Label3D>("Hint");
    label->set_text("E - Hi");
    label->set_position(Vec3(0, 1, 0));
    RecordedView v = draw();
    ASSERT_EQ(v.draws.size(), 2u);
    for (const auto& d : v.draws) {
        EXPECT_TRUE(d.transparent);
        EXPECT_EQ(d.shader, "shaders/sprite3d");
    }
    // 16 x 8 pixels at 0.01 m each; the two spaces of the label make no quads.
    EXPECT_EQ(sprite->world_size(), Vec2(0.16f, 0.08f));
    // "E - Hi" has six characters; less two spaces that leaves four quads of two triangles each, 8
    // in all.
    EXPECT_EQ(label->text_mesh()->triangle_count(), 4u * 2u);
}

// A SubView has a world of its own, so each world has its own current camera. Head and MainBox
// both sit at the origin of their worlds; if the worlds were shared, both would show up in both
// lists.
TEST_F(RenderSceneTest, SubViewsDrawTheirOwnWorld) {
    add_box("MainBox", Vec3(0));
    auto* view = level->add_new_child<SubView>("Portrait");
    view->set_size({140, 120});
    auto* cam = view->add_new_child<Camera>("PortraitCam");
    cam->set_position(Vec3(0, 0.245f, 1.4f));
    auto* head = view->add_new_child<MeshInstance>("Head");
    head->set_mesh(box_mesh("shaders/retro_opaque", "head"));
    head->set_scale(Vec3(0.2f));
    EXPECT_EQ(cam->viewport_size(), Vec2(140, 120));
    EXPECT_TRUE(cam->is_current());
    EXPECT_TRUE(camera->is_current());   // the main world keeps its camera

    auto* reg = tree.find_service<ViewRegistry>();
    ASSERT_TRUE(reg);
    ASSERT_EQ(reg->views().size(), 1u);
    // Builds the setup directly and inspects it without drawing. Its items point at live nodes, so
    // it has to be read before the view is removed below.
    ViewSetup sub = make_view_setup(*view->own_world(), view->size(), view->path(), view->texture().get(), true);
    EXPECT_EQ(sub.size, glm::ivec2(140, 120));
    EXPECT_EQ(sub.clear_color, Color(0));
    ASSERT_EQ(sub.items.size(), 1u);
    EXPECT_EQ(sub.items[0].node->name(), "Head");
    RecordedView main = draw();
    EXPECT_EQ(names(main), std::vector<std::string>{"MainBox"});
    level->remove_child(view);
    // Removing the node must also take it out of the registry, or the registry would list a view
    // that is gone.
    EXPECT_TRUE(reg->views().empty());
}

}  // namespace
