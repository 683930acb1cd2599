// Application: option parsing, the start-up checks, the frame loop and the orderly shutdown of the
// woolbane executable.
#include "engine/app/application.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/platform_modules.h"
#include "engine/app/stop_signals.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/platform/platform.h"
#include "engine/platform/user_args.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Turns a command line into options, then takes one run of the game from mounted content to exit
// code. The option table drives both the parser and the usage text. Start-up goes in a fixed
// order: content, singletons, first scene path, classes, tree, modules, scene. The frame loop then
// polls the modules, advances the tree, which draws through a hook, and sleeps off spare time.
// Whatever the outcome, what was started is taken down before run returns, the tree ahead of the
// modules and the content last.
struct OptionInfo {
    const char* name;
    const char* value;   // what the value stands for; nullptr for a flag
    const char* help;
};

// Every option of the command line, in the order the usage lists them.
constexpr OptionInfo OPTIONS[] = {
    {"--headless", nullptr, "no window, no GL, no audio device (what the tests use)"},
    {"--scene", "PATH", "start in this scene (extension-less, e.g. scenes/levels/Level01); default: first_scene in config/project.json"},
    {"--frames", "N", "quit after N frames"},
    {"--fixed-step", nullptr, "every frame advances exactly one physics step (repeatable runs)"},
    {"--screenshot", "FILE", "write a PNG of the last frame (needs a window: SDL_VIDEODRIVER=offscreen draws without a display)"},
    {"--record", "FILE", "record the input of the run"},
    {"--replay", "FILE", "feed a recording back at the same physics steps"},
    {"--content-root", "DIR", "the folder holding assets/, scenes/, shaders/ and config/"},
    {"--width", "W", "the window's width in pixels (default 1280)"},
    {"--height", "H", "the window's height in pixels (default 720)"},
    {"--help", nullptr, "print this and exit"},
};

// The game's own arguments, passed through to it untouched (UserArgs).
constexpr OptionInfo GAME_ARGUMENTS[] = {
    {"--touch-controls", nullptr, "show the on-screen touch controls and play by touch"},
    {"--enable-updates", nullptr, "look for content updates at start-up"},
    {"--updates-test-config=", "FILE", "read the update server settings from this file (debug builds only)"},
};

// Matches whole names only, so an abbreviation such as "--head" is unknown. The pointer leads into
// the static table and never needs freeing.
const OptionInfo* find_option(std::string_view name) {
    for (const OptionInfo& o : OPTIONS)
        if (name == o.name) return &o;
    return nullptr;
}

// The entire text must be a number within [min, max]. from_chars stops at the first character that
// does not fit, so the end pointer tells "60" from "60s"; empty text and values too large for an
// int come back as error codes.
std::optional<int> parse_int(std::string_view text, int min, int max) {
    int v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < min || v > max) return std::nullopt;
    return v;
}

// The first scene named in config/project.json; empty (with an error) when it cannot be read.
std::string configured_first_scene() {
    auto text = ResourceFS::read_text(Application::PROJECT_FILE, DataLimits::MANIFEST_BYTES);
    if (!text) {
        Log::error(std::string("Settings file '") + Application::PROJECT_FILE + "' not found");
        return {};
    }
    const std::optional<nlohmann::json> doc = JsonAccess::parse_quietly(*text, nullptr, DataLimits::MANIFEST_BYTES);
    if (!doc || !doc->is_object()) {
        Log::error(std::string("Settings file '") + Application::PROJECT_FILE + "' is malformed");
        return {};
    }
    // The order of the tests matters: the field must exist before its type is read, and
    // get<std::string> throws on any other type.
    auto it = doc->find("first_scene");
    if (it == doc->end() || !it->is_string() || it->get<std::string>().empty()) {
        Log::error(std::string("Settings file '") + Application::PROJECT_FILE + "': field 'first_scene' must be a scene path");
        return {};
    }
    return it->get<std::string>();
}

