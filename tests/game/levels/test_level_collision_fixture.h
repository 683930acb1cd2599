#pragma once
// A small level built in code for the level collision tests: a scene tree whose current scene is a
// plain level root, a terrain body "Collision", a wolf stand-in that is a real sliding body, and
// helpers for rays and steps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/scene/scene_tree.h"
#include "contracts/wolf_contract.h"
#include "support/test_paths.h"
#include "wolf_contract_stub.h"

namespace woolbane::collision_test {

using engine::Vec3;

inline constexpr float WOLF_RADIUS = 0.35f;
inline constexpr float WOLF_HEIGHT = 1.5f;
inline constexpr float GRAVITY = 29.0f;
inline constexpr float DT = 1.0f / 60.0f;

// The wolf as the level sees it: a sliding body with the wolf's state, lock and group.
class FakeWolf : public engine::CharacterBody, public WolfContractStub {
public:
    FakeWolf() : engine::CharacterBody("Player") {
        add_shape(engine::Shape::capsule(WOLF_RADIUS, WOLF_HEIGHT),
                  engine::Transform(engine::Basis(1.0f), Vec3(0, WOLF_HEIGHT * 0.5f, 0)));
        add_to_group("player");
    }

    // Moves like the wolf: horizontal speed as asked, gravity while in the air.
    Vec3 walk{0.0f};

protected:
    void physics_process(double) override {
        const float vy = is_on_floor() ? 0.0f : std::max(velocity.y - GRAVITY * DT, -20.0f);
        velocity = Vec3(walk.x, vy, walk.z);
        move_and_slide();
    }
};

class LevelCollisionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("collision")));
        tree.set_fixed_step(true);
        auto root = std::make_unique<engine::Node3D>("Level");
        level = root.get();
        tree.set_current_scene(std::move(root));
    }

    engine::PhysicsWorld& world() { return level->world()->ext<engine::PhysicsWorld>(); }

    // The terrain body with the quads of a flat grid at y = 0 over [-extent, extent] in x and z.
    engine::StaticBody* add_flat_terrain(float extent = 4.0f, float step = 2.0f) {
        std::vector<Vec3> tris;
        for (float x = -extent; x < extent - 1e-3f; x += step) {
            for (float z = -extent; z < extent - 1e-3f; z += step) {
                const Vec3 a(x, 0, z), b(x + step, 0, z), c(x + step, 0, z + step), d(x, 0, z + step);
                for (const Vec3& v : {a, c, b, a, d, c}) tris.push_back(v);
            }
        }
        auto body = std::make_unique<engine::StaticBody>("Collision");
        body->add_shape(engine::Shape::triangle_mesh(std::move(tris)));
        return static_cast<engine::StaticBody*>(level->add_child(std::move(body)));
    }

    FakeWolf* add_wolf(const Vec3& feet) {
        auto wolf = std::make_unique<FakeWolf>();
        wolf->set_position(feet);
        return static_cast<FakeWolf*>(level->add_child(std::move(wolf)));
    }

    // Height of the first hit of a vertical ray down through (x, z), if any.
    std::optional<float> ground_at(float x, float z, uint32_t mask = 1, float from = 20.0f) {
        const auto hit = world().intersect_ray(Vec3(x, from, z), Vec3(x, -20.0f, z), mask);
        if (!hit) return std::nullopt;
        return hit->point.y;
    }
    engine::Node* hit_by_ray_down(float x, float z, uint32_t mask) {
        const auto hit = world().intersect_ray(Vec3(x, 20.0f, z), Vec3(x, -20.0f, z), mask);
        return hit ? hit->collider : nullptr;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) tree.advance_fixed();
    }

    engine::SceneTree tree;
    engine::Node3D* level = nullptr;
};

}  // namespace woolbane::collision_test
