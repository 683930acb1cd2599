// The water's cost. BM_WaterFrame runs one fixed 1/60 s frame (step and frame update, headless) of a
// pool with the real wolf on its bank and the level environment, without (0) and with (1) the water's
// life: eight piranhas of the demo's model swimming their paths and the demo's shark patrolling with
// its bubbles and ripples; the life's share is the difference. BM_ClearDeathCamera places the fixed
// death camera once with a wall round the wolf, so that every one of its 24 rays hits and every
// candidate is tested for room. Each reports its share of the 16.7 ms budget as "budget_percent".
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "actors/original_shark.h"
#include "engine/app/platform_modules.h"
#include "engine/core/rng.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/render/spring_arm.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_tree.h"
#include "game/register_game_classes.h"
#include "mechanics/original_level_environment.h"
#include "models/original_cinematic_actor.h"
#include "player/tovik_controller.h"

namespace {

using engine::Vec3;
using nlohmann::json;

// Builds a small pool level in code and times two things in it by hand. Both benchmarks start from
// a Pool, whose constructor mounts the content, registers the classes, fills the tree and runs it
// for 120 frames, so that start-up work stays out of the figures. The helpers above Pool turn
// boxes and points in world metres into the raw form that the water and the shark's definition
// use. The tree owns every node; the pointers kept beside it are borrowed.
constexpr double BUDGET_SECONDS = 1.0 / 60.0;
constexpr int PIRANHAS = 8;

// Raw units are hundredths of a metre with y and z negated. Negating swaps the ends of a range, so
// the raw minimum of y and z comes from the upper corner: heights from -10 to 0 become 0 to 1000.
woolbane::WaterZone world_box(Vec3 lower, Vec3 upper) {
    return {Vec3(lower.x * 100, -upper.y * 100, -upper.z * 100), Vec3(upper.x * 100, -lower.y * 100, -lower.z * 100), 0};
}

json raw_box(Vec3 lower, Vec3 upper) {
    return {{"min", {lower.x * 100, -upper.y * 100, -upper.z * 100}}, {"max", {upper.x * 100, -lower.y * 100, -lower.z * 100}}};
}

json shark_record() {
    json route = json::array();
    // Four corners of a square with 20 m sides, each point with z negated like the boxes: (-10, 0,
    // -10) becomes (-1000, 0, 1000).
    for (const Vec3& p : {Vec3(-10, 0, -10), Vec3(10, 0, -10), Vec3(10, 0, 10), Vec3(-10, 0, 10)})
        route.push_back({p.x * 100, 0, -p.z * 100});
    // json::array spells out the lists of one element, since braces round a single json value can
    // yield just that value, depending on the compiler.
    return {{"res", 1}, {"directory", "assets/models/shark"},
            {"boxes", json::array({raw_box(Vec3(-0.3f, -0.3f, -0.8f), Vec3(0.3f, 0.3f, 0.8f))})},
            {"bubble_frames", {"assets/levels/lvl_02/textures/bubble_0", "assets/levels/lvl_02/textures/bubble_1"}},
            {"ripple_frames", {"assets/levels/lvl_02/textures/ripple_0", "assets/levels/lvl_02/textures/ripple_1"}},
            {"route", route}, {"zones", json::array({raw_box(Vec3(-20, -10, -20), Vec3(20, 2, 20))})},
            {"detection_distance", 7}, {"detect_height", 4}, {"bite_distance", 1.3}, {"aim_seconds", 1},
            {"lunge_speed", 9}, {"patrol_speed", 2}, {"corner_entry_distance", 1.2}, {"corner_blend_distance", 2}};
}

struct Pool {
    explicit Pool(bool life) {
        engine::ResourceFS::init(WOOLBANE_SOURCE_DIR);
        // A benchmark function can be entered several times and each entry builds a Pool, but the
        // registry lasts for the whole process, so the classes are registered only on the first.
        static const bool registered = [] {
            engine::ClassRegistry& registry = engine::ClassRegistry::instance();
            engine::register_module_classes(registry);
            woolbane::register_game_classes(registry);
            return true;
        }();
        (void)registered;
        // Set again for every Pool, so each one starts from the same random stream whatever ran
        // before it.
        engine::Rng::set_global_seed(engine::Rng::DEFAULT_SEED);
        tree.set_fixed_step(true);
        auto root = std::make_unique<engine::Node3D>("Level");
        level = root.get();
        tree.set_current_scene(std::move(root));
        auto bank = std::make_unique<engine::StaticBody>("Bank");
        bank->add_shape(engine::Shape::box(Vec3(5, 0.5f, 5)));
        bank->set_position(Vec3(30, -0.5f, 0));
        level->add_child(std::move(bank));
        auto made = std::make_unique<woolbane::TovikController>();
        // The pivot, camera and skeleton are attached before the wolf enters the level, so it is
        // never in the tree without them.
        auto* pivot = made->add_new_child<engine::SpringArm>("CameraPivot");
        pivot->add_new_child<engine::Camera>("Camera");
        made->add_new_child<engine::Node3D>("Skeleton");
        made->set_position(Vec3(30, 0.01f, 0));
        wolf = static_cast<woolbane::TovikController*>(level->add_child(std::move(made)));
        auto water = std::make_unique<woolbane::OriginalLevelEnvironment>();
        // The zone is filled in before the node joins the level. It ends at x = 20, and the wolf
        // stands outside it at x = 30.
        water->water = {world_box(Vec3(-20, -10, -20), Vec3(20, 0, 20))};
        environment = static_cast<woolbane::OriginalLevelEnvironment*>(level->add_child(std::move(water)));
        if (life) {
            for (int i = 0; i < PIRANHAS; ++i) {
                auto* fish = static_cast<woolbane::OriginalCinematicActor*>(
                    level->add_child(woolbane::OriginalCinematicActor::create_from_directory("assets/models/piranha")));
                fish->set_name("Piranhas_" + std::to_string(i + 1));
                // Spread along x from -14 to 14, 4 m apart and 3 m deep, all inside the zone. Each
                // fish has its name and place before it joins the school.
                fish->set_position(Vec3(-14.0f + 4.0f * float(i), -3.0f, 0.0f));
                environment->school.add(*fish, environment->water[0]);
            }
            auto shark = std::make_unique<woolbane::OriginalShark>();
            // The definition is applied before the shark enters the tree. Its starting x and z are
            // those of the first route point.
            shark->apply_settings(json{{"definition", shark_record()}});
            shark->set_position(Vec3(-10, -1.0f, -10));   // shallow enough for its ripples
            level->add_child(std::move(shark));
        }
        // Two seconds of fixed steps to let the level settle before anything is timed.
        tree.run_frames(120);
    }
    // Owns the level and everything under it; the three pointers below are valid only as long as
    // this tree keeps those nodes.
    engine::SceneTree tree;
    engine::Node3D* level = nullptr;
    woolbane::TovikController* wolf = nullptr;
    woolbane::OriginalLevelEnvironment* environment = nullptr;
};

// The mean time of a call in percent of the budget: 0.5 s over 1,000 frames is 0.5 ms each, or 3
// percent. A count of zero gives 0 instead of a division by zero.
double share(double seconds, int64_t count) { return count ? 100.0 * seconds / double(count) / BUDGET_SECONDS : 0.0; }

void BM_WaterFrame(benchmark::State& state) {
    // The argument picks the pool with or without the fish and the shark; building it lies outside
    // the timed loop.
    Pool pool(state.range(0) != 0);
    double total = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pool.tree.run_frames(1);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    state.counters["budget_percent"] = share(total, frames);
}
BENCHMARK(BM_WaterFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ClearDeathCamera(benchmark::State& state) {
    Pool pool(false);
    // A ring of walls 2 m round the wolf on the bank: every ray hits one.
    for (int i = 0; i < 4; ++i) {
        auto wall = std::make_unique<engine::StaticBody>("Wall");
        const bool along_x = i % 2 == 0;
        wall->add_shape(engine::Shape::box(along_x ? Vec3(3, 4, 0.2f) : Vec3(0.2f, 4, 3)));
        // Even walls run along x and odd ones along z, and the first two take the positive side:
        // the walls stand at z = 2, x = 2, z = -2 and x = -2.
        const float side = i < 2 ? 2.0f : -2.0f;
        wall->set_position(Vec3(30, 0, 0) + (along_x ? Vec3(0, 0, side) : Vec3(side, 0, 0)));
        pool.level->add_child(std::move(wall));
    }
    // Steps the tree with the walls in it before the queries begin. It is not stepped again in the
    // loop, so every call sees the same world.
    pool.tree.run_frames(2);
    const Vec3 target = pool.wolf->global_position() + Vec3(0, 0.6f, 0);
    double total = 0.0;
    int64_t calls = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Keeps the result alive, so the compiler cannot drop a call whose answer nobody reads.
        benchmark::DoNotOptimize(pool.environment->clear_death_camera(target));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++calls;
    }
    state.counters["budget_percent"] = share(total, calls);
}
BENCHMARK(BM_ClearDeathCamera)->Unit(benchmark::kMicrosecond);

}  // namespace
