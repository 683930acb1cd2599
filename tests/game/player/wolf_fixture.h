#pragma once
// A small flat world built in code for the wolf's tests: a scene tree stepping at a fixed 1/60 s, a
// static floor, optional walls and ledges, and the wolf with its camera pivot, facing node and clip
// player (clips of known lengths, no mesh). Input comes through the input service's replay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/rng.h"
#include "engine/input/input.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/render/camera.h"
#include "engine/render/clip_library.h"
#include "engine/render/spring_arm.h"
#include "engine/scene/scene_tree.h"
#include "player/original_item_actions.h"
#include "player/tovik_clip_player.h"
#include "player/tovik_controller.h"
#include "contracts/wolf_companions.h"
#include "support/test_paths.h"

namespace wolf_test {

using namespace engine;
using woolbane::TovikController;
using woolbane::WolfState;

inline constexpr double DT = 1.0 / 60.0;

// Companions that record what the wolf asked of them.
class RecordingCompanions : public woolbane::WolfCompanions {
public:
    engine::Node* equipped_node() const override { return equipped; }
    void dizzy_start() override {
        ++dizzy_starts;
        if (on_dizzy_start) on_dizzy_start();
    }
    void dizzy_stop() override {
        if (on_dizzy_stop) on_dizzy_stop();
    }
    void cancel_actions() override {
        ++cancels;
        if (on_cancel) on_cancel();
    }
    void clear_dust() override { ++dust_clears; }
    void set_fade_amount(float amount) override { fade = amount; }
    void set_fade_iris(bool enabled) override { iris = enabled; }
    engine::Node* equipped = nullptr;
    int dizzy_starts = 0;
    int cancels = 0;
    int dust_clears = 0;
    float fade = 0.0f;
    bool iris = false;
    std::function<void()> on_dizzy_start;
    std::function<void()> on_dizzy_stop;   // called on every state change
    std::function<void()> on_cancel;   // a test's staged-action sequencer hears the wolf's cancels here
};

// The recording companions with a real staged-action sequencer.
class StagedCompanions : public RecordingCompanions {
public:
    woolbane::OriginalItemActions* item_actions() const override { return actions; }
    bool actions_busy() const override { return actions && actions->busy(); }
    woolbane::OriginalItemActions* actions = nullptr;
};

// The raw box (centimetres, y down, z mirrored) of a world box from its corners.
inline nlohmann::json raw_box(Vec3 lower, Vec3 upper) {
    return {{"min", {lower.x * 100, -upper.y * 100, -upper.z * 100}}, {"max", {upper.x * 100, -lower.y * 100, -lower.z * 100}}};
}

// Clips of the test wolf: name and length in seconds.
inline std::shared_ptr<const ClipLibrary> test_clips(float run_start_length = 0.3f,
                                                    const std::vector<std::pair<std::string, float>>& extra = {}) {
    auto library = std::make_shared<ClipLibrary>();
    std::vector<std::pair<std::string, float>> clips = {
        {"idle", 2.0f},      {"walk", 1.0f},        {"sneak", 1.6f},    {"sneak_idle", 2.0f}, {"run_start", run_start_length},
        {"run", 0.5f},       {"run_stop", 0.4f},    {"run_crash", 0.6f}, {"run_recover", 0.5f}, {"land", 0.3f},
        {"land_move", 0.25f}, {"jump_start", 0.2f}, {"jump", 0.45f},    {"double_jump", 0.5f}, {"jump_apex", 0.25f},
        {"fall", 0.5f},      {"idle_stand1", 2.5f}, {"idle_stand2", 1.0f}, {"idle_stand3", 2.0f}, {"idle_stand5", 2.0f},
    };
    for (const auto& [name, length] : extra) clips.emplace_back(name, length);
    for (const auto& [name, length] : clips) {
        Clip c;
        c.name = name;
        c.duration = length;
        library->add_clip(std::move(c));
    }
    return library;
}

class WolfWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ResourceFS::init(testing_support::fixture("player")));
        Rng::set_global_seed(7);
        tree.set_fixed_step(true);
        auto root = std::make_unique<Node3D>("Level");
        scene = root.get();
        tree.set_current_scene(std::move(root));
    }

    // A static box by centre and half extents on the world layer.
    StaticBody* add_box(Vec3 center, Vec3 half, const std::string& name = "Box") {
        auto body = std::make_unique<StaticBody>(name);
        body->add_shape(Shape::box(half));
        body->set_position(center);
        return static_cast<StaticBody*>(scene->add_child(std::move(body)));
    }
    // A floor whose top is at y = 0, spanning [-half, half] in x and [z_min, z_max] in z.
    StaticBody* add_floor(float half = 50.0f, float z_min = -50.0f, float z_max = 50.0f) {
        return add_box(Vec3(0, -0.5f, 0.5f * (z_min + z_max)), Vec3(half, 0.5f, 0.5f * (z_max - z_min)), "Floor");
    }

    // `recorded` false keeps the wolf's real companions (fade, dizzy stars, run dust) instead of the
    // recording stand-ins.
    TovikController* add_wolf(Vec3 at = Vec3(0, 0.01f, 0), std::shared_ptr<const ClipLibrary> clips = test_clips(),
                              bool recorded = true) {
        auto made = std::make_unique<TovikController>();
        if (recorded) {
            auto recorder = std::make_unique<RecordingCompanions>();
            companions = recorder.get();
            made->set_companions(std::move(recorder));
        }
        auto* pivot = made->add_new_child<SpringArm>("CameraPivot");
        pivot->set_position(Vec3(0, 1.1f, 0));
        pivot->set_length(4.0f);
        pivot->add_new_child<Camera>("Camera");
        made->add_new_child<Node3D>("Skeleton");
        auto* player = made->add_new_child<woolbane::TovikClipPlayer>("AnimationPlayer");
        player->looping_clips = {"idle", "walk", "sneak", "sneak_idle", "run", "run_recover", "fall"};
        player->bind(std::move(clips), nullptr);
        made->set_position(at);
        wolf = static_cast<TovikController*>(scene->add_child(std::move(made)));
        wolf->original_idle.rng.set_seed(3);
        wolf->sounds.rng.set_seed(5);
        return wolf;
    }

    Input& input() { return tree.service<Input>(); }
    uint64_t now() { return input().physics_steps_done(); }
    // Feeds a script whose steps count from the next physics step.
    void play(const InputScript& relative) {
        InputScript absolute;
        const uint64_t base = now();
        for (auto e : relative.entries()) {
            e.step += base;
            absolute.add(e);
        }
        input().set_replay(std::move(absolute));
    }
    void steps(int n) { tree.run_frames(n); }
    // Runs n steps and returns the highest height the wolf reached.
    float peak_over(int n) {
        float peak = wolf->global_position().y;
        for (int i = 0; i < n; ++i) {
            steps(1);
            peak = std::max(peak, wolf->global_position().y);
        }
        return peak;
    }
    // Steps until the state is `s` (at most `limit` steps); the number of steps taken, or -1.
    int steps_until(WolfState s, int limit) {
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (wolf->current_state() == s) return i;
        }
        return -1;
    }

    SceneTree tree;
    Node3D* scene = nullptr;
    TovikController* wolf = nullptr;
    RecordingCompanions* companions = nullptr;
};

}  // namespace wolf_test
