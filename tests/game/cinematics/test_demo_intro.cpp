// The demo level's intro, played headless frame by frame: the movie camera's place, its rotation
// (the directions it looks along and holds as up), its view angle and which actors show, against the
// stored record tests/fixtures/cinematics/demo_intro_camera.txt. The record pins how the rotation
// keys' three angles become the camera's turn. WOOLBANE_UPDATE_GOLDEN=1 rewrites it.
#include "game/cinematics/sequence_fixture.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "game/cinematics_classes.h"
#include "models/original_cinematic_actor.h"
#include "engine/app/platform_modules.h"
#include "engine/scene/class_registry.h"
#include "data/level_object_registry.h"
#include "support/golden_picture.h"

namespace woolbane::sequence_test {
namespace {

// Read through ResourceFS, whose root this test sets to the source tree, so the shipped sequence
// file itself is played and an edit to its camera keys shows up here.
constexpr const char* INTRO = "assets/cinematics/lvl_01_intro/sequence.json";
constexpr const char* RECORD = "cinematics/demo_intro_camera.txt";
// Wider than one step of the last digit the record prints: an eye at 1.234 agrees with 1.235 but
// not with 1.237. Whole numbers such as the frame count must still be equal.
constexpr double TOLERANCE = 2e-3;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Two lines agree when their words do, numbers within the tolerance.
bool same_line(const std::string& a, const std::string& b) {
    // Splitting into words drops the spacing, so the padded frame number at the start of a line
    // does not matter.
    std::istringstream x(a), y(b);
    std::string u, v;
    while (true) {
        const bool more_x = bool(x >> u), more_y = bool(y >> v);
        // One line ran out of words before the other, so they differ however well the shared words
        // agreed. Running out together, checked next, means that every pair has passed.
        if (more_x != more_y) return false;
        if (!more_x) return true;
        char* end_u = nullptr;
        char* end_v = nullptr;
        const double p = std::strtod(u.c_str(), &end_u), q = std::strtod(v.c_str(), &end_v);
        // A word counts as a number only if strtod used all of it. In a word like 1:55=1 it stops
        // at the colon, so actor keys and their shown flags are compared as text and must match
        // exactly.
        const bool numbers = *end_u == '\0' && *end_v == '\0' && !u.empty() && !v.empty();
        if (numbers ? std::abs(p - q) > TOLERANCE : u != v) return false;
    }
}

TEST(DemoIntroTest, TheIntroPlaysItsCameraFrameByFrameAsRecorded) {
    ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
    // As the game does: the model scenes name their actor class.
    const engine::ClassRegistry saved_classes = engine::ClassRegistry::instance();
    const LevelObjectRegistry::Scope saved_level_kinds;
    engine::register_module_classes(engine::ClassRegistry::instance());
    register_cinematics_classes(engine::ClassRegistry::instance());
    GameLocalization::reset_for_tests();
    OriginalCameraCatalog::reset();
    engine::AudioServer::init(engine::AudioDriver::Null);
    // Declared outside the block below, so the text outlives the scene tree and is compared after
    // everything has been shut down.
    std::string record;
    {
        // The tree lives in this inner block so that its nodes, the movie among them, are
        // destroyed before the audio server and ResourceFS are shut down.
        engine::SceneTree tree;
        tree.service<engine::AudioService>();
        auto scene = std::make_unique<engine::Node3D>("Level");
        engine::Node3D* level = scene.get();
        tree.set_current_scene(std::move(scene));
        auto* wolf = level->add_new_child<MovieWolf>();
        auto intro = std::make_unique<OriginalSequence>("Intro");
        // Set before the node joins the level, because the loaded data is checked right after
        // that, before any frame has run.
        intro->sequence_path = INTRO;
        auto* movie = static_cast<OriginalSequence*>(level->add_child(std::move(intro)));
        movie->bind_player(wolf);
        ASSERT_NE(movie->data(), nullptr);
        EXPECT_EQ(movie->return_transition, "iris");
        EXPECT_EQ(movie->camera_kind, "intro_cinematic");
        EXPECT_NEAR(movie->data()->duration, 6.0, 1e-9);
        bool done = false;
        movie->finished.connect([&](bool) { done = true; });
        ASSERT_TRUE(movie->start_sequence());

        std::ostringstream out;
        const auto write_frame = [&](int frame) {
            const engine::Camera& camera = *movie->camera();
            const engine::Vec3 p = camera.global_position();
            const engine::Basis b = camera.global_transform().basis;
            // The camera looks along its negative z axis, so an unturned camera gives ahead (0, 0,
            // -1) and up (0, 1, 0). Ahead alone would not show a roll about the line of sight; up
            // does.
            const engine::Vec3 ahead = -b[2], up = b[1];
            char line[256];
            std::snprintf(line, sizeof line,
                          "%3d t %.4f eye %.3f %.3f %.3f ahead %.4f %.4f %.4f up %.4f %.4f %.4f fov %.3f shown", frame,
                          movie->elapsed(), p.x, p.y, p.z, ahead.x, ahead.y, ahead.z, up.x, up.y, up.z, camera.fov());
            out << line;
            for (const auto& [key, actor] : movie->actors()) {
                // An actor of another class is written as 0, the same as a hidden one.
                const auto* model = dynamic_cast<const OriginalCinematicActor*>(actor.get());
                out << ' ' << key << '=' << (model && model->movie_shown ? 1 : 0);
            }
            out << '\n';
        };
        // The state right after the start, before any frame has run.
        write_frame(0);
        // The limit only stops a movie that never finishes, which the check on done then reports.
        // Six seconds at 60 frames a second take about 360 frames.
        for (int frame = 1; !done && frame < 1000; ++frame) {
            tree.run_frames(1);
            // The frame on which the movie finishes is not written, so the record ends with the
            // last frame still playing.
            if (!done) write_frame(frame);
        }
        EXPECT_TRUE(done);
        EXPECT_TRUE(wolf->iris) << "the intro hands over through the iris";
        record = out.str();
    }
    engine::AudioServer::shutdown();
    engine::ResourceFS::shutdown();
    // Puts back the copy taken before the registrations above, so later tests in this process do
    // not see the classes added here.
    engine::ClassRegistry::instance() = saved_classes;
    GameLocalization::reset_for_tests();
    OriginalCameraCatalog::reset();

    const std::string path = testing_support::fixture(RECORD);
    // Decided only after the movie has played, since the new record is what gets written. The skip
    // leaves the test here, so an update run compares nothing.
    if (testing_support::golden_update_requested()) {
        write_file(path, record);
        GTEST_SKIP() << "rewrote " << path;
    }
    std::ifstream stored_file(path);
    std::stringstream stored;
    stored << stored_file.rdbuf();
    const std::vector<std::string> want = lines_of(stored.str()), got = lines_of(record);
    // A file that cannot be opened also reads as empty text, so this catches a missing record too.
    ASSERT_FALSE(want.empty()) << "no stored record at " << path;
    // Must come before the loop, which indexes both lists by the length of the stored one.
    ASSERT_EQ(got.size(), want.size()) << "the intro lasts another number of frames";
    for (size_t i = 0; i < want.size(); ++i) ASSERT_TRUE(same_line(got[i], want[i])) << "got  " << got[i] << "\nwant " << want[i];
}

}  // namespace
}  // namespace woolbane::sequence_test
