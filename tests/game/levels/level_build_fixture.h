#pragma once
// What the level build tests share: fakes of the kinds the builds make (each logs its attachment
// with the position it has then), a rigged model folder written in code, and a fixture that builds a
// level scene from a fixture level, as it stands or as a copy with some files changed or removed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/sheep_contract.h"
#include "engine/audio/audio_player.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/physics/static_body.h"
#include "engine/render/clip_library.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_file.h"
#include "engine/render/shader_material.h"
#include "engine/render/world_environment.h"
#include "engine/scene/scene_tree.h"
#include "contracts/world_item_contract.h"
#include "levels/imported_level.h"
#include "data/level_object_registry.h"
#include "contracts/mailbox_contract.h"
#include "text/game_localization.h"
#include "support/test_paths.h"
#include "wolf_contract_stub.h"

namespace woolbane::level_test {

using engine::Node;
using engine::Node3D;
using engine::Vec3;
using nlohmann::json;

inline std::vector<std::string> g_events;

inline void expect_near(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class FakeWolf : public Node3D, public WolfContractStub {
public:
    FakeWolf() : Node3D("Player") {}
};

// Logs "attach <name> at x,y,z" (rounded) when it enters the tree.
class Logged : public Node3D {
public:
    using Node3D::Node3D;
protected:
    void on_enter_tree() override {
        const Vec3 p = global_position();
        g_events.push_back("attach " + name() + " at " + std::to_string(int(std::lround(p.x))) + "," +
                           std::to_string(int(std::lround(p.y))) + "," + std::to_string(int(std::lround(p.z))));
    }
};

class FakeSheep : public Logged, public SheepContract {
public:
    void reset_to_home() override { ++resets; }
    engine::Node* carried_by() const override { return nullptr; }
    bool dead() const override { return false; }
    Vec3 goal_position() const override { return global_position(); }
    void set_respawn_position(std::optional<Vec3>) override {}
    void stop_voice() override {}
    int resets = 0;
};

class FakeItem : public Logged, public WorldItemContract {
public:
    Vec3 home_position() const override { return home; }
    void set_home_position(const Vec3& p) override { home = p; }
    Vec3 home{-99.0f};
};

// Keeps what it was handed; its model is a child made when it is attached, as the mailbox's is.
class FakeMailbox : public Logged, public MailboxContract {
public:
    void commit() override {}
    void rollback() override { ++rollbacks; }
    engine::Node3D* visual() const override { return model; }
    int rollbacks = 0;
    std::vector<std::string> items;
    json definition;
    engine::Node3D* model = nullptr;
protected:
    void on_enter_tree() override {
        Logged::on_enter_tree();
        model = add_new_child<Node3D>("Visual");
    }
};

// A rigged model folder: the three-joint rig of the fixtures, a triangle per joint, and the clips
// "default" (joint_01 turns about y over 2 s) and "open" (joint_01 held at a quarter turn).
inline void write_model_folder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    fs::copy_file(testing_support::fixture("models/three_joint_rig/worn_data.json"), dir / "worn_data.json",
                  fs::copy_options::overwrite_existing);
    engine::MeshBuilder builder;
    for (int j = 0; j < 3; ++j) {
        builder.set_joint(j);
        builder.add_vertex({0, float(j), 0});
        builder.add_vertex({0.1f, float(j), 0});
        builder.add_vertex({0, float(j) + 0.1f, 0});
    }
    engine::MeshFile::save(*builder.build(engine::ShaderMaterial::create("shaders/retro_opaque"), "mat_page_-1"),
                           (dir / "worn.wmesh").string());
    const engine::Quat quarter = engine::math::basis_to_quat(engine::math::basis_from_axis_angle({0, 1, 0}, engine::PI / 2));
    engine::ClipLibrary library;
    for (const auto& [name, keys] : std::vector<std::pair<const char*, std::vector<engine::Quat>>>{
             {"default", {engine::Quat(1, 0, 0, 0), quarter}}, {"open", {quarter, quarter}}}) {
        engine::Clip clip;
        clip.name = name;
        clip.duration = 2.0f;
        engine::JointTrack track;
        track.joint = "joint_01";
        track.rotation.times = {0.0f, 2.0f};
        track.rotation.values = keys;
        clip.tracks.push_back(track);
        library.add_clip(clip);
    }
    library.save((dir / "animations.wclips").string());
}

// How far joint 1 of a model actor's rig is turned from its rest pose (radians).
inline float joint_turn(const engine::Quat& q) { return 2.0f * std::acos(std::min(1.0f, std::fabs(q.w))); }

class LevelBuildFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("levels")));
        engine::UserData::set_root_for_tests(user_.path());
        GameLocalization::reset_for_tests();
        LevelObjectRegistry::clear();
        g_events.clear();
    }
    void TearDown() override {
        tree_.reset();
        GameLocalization::reset_for_tests();
    }

    // A level scene as the level scenes hold it: the wolf, the HUD, the music player and an
    // environment, and with `terrain` the terrain body "Collision" without a shape (the build loads
    // the level's collision mesh into it).
    ImportedLevel* build(const std::string& directory, bool foundation = false, bool terrain = false) {
        auto root = std::make_unique<ImportedLevel>();
        root->asset_directory = directory;
        root->foundation_mode = foundation;
        root->add_new_child<FakeWolf>();
        root->add_new_child<Node>("HUD");
        root->add_new_child<engine::AudioPlayer>("BGMPlayer");
        root->add_new_child<engine::WorldEnvironment>("Environment");
        if (terrain) root->add_new_child<engine::StaticBody>("Collision");
        ImportedLevel* level = root.get();
        tree_ = std::make_unique<engine::SceneTree>();
        tree_->set_current_scene(std::move(root));
        return level;
    }

    // A copy of a fixture level ("lvl_t1") in the test's content root, with files written over it (a
    // name alone lies in the level's data folder; no content: removed); the root also gets the
    // fixtures' localisation and music. What an earlier copy wrote stays unless `clear_copy` ran.
    using Files = std::vector<std::pair<std::string, std::optional<std::string>>>;
    void copy_level(const std::string& level, const Files& files) {
        namespace fs = std::filesystem;
        const fs::path fixtures = testing_support::fixture("levels/assets");
        const fs::path assets = fs::path(content_root_.path()) / "assets";
        fs::create_directories(assets / "levels");
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(fixtures / "levels" / level, assets / "levels" / level, options);
        fs::copy(fixtures / "localization", assets / "localization", options);
        fs::copy(fixtures / "audio", assets / "audio", options);
        for (const auto& [file, content] : files) {
            const fs::path path = file.find('/') == std::string::npos ? assets / "levels" / level / "data" / file
                                                                       : fs::path(content_root_.path()) / file;
            if (!content) {
                fs::remove(path);
                continue;
            }
            fs::create_directories(path.parent_path());
            std::ofstream(path) << *content;
        }
        ASSERT_TRUE(engine::ResourceFS::init(content_root_.path()));
    }
    void clear_copy() { std::filesystem::remove_all(content_root_.path() + "/assets"); }
    ImportedLevel* build_copy(const std::string& level, const Files& files, bool foundation, bool terrain = false) {
        copy_level(level, files);
        return build("assets/levels/" + level, foundation, terrain);
    }

    static std::vector<std::string> child_names(const Node& node) {
        std::vector<std::string> names;
        for (const auto& c : node.children()) names.push_back(c->name());
        return names;
    }

    testing_support::TempDir user_;
    testing_support::TempDir content_root_;
    std::unique_ptr<engine::SceneTree> tree_;
};

}  // namespace woolbane::level_test
