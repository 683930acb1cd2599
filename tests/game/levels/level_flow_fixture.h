#pragma once
// What the level flow tests share: a wolf, a flock, sheep and a mailbox that only remember what was
// done to them, and a level root in a headless tree with a fresh user folder and empty progress.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/flock_contract.h"
#include "contracts/sheep_contract.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/physics/character_body.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "contracts/goal_put_down.h"
#include "contracts/mailbox_contract.h"
#include "contracts/wolf_level_flow.h"
#include "contracts/wolf_movie_contract.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "support/test_paths.h"
#include "wolf_contract_stub.h"

namespace woolbane::flow_test {

using engine::Node;
using engine::Node3D;
using engine::Vec3;
using nlohmann::json;

// A raw box whose world box spans lower..upper (centimetres, y down, z mirrored).
inline json raw_box(const Vec3& lower, const Vec3& upper) {
    auto cm = [](float v) { return std::lround(v * 100.0f); };
    // Negating y and z swaps their ends, so each minimum comes from the upper corner. For (-1,
    // -0.5, -1) to (1, 2, 1) this gives min (-100, -200, -100) and max (100, 50, 100).
    return {{"min", {cm(lower.x), cm(-upper.y), cm(-upper.z)}}, {"max", {cm(upper.x), cm(-lower.y), cm(-lower.z)}}};
}

class FlowWolf : public Node3D, public WolfContractStub, public WolfLevelFlow, public WolfMovieContract {
public:
    FlowWolf() : Node3D("Player") {}
    void set_checkpoint(const Vec3& p, float f, const Vec3& c) override {
        checkpoint = p;
        facing = f;
        camera = c;
    }
    Vec3 camera_pivot_rotation() const override { return pivot_rotation; }
    // `ground_drop` is zero unless a test sets it, so the point comes back unchanged by default.
    Vec3 respawn_ground_position(const Vec3& p) const override { return p + ground_drop; }
    void set_restart_fade(bool iris_on, float amount, float remaining) override {
        iris = iris_on;
        fade_amount = amount;
        // `fade` is inherited, and this class never counts it down: a test sets it to zero to end
        // a fade.
        fade = remaining;
    }
    void commit_inventory_at_checkpoint() override { ++inventory_commits; }
    void hold_still_for_movie() override {}
    engine::Node* item_wheel() const override { return nullptr; }
    engine::Camera* follow_camera() const override { return nullptr; }
    void interrupt_actions() override { ++interrupts; }

    std::optional<Vec3> checkpoint;
    float facing = 0.0f;
    Vec3 camera{0.0f};
    Vec3 pivot_rotation{0.0f};
    Vec3 ground_drop{0.0f};
    bool iris = false;
    // Starts outside the 0 and 1 the entry tests expect, so a wolf whose fade was never set cannot
    // pass for one that was.
    float fade_amount = -1.0f;
    int inventory_commits = 0;
    int interrupts = 0;
};

class FakeFlock : public Node, public FlockContract {
public:
    FakeFlock() : Node(FlockContract::NODE_NAME) {}
    Node* guard_node() const override { return nullptr; }
    // Independent of guard_node, which stays null: a test can report a chase without making a
    // guard.
    bool guard_chasing() const override { return chasing; }
    std::vector<Node*> members() const override { return {}; }
    Node* outside_sheep_node() const override { return outside; }
    bool restricted(const Node&) const override { return false; }
    bool chasing = false;
    Node* outside = nullptr;
};

// A sheep in "sheep_targets": it counts where its carrier is while carried, and a put-down it accepts
// waits until the test ends it.
class FlowSheep : public engine::CharacterBody, public SheepContract, public GoalPutDown {
public:
    explicit FlowSheep(std::string name = "Sheep") : engine::CharacterBody(std::move(name)) {
        add_to_group("sheep_targets");
        // Switched on here so that a test can see the completion switch it off.
        set_physics_process(true);
    }
    void reset_to_home() override {}
    Node* carried_by() const override { return carrier; }
    bool dead() const override { return lost; }
    // A null carrier, or one that is no Node3D, leaves the sheep's own position. A sheep at (-40,
    // 0, 0) carried by a wolf at (20.5, 0, -9.5) counts as being at the wolf.
    Vec3 goal_position() const override {
        const auto* holder = dynamic_cast<const Node3D*>(carrier);
        return holder ? holder->global_position() : global_position();
    }
    void set_respawn_position(std::optional<Vec3> p) override { respawn = p; }
    void stop_voice() override { ++voice_stops; }
    // Counts the request even when refused. A refusal drops `done` uncalled, so the caller has to
    // go on by itself; an accepted one replaces any callback kept before.
    bool put_down_at_goal(std::function<void()> done) override {
        ++put_down_requests;
        if (!accepts_put_down) return false;
        put_down_done = std::move(done);
        return true;
    }

    Node* carrier = nullptr;
    bool lost = false;
    std::optional<Vec3> respawn;
    int voice_stops = 0;
    bool accepts_put_down = true;
    int put_down_requests = 0;
    // Empty until a put-down is accepted; calling it before that throws std::bad_function_call.
    std::function<void()> put_down_done;
};

class CountingMailbox : public Node, public MailboxContract {
public:
    CountingMailbox() : Node("Mailbox_1") {}
    void commit() override { ++commits; }
    void rollback() override {}
    int commits = 0;
};

class LevelFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("level_flow")));
        engine::UserData::set_root_for_tests(user_.path());
        SaveFiles::reset_for_tests();
        OriginalProgress::reset_for_tests();
        tree.set_fixed_step(true);
        auto root = std::make_unique<Node3D>("Level");
        // Taken before the move below, which leaves `root` empty.
        level = root.get();
        tree.set_current_scene(std::move(root));
        wolf = level->add_new_child<FlowWolf>();
    }
    // The tree itself stays, with its singletons; the next SetUp only gives it a new current
    // scene.
    void TearDown() override {
        SaveFiles::reset_for_tests();
        OriginalProgress::reset_for_tests();
        engine::UserData::set_root_for_tests("");
    }

    FakeFlock* add_flock() { return level->add_new_child<FakeFlock>(); }
    FlowSheep* add_sheep(const Vec3& at) {
        auto* sheep = level->add_new_child<FlowSheep>();
        // Placed after it has joined the level, so it enters the tree before it has this position.
        sheep->set_global_position(at);
        return sheep;
    }
    void step(int n = 1) { tree.run_frames(n); }

    // Declared before the tree and so destroyed after it: the user folder outlives the nodes.
    testing_support::TempDir user_;
    engine::SceneTree tree;
    Node3D* level = nullptr;
    FlowWolf* wolf = nullptr;
};

}  // namespace woolbane::flow_test
