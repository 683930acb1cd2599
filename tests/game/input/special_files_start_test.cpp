// The game's own start with a FIFO where it reads files of the player's: a FIFO for language.cfg
// in the per-user folder, and a FIFO given to --replay. Each used to hang the start for good (and
// SIGTERM no longer ended it); each is now refused at once with one line naming it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/fifo.h"
#include "support/game_process.h"
#include "support/test_paths.h"


namespace {

constexpr auto DEADLINE = std::chrono::seconds(60);   // a loaded sanitizer run starts in a few seconds

struct GameRun {
    bool ended = false;   // by itself, before the deadline
    int exit_code = -1;
    std::string output;
};

// The game headless on `args` with `user_dir` as its per-user folder; killed at the deadline.
GameRun run_game(std::vector<std::string> args, const std::string& user_dir, const std::string& log_path) {
    const pid_t child = testing_support::spawn_game(std::move(args), user_dir, log_path);
    GameRun run;
    if (child < 0) return run;
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > DEADLINE) {
            ::kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.ended = true;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log_path);
    std::ostringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

TEST(SpecialFilesStart, AFifoForLanguageCfgOrTheReplayIsRefusedAtOnce) {
    testing_support::TempDir user;
    testing_support::TempDir work;
    ASSERT_TRUE(testing_support::make_fifo(user.file("language.cfg")));
    const std::vector<std::string> headless = {"--headless", "--fixed-step", "--frames", "3", "--scene", "scenes/hub/Studio",
                                               "--content-root", testing_support::source_dir()};

    const GameRun plain = run_game(headless, user.path(), work.file("plain.log"));
    ASSERT_TRUE(plain.ended) << "the start hung on the FIFO language.cfg";
    EXPECT_EQ(plain.exit_code, 0) << plain.output;
    EXPECT_NE(plain.output.find("UserData: 'language.cfg' is not a regular file; not read"), std::string::npos) << plain.output;

    const std::string fifo = work.file("moves.jsonl");
    ASSERT_TRUE(testing_support::make_fifo(fifo));
    std::vector<std::string> replay = headless;
    replay.insert(replay.end(), {"--replay", fifo});
    const GameRun replayed = run_game(replay, user.path(), work.file("replay.log"));
    ASSERT_TRUE(replayed.ended) << "the start hung on the FIFO recording";
    EXPECT_NE(replayed.output.find("Input recording " + fifo + " is not a regular file; the recording is ignored"),
              std::string::npos)
        << replayed.output;
}

}  // namespace
