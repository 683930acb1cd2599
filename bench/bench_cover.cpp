// The rock cover's cost on the demo wolf: level 02 built headless with the game's classes, the wolf
// sneaking against the cover rock in the guard's view. BM_FrameHiddenInCover runs whole fixed 1/60 s
// frames with the wolf hidden (the cover step poses every torso vertex each step);
// BM_FrameBesideTheRock the same frames with the wolf standing there out of cover; BM_ContactOffset
// the contact offset alone. Their shares of the 16.7 ms frame budget are the figures to quote.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <memory>

#include "contracts/cover_rock_contract.h"
#include "engine/app/platform_modules.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "flow/entry_controller.h"
#include "game/register_game_classes.h"
#include "levels/imported_level.h"
#include "player/original_rock_cover.h"
#include "player/tovik_controller.h"

namespace {

// Longest wait for the level's entry: 900 steps of 1/60 s are 15 s of level time, cut short once
// the entry reports DONE.
constexpr int ENTRY_FRAMES = 900;

struct CoverWorld {
    // Leaves `ready` false when it returns early, so callers must test it before they touch the
    // wolf.
    explicit CoverWorld(bool sneaking) {
        engine::ResourceFS::init(WOOLBANE_SOURCE_DIR);
        // The process id keeps two runs at the same time from sharing, and deleting, one folder.
        user_dir = std::filesystem::temp_directory_path() / ("woolbane_bench_cover_" + std::to_string(::getpid()));
        std::filesystem::create_directories(user_dir);
        engine::UserData::set_root_for_tests(user_dir.string());
        engine::ClassRegistry& classes = engine::ClassRegistry::instance();
        engine::register_module_classes(classes);
        woolbane::register_game_classes(classes);
        auto scene = engine::SceneLoader::load("scenes/levels/Level02", &classes);
        auto* level = dynamic_cast<woolbane::ImportedLevel*>(scene.get());
        tree.set_fixed_step(true);
        tree.set_current_scene(std::move(scene));
        wolf = level->get_node_as<woolbane::TovikController>("Player");
        for (int i = 0; i < ENTRY_FRAMES; ++i) {
            // A missing entry node counts as not done, so the loop goes on stepping until the node
            // shows up finished or the cap is reached.
            const auto* entry = level->get_node_as<woolbane::EntryController>(woolbane::EntryController::NODE_NAME);
            if (entry && entry->stage() == woolbane::EntryController::Stage::DONE) break;
            tree.run_frames(1);
        }
        auto rocks = tree.group_members(woolbane::CoverRockContract::GROUP);
        auto* rock = rocks.empty() ? nullptr : dynamic_cast<engine::Node3D*>(rocks[0]);
        if (!wolf || !rock) return;
        wolf->set_global_position(rock->global_position() + engine::Vec3(0, 0.05f, -1.05f));
        if (sneaking) {
            engine::InputScript sneak;
            // The entry takes a varying number of steps, so the press is placed relative to those
            // already done: after 400 steps it falls on step 401, the first one of the run below.
            sneak.press(tree.service<engine::Input>().physics_steps_done() + 1, "sneak");
            tree.service<engine::Input>().set_replay(std::move(sneak));
        }
        // Two seconds to settle, the same for both variants so that they differ only in the
        // sneaking.
        tree.run_frames(120);
        // The standing wolf is ready once it and a rock are found; the sneaking one must also have
        // reached the hidden state, or the figure would be for the wrong case.
        ready = !sneaking || wolf->current_state() == woolbane::WolfState::COVER_HIDDEN;
    }
    ~CoverWorld() {
        // With an error code a failed removal is ignored; the throwing overload would end the
        // program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(user_dir, ec);
    }
    engine::SceneTree tree;
    std::filesystem::path user_dir;
    // Borrowed: the node belongs to the scene held by `tree`.
    woolbane::TovikController* wolf = nullptr;
    bool ready = false;
};

void frames(benchmark::State& state, bool sneaking) {
    // Declared before the world, so it outlives it and covers both its loading and its teardown.
    engine::LogCapture quiet;
    CoverWorld world(sneaking);
    if (!world.ready) {
        state.SkipWithError("the wolf did not take cover");
        return;
    }
    for (auto _ : state) world.tree.run_frames(1);
    // Read after the last timed frame, so it shows whether the wolf was still in cover at the end.
    state.counters["in_cover"] = world.wolf->rock_cover->is_active() ? 1 : 0;
}

void BM_FrameHiddenInCover(benchmark::State& state) { frames(state, true); }
void BM_FrameBesideTheRock(benchmark::State& state) { frames(state, false); }

void BM_ContactOffset(benchmark::State& state) {
    engine::LogCapture quiet;
    CoverWorld world(true);
    auto* cover = world.wolf ? dynamic_cast<woolbane::OriginalRockCover*>(world.wolf->rock_cover.get()) : nullptr;
    if (!world.ready || !cover) {
        state.SkipWithError("the wolf did not take cover");
        return;
    }
    // No frame runs between calls, so the tree's stepping stays out of the time.
    for (auto _ : state) cover->update_contact_offset(*world.wolf, 1.0f);
}

BENCHMARK(BM_FrameHiddenInCover)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameBesideTheRock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactOffset)->Unit(benchmark::kMicrosecond);

}  // namespace
