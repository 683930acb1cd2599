// Application: option parsing, start-up, the frame loop and the orderly shutdown of the woolbane
// executable.
#include "engine/app/application.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/platform_modules.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/io/resource_fs.h"
#include "engine/platform/platform.h"
#include "engine/platform/user_args.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::optional<int> parse_int(std::string_view text, int min, int max) {
    int v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < min || v > max) return std::nullopt;
    return v;
}

// The first scene named in config/project.json; empty (with a warning) when it cannot be read.
std::string configured_first_scene() {
    auto text = ResourceFS::read_text(Application::PROJECT_FILE);
    if (!text) {
        Log::warning(std::string("Settings file '") + Application::PROJECT_FILE + "' not found");
        return {};
    }
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::warning(std::string("Settings file '") + Application::PROJECT_FILE + "' is malformed");
        return {};
    }
    auto it = doc.find("first_scene");
    if (it == doc.end() || !it->is_string() || it->get<std::string>().empty()) {
        Log::warning(std::string("Settings file '") + Application::PROJECT_FILE + "': field 'first_scene' must be a scene path");
        return {};
    }
    return it->get<std::string>();
}

bool is_scene_file_on_disk(const std::string& path) {
    std::error_code ec;
    return path.size() > 5 && path.ends_with(".json") && fs::is_regular_file(path, ec);
}

std::string executable_dir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    return ec ? std::string() : exe.parent_path().string();
}
}  // namespace

Application::Application(RegisterClasses register_classes) : register_classes_(std::move(register_classes)) {}

std::optional<AppOptions> Application::parse_options(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            o.user_args.insert(o.user_args.end(), args.begin() + long(i) + 1, args.end());
            break;
        }
        if (UserArgs::is_user_flag(a)) {
            o.user_args.push_back(a);
            continue;
        }
        if (a == "--headless") { o.headless = true; continue; }
        if (a == "--fixed-step") { o.fixed_step = true; continue; }

        // Options with a value: "--name value" or "--name=value".
        std::string name = a, value;
        bool has_value = false;
        if (auto eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            has_value = true;
        }
        static const char* valued[] = {"--scene", "--frames", "--screenshot", "--record", "--replay",
                                       "--content-root", "--width", "--height"};
        if (std::find_if(std::begin(valued), std::end(valued), [&](const char* v) { return name == v; }) == std::end(valued)) {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
        if (!has_value) {
            if (i + 1 >= args.size()) {
                error = "option '" + name + "' needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }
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
    return o;
}

std::string Application::find_content_root(const std::vector<std::string>& start_dirs) {
    for (const auto& start : start_dirs) {
        if (start.empty()) continue;
        std::error_code ec;
        fs::path dir = fs::absolute(start, ec);
        if (ec) continue;
        for (;;) {
            if (fs::is_regular_file(dir / PROJECT_FILE, ec)) return dir.string();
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
        Log::info("Usage: woolbane [--headless] [--scene PATH] [--frames N] [--fixed-step] [--screenshot FILE] "
                  "[--record FILE] [--replay FILE] [--content-root DIR] [--width W] [--height H] [-- user args]");
        return 2;
    }
    if (options->content_root.empty()) {
        std::error_code ec;
        options->content_root = find_content_root({executable_dir(argc > 0 ? argv[0] : nullptr), fs::current_path(ec).string()});
        if (options->content_root.empty()) {
            Log::warning(std::string("No folder with '") + PROJECT_FILE + "' found; using the current folder as content root");
            options->content_root = fs::current_path(ec).string();
        }
    }
    return run(*options);
}

int Application::run(const AppOptions& options) {
    // Fixed-step, recorded and replayed runs must come out the same every time: the default random
    // stream starts from the same seed instead of the clock.
    if (options.fixed_step || !options.record.empty() || !options.replay.empty()) Rng::set_global_seed(Rng::DEFAULT_SEED);
    Platform::set_headless(options.headless);
    UserArgs::set(options.user_args);
    if (!ResourceFS::init(options.content_root)) {
        Log::error("Content root '" + options.content_root + "' cannot be mounted");
        return 1;
    }

    ClassRegistry& registry = ClassRegistry::instance();
    register_module_classes(registry);
    if (register_classes_) register_classes_(registry);

    auto tree = std::make_unique<SceneTree>();
    SceneTree::set_instance(tree.get());
    tree->set_fixed_step(options.fixed_step);

    std::vector<std::unique_ptr<AppModule>> modules = create_platform_modules(options);
    std::stable_sort(modules.begin(), modules.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
    size_t started = 0;
    bool start_failed = false;
    for (; started < modules.size(); ++started) {
        if (!modules[started]->init(*tree, options)) {
            Log::error(std::string("Module '") + modules[started]->name() + "' failed to start");
            start_failed = true;
            break;
        }
    }

    int exit_code = 1;
    if (!start_failed) {
        std::string scene_path = options.scene.empty() ? configured_first_scene() : options.scene;
        std::unique_ptr<Node> scene;
        if (!scene_path.empty())
            scene = is_scene_file_on_disk(scene_path) ? SceneLoader::load_file(scene_path) : SceneLoader::load(scene_path);
        if (scene) tree->set_current_scene(std::move(scene));
        else Log::warning("Starting with an empty scene tree" + (scene_path.empty() ? std::string() : " ('" + scene_path + "' did not load)"));

        tree->render_hook = [&](double) {
            for (auto& m : modules) m->present(*tree);
        };

        double last = Clock::monotonic_seconds();
        for (;;) {
            if (options.frames >= 0 && tree->frame_count() >= uint64_t(options.frames)) break;
            bool quit = false;
            for (auto& m : modules) m->poll_events(*tree, quit);
            if (quit) break;
            double now = Clock::monotonic_seconds();
            double delta = now - last;
            last = now;
            if (options.fixed_step) tree->advance_fixed();
            else tree->advance(delta);
            if (tree->quit_requested()) break;
            if (!options.fixed_step) {
                // No display to pace the loop, or a display without vertical sync: hold it near 60
                // frames per second headless, and below WINDOWED_FRAME_CAP in a window.
                const double pace = options.headless ? HEADLESS_FRAME_SECONDS : 1.0 / WINDOWED_FRAME_CAP;
                double spent = Clock::monotonic_seconds() - now;
                if (spent < pace) std::this_thread::sleep_for(std::chrono::duration<double>(pace - spent));
            }
        }
        for (auto& m : modules) m->finish(*tree, options);
        Log::info("Ran " + std::to_string(tree->frame_count()) + " frames, " + std::to_string(tree->physics_step_count()) +
                  " physics steps");
        exit_code = tree->exit_code();
        tree->render_hook = nullptr;
    }

    // The scene goes before the modules that draw and play it.
    tree.reset();
    SceneTree::set_instance(nullptr);
    for (size_t i = started; i-- > 0;) modules[i]->shutdown();
    modules.clear();
    ResourceFS::shutdown();
    return exit_code;
}

}  // namespace engine
