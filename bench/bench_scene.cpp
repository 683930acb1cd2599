// Scene tree costs: one physics step and one frame over 10,000 nodes, and loading a scene
// description of 1,000 nodes. Compare the step and frame times with the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {
constexpr int TREE_NODES = 10'000;
constexpr int NODES_PER_GROUP = 100;
constexpr int SCENE_NODES = 1'000;

// A node with a little work in each hook, like a typical game object.
class Mover : public Node3D {
public:
    using Node3D::Node3D;
    double acc = 0.0;
protected:
    void physics_process(double delta) override { acc += delta; }
    void process(double delta) override { acc -= delta; }
};

// 100 parents of 99 movers each, some with priorities, plus the parents themselves: 10,000 nodes.
std::unique_ptr<Node> build_tree(bool physics, bool process) {
    auto scene = std::make_unique<Node3D>("Level");
    int made = 1;
    for (int g = 0; made < TREE_NODES; ++g) {
        auto* parent = scene->add_new_child<Mover>("Group" + std::to_string(g));
        ++made;
        for (int i = 1; i < NODES_PER_GROUP && made < TREE_NODES; ++i, ++made) {
            auto* m = parent->add_new_child<Mover>("Mover" + std::to_string(i));
            m->set_physics_process(physics);
            m->set_process(process);
            if (i % 10 == 0) {
                m->set_physics_process_priority(i % 3 - 1);
                m->set_process_priority(i % 5);
            }
        }
    }
    return scene;
}

void BM_PhysicsStep10kNodes(benchmark::State& state) {
    SceneTree tree;
    tree.set_current_scene(build_tree(true, false));
    tree.advance_fixed();   // builds the cached orders
    for (auto _ : state) tree.advance_fixed();
    state.counters["nodes"] = TREE_NODES;
}
BENCHMARK(BM_PhysicsStep10kNodes)->Unit(benchmark::kMicrosecond);

void BM_Frame10kNodes(benchmark::State& state) {
    SceneTree tree;
    tree.set_current_scene(build_tree(false, true));
    tree.advance(0.0);
    for (auto _ : state) tree.advance(0.0);   // the per-frame update with no physics step
    state.counters["nodes"] = TREE_NODES;
}
BENCHMARK(BM_Frame10kNodes)->Unit(benchmark::kMicrosecond);

void BM_FullFrame10kNodes(benchmark::State& state) {
    SceneTree tree;
    tree.set_current_scene(build_tree(true, true));
    tree.advance_fixed();
    for (auto _ : state) tree.advance_fixed();   // one physics step plus the update
    state.counters["nodes"] = TREE_NODES;
}
BENCHMARK(BM_FullFrame10kNodes)->Unit(benchmark::kMicrosecond);

std::string scene_text() {
    nlohmann::json root = {{"type", "Node3D"}, {"name", "Level"}, {"children", nlohmann::json::array()}};
    for (int g = 0; g < SCENE_NODES / 10; ++g) {
        nlohmann::json group = {{"type", "Node3D"}, {"name", "Group" + std::to_string(g)},
                                {"settings", {{"position", {g, 0, 0}}}}, {"children", nlohmann::json::array()}};
        for (int i = 0; i < 9; ++i)
            group["children"].push_back({{"type", "Node3D"},
                                         {"name", "Prop" + std::to_string(i)},
                                         {"settings", {{"position", {0, i, 0}}, {"rotation_degrees", {0, i * 10, 0}},
                                                       {"groups", {"props"}}, {"meta", {{"original_resource", i}}}}}});
        root["children"].push_back(group);
    }
    return root.dump();
}

void BM_LoadScene1kNodes(benchmark::State& state) {
    const std::string text = scene_text();
    for (auto _ : state) {
        std::unique_ptr<Node> scene = SceneLoader::load_text(text, "bench.scene.json");
        benchmark::DoNotOptimize(scene.get());
    }
    state.counters["nodes"] = SCENE_NODES + 1;
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_LoadScene1kNodes)->Unit(benchmark::kMicrosecond);
}  // namespace
