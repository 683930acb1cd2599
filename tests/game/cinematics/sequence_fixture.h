/*
 * Writes a small content root to a temporary directory, mounts it, starts silent audio and builds
 * a level in which a test can play movies. The JSON from movie_file() goes to disk in SetUp, and
 * add_movie() puts a sequence that names such a file into the level and binds it to the wolf.
 * Tests then move time on with seconds() or send keys with press(), and read the outcome from the
 * wolf's counters and from the fixture's starts and finishes. The mounted content, catalogue,
 * localization and audio server are shared by the whole process, so TearDown has to undo them.
 */
#pragma once
// The movie tests: a content root made for the test (a rigged and a static model folder, two sounds,
// a voice, the camera catalogue and the test's own sequence files), a level holding a stand-in wolf
// with its camera and item wheel, the HUD and the presenter duck, and a movie beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "cinematics/original_camera_catalog.h"
#include "cinematics/original_sequence.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_service.h"
#include "engine/input/input.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world3d.h"
#include "game/cinematics/model_folder_fixture.h"
#include "game/levels/wolf_contract_stub.h"
#include "text/game_localization.h"
#include "contracts/wolf_movie_contract.h"
#include "support/test_paths.h"

namespace woolbane::sequence_test {

using nlohmann::json;

// Records what a movie asks of the player instead of acting on it: the calls are counted and the
// last fade is kept for the test to read.
class MovieWolf : public engine::Node3D, public WolfContractStub, public WolfMovieContract {
public:
    MovieWolf() : engine::Node3D("Player") {}
    void interrupt_actions() override { ++interrupts; }
    void hold_still_for_movie() override { ++holds; }
    engine::Node* item_wheel() const override { return wheel.get(); }
    engine::Camera* follow_camera() const override { return camera.get(); }
    void set_restart_fade(bool on, float a, float r) override {
        iris = on;
        fade_amount = a;
        fade = r;
    }
    // Weak references, because the scene tree owns both nodes and may free them before the wolf.
    engine::WeakRef<engine::Node> wheel;
    engine::WeakRef<engine::Camera> camera;
    int interrupts = 0;
    int holds = 0;
    bool iris = false;
    float fade_amount = 0.0f;
};

// The parent folders are made first, since an output stream does not create them; binary mode
// keeps the text byte for byte.
inline void write_file(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Actors: "2:52" stands for the wolf (rigged, clip 1 is "bend" with cues 62 at 0 s and 253 at 1.5 s,
// 2 s long), "2:56" for the duck and "3:4" is a platform (both static). The camera flies 4 m along x
// over the 4 s; the wolf's stand-in ends at world (1, 2, -3) turned to yaw -pi/2; the platform is
// hidden until 1 s.
inline json movie_file() {
    // An actor's key joins its track's selector and index, so selector 2 with index 52 drives
    // "2:52"; selector 0 is the camera and has no actor entry. Positions are raw, at 100 units to
    // the metre with y and z negated: [100, -200, 300] becomes (1, 2, -3). In rotations 1024 is a
    // quarter turn, here giving yaw -pi/2. The value 1 under opcode 3 is looked up in
    // animation_ids, which leads to "bend".
    return json::parse(R"({
        "duration": 4.0,
        "actors": {
            "2:52": {"directory": "three_joint_rig", "name": "WolfActor", "model": 0, "animation_ids": {"1": "bend"}},
            "2:56": {"directory": "static_crate", "name": "DuckActor"},
            "3:4": {"directory": "static_crate", "name": "Platform"}
        },
        "tracks": [
            {"selector": 0, "index": 0, "records": [
                {"opcode": 1, "keys": [{"time": 0, "mode": 2, "value": [0, 0, 0]}, {"time": 4, "mode": 0, "value": [400, 0, 0]}]},
                {"opcode": 6, "keys": [{"time": 0, "mode": 0, "value": [768]}]}]},
            {"selector": 2, "index": 52, "records": [
                {"opcode": 1, "keys": [{"time": 0, "mode": 0, "value": [100, -200, 300]}]},
                {"opcode": 2, "keys": [{"time": 0, "mode": 0, "value": [0, 1024, 0]}]},
                {"opcode": 3, "keys": [{"time": 0, "mode": 0, "value": [1]}]}]},
            {"selector": 2, "index": 56, "records": [
                {"opcode": 1, "keys": [{"time": 0, "mode": 0, "value": [500, 0, 0]}]}]},
            {"selector": 3, "index": 4, "records": [
                {"opcode": 5, "keys": [{"time": 1, "mode": 0, "value": []}]}]}
        ],
        "sounds": {"62": "sounds/cue.wav", "253": "sounds/cue.wav"}
    })");
}

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The model folders come before the mount below, because make_folder shuts down a mounted
        // ResourceFS. A joint count of 0 writes no clip library, which makes the crate static.
        model_fixture::make_folder(root_, "three_joint_rig", 3);
        model_fixture::make_folder(root_, "static_crate", 0);
        std::filesystem::create_directories(root_.file("sounds"));
        std::filesystem::create_directories(root_.file("voices/es"));
        std::filesystem::create_directories(root_.file("voices/en"));
        std::filesystem::copy_file(testing_support::fixture("player/assets/audio/cue_long.wav"), root_.file("sounds/cue.wav"));
        // Both languages use the same file name but different recordings, so the choice of
        // language can be told from the sound.
        std::filesystem::copy_file(testing_support::fixture("dialogue/assets/audio/voices/hello.wav"),
                                   root_.file("voices/es/hello.wav"));
        std::filesystem::copy_file(testing_support::fixture("player/assets/audio/cue_long.wav"), root_.file("voices/en/hello.wav"));
        write_file(root_.file(OriginalCameraCatalog::PATH),
                   R"({"sequences": {"iris_movie": {"source": "seq/iris.json", "kind": "intro_cinematic",
                                                    "return_transition": "iris", "cine_id": 2}}})");
        write_sequence("seq/movie.json", movie_file());
        // A failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(engine::ResourceFS::init(root_.path()));
        engine::UserData::set_root_for_tests(user_.path());
        GameLocalization::reset_for_tests();
        OriginalCameraCatalog::reset();
        engine::AudioServer::init(engine::AudioDriver::Null);
        tree_->service<engine::AudioService>();

        auto scene = std::make_unique<engine::Node3D>("Level");
        level = scene.get();
        tree_->set_current_scene(std::move(scene));
        wolf = level->add_new_child<MovieWolf>();
        wolf->set_position({7, 0, 7});
        wolf_camera = wolf->add_new_child<engine::Camera>("WolfCamera");
        wolf_camera->make_current();
        wolf->camera = engine::WeakRef<engine::Camera>(wolf_camera);
        wheel = wolf->add_new_child<engine::Node>("ItemWheel");
        wolf->wheel = engine::WeakRef<engine::Node>(wheel);
        hud = level->add_new_child<engine::Node>("HUD");
        duck = level->add_new_child<engine::Node3D>("QuilloDuck");
    }
    void TearDown() override {
        // The tree goes first, so that its nodes are destroyed while the audio server and the
        // content are still there.
        tree_.reset();
        engine::AudioServer::shutdown();
        GameLocalization::reset_for_tests();
        OriginalCameraCatalog::reset();
        engine::ResourceFS::shutdown();
        engine::UserData::set_root_for_tests("");
    }

    void write_sequence(const std::string& path, const json& file) { write_file(root_.file(path), file.dump()); }

    // A movie of `path` beside the wolf, bound to it.
    OriginalSequence* add_movie(const std::string& path = "seq/movie.json", bool bind = true) {
        auto movie = std::make_unique<OriginalSequence>("Movie");
        movie->sequence_path = path;
        // Path and configure() come before add_child, so the movie enters the tree fully set up.
        // The signals are connected last: anything emitted while it is added or bound is not
        // recorded.
        configure(*movie);
        auto* added = static_cast<OriginalSequence*>(level->add_child(std::move(movie)));
        if (bind) added->bind_player(wolf);
        added->finished.connect([this](bool skipped) { finishes.push_back(skipped); });
        added->started.connect([this] { ++starts; });
        return added;
    }
    virtual void configure(OriginalSequence&) {}

    engine::Camera* current_camera() const {
        return level->world()->find_ext<engine::RenderScene>()->current_camera();
    }
    // Sends down and up with no frame between them; echo marks only the down event.
    void press(engine::Key key, bool echo = false) {
        engine::InputEventKey down(key, true, echo);
        tree_->service<engine::Input>().parse_input_event(down);
        engine::InputEventKey up(key, false);
        tree_->service<engine::Input>().parse_input_event(up);
    }
    // Adding 0.5 rounds to the nearest frame: 0.01 s is 0.6 frames and runs one, while 0.005 s
    // runs none.
    void seconds(double s) { tree_->run_frames(int(s * 60.0 + 0.5)); }

    testing_support::TempDir root_;
    testing_support::TempDir user_;
    std::unique_ptr<engine::SceneTree> tree_ = std::make_unique<engine::SceneTree>();
    engine::Node3D* level = nullptr;
    MovieWolf* wolf = nullptr;
    engine::Camera* wolf_camera = nullptr;
    engine::Node* wheel = nullptr;
    engine::Node* hud = nullptr;
    engine::Node3D* duck = nullptr;
    // One entry for each end of a movie, true if it was skipped.
    std::vector<bool> finishes;
    int starts = 0;
};

}  // namespace woolbane::sequence_test
