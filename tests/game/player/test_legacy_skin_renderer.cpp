// Joint-palette skinning: the joint rules, the 32-entry palette, posed vertices, refused rigs and
// meshes, and material copies of each model's own.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/skeleton.h"
#include "data/game_space.h"
#include "models/legacy_skin_renderer.h"

namespace {

using engine::Basis;
using engine::Mat4;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
using woolbane::GameSpace;
using woolbane::LegacySkinRenderer;

Quat about(const Vec3& axis, float degrees) {
    return engine::math::basis_to_quat(engine::math::basis_from_axis_angle(axis, engine::math::deg_to_rad(degrees)));
}

// Compares each component on its own, so a difference above eps in a single axis is enough to
// fail.
bool near(const Vec3& a, const Vec3& b, float eps = 1e-5f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// A chain root -> 1 -> 2 with rest offsets (0, 1, 0), (0, 0, 1), (0, 1, 0).
struct Chain {
    // Each entry is the index of the joint's parent, with -1 for the root; parents come before
    // their children.
    std::vector<int> parents{-1, 0, 1};
    std::vector<Vec3> rests{{0, 1, 0}, {0, 0, 1}, {0, 1, 0}};
    // Three identity rotations, w first. The braces pick the count-and-value constructor here
    // because 3 does not convert to a Quat.
    std::vector<Quat> rotations{3, Quat(1, 0, 0, 0)};
    // Copies the rests, so an untouched chain is at rest. Members are initialised in the order
    // they are declared, so this has to stay below rests.
    std::vector<Vec3> positions{rests};
    std::vector<Vec3> scales{3, Vec3(1.0f)};
    std::vector<Transform> run() const {
        return LegacySkinRenderer::reaction_pose_transforms(parents, rests, rotations, positions, scales);
    }
};

// Each case changes a resting chain and gives the global origins and sizes expected. With joint 1
// scaled (2, 1, 1), the offset (1, 1, 0) becomes (2, 1, 0), and added to joint 1 at (0, 1, 1) that
// puts joint 2 at (2, 2, 1).
TEST(JointRules, PosesBuildOnTheParentsUnscaledMatrix) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each one works
        // on the chain it is handed.
        void (*pose)(Chain&);
        Vec3 origins[3];
        Vec3 scale_of[3];   // length of each basis column
    };
    const Case cases[] = {
        {"at rest every joint is its global rest", [](Chain&) {},
         {{0, 1, 0}, {0, 1, 1}, {0, 2, 1}}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
        {"a root's rotation has no effect; it moves by its pose position",
         [](Chain& c) { c.rotations[0] = about({0, 0, 1}, 90); c.positions[0] = {2, 1, 0}; },
         {{2, 1, 0}, {2, 1, 1}, {2, 2, 1}}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
        {"a root's scale leaves its own matrix unscaled but stretches its children's offsets",
         [](Chain& c) { c.scales[0] = Vec3(3); },
         {{0, 1, 0}, {0, 1, 3}, {0, 2, 3}}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
        {"a parent scaled (2, 1, 1) doubles the x of its child's offset, not the child's shape",
         [](Chain& c) { c.rests[2] = {1, 1, 0}; c.positions[2] = {1, 1, 0}; c.scales[1] = {2, 1, 1}; },
         {{0, 1, 0}, {0, 1, 1}, {2, 2, 1}}, {{1, 1, 1}, {2, 1, 1}, {1, 1, 1}}},
        {"a child scaled 2 is drawn twice as large, its children keep their size, their offsets double",
         [](Chain& c) { c.scales[1] = Vec3(2); },
         {{0, 1, 0}, {0, 1, 1}, {0, 3, 1}}, {{1, 1, 1}, {2, 2, 2}, {1, 1, 1}}},
        {"a pose position moves the joint by its difference from the rest",
         [](Chain& c) { c.positions[1] = {0, 0, 3}; },
         {{0, 1, 0}, {0, 1, 3}, {0, 2, 3}}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
        {"a rotation turns the offsets of the joints below",
         [](Chain& c) { c.rotations[1] = about({0, 0, 1}, 90); },
         {{0, 1, 0}, {0, 1, 1}, {-1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        Chain chain;
        c.pose(chain);
        const auto out = chain.run();
        // An ASSERT, since the loop below indexes three entries and an empty result would be read
        // out of bounds.
        ASSERT_EQ(out.size(), 3u) << c.what;
        for (int j = 0; j < 3; ++j) {
            EXPECT_TRUE(near(out[size_t(j)].origin, c.origins[j])) << c.what << ", joint " << j;
            EXPECT_TRUE(near(engine::math::basis_scale(out[size_t(j)].basis), c.scale_of[j])) << c.what << ", joint " << j;
        }
    }
    Chain bad;
    // Leaves two scales against three of everything else.
    bad.scales.pop_back();
    EXPECT_TRUE(bad.run().empty());   // lists of different lengths give nothing
}

// A skeleton with `joints` joints in a chain along y and a mesh with one triangle per listed joint.
struct SkinnedModel {
    std::unique_ptr<engine::Skeleton> skeleton = std::make_unique<engine::Skeleton>("Skeleton");
    engine::MeshInstance* instance = nullptr;

    // Joint 0 rests at (0, 1, 0) and each later one a unit further along z, so joint j is at (0,
    // 1, j). When a mesh is passed in, vertex_joints is not used, which is why such callers give
    // an empty list.
    SkinnedModel(int joints, std::vector<int> vertex_joints, std::shared_ptr<engine::Mesh> mesh = nullptr) {
        for (int j = 0; j < joints; ++j) {
            const int index = skeleton->add_joint("joint_" + std::to_string(j), j - 1);
            const Vec3 offset = j == 0 ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
            skeleton->set_joint_rest(index, Transform(Basis(1.0f), offset));
            // The pose position is absolute, not a difference from the rest, so it has to be set
            // to the same offset for the model to start at rest.
            skeleton->set_joint_pose_position(index, offset);
        }
        if (!mesh) mesh = mesh_for(vertex_joints);
        // The skeleton owns the instance; the raw pointer is good for as long as this struct keeps
        // the skeleton.
        instance = skeleton->add_new_child<engine::MeshInstance>("Visual");
        instance->set_mesh(mesh);
    }
    // Emits three vertices per listed joint, in list order, so entry i owns vertices 3i to 3i + 2.
    // The triangles share the same positions and differ only in their joint.
    static std::shared_ptr<engine::Mesh> mesh_for(const std::vector<int>& vertex_joints) {
        engine::MeshBuilder builder;
        for (int j : vertex_joints) {
            // Joint and colour are builder state that the vertices added afterwards take on, so
            // they have to be set first.
            builder.set_joint(j);
            builder.set_color({0.5f, 0.25f, 1.0f, 1.0f});
            builder.add_vertex({0, 1, 0});
            builder.add_vertex({0, 1, 2});
            builder.add_vertex({1, 1, 2});
        }
        auto material = engine::ShaderMaterial::create("shaders/retro_opaque");
        return builder.build(material, "mat_page_-1");
    }
};

TEST(Palette, HasExactly32EntriesMirrorAtRestAndIdentityPastTheJoints) {
    // Binding a triangle to joint 19 covers the last joint the skeleton has, which setup must
    // still accept.
    SkinnedModel model(20, {0, 19});
    LegacySkinRenderer skin;
    ASSERT_TRUE(skin.setup(model.skeleton.get(), model.instance));
    ASSERT_EQ(skin.palette().size(), 32u);
    ASSERT_EQ(skin.last_matrices.size(), 20u);
    // At rest each joint's own offset cancels out, so although the 20 joints stand in different
    // places their entries are all the bare change from export to world space.
    const Mat4 mirror = Transform(GameSpace::EXPORT_TO_WORLD, Vec3(0.0f)).to_mat4();
    for (int j = 0; j < 32; ++j) {
        const Mat4 expected = j < 20 ? mirror : Mat4(1.0f);
        // Indexing a glm matrix gives a column, so this compares the four columns with a
        // tolerance.
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(glm::all(glm::epsilonEqual(skin.palette()[size_t(j)][c], expected[c], 1e-5f))) << "entry " << j;
    }
    // The palette reaches the model's material copy.
    ASSERT_EQ(skin.materials.size(), 1u);
    const auto* param = skin.materials[0]->shader_parameter(LegacySkinRenderer::PALETTE_PARAMETER);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(std::get<std::vector<Mat4>>(*param).size(), 32u);
    EXPECT_TRUE(skin.materials[0]->get_bool(LegacySkinRenderer::SKIN_PARAMETER));
}

TEST(Palette, PosedVertexLandsWhereTheJointTakesIt) {
    SkinnedModel model(2, {1});
    LegacySkinRenderer skin;
    ASSERT_TRUE(skin.setup(model.skeleton.get(), model.instance));
    // Vertex (0, 1, 2) of joint 1 sits one unit beyond that joint along z. Turning joint 1 by 90
    // degrees about y swings it to +x: (1, 1, 1) in export space, (1, 1, -1) in the world.
    model.skeleton->set_joint_pose_rotation(1, about({0, 1, 0}, 90));
    // Posing the skeleton does not touch the palette by itself; the new rotation is taken over
    // here.
    skin.update_pose();
    const Vec3 drawn = Vec3(skin.palette()[1] * engine::Vec4(0, 1, 2, 1));
    EXPECT_TRUE(near(drawn, Vec3(1, 1, -1))) << drawn.x << " " << drawn.y << " " << drawn.z;
    // Objects that follow the joint: skeleton transform * last_matrices[j].
    model.skeleton->set_position({5, 0, 0});
    // No update_pose follows the move: the skeleton's transform is applied when asked. Joint 1 at
    // (0, 1, 1) mirrors to (0, 1, -1), and the shift by 5 gives (5, 1, -1).
    const auto follow = skin.joint_world_transform(1);
    ASSERT_TRUE(follow);
    EXPECT_TRUE(near(follow->origin, Vec3(5, 1, -1)));
    EXPECT_FALSE(skin.joint_world_transform(2));
}

TEST(SkinSetup, RebuildsTheMeshWithTheJointInTheCustomChannel) {
    SkinnedModel model(3, {2, 0});
    // Holds a reference to the source mesh, since setup swaps another one into the instance and
    // both are compared below.
    const auto original = model.instance->mesh();
    LegacySkinRenderer skin;
    ASSERT_TRUE(skin.setup(model.skeleton.get(), model.instance));
    const auto& rebuilt = model.instance->mesh();
    ASSERT_NE(rebuilt, original);
    const auto& arrays = rebuilt->surface(0).arrays;
    // The joint index now travels in custom0, so the ordinary joint and weight arrays must be
    // gone.
    EXPECT_TRUE(arrays.joints.empty());
    EXPECT_TRUE(arrays.weights.empty());
    // Two listed joints make two triangles, hence six vertices: the first three carry joint 2 in x
    // and the last three joint 0.
    ASSERT_EQ(arrays.custom0.size(), 6u);
    EXPECT_EQ(arrays.custom0[0], engine::Vec4(2, 0, 0, 0));
    EXPECT_EQ(arrays.custom0[5], engine::Vec4(0, 0, 0, 0));
    EXPECT_EQ(arrays.positions, original->surface(0).arrays.positions);
    EXPECT_EQ(arrays.colors, original->surface(0).arrays.colors);
    EXPECT_EQ(rebuilt->surface(0).name, "mat_page_-1");
    ASSERT_TRUE(model.instance->custom_aabb());
    // A fixed cube from -4 to 4 on each axis, not the extents of the mesh, whose stored positions
    // stay at rest while the palette moves what is drawn.
    EXPECT_EQ(model.instance->custom_aabb()->position, Vec3(-4));
    EXPECT_EQ(model.instance->custom_aabb()->size, Vec3(8));
    // The shared source mesh and its material are untouched.
    EXPECT_FALSE(original->surface(0).arrays.joints.empty());
    auto* source_material = dynamic_cast<engine::ShaderMaterial*>(original->surface(0).material.get());
    EXPECT_FALSE(source_material->has_shader_parameter(LegacySkinRenderer::SKIN_PARAMETER));
}

TEST(SkinSetup, TwoModelsOfOneMeshHaveMaterialsOfTheirOwn) {
    const auto shared = SkinnedModel::mesh_for({0});
    SkinnedModel a(1, {}, shared), b(1, {}, shared);
    LegacySkinRenderer skin_a, skin_b;
    ASSERT_TRUE(skin_a.setup(a.skeleton.get(), a.instance));
    ASSERT_TRUE(skin_b.setup(b.skeleton.get(), b.instance));
    ASSERT_NE(skin_a.materials[0], skin_b.materials[0]);
    skin_a.materials[0]->set_shader_parameter("tint", engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(skin_b.materials[0]->has_shader_parameter("tint"));
    // Raises only a's root from its rest at y = 1 to y = 3. If the two skins shared any palette
    // state, b's first entry would change with it.
    a.skeleton->set_joint_pose_position(0, {0, 3, 0});
    skin_a.update_pose();
    EXPECT_NE(skin_a.palette()[0], skin_b.palette()[0]);
}

// The one-joint rule is checked at every setup, in every build: a vertex whose first weight is not
// 1 is reported once per mesh, and the first joint is used all the same.
TEST(SkinSetup, AFirstWeightOtherThanOneIsReportedOnce) {
    auto mesh = SkinnedModel::mesh_for({1, 0});
    // A copy, so the weights can be altered while the mesh it came from keeps its own.
    engine::SurfaceArrays arrays = mesh->surface(0).arrays;
    // All six vertices break the rule, so the single warning expected below shows that reporting
    // is per mesh, and naming vertex 0 shows that the first one is reported.
    for (auto& w : arrays.weights) w = engine::Vec4(0.5f, 0.5f, 0, 0);
    auto loose = std::make_shared<engine::Mesh>();
    ASSERT_TRUE(loose->add_surface(std::move(arrays), mesh->surface(0).material, "mat_page_-1"));
    SkinnedModel model(2, {}, loose);
    // Has to exist before setup runs, because the warning is logged there.
    engine::LogCapture log;
    LegacySkinRenderer skin;
    ASSERT_TRUE(skin.setup(model.skeleton.get(), model.instance));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "vertex 0 has a first joint weight other than 1"));
    EXPECT_EQ(model.instance->mesh()->surface(0).arrays.custom0[0], engine::Vec4(1, 0, 0, 0));
}

// The limits are separate: 33 joints exceed the 32 palette entries, joint 5 fits the palette but
// not a skeleton of 3, and joint 40 fits neither. Each warning must name the offending number.
TEST(SkinSetup, RefusesRigsAndMeshesOutsideThePalette) {
    struct Case { const char* what; int joints; std::vector<int> vertex_joints; const char* warning; };
    const Case cases[] = {
        {"33 joints do not fit the palette", 33, {0}, "33 joints"},
        {"a vertex bound past the skeleton's joints", 3, {0, 5}, "joint 5"},
        {"a vertex bound past the palette", 3, {40}, "joint 40"},
    };
    for (const Case& c : cases) {
        SkinnedModel model(c.joints, c.vertex_joints);
        const auto original = model.instance->mesh();
        engine::LogCapture log;
        LegacySkinRenderer skin;
        EXPECT_FALSE(skin.setup(model.skeleton.get(), model.instance)) << c.what;
        EXPECT_FALSE(skin.is_set_up()) << c.what;
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.warning)) << c.what;
        EXPECT_FALSE(model.instance->visible()) << c.what << ": a refused skin is never drawn";
        // A refusal must come before the mesh is replaced: the instance still holds the very same
        // object.
        EXPECT_EQ(model.instance->mesh(), original) << c.what;
        // Callers may go on updating after a refusal; it must not crash or start to fill a
        // palette.
        skin.update_pose();
        EXPECT_TRUE(skin.palette().empty()) << c.what;
    }
    // A surface without joints binds nothing.
    engine::MeshBuilder builder;
    // No set_joint call comes before these vertices, so the surface has no joint data for setup to
    // bind.
    builder.add_vertex({0, 0, 0});
    builder.add_vertex({1, 0, 0});
    builder.add_vertex({0, 1, 0});
    SkinnedModel unbound(2, {}, builder.build());
    LegacySkinRenderer skin;
    EXPECT_FALSE(skin.setup(unbound.skeleton.get(), unbound.instance));
}

// A headless run draws nothing, so it keeps the palette as it was; what follows a joint (a carried
// sheep at the jaw, an item in the paw) reads the joint matrices, which still follow every pose.
TEST(Palette, AHeadlessRunStillMovesWhatFollowsAJointButLeavesThePalette) {
    SkinnedModel model(2, {1});
    LegacySkinRenderer skin;
    ASSERT_TRUE(skin.setup(model.skeleton.get(), model.instance));
    // Copied by value so that later updates cannot change what is compared against.
    const std::vector<Mat4> palette_at_rest = skin.palette();
    const Vec3 joint_at_rest = skin.last_matrices[1].origin;
    engine::PlatformOverrides headless;
    headless.headless = true;
    // The override is global to the process, so it is cleared right after the one update that
    // needs it; left in place it would make later tests headless too.
    engine::Platform::override_for_tests(headless);
    // Moves joint 1 from (0, 0, 1) to (0, 0, 3) relative to its parent, far beyond the tolerance
    // of near.
    model.skeleton->set_joint_pose_position(1, Vec3(0, 0, 3));
    skin.update_pose();
    engine::Platform::clear_overrides_for_tests();
    EXPECT_FALSE(near(skin.last_matrices[1].origin, joint_at_rest)) << "the joint did not follow its pose";
    EXPECT_EQ(skin.palette(), palette_at_rest);
    // Drawn again, the palette catches up with the pose at once.
    skin.update_pose();
    // The skeleton has not moved since the headless update, so an update that skips unchanged
    // poses must still notice that the palette is behind.
    EXPECT_NE(skin.palette(), palette_at_rest);
}

// Where nothing draws, a pose's joint matrices are worked out only when read: they must be those of
// the pose last taken, however the skeleton moved since, and the same as where they are drawn.
TEST(Palette, AHeadlessPoseReadLateIsThePoseTakenNotTheSkeletonsLaterOne) {
    SkinnedModel drawn(3, {2});
    SkinnedModel headless_model(3, {2});
    LegacySkinRenderer drawn_skin, headless_skin;
    ASSERT_TRUE(drawn_skin.setup(drawn.skeleton.get(), drawn.instance));
    ASSERT_TRUE(headless_skin.setup(headless_model.skeleton.get(), headless_model.instance));
    // Joint 2 depends on both changes. For a turn of 30, its offset (0, 0, 2) swings to about (1,
    // 0, 1.73), which puts it at (1, 1, 2.73) in export space and (1, 1, -2.73) in the world.
    const auto pose = [](engine::Skeleton& skeleton, float turn, const Vec3& at) {
        skeleton.set_joint_pose_rotation(1, about({0, 1, 0}, turn));
        skeleton.set_joint_pose_position(2, at);
    };
    // Exact equality on purpose, without a tolerance: the late calculation has to give the same
    // floats as the drawn one.
    const auto same = [](const LegacySkinRenderer& a, const LegacySkinRenderer& b) {
        if (a.last_matrices.size() != b.last_matrices.size()) return false;
        for (size_t j = 0; j < a.last_matrices.size(); ++j)
            if (!(a.last_matrices[j].basis == b.last_matrices[j].basis && a.last_matrices[j].origin == b.last_matrices[j].origin))
                return false;
        return true;
    };
    engine::PlatformOverrides headless;
    headless.headless = true;
    // The second turn catches matrices kept from the first: they were read at the end of that
    // round and must be worked out anew for the new pose.
    for (const float turn : {30.0f, 75.0f}) {
        pose(*drawn.skeleton, turn, Vec3(0, 0, 2));
        drawn_skin.update_pose();
        engine::Platform::override_for_tests(headless);
        pose(*headless_model.skeleton, turn, Vec3(0, 0, 2));
        headless_skin.update_pose();
        headless_skin.update_pose();   // the same pose again changes nothing
        // The skeleton moves on without a new pose being taken: the matrices stay the pose's.
        pose(*headless_model.skeleton, turn + 90.0f, Vec3(1, 0, 0));
        // Cleared before anything is read, so the comparison below is the first look at the
        // headless matrices, after the skeleton has already moved on.
        engine::Platform::clear_overrides_for_tests();
        EXPECT_TRUE(same(headless_skin, drawn_skin)) << "turned " << turn;
        // Stops the test if there is no value, because the next line dereferences the result.
        ASSERT_EQ(headless_skin.joint_world_transform(2).has_value(), true);
        EXPECT_TRUE(near(headless_skin.joint_world_transform(2)->origin, drawn_skin.joint_world_transform(2)->origin));
    }
}

}  // namespace
