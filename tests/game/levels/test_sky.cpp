// The sky dome: its mesh comes from its path, every surface draws with an own copy of the sky shader
// material first of all, it is never culled, casts no shadow, and the level root gives it the level's
// own sky mesh.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_file.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "levels/imported_level.h"
#include "game/level_collision_classes.h"
#include "data/level_object_registry.h"
#include "levels/original_sky.h"
#include "support/test_paths.h"

namespace woolbane {
namespace {

using engine::Vec3;

class SkyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A two-surface dome: one surface with a textured retro material, one with none.
        auto mesh = std::make_shared<engine::Mesh>();
        engine::SurfaceArrays a;
        a.positions = {Vec3(0, 10, 0), Vec3(10, 0, 0), Vec3(0, 0, 10)};
        textured_ = engine::ShaderMaterial::create("shaders/retro_opaque");
        textured_->set_shader_parameter("is_textured", true);
        mesh->add_surface(a, textured_, "top");
        mesh->add_surface(a, nullptr, "bare");
        ASSERT_TRUE(engine::MeshFile::save(*mesh, dir_.file("sky.wmesh")));
        ASSERT_TRUE(engine::ResourceFS::init(dir_.path()));
        engine::MeshCache::clear();
    }
    void TearDown() override { engine::MeshCache::clear(); }

    OriginalSky* attach(const std::string& path) {
        auto sky = std::make_unique<OriginalSky>();
        sky->mesh_path = path;
        auto* node = static_cast<OriginalSky*>(tree_.root()->add_child(std::move(sky)));
        return node;
    }

    testing_support::TempDir dir_;
    engine::SceneTree tree_;
    std::shared_ptr<engine::ShaderMaterial> textured_;
};

TEST_F(SkyTest, EverySurfaceDrawsFirstWithItsOwnSkyMaterial) {
    OriginalSky* sky = attach("sky");
    ASSERT_NE(sky->mesh(), nullptr);
    ASSERT_EQ(sky->mesh()->surface_count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* material = dynamic_cast<engine::ShaderMaterial*>(sky->active_material(i).get());
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->shader_path(), "shaders/original_sky");
        EXPECT_EQ(material->render_priority(), -128);
    }
    // The first surface keeps its texture switch; the shared mesh material is left as it was.
    auto* first = dynamic_cast<engine::ShaderMaterial*>(sky->active_material(0).get());
    EXPECT_TRUE(first->get_bool("is_textured"));
    EXPECT_NE(first, textured_.get());
    EXPECT_EQ(textured_->shader_path(), "shaders/retro_opaque");
    EXPECT_EQ(textured_->render_priority(), 0);

    ASSERT_TRUE(sky->custom_aabb().has_value());
    EXPECT_EQ(sky->custom_aabb()->position, Vec3(-100000.0f));
    EXPECT_EQ(sky->custom_aabb()->size, Vec3(200000.0f));
    EXPECT_FALSE(sky->cast_shadow());
}

TEST_F(SkyTest, AMissingMeshLeavesAnEmptySkyWithAWarning) {
    engine::LogCapture log;
    OriginalSky* sky = attach("nowhere/sky");
    EXPECT_EQ(sky->mesh(), nullptr);
    EXPECT_GE(log.count(engine::LogLevel::Warning), 1);
}

TEST_F(SkyTest, TheLevelRootPassesItsOwnSkyMesh) {
    LevelObjectRegistry::Scope keep;
    LevelObjectRegistry::clear();
    register_level_collision_objects();
    const auto* factory = LevelObjectRegistry::object_factory(LevelObjectRegistry::SKY);
    ASSERT_NE(factory, nullptr);
    ImportedLevel level;
    level.asset_directory = "assets/levels/lvl_07";
    auto made = (*factory)(level);
    auto* sky = dynamic_cast<OriginalSky*>(made.get());
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->mesh_path, "assets/levels/lvl_07/sky");
    EXPECT_EQ(OriginalSky().mesh_path, "assets/levels/lvl_00/sky");
}

}  // namespace
}  // namespace woolbane
