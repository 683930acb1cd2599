// The golden replay: a recorded visit to level 01 (tests/fixtures/replay, written by its route
// script), played by the game's own executable headless at a fixed step. The wolf skips the intro,
// goes round the pond, climbs onto the guard's plateau behind Dulo's back, sneaks along the fence to
// the flock, lifts a sheep and carries it into the goal. The level must be won and the win must be in
// the autosave; a second start of the game, into the studio, must read it back from there. A change to
// the wolf, the guard or the sheep that breaks the route fails here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/io/user_data.h"
#include "game/game_singletons.h"
#include "game/register_game_classes.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "support/test_paths.h"

extern char** environ;

namespace {

using nlohmann::json;
using woolbane::OriginalProgress;
using woolbane::SaveFiles;

constexpr const char* RECORDING = "replay/level01_complete.jsonl";
constexpr const char* LEVEL_SCENE = "scenes/levels/Level01";
constexpr const char* LEVEL = "lvl_01";
constexpr const char* OTHER_LEVEL = "lvl_02";
// The level is won at about step 1350 and the recording lets go of its last key at step 1434; the
// studio follows.
constexpr int REPLAY_FRAMES = 1800;
constexpr int STUDIO_FRAMES = 30;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game's executable on `args` with `user_dir` as its per-user folder, its output in
// `log_path`; answers the exit code, or -1 when it did not start or did not end by itself.
int run_game(const std::vector<std::string>& args, const std::string& user_dir, const std::string& log_path) {
    std::string program = std::string(WOOLBANE_BINARY_DIR) + "/woolbane";
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::string user_var = "WOOLBANE_USER_DIR=" + user_dir;
    std::vector<std::string> env_text{user_var};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "WOOLBANE_USER_DIR=", std::strlen("WOOLBANE_USER_DIR=")) != 0) env_text.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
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
    }

    testing_support::TempDir user;
    const std::string content = testing_support::source_dir();
};

TEST_F(GoldenReplay, TheRecordedVisitWinsLevel01AndASecondStartReadsTheWinFromTheAutosave) {
    // The first start: the recording from the level's entry to the win, and on into the studio.
    const std::string log_path = user.file("replay.log");
    const int exit_code = run_game({"--headless", "--fixed-step", "--frames", std::to_string(REPLAY_FRAMES), "--scene",
                                    LEVEL_SCENE, "--replay", testing_support::fixture(RECORDING), "--content-root", content},
                                   user.path(), log_path);
    const std::string log = read_file(log_path);
    ASSERT_EQ(exit_code, 0) << log;
    EXPECT_THAT(log, testing::HasSubstr(std::string("Level complete: ") + LEVEL));
    EXPECT_THAT(log, testing::HasSubstr("Ran " + std::to_string(REPLAY_FRAMES) + " frames"));

    // The autosave, read and checked as the game reads it: the win, kept for the studio.
    engine::UserData::set_root_for_tests(user.path());
    const json autosave = SaveFiles::read_slot(SaveFiles::AUTO_SLOT);
    ASSERT_FALSE(autosave.empty()) << read_file(user.file(SaveFiles::AUTOSAVE_FILE));
    EXPECT_EQ(autosave.value("level", ""), "studio");
    const json& completed = autosave.at("progress").at("completed_levels");
    EXPECT_EQ(completed.value(LEVEL, false), true) << completed.dump();
    EXPECT_FALSE(completed.contains(OTHER_LEVEL)) << completed.dump();
    ASSERT_FALSE(OriginalProgress::is_completed(LEVEL));

    // The second start, into the studio on the same user folder, as the executable starts: the win is
    // nowhere but in the file.
    std::string error;
    const auto options = engine::Application::parse_options(
        {"--headless", "--fixed-step", "--frames", std::to_string(STUDIO_FRAMES), "--scene", SaveFiles::STUDIO_SCENE,
         "--content-root", content},
        error);
    ASSERT_TRUE(options) << error;
    engine::Application app(woolbane::register_game_classes, {}, woolbane::create_game_singletons);
    ASSERT_EQ(app.run(*options), 0);
    EXPECT_TRUE(OriginalProgress::is_completed(LEVEL));
    EXPECT_FALSE(OriginalProgress::is_completed(OTHER_LEVEL));
    EXPECT_EQ(OriginalProgress::extracted_sheep_count(), 1);
}

}  // namespace
