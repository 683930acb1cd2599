// The cost of the defusable mines, as a share of the 16.7 ms frame budget ("budget_percent"):
// BM_TenArmedMines runs one physics step of ten armed mines of the demo level 02, each in the growing
// half of its pulse (the ring rebuilt, the models posed, every trigger of the four groups tested); they
// lie 5 m round the wolf, so that nothing sets them off and every scan runs to its end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/demo_level.h"
#include "contracts/wolf_body.h"
#include "engine/core/math.h"
#include "engine/io/json_access.h"
#include "engine/physics/character_body.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/scene_tree.h"
#include "items/original_defusable_mine.h"

namespace {

using engine::Vec3;
using woolbane::OriginalDefusableMine;

constexpr double BUDGET_SECONDS = 1.0 / 60.0;
constexpr int MINES = 10;
constexpr float AROUND = 5.0f;
constexpr double GROWING = 2.5;   // seconds into the pulse: the ring 1.33 m wide

void BM_TenArmedMines(benchmark::State& state) {
    engine::SceneTree tree;
    if (!bench_support::enter_demo_level(state, tree, "scenes/levels/Level02")) return;
    tree.run_frames(600);
    auto* wolf = dynamic_cast<woolbane::WolfBody*>(tree.current_scene()->find_child("Player"));
    const auto data = engine::JsonAccess::read_resource("assets/levels/lvl_02/data/mines.json");
    const auto runtime = engine::JsonAccess::read_resource("assets/levels/lvl_02/data/runtime.json");
    if (!wolf || !data || !runtime || !(*data)["mines"].is_array() || (*data)["mines"].empty()) {
        state.SkipWithError("no wolf or no mines in level 02");
        return;
    }
    wolf->set_cinematic_controls_locked(false);
    const Vec3 at = wolf->body().global_position();
    std::vector<OriginalDefusableMine*> mines;
    for (int i = 0; i < MINES; ++i) {
        nlohmann::json record = (*data)["mines"][0];
        record["phase_seconds"] = GROWING;
        auto made = std::make_unique<OriginalDefusableMine>("BenchMine" + std::to_string(i));
        made->apply_settings({{"mine_definition", record}, {"mine_assets", *data}, {"sounds", (*runtime)["sounds"]},
                              {"item_id", "bench:" + std::to_string(i)}, {"source_level", "lvl_02"}});
        auto* m = static_cast<OriginalDefusableMine*>(tree.current_scene()->add_child(std::move(made)));
        const float angle = engine::TAU * float(i) / float(MINES);
        m->set_global_position(at + Vec3(std::sin(angle) * AROUND, 0.0f, std::cos(angle) * AROUND));
        mines.push_back(m);
    }
    tree.run_frames(1);
    for (OriginalDefusableMine* m : mines) {
        m->item_step(0.0);
        if (m->state() != OriginalDefusableMine::State::ARMED || m->dormant() || !m->ring()->visible()) {
            state.SkipWithError("a bench mine is not armed with its ring growing");
            return;
        }
    }
    double total = 0.0;
    int64_t count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // No time passes: every step is one in the growing half.
        for (OriginalDefusableMine* m : mines) m->item_step(0.0);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++count;
    }
    state.counters["budget_percent"] = count ? 100.0 * total / double(count) / BUDGET_SECONDS : 0.0;
}
BENCHMARK(BM_TenArmedMines)->Unit(benchmark::kMicrosecond);

}  // namespace
