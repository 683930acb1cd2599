// Loading the demo level against parsing the JSON files that loading it opens, side by side:
// - BM_LoadLevel: the level's scene read and entered into a headless tree with the game's modules,
//   as the executable starts it, with every cache of the resources cold.
// - BM_ParseLevelFiles: the same JSON files read and parsed into documents with the same library.
// bench/budgets.py loading lists the files (those the headless game opens for the level and not for
// an empty scene), passes them in WOOLBANE_LEVEL_JSON (one path a line, relative to the source
// folder), runs both interleaved and prints the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/platform_modules.h"
#include "engine/core/rng.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/platform/platform.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/register_game_classes.h"

using namespace engine;

namespace {

constexpr const char* LEVEL = "scenes/levels/Level01";

std::vector<std::string> level_json_files() {
    std::vector<std::string> files;
    const char* list = std::getenv("WOOLBANE_LEVEL_JSON");
    if (!list) return files;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) files.push_back(line);
    return files;
}

struct Stage {
    std::unique_ptr<SceneTree> tree;
    std::vector<std::unique_ptr<AppModule>> modules;
    bool ready = false;

    Stage() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::filesystem::current_path(WOOLBANE_SOURCE_DIR);
        Rng::set_global_seed(Rng::DEFAULT_SEED);
        Platform::set_headless(true);
        if (!ResourceFS::init(WOOLBANE_SOURCE_DIR)) return;
        ClassRegistry& registry = ClassRegistry::instance();
        register_module_classes(registry);
        woolbane::register_game_classes(registry);
        AppOptions options;
        options.headless = true;
        options.fixed_step = true;
        tree = std::make_unique<SceneTree>();
        SceneTree::set_instance(tree.get());
        tree->set_fixed_step(true);
        modules = create_platform_modules(options);
        std::stable_sort(modules.begin(), modules.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
        for (auto& m : modules)
            if (!m->init(*tree, options)) return;
        ready = true;
    }

    // Mounting the content root again moves the resources' generation on: nothing read before is
    // reused.
    bool load_cold() {
        ResourceFS::init(WOOLBANE_SOURCE_DIR);
        auto scene = SceneLoader::load(LEVEL);
        if (!scene) return false;
        tree->set_current_scene(std::move(scene));
        return true;
    }
};

// Never torn down: the resource caches filled while measuring are statics that may be gone by then.
Stage& stage() {
    static Stage* s = new Stage;
    return *s;
}

void BM_LoadLevel(benchmark::State& state) {
    Stage& s = stage();
    if (!s.ready) {
        state.SkipWithError("the headless modules did not start");
        return;
    }
    for (auto _ : state) {
        if (!s.load_cold()) {
            state.SkipWithError("the demo level did not load");
            return;
        }
        state.PauseTiming();
        s.tree->set_current_scene(nullptr);
        state.ResumeTiming();
    }
}

void BM_ParseLevelFiles(benchmark::State& state) {
    const std::vector<std::string> files = level_json_files();
    if (files.empty()) {
        state.SkipWithError("no files named in WOOLBANE_LEVEL_JSON (bench/budgets.py loading names them)");
        return;
    }
    std::filesystem::current_path(WOOLBANE_SOURCE_DIR);
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            bytes += s.size();
            auto parsed = JsonAccess::parse_quietly(s, nullptr, s.size());
            if (!parsed) {
                state.SkipWithError(("not valid JSON: " + file).c_str());
                return;
            }
            benchmark::DoNotOptimize(parsed);
        }
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["files"] = double(files.size());
}

BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ParseLevelFiles)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