// True for a plain .json file reached by its path, which bypasses the content lookup. The length
// test demands at least one character before the ending, and the error code overload reports
// trouble as false instead of throwing.
bool is_scene_file_on_disk(const std::string& path) {
    std::error_code ec;
    return path.size() > 5 && path.ends_with(".json") && fs::is_regular_file(path, ec);
}

// Follows the system's link to the running program where there is one, and otherwise makes argv[0]
// absolute against the current folder. Empty when both fail; find_content_root skips an empty
// entry.
std::string executable_dir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Looks at the disk directly, so it works before anything is mounted.
bool holds_content(const std::string& root) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(root) / Application::PROJECT_FILE, ec);
}

// The scene the run starts in, resolved against the mounted content; empty (with an error) when
// there is none.
std::string first_scene(const AppOptions& options) {
    // The settings file is read only when no scene was named, so a named scene starts even if the
    // file's first_scene is unusable.
    const std::string path = options.scene.empty() ? configured_first_scene() : options.scene;
    if (path.empty()) return {};
    if (!is_scene_file_on_disk(path) && !SceneLoader::resolve(path)) {
        Log::error("Scene '" + path + "' not found in the content at '" + options.content_root + "'");
        return {};
    }
    return path;
}

// How long a frame lasts at least. A hidden window's frames are long and draw nothing. Otherwise
// there is no display to pace the loop, or a display without vertical sync: hold it near 60 frames
// per second headless and below WINDOWED_FRAME_CAP in a window. Fixed-step runs go as fast as they can.
double frame_seconds(const AppOptions& options, bool drawing) {
    // Tested first, so hidden windows slow down even a fixed-step run.
    if (!drawing) return Application::HIDDEN_FRAME_SECONDS;
    if (options.fixed_step) return 0.0;
    return options.headless ? Application::HEADLESS_FRAME_SECONDS : 1.0 / Application::WINDOWED_FRAME_CAP;
}
}  // namespace

// Without a module factory the platform's own modules are used. The other two callbacks may stay
// empty; run tests them before calling.
Application::Application(RegisterClasses register_classes, CreateModules create_modules, CreateSingletons create_singletons)
    : register_classes_(std::move(register_classes)),
      create_modules_(create_modules ? std::move(create_modules) : CreateModules(create_platform_modules)),
      create_singletons_(std::move(create_singletons)) {}

// Reads the arguments from left to right and gives up at the first bad one, with the reason in
// error. It touches neither files nor global state. A value option given twice keeps its last
// value.
std::optional<AppOptions> Application::parse_options(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Everything behind the separator goes to the game unread, even words such as "--frames"
        // that are options here.
        if (a == "--") {
            o.user_args.insert(o.user_args.end(), args.begin() + long(i) + 1, args.end());
            break;
        }
        // Checked before the name is split at "=", so the game receives the argument whole.
        if (UserArgs::is_user_flag(a)) {
            o.user_args.push_back(a);
            continue;
        }
        // "--name", "--name value" or "--name=value".
        std::string name = a, value;
        bool has_value = false;
        // Splits at the first "=" only, so a value may contain more of them: "--scene=a=b" gives
        // the value "a=b". An argument without leading dashes is left whole and then fails the
        // table lookup.
        if (auto eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            has_value = true;
        }
        const OptionInfo* option = find_option(name);
        if (!option) {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
        if (!option->value) {
            if (has_value) {
                error = "option '" + name + "' takes no value";
                return std::nullopt;
            }
            // Asking for help does not end the parsing, so a bad option further along is still
            // reported as an error.
            if (name == "--headless") o.headless = true;
            else if (name == "--fixed-step") o.fixed_step = true;
            else if (name == "--help") o.help = true;
            continue;
        }
        if (!has_value) {
            if (i + 1 >= args.size()) {
                error = "option '" + name + "' needs a value";
                return std::nullopt;
            }
            // Advancing i here consumes the next argument as the value, whatever it looks like, so
            // the loop does not read it again as an option.
            value = args[++i];
        }
        // Numeric options come before the test for an empty value, because parse_int already
        // rejects empty text and the message can then name the expected range or kind.
        if (name == "--frames") {
            auto n = parse_int(value, 0, 1'000'000'000);
            if (!n) { error = "--frames needs a whole number of frames, not '" + value + "'"; return std::nullopt; }
            o.frames = *n;
        } else if (name == "--width" || name == "--height") {
            auto n = parse_int(value, 1, MAX_WINDOW_SIZE);
            if (!n) { error = name + " needs a size from 1 to " + std::to_string(MAX_WINDOW_SIZE) + ", not '" + value + "'"; return std::nullopt; }
            (name == "--width" ? o.window_width : o.window_height) = *n;
        } else if (value.empty()) {
            error = "option '" + name + "' needs a value";
            return std::nullopt;
        } else if (name == "--scene") {
            o.scene = value;
        } else if (name == "--screenshot") {
            o.screenshot = value;
        } else if (name == "--record") {
            o.record = value;
        } else if (name == "--replay") {
            o.replay = value;
        } else if (name == "--content-root") {
            o.content_root = value;
        }
    }
    // Checked after the loop, so the conflict is found in whichever order the two options were
    // given.
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window and --headless draws nothing; drop --headless (SDL_VIDEODRIVER=offscreen draws without a display)";
        return std::nullopt;
    }
    return o;
}

