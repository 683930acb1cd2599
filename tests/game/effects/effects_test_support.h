#pragma once
// Shared set-up of the effects tests: a headless tree over the effects fixture folder, small
// generated textures, and a tiny skinned model.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/resource_fs.h"
#include "engine/render/image.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/render/skeleton.h"
#include "engine/render/texture.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "support/test_paths.h"

namespace woolbane::effects_test {

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("effects")));
        fresh_tree();
    }
    // A new tree with an empty scene root "Level" (table cases start over with it).
    void fresh_tree() {
        tree.reset();
        tree = std::make_unique<engine::SceneTree>();
        auto scene = std::make_unique<engine::Node3D>("Level");
        root = scene.get();
        tree->set_current_scene(std::move(scene));
    }
    void TearDown() override { tree.reset(); }

    // Runs `frames` frames of `delta` seconds each.
    void run(int frames, double delta) {
        for (int i = 0; i < frames; ++i) tree->advance(delta);
    }

    std::unique_ptr<engine::SceneTree> tree;
    engine::Node3D* root = nullptr;
};

inline std::shared_ptr<engine::ImageTexture> solid_texture(int w, int h, const std::string& path = "") {
    auto texture = engine::ImageTexture::create(engine::Image(w, h, 0xffffffffu));
    texture->set_resource_path(path);
    return texture;
}

// A two-joint skeleton (root 1 m up, child 1 m further in z) with one triangle per joint, drawn by a
// mesh object "Visual" whose surface is called `surface_name`.
struct SkinnedModel {
    std::unique_ptr<engine::Skeleton> skeleton = std::make_unique<engine::Skeleton>("Skeleton");
    engine::MeshInstance* instance = nullptr;

    explicit SkinnedModel(std::shared_ptr<engine::ShaderMaterial> material, const std::string& surface_name = "mat_page_-1") {
        for (int j = 0; j < 2; ++j) {
            const int index = skeleton->add_joint("joint_" + std::to_string(j), j - 1);
            const engine::Vec3 offset = j == 0 ? engine::Vec3(0, 1, 0) : engine::Vec3(0, 0, 1);
            skeleton->set_joint_rest(index, engine::Transform(engine::Basis(1.0f), offset));
            skeleton->set_joint_pose_position(index, offset);
        }
        engine::MeshBuilder builder;
        for (int j = 0; j < 2; ++j) {
            builder.set_joint(j);
            builder.add_vertex({0, 1, 0});
            builder.add_vertex({0, 1, 2});
            builder.add_vertex({1, 1, 2});
        }
        instance = skeleton->add_new_child<engine::MeshInstance>("Visual");
        instance->set_mesh(builder.build(std::move(material), surface_name));
    }
};

}  // namespace woolbane::effects_test
