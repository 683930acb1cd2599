// The camera catalogue: its look-ups, the records it drops, a catalogue that is missing or broken, and
// the iris return; and the camera that blends back from a movie.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "cinematics/original_camera_catalog.h"
#include "cinematics/sequence_camera_return.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world3d.h"
#include "contracts/wolf_movie_contract.h"
#include "support/test_paths.h"

namespace woolbane {
namespace {

using nlohmann::json;

// Only bad_kind, bad_return, no_source and lvl_09 cost a warning. The next of "dangling" names no
// sequence, and lvl_02 names movies x and y that "sequences" lacks, yet both records load: names
// are not checked against each other while loading. lvl_01 leaves out its director, so the default
// shows in its plan.
const char* CATALOG = R"({
    "sequences": {
        "intro_a": {"source": "assets/a.json", "kind": "intro_cinematic", "return_transition": "none",
                    "next": "intro_b", "cine_id": 2, "trigger": "level_entry"},
        "intro_b": {"source": "assets/b.json", "kind": "intro_cinematic", "return_transition": "iris", "cine_id": 3},
        "dangling": {"source": "assets/c.json", "kind": "camera_focus", "return_transition": "none", "next": "gone"},
        "bad_kind": {"source": "assets/d.json", "kind": "automatic", "return_transition": "none"},
        "bad_return": {"source": "assets/e.json", "kind": "camera_focus", "return_transition": "fade"},
        "no_source": {"kind": "camera_focus", "return_transition": "none"}
    },
    "entries": {
        "assets/levels/lvl_01": {"first": "intro_a", "last": "intro_b"},
        "assets/levels/lvl_02": {"director": "LevelCinematics", "first": "x", "last": "y"},
        "assets/levels/lvl_09": {"first": "x"}
    }
})";

// The catalogue is static state shared by the whole test program, so it is reset on both sides of
// each test; otherwise one test's records would answer another's look-ups. TearDown also unmounts
// the resource file system when a failed ASSERT leaves a test before its own shutdown.
class CameraCatalogTest : public ::testing::Test {
protected:
    void SetUp() override { OriginalCameraCatalog::reset(); }
    void TearDown() override {
        OriginalCameraCatalog::reset();
        if (engine::ResourceFS::initialized()) engine::ResourceFS::shutdown();
    }
};

TEST_F(CameraCatalogTest, LookUpsAnswerTheRecordOrNothing) {
    engine::LogCapture log;
    OriginalCameraCatalog::load_from(json::parse(CATALOG), "catalog.json");
    // The three bad sequences and the entry without a last movie, each warned about once.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 4);

    // sequence() looks a record up by its source path, while named() further down uses the key
    // under "sequences". An unlisted path still gets a usable descriptor with default values, so
    // callers need no check for a missing one.
    const CameraDescriptor a = OriginalCameraCatalog::sequence("assets/a.json");
    EXPECT_EQ(a.kind, "intro_cinematic");
    EXPECT_EQ(a.next, "intro_b");
    EXPECT_EQ(a.cine_id, 2);
    EXPECT_EQ(a.trigger, "level_entry");
    const CameraDescriptor unknown = OriginalCameraCatalog::sequence("assets/unknown.json");
    EXPECT_EQ(unknown.kind, "camera_animation");
    EXPECT_EQ(unknown.return_transition, "none");
    EXPECT_FALSE(unknown.cine_id);
    // A dropped record is as good as unlisted.
    EXPECT_EQ(OriginalCameraCatalog::sequence("assets/e.json").return_transition, "none");
    // The file does list d.json, with the kind "automatic"; getting the default kind back shows
    // that the whole record went, not just its bad field.
    EXPECT_EQ(OriginalCameraCatalog::sequence("assets/d.json").kind, "camera_animation");

    // ASSERT rather than EXPECT, because the next line dereferences the result and an empty one
    // must end the test here.
    ASSERT_TRUE(OriginalCameraCatalog::named("intro_b"));
    EXPECT_EQ(OriginalCameraCatalog::named("intro_b")->return_transition, "iris");
    EXPECT_FALSE(OriginalCameraCatalog::named("bad_kind"));
    EXPECT_FALSE(OriginalCameraCatalog::named("nothing"));

    // Two look-ups in one: the path assets/a.json finds intro_a, whose next, "intro_b", is then
    // resolved by name to the record with source assets/b.json.
    ASSERT_TRUE(OriginalCameraCatalog::next_sequence("assets/a.json"));
    EXPECT_EQ(OriginalCameraCatalog::next_sequence("assets/a.json")->source, "assets/b.json");
    EXPECT_FALSE(OriginalCameraCatalog::next_sequence("assets/b.json"));   // no next
    EXPECT_FALSE(OriginalCameraCatalog::next_sequence("assets/c.json"));   // a next that names nothing
    EXPECT_FALSE(OriginalCameraCatalog::next_sequence("assets/unknown.json"));

    const auto plan = OriginalCameraCatalog::entry_for("assets/levels/lvl_01");
    ASSERT_TRUE(plan);
    // This value comes from the catalogue code, not from the JSON, so changing the default
    // director there breaks this line.
    EXPECT_EQ(plan->director, "QuilloLessons");
    EXPECT_EQ(plan->first, "intro_a");
    EXPECT_EQ(plan->last, "intro_b");
    EXPECT_EQ(OriginalCameraCatalog::entry_for("assets/levels/lvl_02")->director, "LevelCinematics");
    EXPECT_FALSE(OriginalCameraCatalog::entry_for("assets/levels/lvl_09"));
    EXPECT_FALSE(OriginalCameraCatalog::entry_for(""));
}