std::string Application::usage() {
    std::string text = "Usage: woolbane [options] [-- game arguments]\nOptions:";
    for (const OptionInfo& o : OPTIONS) {
        std::string left = std::string(o.name) + (o.value ? std::string(" ") + o.value : std::string());
        // Pads the left column to 22 characters but keeps at least two spaces: "--content-root
        // DIR" (18) is filled up to 22, while "--updates-test-config=FILE" (26) below grows to 28.
        left.resize(std::max<size_t>(left.size() + 2, 22), ' ');
        text += "\n  " + left + o.help;
    }
    text += "\nGame arguments (also accepted after --):";
    for (const OptionInfo& o : GAME_ARGUMENTS) {
        // No space is put in between here, as a game argument that takes a value already carries
        // the "=" in its name.
        std::string left = std::string(o.name) + (o.value ? std::string(o.value) : std::string());
        left.resize(std::max<size_t>(left.size() + 2, 22), ' ');
        text += "\n  " + left + o.help;
    }
    return text;
}

// Climbs from each start folder to the root of the file system and returns the first folder that
// holds the project file. The order of the list decides: a match far above the first start beats
// one right in the second. Empty when none matches.
std::string Application::find_content_root(const std::vector<std::string>& start_dirs) {
    for (const auto& start : start_dirs) {
        if (start.empty()) continue;
        std::error_code ec;
        fs::path dir = fs::absolute(start, ec);
        if (ec) continue;
        for (;;) {
            if (fs::is_regular_file(dir / PROJECT_FILE, ec)) return dir.string();
            // The root folder is its own parent, so without this test the climb would never end.
            if (!dir.has_parent_path() || dir.parent_path() == dir) break;
            dir = dir.parent_path();
        }
    }
    return {};
}

int Application::run(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::string error;
    auto options = parse_options(args, error);
    if (!options) {
        Log::error("Command line: " + error);
        Log::info(usage());
        return EXIT_USAGE;
    }
    if (options->help) {
        Log::info(usage());
        return 0;
    }
    // Searched for only when the option is absent. The program's folder comes before the current
    // one, so a build inside a source tree finds its content from wherever it is started.
    if (options->content_root.empty()) {
        std::error_code ec;
        const std::string here = fs::current_path(ec).string();
        const std::string program_dir = executable_dir(argc > 0 ? argv[0] : nullptr);
        options->content_root = find_content_root({program_dir, here});
        if (options->content_root.empty()) {
            Log::error(std::string("No game content: no folder holding '") + PROJECT_FILE + "' in or above '" + here +
                       "' or '" + program_dir + "'; name one with --content-root DIR");
            return EXIT_FAILED;
        }
    }
    return run(*options);
}

