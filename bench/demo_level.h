#pragma once
// Enters one of the source tree's demo levels headless, with the engine's and the game's classes
// registered, for the benchmarks that time a piece of a real level. On missing content or a level
// that does not load, the benchmark is skipped with the reason and false comes back.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/platform_modules.h"
#include "engine/io/resource_fs.h"
#include "engine/platform/platform.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/register_game_classes.h"

namespace bench_support {

inline bool enter_demo_level(benchmark::State& state, engine::SceneTree& tree, const char* scene_path) {
    std::filesystem::current_path(WOOLBANE_SOURCE_DIR);
    engine::Platform::set_headless(true);
    if (!engine::ResourceFS::init(WOOLBANE_SOURCE_DIR)) {
        state.SkipWithError("no content");
        return false;
    }
    engine::ClassRegistry& registry = engine::ClassRegistry::instance();
    engine::register_module_classes(registry);
    woolbane::register_game_classes(registry);
    tree.set_fixed_step(true);
    auto scene = engine::SceneLoader::load(scene_path);
    if (!scene) {
        state.SkipWithError("the demo level did not load");
        return false;
    }
    tree.set_current_scene(std::move(scene));
    return true;
}

}  // namespace bench_support
