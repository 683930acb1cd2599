// The elastic band's cost in the demo's level 02, built headless with the game's classes:
// BM_SafeLandingOverTheChasm searches a landing around a point over the chasm, where every one of the
// 72 candidates fails (its first ray finds nothing); BM_SafeLandingOnTheEdge around a point on the
// chasm's edge, where the first candidate passes its five rays and the wolf's shape; BM_SafeLandingWorst
// the most the search can cost, 360 rays and 72 shape tests, under a low ceiling over a slab that every
// ray hits and that leaves the wolf no room (two boxes added for it); BM_StrungBandStep
// the controller's whole physics step with the wolf engaged in the strung band (the tension rule,
// the stretch sound and the ribbon rebuilt). Their shares of the 16.7 ms frame budget are the figures
// to quote.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "engine/app/platform_modules.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "flow/entry_controller.h"
#include "game/register_game_classes.h"
#include "items/original_elastic_controller.h"
#include "items/original_elastic_item.h"
#include "levels/imported_level.h"
#include "player/tovik_controller.h"

namespace {

constexpr int ENTRY_FRAMES = 900;
constexpr double STEP = 1.0 / 60.0;

struct BandWorld {
    BandWorld() {
        engine::ResourceFS::init(WOOLBANE_SOURCE_DIR);
        user_dir = std::filesystem::temp_directory_path() / ("woolbane_bench_elastic_" + std::to_string(::getpid()));
        std::filesystem::create_directories(user_dir);
        engine::UserData::set_root_for_tests(user_dir.string());
        engine::ClassRegistry& classes = engine::ClassRegistry::instance();
        engine::register_module_classes(classes);
        woolbane::register_game_classes(classes);
        auto scene = engine::SceneLoader::load("scenes/levels/Level02", &classes);
        auto* level = dynamic_cast<woolbane::ImportedLevel*>(scene.get());
        tree.set_fixed_step(true);
        tree.set_current_scene(std::move(scene));
        if (!level) return;
        wolf = level->get_node_as<woolbane::TovikController>("Player");
        for (int i = 0; i < ENTRY_FRAMES; ++i) {
            const auto* entry = level->get_node_as<woolbane::EntryController>(woolbane::EntryController::NODE_NAME);
            if (entry && entry->stage() == woolbane::EntryController::Stage::DONE) break;
            tree.run_frames(1);
        }
        auto* band = level->get_node_as<woolbane::OriginalElasticItem>("ElasticBand_700");
        controller = band ? band->controller() : nullptr;
    }
    ~BandWorld() {
        std::error_code ec;
        std::filesystem::remove_all(user_dir, ec);
    }
    engine::SceneTree tree;
    std::filesystem::path user_dir;
    woolbane::TovikController* wolf = nullptr;
    woolbane::OriginalElasticController* controller = nullptr;
};

void landing(benchmark::State& state, const engine::Vec3& end) {
    engine::LogCapture quiet;
    BandWorld world;
    if (!world.wolf || !world.controller) {
        state.SkipWithError("level 02 has no band");
        return;
    }
    world.controller->restore_saved_state({{"a", 711}, {"b", -1}});
    engine::Vec3 found(0.0f);
    for (auto _ : state) benchmark::DoNotOptimize(found = world.controller->safe_return_landing(*world.wolf, end));
    state.counters["found"] = found == end ? 0 : 1;
}

void BM_SafeLandingOverTheChasm(benchmark::State& state) { landing(state, engine::Vec3(-15.0f, 0.7f, 15.0f)); }
void BM_SafeLandingOnTheEdge(benchmark::State& state) { landing(state, engine::Vec3(-12.5f, 0.7f, 12.4f)); }

void BM_SafeLandingWorst(benchmark::State& state) {
    engine::LogCapture quiet;
    BandWorld world;
    if (!world.wolf || !world.controller) {
        state.SkipWithError("level 02 has no band");
        return;
    }
    engine::Node* level = world.wolf->parent();
    // A slab 0.6 m up that every ray hits, and 1.5 m above it a ceiling the wolf cannot stand under.
    for (const auto& [centre, half] : {std::pair{engine::Vec3(-12.5f, 0.575f, 11.5f), engine::Vec3(3, 0.025f, 3)},
                                       std::pair{engine::Vec3(-12.5f, 2.3f, 11.5f), engine::Vec3(3, 0.2f, 3)}}) {
        auto box = std::make_unique<engine::StaticBody>("Obstacle");
        box->add_shape(engine::Shape::box(half));
        box->set_position(centre);
        level->add_child(std::move(box));
    }
    world.tree.run_frames(1);
    world.controller->restore_saved_state({{"a", 711}, {"b", -1}});
    const engine::Vec3 end(-12.5f, 0.7f, 11.5f);
    engine::Vec3 found(0.0f);
    for (auto _ : state) benchmark::DoNotOptimize(found = world.controller->safe_return_landing(*world.wolf, end));
    state.counters["found"] = found == end ? 0 : 1;
}

void BM_StrungBandStep(benchmark::State& state) {
    engine::LogCapture quiet;
    BandWorld world;
    if (!world.wolf || !world.controller) {
        state.SkipWithError("level 02 has no band");
        return;
    }
    woolbane::OriginalElasticController& band = *world.controller;
    band.restore_saved_state({{"a", 712}, {"b", 713}});
    world.wolf->set_global_position(engine::Vec3(-17.5f, 0.05f, 9.5f));
    band.engaged = true;
    band.engaged_side = -1;
    for (auto _ : state) {
        world.wolf->velocity = engine::Vec3(0.0f, 0.0f, -3.0f);
        band.modify_move(*world.wolf, STEP);
        band.physics_process(STEP);
    }
}

BENCHMARK(BM_SafeLandingOverTheChasm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SafeLandingOnTheEdge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SafeLandingWorst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrungBandStep)->Unit(benchmark::kMicrosecond);

}  // namespace