// Before the tree exists, a failure leaves through an early return or stop_before_start. From the
// tree on there is no early return: exit_code starts as a failure, and every path runs through the
// shutdown at the end.
int Application::run(const AppOptions& options) {
    // From here on SIGINT and SIGTERM end the run at the next frame, through the shutdown below.
    StopSignals stop_signals;
    // Fixed-step, recorded and replayed runs must come out the same every time: the default random
    // stream starts from the same seed instead of the clock.
    if (options.fixed_step || !options.record.empty() || !options.replay.empty()) Rng::set_global_seed(Rng::DEFAULT_SEED);
    // Set before the singletons, modules and scene are made, so all of them can already read the
    // mode and the game's arguments.
    Platform::set_headless(options.headless);
    UserArgs::set(options.user_args);
    if (!holds_content(options.content_root)) {
        Log::error("No game content in '" + options.content_root + "': '" + PROJECT_FILE + "' is missing");
        return EXIT_FAILED;
    }
    if (!ResourceFS::init(options.content_root)) {
        Log::error("Content root '" + options.content_root + "' cannot be mounted");
        return EXIT_FAILED;
    }
    // The singletons come first: an installed content pack is mounted before anything beyond
    // config/ is read, the first scene included.
    std::vector<std::unique_ptr<Node>> singletons;
    if (create_singletons_) singletons = create_singletons_();
    // Destroys the singletons while the content is still mounted, then unmounts it. It returns the
    // failure code, so a caller can leave in one statement.
    const auto stop_before_start = [&] {
        singletons.clear();
        ResourceFS::shutdown();
        return EXIT_FAILED;
    };
    const std::string scene_path = first_scene(options);
    if (scene_path.empty()) return stop_before_start();
    if (!options.headless && !Platform::has_display()) {
        Log::error("No display to open a window on (DISPLAY is not set): run with --headless, or with "
                   "SDL_VIDEODRIVER=offscreen to draw without a display");
        return stop_before_start();
    }

    // Each run knows exactly the engine's node types and the game's, however many ran before it.
    ClassRegistry& registry = ClassRegistry::instance();
    registry = ClassRegistry();
    register_module_classes(registry);
    if (register_classes_) register_classes_(registry);

    auto tree = std::make_unique<SceneTree>();
    // The instance is set before any singleton, module or scene joins the tree, so code run on
    // entry can already look it up.
    SceneTree::set_instance(tree.get());
    tree->set_fixed_step(options.fixed_step);
    // Ownership moves to the tree; the vector is left holding null pointers.
    for (std::unique_ptr<Node>& singleton : singletons) tree->add_singleton(std::move(singleton));

    std::vector<std::unique_ptr<AppModule>> modules = create_modules_(options);
    // Modules start in ascending order(). The stable sort keeps the order of creation among
    // equals, so start-up is the same on every run.
    std::stable_sort(modules.begin(), modules.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
    // Counts the modules whose init succeeded. If the second of three fails, started stays 1 and
    // only the first is shut down.
    size_t started = 0;
    bool start_failed = false;
    for (; started < modules.size(); ++started) {
        if (!modules[started]->init(*tree, options)) {
            Log::error(std::string("Module '") + modules[started]->name() + "' failed to start");
            start_failed = true;
            break;
        }
    }

    int exit_code = EXIT_FAILED;
    if (!start_failed) {
        // Repeats the choice first_scene made when it checked the path: a file on disk is loaded
        // directly, anything else through the content.
        std::unique_ptr<Node> scene =
            is_scene_file_on_disk(scene_path) ? SceneLoader::load_file(scene_path) : SceneLoader::load(scene_path);
        if (!scene) {
            Log::error("Scene '" + scene_path + "' did not load");
        } else {
            tree->set_current_scene(std::move(scene));
            // Modules are prepared only once the scene is current. If one refuses, exit_code keeps
            // its failure value and no frame runs.
            if (prepare_modules(*tree, modules)) exit_code = run_frames(*tree, modules, options);
        }
    }

    // The scene goes before the modules that draw and play it.
    tree.reset();
    // Cleared only after the tree is destroyed, so nodes can still find the instance while they
    // are being torn down.
    SceneTree::set_instance(nullptr);
    // Shuts down in reverse order of start. The test comes before the decrement, so the unsigned
    // index ends cleanly at 0 and a count of zero runs nothing.
    for (size_t i = started; i-- > 0;) modules[i]->shutdown();
    modules.clear();
    ResourceFS::shutdown();
    return exit_code;
}

// Stops at the first module that refuses. Modules prepared before it need no undoing here, because
// run shuts down all that were initialised.
bool Application::prepare_modules(SceneTree& tree, std::vector<std::unique_ptr<AppModule>>& modules) {
    for (auto& m : modules) {
        if (m->prepare(tree)) continue;
        Log::error(std::string("Module '") + m->name() + "' failed to start");
        return false;
    }
    return true;
}

// Loops until the frame limit, a signal, a module or the game ends the run, then lets the modules
// finish and picks the exit code.
int Application::run_frames(SceneTree& tree, std::vector<std::unique_ptr<AppModule>>& modules,
                            const AppOptions& options) {
    bool drawing = true;
    // Called by the tree during its own advance. The lambda refers to locals of this function,
    // which is why the hook is removed after the loop.
    tree.render_hook = [&](double) {
        if (drawing)
            for (auto& m : modules) m->present(tree);
    };
    std::optional<int> stopped_by;
    double last = Clock::monotonic_seconds();
    for (;;) {
        // Tested before the frame is run, so N gives exactly N frames and 0 gives none. A negative
        // number means no limit.
        if (options.frames >= 0 && tree.frame_count() >= uint64_t(options.frames)) break;
        if ((stopped_by = StopSignals::requested())) {
            Log::info(std::string("Stopping on ") + StopSignals::name(*stopped_by));
            break;
        }
        bool quit = false;
        for (auto& m : modules) m->poll_events(tree, quit);
        if (quit) break;
        // Asked again after the events of each frame, so a window hidden just now already skips
        // drawing in this one.
        drawing = std::all_of(modules.begin(), modules.end(), [](const auto& m) { return m->visible(); });
        const double now = Clock::monotonic_seconds();
        // Measured from the start of one pass to the start of the next, so the sleep at the end of
        // a frame counts as game time.
        const double delta = now - last;
        last = now;
        if (options.fixed_step) tree.advance_fixed();
        else tree.advance(delta);
        // Leaves before the pacing, so quitting does not wait out the rest of a frame.
        if (tree.quit_requested()) break;
        const double budget = frame_seconds(options, drawing);
        if (Clock::monotonic_seconds() - now < budget) {
            // A frame with time to spare shows what it drew before it rests, not after the next update.
            for (auto& m : modules) m->show_drawn(tree);
            // Measured anew, because showing the picture may itself take time. With a budget of 16
            // ms, 4 ms of update and 2 ms of showing leave 10 ms to sleep; if nothing is left, the
            // sleep is skipped.
            const double rest = budget - (Clock::monotonic_seconds() - now);
            if (rest > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        }
    }
    tree.render_hook = nullptr;
    // The loop may have ended before the last picture was shown, so it is shown here, ahead of
    // finish.
    for (auto& m : modules) m->show_drawn(tree);

    bool written = true;
    // The call stands left of &&, so every module gets to finish even after an earlier one has
    // failed.
    for (auto& m : modules) written = m->finish(tree, options) && written;
    Log::info("Ran " + std::to_string(tree.frame_count()) + " frames, " + std::to_string(tree.physics_step_count()) +
              " physics steps");
    // A signal decides the exit code before anything else. A failed finish only replaces a code of
    // 0, so an error code set by the game itself is kept.
    if (stopped_by) return EXIT_SIGNAL_BASE + *stopped_by;
    if (!written && tree.exit_code() == 0) return EXIT_FAILED;
    return tree.exit_code();
}

}  // namespace engine
