#pragma once
// A small world built in code for the guard's tests: a scene tree stepping at a fixed 1/60 s under a
// level root, a floor whose top is at y = 0, optional walls, ledges and sheep stand-ins, a fake wolf
// (a character body behind the wolf's contract) named "Player", and the guard with the fixture rig
// (assets/models/guard: ten joints and the clips the guard plays, with known lengths).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "actors/dulo_flock_navigation.h"
#include "actors/dulo_rules.h"
#include "actors/original_dulo.h"
#include "contracts/sheep_contract.h"
#include "engine/core/rng.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/scene/scene_tree.h"
#include "game/levels/wolf_contract_stub.h"
#include "support/test_paths.h"

namespace guard_test {

using engine::Vec3;
using nlohmann::json;
using woolbane::DuloRules;
using woolbane::OriginalDulo;
using woolbane::WolfState;
using State = woolbane::OriginalDulo::State;

inline constexpr double DT = 1.0 / 60.0;
inline constexpr const char* RIG_SCENE = "assets/models/guard/worn";
inline constexpr const char* RULES_FILE = "assets/levels/lvl_g1/data/dulo.json";
inline constexpr const char* SOUNDS_FILE = "assets/levels/lvl_g1/data/ai_audio.json";

// A world point as a raw point [x, y, z] (centimetres, y down, z mirrored).
inline json raw(const Vec3& world) { return {world.x * 100.0f, -world.y * 100.0f, -world.z * 100.0f}; }
// The raw box whose world box spans lower..upper.
inline json box(const Vec3& lower, const Vec3& upper) {
    return {{"min", {lower.x * 100.0f, -upper.y * 100.0f, -upper.z * 100.0f}},
            {"max", {upper.x * 100.0f, -lower.y * 100.0f, -lower.z * 100.0f}}};
}
// A zone list of one box around the whole test field, 10 m high.
inline json everywhere() { return json::array({box(Vec3(-50, -5, -50), Vec3(50, 10, 50))}); }

class FakeWolf : public engine::CharacterBody, public woolbane::WolfContractStub {
public:
    FakeWolf() : engine::CharacterBody("Player") { set_capsule(0.35f, 1.5f); }
};

// A sheep stand-in: a character body in "sheep_targets", carried when `carrier` is set.
class FakeSheep : public engine::CharacterBody, public woolbane::SheepContract {
public:
    FakeSheep() : engine::CharacterBody("Sheep") {
        set_capsule(0.4f, 0.9f);
        add_to_group(woolbane::DuloFlockNavigation::SHEEP_GROUP);
        add_to_group("grounded_npcs");
    }
    void reset_to_home() override { ++resets; }
    engine::Node* carried_by() const override { return carrier; }
    bool dead() const override { return false; }
    Vec3 goal_position() const override { return global_position(); }
    void set_respawn_position(std::optional<Vec3>) override {}
    void stop_voice() override {}
    engine::Node* carrier = nullptr;
    int resets = 0;
};

class GuardWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("actors")));
        engine::Rng::set_global_seed(11);
        tree.set_fixed_step(true);
        auto root = std::make_unique<engine::Node3D>("Level");
        level = root.get();
        tree.set_current_scene(std::move(root));
        add_box(Vec3(0, -0.5f, 0), Vec3(50, 0.5f, 50), "Floor");
    }

    engine::StaticBody* add_box(const Vec3& centre, const Vec3& half, const std::string& name = "Box") {
        auto body = std::make_unique<engine::StaticBody>(name);
        body->add_shape(engine::Shape::box(half));
        body->set_position(centre);
        return static_cast<engine::StaticBody*>(level->add_child(std::move(body)));
    }
    FakeSheep* add_sheep(const Vec3& at) {
        auto made = std::make_unique<FakeSheep>();
        made->set_position(at);
        return static_cast<FakeSheep*>(level->add_child(std::move(made)));
    }
    FakeWolf* add_wolf(const Vec3& at) {
        auto made = std::make_unique<FakeWolf>();
        made->set_position(at);
        wolf = static_cast<FakeWolf*>(level->add_child(std::move(made)));
        return wolf;
    }
    // The guard at `at` facing `yaw`, with `rules` in place of its file; runs the frame that snaps it
    // and takes its home, then (when `ready`) lets its start clip play out.
    OriginalDulo* add_guard(const Vec3& at, float yaw, const json& rules, bool ready = true) {
        auto made = std::make_unique<OriginalDulo>();
        made->set_name("Dulo_1");
        made->visual_scene = RIG_SCENE;
        made->rules_path = RULES_FILE;
        made->audio_path = SOUNDS_FILE;
        made->set_meta("original_resource", int64_t(100));
        guard = static_cast<OriginalDulo*>(level->add_child(std::move(made)));
        guard->set_position(at);
        guard->set_yaw(yaw);
        guard->apply_rules(DuloRules::parse(rules, "test rules"));
        tree.run_frames(1);
        if (ready) {
            while (!guard->initialized) tree.run_frames(1);
        }
        return guard;
    }
    // Rules that watch the whole field: green and orange everywhere, nothing hidden, no hit limit.
    static json watching_rules() {
        return {{"green", everywhere()}, {"orange", everywhere()}, {"hiding", json::array()}, {"hit", json::array()},
                {"authorized", everywhere()}, {"routes", json::array()}, {"mode", 0}, {"knockout_seconds", 3},
                {"head_speed", 0}, {"max_angle", 0}, {"head_directory", "assets/models/guard_head"}};
    }
    void steps(int n) { tree.run_frames(n); }

    engine::SceneTree tree;
    engine::Node3D* level = nullptr;
    FakeWolf* wolf = nullptr;
    OriginalDulo* guard = nullptr;
};

}  // namespace guard_test
