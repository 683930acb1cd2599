// Cost of the physics queries and moves the game makes every step, against a 20,000-triangle level
// mesh: a ground ray, a capsule cast, a sliding move, and a whole physics step with one character
// and 50 rigid bodies. Each reports the fraction of the 1/60 s step budget it takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/scene/scene_tree.h"

namespace {

using namespace engine;

constexpr int GRID = 100;            // 100 x 100 cells, two triangles each: 20,000 triangles
constexpr float CELL = 1.0f;         // metres
constexpr double STEP_BUDGET = 1.0 / 60.0;

float terrain_height(float x, float z) { return 0.6f * std::sin(x * 0.21f) * std::cos(z * 0.17f) + 0.02f * x; }

std::shared_ptr<Shape> level_mesh() {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    for (int j = 0; j <= GRID; ++j)
        for (int i = 0; i <= GRID; ++i) {
            float x = (float(i) - GRID / 2) * CELL, z = (float(j) - GRID / 2) * CELL;
            vertices.emplace_back(x, terrain_height(x, z), z);
        }
    for (int j = 0; j < GRID; ++j)
        for (int i = 0; i < GRID; ++i) {
            uint32_t a = uint32_t(j * (GRID + 1) + i), b = a + 1, c = a + GRID + 1, d = c + 1;
            for (uint32_t v : {a, c, b, b, c, d}) indices.push_back(v);
        }
    return Shape::triangle_mesh(std::move(vertices), std::move(indices), "bench level");
}

// A level in a scene tree: the mesh, optionally rigid crates scattered over it.
struct Level {
    SceneTree tree;
    Node3D* scene = nullptr;

    explicit Level(int crates = 0) {
        tree.set_fixed_step(true);
        auto root = std::make_unique<Node3D>("Level");
        scene = root.get();
        tree.set_current_scene(std::move(root));
        auto ground = std::make_unique<StaticBody>("Ground");
        ground->add_shape(level_mesh());
        scene->add_child(std::move(ground));
        for (int k = 0; k < crates; ++k) {
            auto rb = std::make_unique<RigidBody>("Crate" + std::to_string(k));
            if (k % 2) rb->add_shape(Shape::box({0.3f, 0.3f, 0.3f}));
            else rb->add_shape(Shape::sphere(0.3f));
            float x = float(k % 10) * 2.0f - 10.0f, z = float(k / 10) * 2.0f - 5.0f;
            rb->set_position({x, terrain_height(x, z) + 1.0f + 0.2f * float(k % 3), z});
            scene->add_child(std::move(rb));
        }
    }
    PhysicsWorld& world() { return scene->world()->ext<PhysicsWorld>(); }
};

// Walks in a wide circle under the game's gravity (vertical speed 0 on the floor, else -29 m/s²).
class Walker : public CharacterBody {
public:
    float angle = 0.0f;
    void walk(double delta) {
        angle += 0.01f;
        float vy = is_on_floor() ? 0.0f : std::max(velocity.y - 29.0f * float(delta), -20.0f);
        velocity = Vec3(6.0f * std::cos(angle), vy, 6.0f * std::sin(angle));
        move_and_slide(delta);
    }

protected:
    void physics_process(double delta) override { walk(delta); }
};

Walker* add_walker(Level& level, Vec3 at) {
    auto w = std::make_unique<Walker>();
    w->set_capsule(0.3f, 1.2f);
    w->set_shape_transform(0, Transform(Basis(1.0f), Vec3(0, 0.6f, 0)));
    w->set_position(at);
    return static_cast<Walker*>(level.scene->add_child(std::move(w)));
}

// Times each iteration by hand so the budget fraction can be reported as a counter.
template <typename F>
void run_timed(benchmark::State& state, F&& body) {
    double total = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        body();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (state.iterations() > 0)
        state.counters["budget_fraction"] = total / double(state.iterations()) / STEP_BUDGET;
}

void BM_GroundRay(benchmark::State& state) {
    Level level;
    PhysicsWorld& world = level.world();
    int k = 0;
    run_timed(state, [&] {
        float x = float(k % 80) - 40.0f, z = float((k * 7) % 80) - 40.0f;
        ++k;
        benchmark::DoNotOptimize(world.intersect_ray({x, 20, z}, {x, -20, z}, 1));
    });
}
BENCHMARK(BM_GroundRay);

void BM_CapsuleCast(benchmark::State& state) {
    Level level;
    PhysicsWorld& world = level.world();
    auto capsule = Shape::capsule(0.3f, 1.2f);
    int k = 0;
    run_timed(state, [&] {
        float x = float(k % 80) - 40.0f, z = float((k * 7) % 80) - 40.0f;
        ++k;
        Transform at(Basis(1.0f), {x, terrain_height(x, z) + 2.0f, z});
        benchmark::DoNotOptimize(world.cast_shape(*capsule, at, {0, -2, 0}, 1));
    });
}
BENCHMARK(BM_CapsuleCast);

void BM_SlideMove(benchmark::State& state) {
    Level level;
    Walker* w = add_walker(level, {0, terrain_height(0, 0) + 0.5f, 0});
    for (int i = 0; i < 30; ++i) w->walk(STEP_BUDGET);   // settle on the ground
    run_timed(state, [&] { w->walk(STEP_BUDGET); });
}
BENCHMARK(BM_SlideMove);

void BM_PhysicsStepCharacterAnd50Bodies(benchmark::State& state) {
    Level level(50);
    add_walker(level, {0, terrain_height(0, 0) + 0.5f, 0});
    level.tree.run_frames(5);
    run_timed(state, [&] { level.tree.advance_fixed(); });
}
BENCHMARK(BM_PhysicsStepCharacterAnd50Bodies);

}  // namespace
