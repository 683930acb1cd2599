// The demo level's collision as the level root builds it: a body dropped into the level lands on its
// ground, its props are solid and its edges hold the wolf in.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/io/json_access.h"
#include "engine/app/platform_modules.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "data/game_space.h"
#include "levels/imported_level.h"
#include "game/level_classes.h"
#include "game/level_collision_classes.h"
#include "data/level_object_registry.h"
#include "data/level_terrain.h"
#include "data/original_solid_builder.h"
#include "test_level_collision_fixture.h"

namespace woolbane::collision_test {
namespace {

class DemoLevelCollisionTest : public ::testing::Test {
protected:
    // A failed ASSERT here also keeps the test body from running, so the tests can use level_
    // without checking it.
    void SetUp() override {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
        // Only the level root and its collision: every other kind is left out of this build.
        engine::register_module_classes(classes_);
        register_level_classes(classes_);
        // Start from an empty registry, so that it holds just what the next call registers.
        LevelObjectRegistry::clear();
        register_level_collision_objects();
        auto scene = engine::SceneLoader::load("scenes/levels/Level01", &classes_);
        ASSERT_NE(scene, nullptr);
        // Taken before the move below empties scene; the node itself stays where it is, so the
        // pointer remains good.
        level_ = dynamic_cast<ImportedLevel*>(scene.get());
        ASSERT_NE(level_, nullptr);
        tree_.set_fixed_step(true);
        tree_.set_current_scene(std::move(scene));
        ASSERT_FALSE(level_->build_failed()) << level_->build_error();
    }

    engine::PhysicsWorld& world() { return level_->world()->ext<engine::PhysicsWorld>(); }

    // Declared first, so it exists before SetUp clears the registry and is destroyed after the
    // tree and the classes.
    LevelObjectRegistry::Scope keep_registrations_;
    engine::ClassRegistry classes_;
    engine::SceneTree tree_;
    // Not owned: the level belongs to tree_.
    ImportedLevel* level_ = nullptr;
};

TEST_F(DemoLevelCollisionTest, ABodyDroppedAtTheSpawnLandsOnTheGround) {
    ASSERT_NE(LevelTerrain::shape(*level_), nullptr);
    const Vec3 spawn = GameSpace::from_export(level_->manifest.spawn_pos);
    // Cast before the body is added, so the ray can't hit the body itself.
    const auto ground = world().intersect_ray(spawn + Vec3(0, 10, 0), spawn - Vec3(0, 10, 0), 1);
    ASSERT_TRUE(ground.has_value());

    auto body = std::make_unique<engine::CharacterBody>("Dropped");
    // Raising the capsule by half its height puts the body's origin at its feet, which lets the
    // landing check compare origin and ground height directly.
    body->add_shape(engine::Shape::capsule(WOLF_RADIUS, WOLF_HEIGHT),
                    engine::Transform(engine::Basis(1.0f), Vec3(0, WOLF_HEIGHT * 0.5f, 0)));
    body->set_position(spawn + Vec3(0, 3, 0));
    auto* dropped = static_cast<engine::CharacterBody*>(level_->add_child(std::move(body)));
    // Gravity is applied by hand, one DT per pass. Fall speed is held to 20 m/s and zeroed on the
    // floor, so it doesn't build up while standing.
    for (int i = 0; i < 120; ++i) {
        dropped->velocity.y = dropped->is_on_floor() ? 0.0f : std::max(dropped->velocity.y - GRAVITY * DT, -20.0f);
        dropped->move_and_slide();
    }
    EXPECT_TRUE(dropped->is_on_floor());
    EXPECT_NEAR(dropped->global_position().y, ground->point.y, 0.05f);
}

TEST_F(DemoLevelCollisionTest, EverySolidRecordIsASolidProp) {
    engine::Node* solids = level_->find_child("OriginalObjectCollisions");
    ASSERT_NE(solids, nullptr);
    ASSERT_FALSE(level_->solid_records.empty());
    // Every record but those of the objects that bring their own collision (the rock heap).
    int built = 0;
    // Each comparison adds 0 or 1. A record without class_name falls back to an empty string
    // instead of throwing.
    for (const auto& record : level_->solid_records) {
        const auto& runtime = ImportedLevel::LEVEL01_RUNTIME_SOLID_CLASSES;
        built += std::find(runtime.begin(), runtime.end(), record.value("class_name", std::string())) == runtime.end();
    }
    EXPECT_EQ(solids->child_count(), built);
    for (const auto& child : solids->children()) {
        SCOPED_TRACE(child->name());
        auto* body = dynamic_cast<engine::StaticBody*>(child.get());
        ASSERT_NE(body, nullptr);
        const Vec3 p = body->global_position();
        // The top is measured from the body's origin, not from world zero, hence p.y + top below.
        const float top = float(std::get<double>(*body->get_meta("original_solid_top")));
        const auto hit = world().intersect_ray(p + Vec3(0, 50, 0), p - Vec3(0, 50, 0), 1);
        ASSERT_TRUE(hit.has_value());
        // At least, not equal, as something higher may stand over the prop. With p.y = 2 and top =
        // 1.5, the hit must be at 3.48 or above.
        EXPECT_GE(hit->point.y, p.y + top - 0.02f);
    }
}

TEST_F(DemoLevelCollisionTest, TheEdgesHaveWolfOnlyBoundaries) {
    ASSERT_NE(level_->find_child("PlayerBoundaries"), nullptr);
    // One metre up, so the level rays don't start at ground height.
    const Vec3 from = GameSpace::from_export(level_->manifest.spawn_pos) + Vec3(0, 1, 0);
    for (const Vec3& direction : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        // Gives each direction its own label: 1, -1, 2 and -2.
        SCOPED_TRACE(direction.x + 2 * direction.z);
        const auto hit = world().intersect_ray(from, from + direction * 100.0f, 8);
        ASSERT_TRUE(hit.has_value());
        // The ray's mask needs just bit 8 to match, so a body on layers 1 and 8 (value 9) would be
        // hit too. Comparing the whole layer value rules that out: the boundary must block nothing
        // but bit 8.
        EXPECT_EQ(dynamic_cast<engine::CollisionObject*>(hit->collider)->collision_layer(), 8u);
    }
}

}  // namespace
}  // namespace woolbane::collision_test
