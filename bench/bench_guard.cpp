// The guard's cost per physics step: guards with the demo's sheepdog model chasing a wolf that keeps
// running circles ahead of them (faster than they run, so the chase never ends), on a floor with a
// wall and a route graph. Each benchmark runs one fixed 1/60 s frame (step and frame update); the
// guard's share is the difference to the same world without guards, against the 16.7 ms budget.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "actors/dulo_rules.h"
#include "actors/original_dulo.h"
#include "engine/core/math.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/scene/scene_tree.h"
#include "contracts/wolf_contract.h"

namespace {

using engine::Vec3;
using nlohmann::json;

// A wolf that only runs: a character body behind the wolf's contract.
class RunningWolf : public engine::CharacterBody, public woolbane::WolfContract {
public:
    RunningWolf() : engine::CharacterBody("Player") { set_capsule(0.35f, 1.5f); }
    engine::Signal<>& respawned() override { return respawned_; }
    // The state is fixed and set_state discards its argument, so nothing a guard does through the
    // contract can stop the run.
    woolbane::WolfState current_state() const override { return woolbane::WolfState::RUN; }
    void set_state(woolbane::WolfState) override {}
    void play_anim(const std::string&) override {}
    Vec3 safe_position() const override { return Vec3(0.0f); }
    void set_safe_position(const Vec3&) override {}
    float skeleton_yaw() const override { return 0.0f; }
    void set_skeleton_yaw(float) override {}
    float camera_pivot_yaw() const override { return 0.0f; }
    void set_camera_pivot_yaw(float) override {}
    bool cinematic_controls_locked() const override { return false; }
    void set_cinematic_controls_locked(bool) override {}
    bool tutorial_movement_locked() const override { return false; }
    void set_tutorial_movement_locked(bool) override {}
    bool launch_controls_locked() const override { return false; }
    void set_launch_controls_locked(bool) override {}
    bool inventory_controls_locked() const override { return false; }
    void set_inventory_controls_locked(bool) override {}
    void interrupt_actions() override {}
    // Does nothing, so a respawn request does not take the wolf off its circle.
    void respawn_at_checkpoint() override {}
    float fade_remaining() const override { return 0.0f; }
    const std::string& costume() const override { return costume_; }
    engine::Node* worn_bush() const override { return nullptr; }
    // Reports the wolf as visible from everywhere, so hiding cannot end the chase.
    bool hidden_from_observer(const Vec3&) const override { return false; }
    void override_death_animation(const std::string&) override {}
    void release_carried() override {}
    void fire_clip_cues(const std::string&, double, double, bool) override {}
    bool on_bull_attack(engine::Node*) override { return false; }
    bool protected_from_void() const override { return false; }

protected:
    // 12 m/s round a circle of 12 m: always ahead of guards that run at 11 m/s.
    void physics_process(double delta) override {
        // One radian per second on a 12 m radius gives the 12 m/s: each 1/60 s step moves the wolf
        // 0.2 m, and a lap takes about 6.3 s.
        angle_ += float(delta) * 1.0f;
        // The position is set outright, not moved with collisions, so neither the wall nor a guard
        // in the way can slow the wolf.
        set_global_position(Vec3(12.0f * std::sin(angle_), 0.01f, 12.0f * std::cos(angle_)));
        // The derivative of the position above, for code that reads the velocity: at angle 0 the
        // wolf is at x 0, z 12 and heads along +x at 12 m/s. Change radius or rate in both lines
        // together.
        velocity = Vec3(12.0f * std::cos(angle_), 0.0f, -12.0f * std::sin(angle_));
    }

private:
    // A member because costume() returns a reference, which must outlive the call.
    std::string costume_;
    engine::Signal<> respawned_;
    float angle_ = 0.0f;
};

// Turns metres into the rules' raw units, a hundred to the metre with z negated: raw(3, 4) gives
// 300, 0, -400.
json raw(float x, float z) { return {x * 100.0f, 0.0f, -z * 100.0f}; }

json rules() {
    // Reaches 50 m from the centre in x and z, past the floor's 40 m edge, so wolf and guards stay
    // inside the zones wherever they run on it.
    const json everywhere = json::array({{{"min", {-5000, -1000, -5000}}, {"max", {5000, 500, 5000}}}});
    json routes = json::array();
    json ring = json::array();
    // Thirteen points for twelve corners: k = 12 wraps to 0, so the last point equals the first
    // exactly and the ring closes without a rounding gap.
    for (int k = 0; k <= 12; ++k) {
        const float a = engine::TAU * float(k % 12) / 12.0f;
        ring.push_back(raw(16.0f * std::sin(a), 16.0f * std::cos(a)));
    }
    routes.push_back(ring);
    return {{"green", everywhere}, {"orange", everywhere}, {"hiding", json::array()}, {"hit", json::array()},
            {"authorized", everywhere}, {"routes", routes}, {"mode", 0}, {"knockout_seconds", 5},
            {"head_speed", 2}, {"max_angle", 50}, {"head_directory", "assets/models/dulo"}};
}

struct World {
    explicit World(int guards) {
        engine::ResourceFS::init(WOOLBANE_SOURCE_DIR);
        tree.set_fixed_step(true);
        auto root = std::make_unique<engine::Node3D>("Level");
        engine::Node3D* level = root.get();
        tree.set_current_scene(std::move(root));
        auto floor = std::make_unique<engine::StaticBody>("Floor");
        floor->add_shape(engine::Shape::box(Vec3(40, 0.5f, 40)));
        // The half height is 0.5 m, so this puts the floor's top at y = 0, the height the guards
        // are placed at.
        floor->set_position(Vec3(0, -0.5f, 0));
        level->add_child(std::move(floor));
        auto wall = std::make_unique<engine::StaticBody>("Wall");
        wall->add_shape(engine::Shape::box(Vec3(3, 1.5f, 0.2f)));
        // Stands from y = 0 to 3 m and spans 6 m of x inside the wolf's circle, so it cuts the
        // straight line from a guard at z = -14 to the wolf at z = 12.
        wall->set_position(Vec3(0, 1.5f, 0));
        level->add_child(std::move(wall));
        // Added before the guards, so the wolf is already in the tree when the first of them
        // enters it.
        level->add_child(std::make_unique<RunningWolf>());
        const json data = rules();
        for (int i = 0; i < guards; ++i) {
            auto guard = std::make_unique<woolbane::OriginalDulo>();
            guard->set_name("Dulo_" + std::to_string(i));
            guard->visual_scene = "assets/models/dulo/worn";
            guard->set_meta("original_resource", int64_t(100 + i));
            auto* g = static_cast<woolbane::OriginalDulo*>(level->add_child(std::move(guard)));
            const float a = engine::TAU * float(i) / float(std::max(guards, 1));
            // Spaces the guards evenly on a 6 m circle around z = -20, outside the wolf's own
            // circle: of eight, number 0 starts at x 0, z -14 and number 2 at x 6, z -20.
            g->set_position(Vec3(6.0f * std::sin(a), 0.0f, 6.0f * std::cos(a) - 20.0f));
            g->apply_rules(woolbane::DuloRules::parse(data, "bench rules"));
            guard_nodes.push_back(g);
        }
        tree.run_frames(120);   // start clips played, every guard chasing
    }
    engine::SceneTree tree;
    // Borrowed pointers to nodes the tree owns, kept for counting the chasers.
    std::vector<woolbane::OriginalDulo*> guard_nodes;
};

void BM_FrameWithChasingGuards(benchmark::State& state) {
    World world(int(state.range(0)));
    int chasing = 0;
    // Each comparison adds 0 or 1. The count is taken before the timed loop, so it describes the
    // start of the measurement; it should equal the benchmark's argument.
    for (auto* g : world.guard_nodes) chasing += g->state == woolbane::OriginalDulo::State::CHASE;
    for (auto _ : state) world.tree.run_frames(1);
    state.counters["chasing"] = chasing;
}
// The run with 0 guards is the baseline: subtract its time from the run with 8 and divide by 8 for
// the mean cost of one guard.
BENCHMARK(BM_FrameWithChasingGuards)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
