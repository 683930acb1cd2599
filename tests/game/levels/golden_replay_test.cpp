// The golden replays: a recorded visit to each demo level (tests/fixtures/replay, written by their route
// scripts), played by the game's own executable headless at a fixed step. In level 01 the wolf skips
// the intro, goes round the pond, climbs onto the guard's plateau behind Dulo's back, sneaks along the
// fence to the flock, lifts a sheep and carries it into the goal. In level 02 it sneaks past the
// sleeping bull to the pen, lifts a sheep and carries it up the stone steps into the goal on the
// plateau. The level must be won and the win must be in the autosave, on top of what an earlier save
// held although the level was entered straight from the command line; a second start of the game,
// into the studio, must read it back from there and show the level's door as won. A change to the
// wolf, the guard, the bull or the sheep that breaks a route fails here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/class_registry.h"
#include "engine/app/platform_modules.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "hub/studio_door_status.h"
#include "player/tovik_controller.h"
#include "text/game_localization.h"
#include "game/game_singletons.h"
#include "game/register_game_classes.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "support/game_process.h"
#include "support/test_paths.h"


namespace {

using nlohmann::json;
using woolbane::OriginalProgress;
using woolbane::SaveFiles;

constexpr const char* RECORDING = "replay/level01_complete.jsonl";
constexpr const char* LEVEL02_RECORDING = "replay/level02_complete.jsonl";
constexpr const char* LEVEL02_SCENE = "scenes/levels/Level02";
// Won before this run, in the save the first start finds.
constexpr const char* EARLIER_LEVEL = "lvl_05";
constexpr const char* LEVEL_SCENE = "scenes/levels/Level01";
constexpr const char* LEVEL = "lvl_01";
constexpr const char* OTHER_LEVEL = "lvl_02";
// The level is won at about step 1350 and the recording lets go of its last key at step 1434; the
// studio follows.
constexpr int REPLAY_FRAMES = 1800;
constexpr int STUDIO_FRAMES = 30;
// Level 02 is won at about step 2230; the recording lets go of its last key at step 2262.
constexpr int LEVEL02_FRAMES = 2600;
// Level 03 is won at about step 1560, once the geyser has shot the wolf up onto the ledge and the
// boulder rolled off it has thrown the sheep over the wall; the recording lets go of its last key at
// step 1704.
constexpr const char* LEVEL03_RECORDING = "replay/level03_complete.jsonl";
constexpr const char* LEVEL03_SCENE = "scenes/levels/Level03";
constexpr const char* LEVEL03 = "lvl_03";
constexpr int LEVEL03_FRAMES = 2100;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game's executable on `args` with `user_dir` as its per-user folder, its output in
// `log_path`; answers the exit code, or -1 when it did not start or did not end by itself.
int run_game(const std::vector<std::string>& args, const std::string& user_dir, const std::string& log_path) {
    const pid_t child = testing_support::spawn_game(args, user_dir, log_path);
    if (child < 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The game's process-wide state is left as a fresh start finds it, whatever the test's outcome.
class GoldenReplay : public testing::Test {
protected:
    void SetUp() override { forget_progress(); }
    void TearDown() override {
        engine::UserData::set_root_for_tests("");
        forget_progress();
    }
    static void forget_progress() {
        OriginalProgress::reset_for_tests();
        SaveFiles::reset_for_tests();
        woolbane::GameLocalization::reset_for_tests();
    }

    // The first start: a recording from the level's entry to the win, and on into the studio.
    void play(const char* scene, const char* recording, int frames, const char* level) {
        const std::string log_path = user.file("replay.log");
        const int exit_code = run_game({"--headless", "--fixed-step", "--frames", std::to_string(frames), "--scene", scene,
                                        "--replay", testing_support::fixture(recording), "--content-root", content},
                                       user.path(), log_path);
        const std::string log = read_file(log_path);
        ASSERT_EQ(exit_code, 0) << log;
        EXPECT_THAT(log, testing::HasSubstr("Ran " + std::to_string(frames) + " frames"));
        EXPECT_THAT(log, testing::HasSubstr(std::string("Level complete: ") + level)) << log;
    }

    // The autosave's completed levels, read and checked as the game reads them.
    json saved_wins() {
        engine::UserData::set_root_for_tests(user.path());
        const json autosave = SaveFiles::read_slot(SaveFiles::AUTO_SLOT);
        EXPECT_FALSE(autosave.empty()) << read_file(user.file(SaveFiles::AUTOSAVE_FILE));
        if (autosave.empty()) return json::object();
        EXPECT_EQ(autosave.value("level", ""), "studio");
        return autosave.at("progress").at("completed_levels");
    }

    // The second start, into the studio on the same user folder, as the executable starts: the wins
    // are nowhere but in the file.
    void start_in_studio() {
        std::string error;
        const auto options = engine::Application::parse_options(
            {"--headless", "--fixed-step", "--frames", std::to_string(STUDIO_FRAMES), "--scene", SaveFiles::STUDIO_SCENE,
             "--content-root", content},
            error);
        ASSERT_TRUE(options) << error;
        engine::Application app(woolbane::register_game_classes, {}, woolbane::create_game_singletons);
        ASSERT_EQ(app.run(*options), 0);
    }

    // What the studio's status line says with the wolf on the mat in front of a door.
    std::string studio_status_before(const char* door) {
        engine::ResourceFS::init(content);
        engine::ClassRegistry& classes = engine::ClassRegistry::instance();
        engine::register_module_classes(classes);
        woolbane::register_game_classes(classes);
        engine::SceneTree tree;
        tree.set_fixed_step(true);
        tree.set_current_scene(engine::SceneLoader::load(SaveFiles::STUDIO_SCENE, &classes));
        engine::Node* studio = tree.current_scene();
        std::string text = "(no studio)";
        if (studio) {
            auto* wolf = studio->get_node_as<woolbane::TovikController>("Player");
            auto* door_node = studio->get_node_as<engine::Node3D>(door);
            auto* status = studio->get_node_as<woolbane::StudioDoorStatus>(woolbane::StudioDoorStatus::NODE_NAME);
            if (wolf && door_node && status) {
                tree.run_frames(2);
                wolf->set_global_position(door_node->global_position() + engine::Vec3(0.0f, 0.05f, 1.5f));
                tree.run_frames(3);
                text = status->text();
            } else {
                text = "(no wolf, door or status line)";
            }
        }
        tree.set_current_scene(nullptr);
        engine::ResourceFS::shutdown();
        return text;
    }

    // A save of the studio made before this run, with one level won.
    void save_earlier_win(const char* level) {
        engine::UserData::set_root_for_tests(user.path());
        OriginalProgress::complete_level(level);
        ASSERT_EQ(SaveFiles::write_slot(SaveFiles::AUTO_SLOT, {{"version", 1}, {"level", "studio"},
                                                               {"checkpoint", {{"index", -1}, {"position", {0, 0, 4}},
                                                                               {"facing", 0.0}, {"camera", {0, 0, 0}}}},
                                                               {"progress", OriginalProgress::snapshot()},
                                                               {"resume_checkpoint", json::object()},
                                                               {"studio_arrivals", json::array()}}),
                  woolbane::SaveError::OK);
        engine::UserData::set_root_for_tests("");
        forget_progress();
    }

    testing_support::TempDir user;
    const std::string content = testing_support::source_dir();
};

TEST_F(GoldenReplay, TheRecordedVisitWinsLevel01OnTopOfAnEarlierWinAndASecondStartReadsBothAndShowsTheDoorAsWon) {
    save_earlier_win(EARLIER_LEVEL);
    play(LEVEL_SCENE, RECORDING, REPLAY_FRAMES, LEVEL);
    const json completed = saved_wins();
    EXPECT_EQ(completed.value(LEVEL, false), true) << completed.dump();
    EXPECT_EQ(completed.value(EARLIER_LEVEL, false), true) << completed.dump();
    EXPECT_FALSE(completed.contains(OTHER_LEVEL)) << completed.dump();
    forget_progress();

    start_in_studio();
    EXPECT_TRUE(OriginalProgress::is_completed(LEVEL));
    EXPECT_TRUE(OriginalProgress::is_completed(EARLIER_LEVEL));
    EXPECT_FALSE(OriginalProgress::is_completed(OTHER_LEVEL));
    EXPECT_EQ(OriginalProgress::extracted_sheep_count(), 2);

    // Level 01's door reads as won, level 02's as still to do.
    EXPECT_EQ(studio_status_before("Level01Door"), "Nivel 1: Completado");
    EXPECT_EQ(studio_status_before("Level02Door"), "Nivel 2: Sin completar");
}

TEST_F(GoldenReplay, TheRecordedVisitWinsLevel02FromAFreshStart) {
    play(LEVEL02_SCENE, LEVEL02_RECORDING, LEVEL02_FRAMES, OTHER_LEVEL);
    const json completed = saved_wins();
    EXPECT_EQ(completed.value(OTHER_LEVEL, false), true) << completed.dump();
    EXPECT_FALSE(completed.contains(LEVEL)) << completed.dump();
    forget_progress();

    start_in_studio();
    EXPECT_TRUE(OriginalProgress::is_completed(OTHER_LEVEL));
    EXPECT_EQ(OriginalProgress::extracted_sheep_count(), 1);
}

TEST_F(GoldenReplay, TheRecordedVisitWinsLevel03ByThrowingTheSheepOverTheWallFromTheSeesaw) {
    play(LEVEL03_SCENE, LEVEL03_RECORDING, LEVEL03_FRAMES, LEVEL03);
    const json completed = saved_wins();
    EXPECT_EQ(completed.value(LEVEL03, false), true) << completed.dump();
    EXPECT_FALSE(completed.contains(LEVEL)) << completed.dump();
    EXPECT_FALSE(completed.contains(OTHER_LEVEL)) << completed.dump();
}

}  // namespace
