// The flock's cost per physics step, and the demo level's whole step. BM_FlockFrame runs one fixed
// 1/60 s frame (step and frame update, headless) of a field with the demo's sheepdog guarding a pen,
// its wolf far off, four lettuces, and 0, 10 or 50 grazing sheep of the demo's sheep model: the
// flock's share is the difference to the world without sheep. BM_DemoLevelFrame runs the same
// headless frame of the demo level itself (the wolf, the guard, the sheep and everything else there
// that steps). Each reports its share of the 16.7 ms budget as "budget_percent" for the whole frame
// and as "physics_percent" for its physics step alone: every node's physics step and the physics
// world's, timed from the tree's hooks around the step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "bench/demo_level.h"
#include "actors/dulo_rules.h"
#include "actors/original_dulo.h"
#include "actors/original_flock.h"
#include "actors/original_sheep.h"
#include "contracts/sheep_attractor.h"
#include "engine/app/platform_modules.h"
#include "engine/platform/platform.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/register_game_classes.h"
#include "flow/entry_controller.h"

namespace {

using engine::Vec3;
using nlohmann::json;

constexpr double BUDGET_SECONDS = 1.0 / 60.0;
constexpr const char* STEP_TIMER = "bench.physics_step_timer";
// Ten seconds: the level's intro (six) and the iris after it are over, the wolf stands in play, the
// guard walks its rounds and the flock grazes.
constexpr int LEVEL_WARM_UP_FRAMES = 600;

// Times every physics step of the tree: installed last, its hook before the step runs after the
// other services' and its hook after the step after theirs, the physics world's stepping included.
class PhysicsStepTimer : public engine::TreeService {
public:
    void before_physics_step(double) override { start_ = std::chrono::steady_clock::now(); }
    void after_physics_step(double) override {
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        ++steps;
    }
    double total = 0.0;
    int64_t steps = 0;

private:
    std::chrono::steady_clock::time_point start_;
};

// A lettuce lying in the field.
class Lettuce : public engine::Node3D, public woolbane::SheepAttractor {
public:
    Lettuce() : engine::Node3D("Lettuce") { add_to_group(GROUP); }
    Kind attractor_kind() const override { return Kind::LETTUCE; }
    Vec3 scent_position() const override { return global_position(); }
    std::optional<float> scent_strength() const override { return 6.0f; }
    bool offers_eat() const override { return true; }
    bool eat(double) override { return true; }
};

// A stand-in wolf far from the pen: the guard needs one to start.
class FarWolf : public engine::CharacterBody {
public:
    FarWolf() : engine::CharacterBody("Player") { set_capsule(0.35f, 1.5f); }
};

json box(const Vec3& lower, const Vec3& upper) {
    return {{"min", {lower.x * 100.0f, -upper.y * 100.0f, -upper.z * 100.0f}},
            {"max", {upper.x * 100.0f, -lower.y * 100.0f, -lower.z * 100.0f}}};
}

json rules() {
    const json pen = json::array({box(Vec3(-15, -1, -15), Vec3(15, 3, 15))});
    return {{"green", pen}, {"orange", pen}, {"hiding", json::array()}, {"hit", json::array()},
            {"authorized", pen}, {"routes", json::array()}, {"mode", 0}, {"knockout_seconds", 5},
            {"head_speed", 2}, {"max_angle", 50}, {"head_directory", "assets/models/dulo"}};
}

struct Field {
    explicit Field(int sheep) {
        engine::ResourceFS::init(WOOLBANE_SOURCE_DIR);
        engine::Rng::set_global_seed(engine::Rng::DEFAULT_SEED);
        tree.set_fixed_step(true);
        auto root = std::make_unique<engine::Node3D>("Level");
        engine::Node3D* level = root.get();
        tree.set_current_scene(std::move(root));
        auto floor = std::make_unique<engine::StaticBody>("Floor");
        floor->add_shape(engine::Shape::box(Vec3(40, 0.5f, 40)));
        floor->set_position(Vec3(0, -0.5f, 0));
        level->add_child(std::move(floor));
        level->add_new_child<FarWolf>()->set_position(Vec3(35, 0.01f, 35));
        auto guard = std::make_unique<woolbane::OriginalDulo>();
        guard->visual_scene = "assets/models/dulo/worn";
        auto* g = static_cast<woolbane::OriginalDulo*>(level->add_child(std::move(guard)));
        g->set_position(Vec3(0, 0, -12));
        g->apply_rules(woolbane::DuloRules::parse(rules(), "bench rules"));
        for (int i = 0; i < 4; ++i) {
            auto* l = static_cast<Lettuce*>(level->add_child(std::make_unique<Lettuce>()));
            l->set_position(Vec3(-9.0f + 6.0f * float(i), 0.0f, 9.0f));
        }
        for (int i = 0; i < sheep; ++i) {
            auto made = std::make_unique<woolbane::OriginalSheep>();
            made->visual_scene = "assets/models/sheep/worn";
            made->set_meta("original_resource", int64_t(200 + i));
            auto* s = static_cast<woolbane::OriginalSheep*>(level->add_child(std::move(made)));
            s->set_position(Vec3(-12.0f + 2.5f * float(i % 10), 0.0f, -8.0f + 2.5f * float(i / 10)));
        }
        level->add_child(std::make_unique<woolbane::OriginalFlock>());
        tree.run_frames(120);   // the guard started, the sheep grazing and walking to the lettuces
    }
    engine::SceneTree tree;
};

// Times the frames of a warmed-up tree and reports the mean frame and the mean physics step as
// shares of the budget.
void run(benchmark::State& state, engine::SceneTree& tree) {
    auto made = std::make_unique<PhysicsStepTimer>();
    PhysicsStepTimer* timer = made.get();
    tree.set_service(STEP_TIMER, std::move(made));
    double total = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tree.run_frames(1);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    auto share = [](double seconds, int64_t count) {
        return count ? 100.0 * seconds / double(count) / BUDGET_SECONDS : 0.0;
    };
    state.counters["budget_percent"] = share(total, frames);
    state.counters["physics_percent"] = share(timer->total, timer->steps);
    tree.set_service(STEP_TIMER, nullptr);
}

void BM_FlockFrame(benchmark::State& state) {
    Field field(int(state.range(0)));
    run(state, field.tree);
}
BENCHMARK(BM_FlockFrame)->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_DemoLevelFrame(benchmark::State& state) {
    engine::SceneTree tree;
    if (!bench_support::enter_demo_level(state, tree, "scenes/levels/Level01")) return;
    tree.run_frames(LEVEL_WARM_UP_FRAMES);
    using woolbane::EntryController;
    const auto* entry = tree.current_scene()->get_node_as<EntryController>(EntryController::NODE_NAME);
    if (!entry || entry->stage() != EntryController::Stage::DONE) {
        state.SkipWithError("the level's entry is still running");
        return;
    }
    run(state, tree);
}
BENCHMARK(BM_DemoLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
