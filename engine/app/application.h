#pragma once
// Application: the woolbane executable's run. Parses the options, mounts the content, registers the
// node types, creates the scene tree and the platform modules, loads the first scene and runs the
// frame loop until quit or --frames.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/app_module.h"

namespace engine {

class ClassRegistry;

class Application {
public:
    using RegisterClasses = std::function<void(ClassRegistry&)>;
    static constexpr const char* PROJECT_FILE = "config/project.json";
    static constexpr int MAX_WINDOW_SIZE = 16384;
    static constexpr double HEADLESS_FRAME_SECONDS = 1.0 / 60.0;   // frame pacing with no display
    static constexpr double WINDOWED_FRAME_CAP = 240.0;             // frames per second at most in a window

    explicit Application(RegisterClasses register_classes = {});

    // Parses the program arguments (without argv[0]); nullopt with `error` set on a bad option.
    static std::optional<AppOptions> parse_options(const std::vector<std::string>& args, std::string& error);
    // The nearest folder holding config/project.json, searched upward from each start folder in turn;
    // empty when none has it.
    static std::string find_content_root(const std::vector<std::string>& start_dirs);

    int run(int argc, char** argv);
    int run(const AppOptions& options);

private:
    RegisterClasses register_classes_;
};

}  // namespace engine
