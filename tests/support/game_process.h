#pragma once
// The game's own executable started by a test: headless arguments, a per-user folder of the test's
// own, and its output in a log file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

// Starts the game on `args` with `user_dir` as its per-user folder (WOOLBANE_USER_DIR) and the rest
// of the test's environment, standard output and errors going to `log_path`. The child's process id,
// or -1 when it could not be started.
inline pid_t spawn_game(std::vector<std::string> args, const std::string& user_dir, const std::string& log_path) {
    const std::string program = std::string(WOOLBANE_BINARY_DIR) + "/woolbane";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string user_key = "WOOLBANE_USER_DIR=";
    std::vector<std::string> env_text{user_key + user_dir};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind(user_key, 0) != 0) env_text.emplace_back(*e);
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
    return spawned == 0 ? child : -1;
}

}  // namespace testing_support
