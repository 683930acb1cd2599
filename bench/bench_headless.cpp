// The pace of a headless run: level 01 at a fixed step, as the executable plays it with --headless
// --fixed-step, with the golden replay's recorded visit fed in (the wolf round the pond, onto the
// plateau, to the flock and back with a sheep), so that the guard, the flock and the wolf all move.
// Every run starts the level afresh and plays the same steps from its entry, stopping short of the
// win (the scene change that follows is not a step of the level). steps_per_second and
// times_real_time (steps per second against the 60 a second of real time) are from CPU time.
// bench/budgets.py steps prints them against the bound, or counts instructions a step (--callgrind).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/app/platform_modules.h"
#include "engine/core/rng.h"
#include "engine/io/resource_fs.h"
#include "engine/platform/platform.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/game_singletons.h"
#include "game/register_game_classes.h"
#include "save/original_progress.h"
#include "save/save_files.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

constexpr const char* LEVEL = "scenes/levels/Level01";
constexpr const char* RECORDING = "tests/fixtures/replay/level01_complete.jsonl";
// The recorded visit wins the level at about step 1350.
constexpr int STEPS = 1300;
constexpr double STEPS_PER_SECOND_OF_PLAY = 60.0;

// A fresh player folder whose settings skip the first-run help, as a returning player's would.
fs::path fresh_user_dir() {
    char pattern[] = "/tmp/woolbane_bench_headless_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return {};
    const fs::path dir(made);
    std::ofstream(dir / "language.cfg") << "[language]\nlocale=\"es\"\n[onboarding]\ncontrols_seen=true\n";
    setenv("WOOLBANE_USER_DIR", made, 1);
    return dir;
}

// The level as Application::run starts it for --headless --fixed-step --replay.
struct HeadlessLevel {
    fs::path user_dir;
    std::unique_ptr<SceneTree> tree;
    std::vector<std::unique_ptr<AppModule>> modules;
    bool ready = false;

    HeadlessLevel() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        fs::current_path(WOOLBANE_SOURCE_DIR);
        user_dir = fresh_user_dir();
        woolbane::OriginalProgress::reset_for_tests();
        woolbane::SaveFiles::reset_for_tests();
        Rng::set_global_seed(Rng::DEFAULT_SEED);
        Platform::set_headless(true);
        if (user_dir.empty() || !ResourceFS::init(WOOLBANE_SOURCE_DIR)) return;
        auto singletons = woolbane::create_game_singletons();
        ClassRegistry& registry = ClassRegistry::instance();
        registry = ClassRegistry();
        register_module_classes(registry);
        woolbane::register_game_classes(registry);

        AppOptions options;
        options.headless = true;
        options.fixed_step = true;
        options.replay = RECORDING;
        options.content_root = WOOLBANE_SOURCE_DIR;
        tree = std::make_unique<SceneTree>();
        SceneTree::set_instance(tree.get());
        tree->set_fixed_step(true);
        for (auto& singleton : singletons) tree->add_singleton(std::move(singleton));
        modules = create_platform_modules(options);
        std::stable_sort(modules.begin(), modules.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
        for (auto& m : modules)
            if (!m->init(*tree, options)) return;
        auto scene = SceneLoader::load(LEVEL);
        if (!scene) return;
        tree->set_current_scene(std::move(scene));
        for (auto& m : modules)
            if (!m->prepare(*tree)) return;
        tree->render_hook = [this](double) {
            for (auto& m : modules) m->present(*tree);
        };
        ready = true;
    }

    ~HeadlessLevel() {
        if (tree) tree->render_hook = nullptr;
        tree.reset();
        SceneTree::set_instance(nullptr);
        for (auto it = modules.rbegin(); it != modules.rend(); ++it) (*it)->shutdown();
        modules.clear();
        ResourceFS::shutdown();
        woolbane::OriginalProgress::reset_for_tests();
        woolbane::SaveFiles::reset_for_tests();
        std::error_code ec;
        if (!user_dir.empty()) fs::remove_all(user_dir, ec);
    }

    // One frame of the executable's loop: events, then the fixed step and its update.
    [[gnu::noinline]] void step() {
        bool quit = false;
        for (auto& m : modules) m->poll_events(*tree, quit);
        tree->advance_fixed();
    }
};

void BM_Level01Step(benchmark::State& state) {
    auto level = std::make_unique<HeadlessLevel>();
    if (!level->ready) {
        state.SkipWithError("the demo level did not load headless");
        return;
    }
    for (auto _ : state) level->step();
    state.counters["steps_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["times_real_time"] =
        benchmark::Counter(double(state.iterations()) / STEPS_PER_SECOND_OF_PLAY, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level01Step)->Iterations(STEPS)->Unit(benchmark::kMillisecond);

}  // namespace