TEST_F(CameraCatalogTest, AMissingOrBrokenCatalogueIsAnEmptyOneWithAWarning) {
    testing_support::TempDir root;
    const std::string file = root.file(OriginalCameraCatalog::PATH);
    // An ofstream creates a file but not its directories, and would fail silently without this.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    struct Case {
        const char* what;
        const char* text;   // nullptr: no file
    };
    const Case cases[] = {
        {"no file", nullptr},
        {"not JSON", "{\"sequences\": "},
        {"not an object", "[1, 2]"},
        {"sections of the wrong shape", R"({"sequences": [], "entries": 3})"},
    };
    for (const Case& c : cases) {
        // The first case has nothing to remove, which std::filesystem::remove reports as false
        // without throwing. Later cases must not see the text of the one before.
        std::filesystem::remove(file);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // any look-up reads it.
        if (c.text) std::ofstream(file) << c.text;
        ASSERT_TRUE(engine::ResourceFS::init(root.path()));
        // The result of a load is kept even when the load failed. Without this reset the second
        // case would answer from the first one's empty catalogue and log no warning.
        OriginalCameraCatalog::reset();
        engine::LogCapture log;
        // No load is asked for here: the first look-up reads the file by itself, which is why the
        // log capture has to be in place before it.
        EXPECT_FALSE(OriginalCameraCatalog::entry_for("assets/levels/lvl_01")) << c.what;
        EXPECT_FALSE(OriginalCameraCatalog::named("intro_a")) << c.what;
        EXPECT_EQ(OriginalCameraCatalog::sequence("assets/a.json").kind, "camera_animation") << c.what;
        // At least one, not exactly one, since a file with two misshapen sections may be warned
        // about for each.
        EXPECT_GE(log.count(engine::LogLevel::Warning), 1) << c.what;
        // Read once: later look-ups say nothing more.
        log.clear();
        OriginalCameraCatalog::entry_for("assets/levels/lvl_01");
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 0) << c.what;
        engine::ResourceFS::shutdown();
    }
}

// The default nlohmann::json object sorts its keys, so walking one would meet "alpha" before
// "zeta" and give e.g. "none" for the return. The loader has to keep the order of the text for the
// source look-up to come out as "iris".
TEST_F(CameraCatalogTest, OfTwoRecordsNamingOneFileTheFirstInTheFileCounts) {
    testing_support::TempDir root;
    const std::string file = root.file(OriginalCameraCatalog::PATH);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // "zeta" comes first in the file, "alpha" first by name.
    std::ofstream(file) << R"({"sequences": {
        "zeta": {"source": "assets/same.json", "kind": "camera_focus", "return_transition": "iris"},
        "alpha": {"source": "assets/same.json", "kind": "intro_cinematic", "return_transition": "none"}}})";
    ASSERT_TRUE(engine::ResourceFS::init(root.path()));
    const CameraDescriptor d = OriginalCameraCatalog::sequence("assets/same.json");
    EXPECT_EQ(d.kind, "camera_focus");
    EXPECT_EQ(d.return_transition, "iris");
    EXPECT_EQ(OriginalCameraCatalog::named("alpha")->kind, "intro_cinematic");   // both are kept by name
}

// Both a scene node and the movie contract, because apply_return is handed a node and has to find
// the contract on it. The call counter tells "never called" apart from a call that passes the
// initial values.
class FadeWolf : public engine::Node, public WolfMovieContract {
public:
    void hold_still_for_movie() override {}
    engine::Node* item_wheel() const override { return nullptr; }
    engine::Camera* follow_camera() const override { return nullptr; }
    void set_restart_fade(bool on, float a, float r) override {
        iris = on;
        amount = a;
        remaining = r;
        ++calls;
    }
    bool iris = false;
    float amount = 0.0f;
    float remaining = 0.0f;
    int calls = 0;
};

