// The cost of the lures and blowers, as shares of the 16.7 ms frame budget ("budget_percent"):
// BM_LettuceGuidance asks the held lettuce's guidance once (what its range prompt does every frame) in
// a field of 50 grazing sheep and 10 lettuces; BM_PerfumeCloud advances a set-down perfume's cloud of
// 32 live puffs, blown by the wind, by one frame; BM_FanOverFiftyTargets runs one physics step of a
// switched-on fan in the wolf's paw in the demo level 02 with 50 loose metal boxes around the wolf,
// half of them in its cone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/demo_level.h"
#include "actors/original_sheep.h"
#include "contracts/wolf_body.h"
#include "engine/app/platform_modules.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/platform/platform.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/register_game_classes.h"
#include "items/fan_item.h"
#include "items/lettuce_item.h"
#include "items/magnetic_item_target.h"
#include "items/original_lettuce_guidance.h"
#include "items/original_perfume_scent.h"
#include "items/perfume_item.h"

namespace {

using engine::Vec3;

// The two are equal but play different parts: this one is the divisor of the percentage, FRAME the
// time step handed to the code being measured.
constexpr double BUDGET_SECONDS = 1.0 / 60.0;
constexpr double FRAME = 1.0 / 60.0;
constexpr int SHEEP = 50, LETTUCES = 10, FAN_TARGETS = 50;

// A flat field of the demo content with sheep and lettuces, for the guidance and the cloud.
struct Field {
    // The content root is mounted before anything that names an asset, and the random seed is
    // fixed so that runs start from the same state. The root joins the tree first, so sheep and
    // lettuces are added to a scene that is already current.
    Field() {
        engine::ResourceFS::init(WOOLBANE_SOURCE_DIR);
        engine::Rng::set_global_seed(engine::Rng::DEFAULT_SEED);
        tree.set_fixed_step(true);
        auto root = std::make_unique<engine::Node3D>("Level");
        level = root.get();
        tree.set_current_scene(std::move(root));
        auto floor = std::make_unique<engine::StaticBody>("Floor");
        floor->add_shape(engine::Shape::box(Vec3(40, 0.5f, 40)));
        floor->set_position(Vec3(0, -0.5f, 0));
        level->add_child(std::move(floor));
        for (int i = 0; i < SHEEP; ++i) {
            auto made = std::make_unique<woolbane::OriginalSheep>();
            made->visual_scene = "assets/models/sheep/worn";
            made->set_meta("original_resource", int64_t(200 + i));
            made->add_to_group(woolbane::OriginalLettuceGuidance::SHEEP_GROUP);
            auto* s = static_cast<woolbane::OriginalSheep*>(level->add_child(std::move(made)));
            // Rows of ten, 2.5 apart; i / 10 is integer division. Sheep 23 is in column 3 of row
            // 2, at x = -12 + 7.5 = -4.5 and z = -8 + 5 = -3.
            s->set_position(Vec3(-12.0f + 2.5f * float(i % 10), 0.0f, -8.0f + 2.5f * float(i / 10)));
        }
        for (int i = 0; i < LETTUCES; ++i) {
            auto made = std::make_unique<woolbane::LettuceItem>();
            made->set_item_id("bench:" + std::to_string(i));
            made->original_scene = "assets/models/lettuce/worn";
            auto* l = static_cast<woolbane::LettuceItem*>(level->add_child(std::move(made)));
            // One row from x = -10 to 9.8, four units beyond the last row of sheep at z = 2.
            l->set_position(Vec3(-10.0f + 2.2f * float(i), 0.0f, 6.0f));
        }
        // Run here so that the field's first frames fall outside every measurement.
        tree.run_frames(2);
    }
    engine::SceneTree tree;
    // Borrowed: the tree owns the node, so the pointer is good only while this scene is current.
    engine::Node3D* level = nullptr;
};

void report(benchmark::State& state, double seconds, int64_t count) {
    // The mean time of a round as a share of the frame. 1,000 rounds in 0.5 s are 0.5 ms each,
    // which is 3 percent. With no rounds it gives 0 instead of dividing by zero.
    state.counters["budget_percent"] = count ? 100.0 * seconds / double(count) / BUDGET_SECONDS : 0.0;
}

// Keeps its own sum because the percentage needs the elapsed seconds as a number. The clock is
// read twice a round, which weighs more the shorter the work is.
template <typename Work>
void time_each(benchmark::State& state, Work&& work) {
    double total = 0.0;
    int64_t count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++count;
    }
    report(state, total, count);
}

