#pragma once
// Application: the woolbane executable's run. Parses the options, checks what the run needs (content,
// first scene, a display), mounts the content, registers the node types, creates the scene tree and
// the platform modules, loads the first scene and runs the frame loop until the window closes, the
// game quits, --frames is reached or SIGINT/SIGTERM arrives; then shuts everything down in order.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/app_module.h"
#include "engine/scene/scene_tree.h"

namespace engine {

class ClassRegistry;

class Application {
public:
    using RegisterClasses = std::function<void(ClassRegistry&)>;
    using CreateModules = std::function<std::vector<std::unique_ptr<AppModule>>(const AppOptions&)>;
    // Runs as soon as the content root is mounted, before anything else reads a resource; the nodes
    // it returns become the tree's first singletons.
    using CreateSingletons = std::function<std::vector<std::unique_ptr<Node>>()>;

    static constexpr const char* PROJECT_FILE = "config/project.json";
    static constexpr int MAX_WINDOW_SIZE = 16384;
    // The run could not start (no content, no first scene, no display, a module failed) or an output
    // it was asked for (a screenshot) was not written.
    static constexpr int EXIT_FAILED = 1;
    static constexpr int EXIT_USAGE = 2;          // a bad command line
    static constexpr int EXIT_SIGNAL_BASE = 128;  // a run ended by a signal exits with 128 + its number
    static constexpr double HEADLESS_FRAME_SECONDS = 1.0 / 60.0;   // frame pacing with no display
    static constexpr double WINDOWED_FRAME_CAP = 240.0;             // frames per second at most in a window
    // While the window is minimised or hidden nothing is drawn and a frame lasts this long: as long as
    // a frame can be without dropping game time.
    static constexpr double HIDDEN_FRAME_SECONDS = SceneTree::MAX_STEPS_PER_FRAME * SceneTree::PHYSICS_DELTA;

    // The modules default to the platform's own (window and renderer, input, audio).
    explicit Application(RegisterClasses register_classes = {}, CreateModules create_modules = {},
                         CreateSingletons create_singletons = {});

    // Parses the program arguments (without argv[0]); nullopt with `error` set on a bad command line.
    static std::optional<AppOptions> parse_options(const std::vector<std::string>& args, std::string& error);
    // The usage text: every option with what it does, one per line.
    static std::string usage();
    // The nearest folder holding config/project.json, searched upward from each start folder in turn;
    // empty when none has it.
    static std::string find_content_root(const std::vector<std::string>& start_dirs);

    // Exit code: the game's own (0 when it just ends), EXIT_USAGE, EXIT_FAILED, or EXIT_SIGNAL_BASE +
    // the signal that stopped it.
    int run(int argc, char** argv);
    int run(const AppOptions& options);

private:
    RegisterClasses register_classes_;
    CreateModules create_modules_;
    CreateSingletons create_singletons_;

    // With the first scene in the tree, before the first frame: each module finishes its start
    // (false, said why, fails the run).
    static bool prepare_modules(SceneTree& tree, std::vector<std::unique_ptr<AppModule>>& modules);
    // Frames until the run ends, then the modules' finish; the run's exit code.
    int run_frames(SceneTree& tree, std::vector<std::unique_ptr<AppModule>>& modules, const AppOptions& options);
};

}  // namespace engine