TEST_F(CameraCatalogTest, TheIrisReturnClosesTheFadeForItsWholeLength) {
    FadeWolf wolf;
    OriginalCameraCatalog::apply_return(&wolf, "none");
    OriginalCameraCatalog::apply_return(&wolf, "automatic");
    EXPECT_EQ(wolf.calls, 0);
    OriginalCameraCatalog::apply_return(&wolf, "iris");
    EXPECT_EQ(wolf.calls, 1);
    EXPECT_TRUE(wolf.iris);
    EXPECT_FLOAT_EQ(wolf.amount, 1.0f);
    EXPECT_FLOAT_EQ(wolf.remaining, 1.0f);
    // A node without the contract and a null pointer must both be ignored; there is nothing to
    // compare, so returning without a crash is the whole check.
    engine::Node not_a_wolf;
    OriginalCameraCatalog::apply_return(&not_a_wolf, "iris");
    OriginalCameraCatalog::apply_return(nullptr, "iris");
}

// ------------------------------------------------------------------------------------------------
// The return blend

class CameraReturnTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = std::make_unique<engine::Node3D>("Level");
        // The raw pointer is taken before the move, since the tree owns the level from then on.
        // The camera pointers are likewise borrowed from the level.
        level = scene.get();
        tree.set_current_scene(std::move(scene));
        source = level->add_new_child<engine::Camera>("MovieCamera");
        source->set_position({0, 10, 0});
        source->set_fov(40.0f);
        destination = level->add_new_child<engine::Camera>("WolfCamera");
        destination->set_position({10, 0, 0});
        destination->set_rotation({0, engine::PI / 2, 0});
        destination->set_fov(80.0f);
        source->make_current();
    }
    engine::Camera* current() const { return level->world()->find_ext<engine::RenderScene>()->current_camera(); }

    engine::SceneTree tree;
    engine::Node3D* level = nullptr;
    engine::Camera* source = nullptr;
    engine::Camera* destination = nullptr;
};

TEST_F(CameraReturnTest, TheBlendEasesToTheDestinationAndHandsItTheView) {
    // The blend is itself a camera and a child of the level, and it removes itself when done, so
    // this pointer must not be used after the second run of frames.
    SequenceCameraReturn* blend = SequenceCameraReturn::start(level, source, destination, 1.0);
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(current(), blend);
    EXPECT_FLOAT_EQ(blend->fov(), 40.0f);
    tree.run_frames(30);   // half a second: eased to exactly half way
    // Half way between (0, 10, 0) and (10, 0, 0) is 5 on both axes, and between views of 40 and 80
    // degrees it is 60.
    EXPECT_NEAR(blend->global_position().x, 5.0f, 1e-3);
    EXPECT_NEAR(blend->global_position().y, 5.0f, 1e-3);
    EXPECT_NEAR(blend->fov(), 60.0f, 1e-3);
    // The destination moves; the blend still ends on it.
    destination->set_position({20, 0, 0});
    // 30 + 31 frames is one more than the 60 that fill the second, leaving room for the hand-over
    // and the removal.
    tree.run_frames(31);
    EXPECT_EQ(current(), destination);
    EXPECT_EQ(level->find_child(SequenceCameraReturn::NODE_NAME), nullptr);
    // Smoothstep, t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625 at a quarter of the way.
    EXPECT_NEAR(SequenceCameraReturn::eased(0.25, 1.0), 0.15625, 1e-12);
}

TEST_F(CameraReturnTest, TheBlendGivesWayAndAZeroLengthCutsAtOnce) {
    SequenceCameraReturn::start(level, source, destination, 1.0);
    tree.run_frames(5);
    // The blend must notice that it lost the view and go without handing it to its destination, or
    // it would take the view back from the newer camera.
    source->make_current();   // another camera takes the view
    tree.run_frames(2);
    EXPECT_EQ(current(), source);
    EXPECT_EQ(level->find_child(SequenceCameraReturn::NODE_NAME), nullptr);

    SequenceCameraReturn::start(level, source, destination, 1.0);
    // The fixture's destination pointer is dead once the frames below have run, hence the new
    // camera for the last part.
    destination->queue_free();   // the destination goes
    tree.run_frames(2);
    EXPECT_EQ(level->find_child(SequenceCameraReturn::NODE_NAME), nullptr);

    auto* other = level->add_new_child<engine::Camera>("Other");
    source->make_current();
    for (double seconds : {0.0, -1.0}) {
        // The pass before left the view with "other". Unless the source takes it back, the -1.0
        // pass would succeed even if start() did nothing.
        source->make_current();
        EXPECT_EQ(SequenceCameraReturn::start(level, source, other, seconds), nullptr);
        EXPECT_EQ(current(), other) << seconds;
    }
}

}  // namespace
}  // namespace woolbane
