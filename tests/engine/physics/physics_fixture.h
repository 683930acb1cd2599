#pragma once
// Small physics worlds built in code for the physics tests: a scene tree with a scene root, helpers
// for boxes, ramps and characters, and a step that moves the character the way the game does.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/animatable_body.h"
#include "engine/physics/area.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/scene/scene_tree.h"

namespace physics_test {

using namespace engine;

inline constexpr float DT = 1.0f / 60.0f;
inline constexpr float GRAVITY = 29.0f;          // the wolf's fall gravity
inline constexpr float TERMINAL = 20.0f;
inline constexpr float RADIUS = 0.3f;
inline constexpr float HEIGHT = 1.2f;

inline float deg(float d) { return d * PI / 180.0f; }

// Two triangles spanning the quad a-b-c-d (in order round the edge).
inline void add_quad(std::vector<Vec3>& tris, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    for (const Vec3& v : {a, b, c, a, c, d}) tris.push_back(v);
}

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tree.set_fixed_step(true);
        auto root = std::make_unique<Node3D>("Scene");
        scene = root.get();
        tree.set_current_scene(std::move(root));
    }

    PhysicsWorld& world() { return scene->world()->ext<PhysicsWorld>(); }

    template <typename T>
    T* add(std::unique_ptr<T> node, Node* parent = nullptr) {
        return static_cast<T*>((parent ? parent : scene)->add_child(std::move(node)));
    }

    // A static box given by its centre and half extents.
    StaticBody* add_box(Vec3 center, Vec3 half, uint32_t layer = 1) {
        auto body = std::make_unique<StaticBody>("Box");
        body->set_collision_layer(layer);
        body->add_shape(Shape::box(half));
        body->set_position(center);
        return add(std::move(body));
    }

    StaticBody* add_mesh(std::vector<Vec3> tris, uint32_t layer = 1) {
        auto body = std::make_unique<StaticBody>("Mesh");
        body->set_collision_layer(layer);
        body->add_shape(Shape::triangle_mesh(std::move(tris)));
        return add(std::move(body));
    }

    // Flat ground at y = 0 from x -20..x0, a ramp of `angle` rising along +x to `rise`, then a plateau.
    StaticBody* add_ramp(float angle, float x0, float rise) {
        std::vector<Vec3> t;
        float x1 = x0 + rise / std::tan(angle);
        add_quad(t, {-20, 0, -5}, {-20, 0, 5}, {x0, 0, 5}, {x0, 0, -5});
        add_quad(t, {x0, 0, -5}, {x0, 0, 5}, {x1, rise, 5}, {x1, rise, -5});
        add_quad(t, {x1, rise, -5}, {x1, rise, 5}, {x1 + 20, rise, 5}, {x1 + 20, rise, -5});
        return add_mesh(std::move(t));
    }

    // A character whose origin is at its feet (the capsule sits on top of it).
    CharacterBody* add_character(Vec3 feet, uint32_t mask = 1) {
        auto body = std::make_unique<CharacterBody>("Walker");
        body->add_shape(Shape::capsule(RADIUS, HEIGHT), Transform(Basis(1.0f), Vec3(0, HEIGHT * 0.5f, 0)));
        body->set_collision_mask(mask);
        body->set_position(feet);
        return add(std::move(body));
    }

    // One game-like step: horizontal speed from `walk`, vertical speed 0 on the floor, else gravity.
    static void walk_step(CharacterBody* c, Vec3 walk) {
        float vy = c->is_on_floor() ? 0.0f : std::max(c->velocity.y - GRAVITY * DT, -TERMINAL);
        c->velocity = Vec3(walk.x, vy, walk.z);
        c->move_and_slide();
    }

    // Lets a character settle onto whatever is under it.
    void settle(CharacterBody* c, int steps = 30) {
        for (int i = 0; i < steps; ++i) walk_step(c, Vec3(0.0f));
    }

    SceneTree tree;
    Node3D* scene = nullptr;
};

}  // namespace physics_test