void BM_LettuceGuidance(benchmark::State& state) {
    Field field;
    woolbane::LettuceItem* asking = nullptr;
    // The single = is meant: the cast gives null for members that are not lettuces, and the first
    // that is one ends the loop.
    for (engine::Node* member : field.tree.group_members(woolbane::SheepAttractor::GROUP))
        if ((asking = dynamic_cast<woolbane::LettuceItem*>(member))) break;
    // Inside the grid of sheep, which spans x -12 to 10.5 and z -8 to 2.
    const Vec3 point(0.0f, 0.0f, -2.0f);
    time_each(state, [&] { benchmark::DoNotOptimize(woolbane::OriginalLettuceGuidance::query(*asking, point)); });
}
BENCHMARK(BM_LettuceGuidance)->Unit(benchmark::kMicrosecond);

void BM_PerfumeCloud(benchmark::State& state) {
    Field field;
    auto made = std::make_unique<woolbane::PerfumeItem>();
    made->set_item_id("bench:perfume");
    auto* bottle = static_cast<woolbane::PerfumeItem*>(field.level->add_child(std::move(made)));
    bottle->set_position(Vec3(15, 0, 15));
    field.tree.run_frames(1);
    bottle->set_active(true);
    bottle->set_deployed(true);
    woolbane::OriginalPerfumeScent* cloud = bottle->scent();
    // A fan's wind, then twelve seconds: every puff lives.
    for (int i = 0; i < 720; ++i) {
        // The cloud is advanced directly, not by running frames, so the sheep do not move
        // meanwhile. 720 steps of 1/60 s make the twelve seconds.
        bottle->on_fan_blow(Vec3(0, 0, 1), FRAME);
        cloud->advance(FRAME);
    }
    // A cloud with fewer live puffs would give a flattering figure, so the run ends in an error
    // instead.
    if (cloud->live_count() != woolbane::OriginalPerfumeScent::PUFFS) {
        state.SkipWithError("the cloud is not full");
        return;
    }
    // The same pair of calls, in the same order, as in the warm-up, so timing carries on from the
    // state reached there.
    time_each(state, [&] {
        bottle->on_fan_blow(Vec3(0, 0, 1), FRAME);
        cloud->advance(FRAME);
    });
}
BENCHMARK(BM_PerfumeCloud)->Unit(benchmark::kMicrosecond);

void BM_FanOverFiftyTargets(benchmark::State& state) {
    engine::SceneTree tree;
    if (!bench_support::enter_demo_level(state, tree, "scenes/levels/Level02")) return;
    tree.run_frames(600);
    auto* wolf = dynamic_cast<woolbane::WolfBody*>(tree.current_scene()->find_child("Player"));
    woolbane::FanItem* fan = nullptr;
    for (engine::Node* member : tree.group_members(woolbane::FanItem::GROUP_SOURCES))
        if ((fan = dynamic_cast<woolbane::FanItem*>(member))) break;
    if (!wolf || !fan) {
        state.SkipWithError("no wolf or no fan in level 02");
        return;
    }
    const Vec3 at = wolf->body().global_position();
    for (int i = 0; i < FAN_TARGETS; ++i) {
        auto box = std::make_unique<woolbane::MagneticItemTarget>("BenchBox" + std::to_string(i));
        box->add_shape(engine::Shape::box(Vec3(0.2f)));
        // Without gravity the boxes do not fall from the height they are given below.
        box->set_gravity_scale(0.0f);
        auto* b = static_cast<woolbane::MagneticItemTarget*>(tree.current_scene()->add_child(std::move(box)));
        // An even ring of radius 3, one box every 7.2 degrees, so the share in the cone hardly
        // depends on which way the wolf faces.
        const float angle = engine::TAU * float(i) / float(FAN_TARGETS);
        b->set_global_position(at + Vec3(std::sin(angle) * 3.0f, 1.0f, std::cos(angle) * 3.0f));
    }
    tree.run_frames(1);
    fan->set_holder(&wolf->body());
    fan->use_item(wolf->body());
    // Only the fan is stepped; the rest of the level stands still and stays out of the figure.
    time_each(state, [&] { fan->item_step(FRAME); });
}
BENCHMARK(BM_FanOverFiftyTargets)->Unit(benchmark::kMicrosecond);

}  // namespace
