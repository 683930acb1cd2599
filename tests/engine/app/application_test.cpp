// The executable's options, its start-up errors, a headless fixed-step run, ending a run by signal,
// frames of a hidden window, and the window that opens on a thread of its own at a windowed start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/sdl_thread.h"
#include "engine/platform/platform.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/node3d.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

std::string fixture_content() { return testing_support::fixture("scene/content"); }

// Runs the executable's entry point on `args` as the command line.
int run_command_line(std::vector<std::string> args, Application app = Application()) {
    args.insert(args.begin(), "woolbane");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app.run(int(argv.size()), argv.data());
}

// The fixture level's "Recorder" node: raises `signal` during the update of frame `at_frame`.
class SignalRaiser : public Node3D {
public:
    static inline int signal = 0;
    static inline int at_frame = 0;
    void process(double) override {
        if (++frames_ == at_frame) std::raise(signal);
    }

private:
    int frames_ = 0;
};

// A window that the test hides for some frames. It counts what it drew and writes down, frame by
// frame, when it was asked to draw ('d') and to show what it drew ('s').
class FakeWindow : public AppModule {
public:
    FakeWindow(std::set<uint64_t> hidden_frames, bool finish_result, int& presents, std::string* calls = nullptr)
        : hidden_frames_(std::move(hidden_frames)), finish_result_(finish_result), presents_(presents), calls_(calls) {}
    const char* name() const override { return "fake window"; }
    void poll_events(SceneTree& tree, bool&) override {
        frame_ = tree.frame_count();
        if (calls_) *calls_ += ' ';
    }
    void present(SceneTree&) override {
        ++presents_;
        if (calls_) *calls_ += 'd';
    }
    void show_drawn(SceneTree&) override {
        if (calls_) *calls_ += 's';
    }
    bool visible() const override { return !hidden_frames_.contains(frame_); }
    bool finish(SceneTree&, const AppOptions&) override {
        if (calls_) *calls_ += 'f';
        return finish_result_;
    }

private:
    std::set<uint64_t> hidden_frames_;
    bool finish_result_;
    int& presents_;
    std::string* calls_;
    uint64_t frame_ = 0;
};

}  // namespace

TEST(ApplicationOptions, ParsesEveryOption) {
    std::string error;
    auto o = Application::parse_options({"--scene", "scenes/hub/Studio", "--frames=120", "--fixed-step",
                                         "--screenshot", "out.png", "--record", "rec.json", "--replay=play.json",
                                         "--content-root", "/data", "--width", "640", "--height=360", "--touch-controls",
                                         "--", "--anything", "goes"},
                                        error);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->help);
    EXPECT_TRUE(o->fixed_step);
    EXPECT_EQ(o->scene, "scenes/hub/Studio");
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->screenshot, "out.png");
    EXPECT_EQ(o->record, "rec.json");
    EXPECT_EQ(o->replay, "play.json");
    EXPECT_EQ(o->content_root, "/data");
    EXPECT_EQ(o->window_width, 640);
    EXPECT_EQ(o->window_height, 360);
    EXPECT_EQ(o->user_args, (std::vector<std::string>{"--touch-controls", "--anything", "goes"}));

    auto flags = Application::parse_options({"--headless", "--help"}, error);
    ASSERT_TRUE(flags) << error;
    EXPECT_TRUE(flags->headless);
    EXPECT_TRUE(flags->help);

    auto defaults = Application::parse_options({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->frames, -1);
    EXPECT_FALSE(defaults->headless);
    EXPECT_TRUE(defaults->scene.empty());
}

TEST(ApplicationOptions, RejectsBadOptions) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--frames", "99999999999"}, {"--width", "0"},
        {"--height", "20000"}, {"--scene="}, {"--bogus"}, {"--headless=yes"}, {"--help=me"},
        // A headless run draws nothing, so it could never write the picture.
        {"--headless", "--screenshot", "shot.png"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(Application::parse_options(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(ApplicationCommandLine, HelpPrintsEveryOptionAndExitsZero) {
    LogCapture log;
    EXPECT_EQ(run_command_line({"--help"}), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& usage = log.lines()[0].text;
    for (const char* option : {"--headless", "--scene PATH", "--frames N", "--fixed-step", "--screenshot FILE",
                               "--record FILE", "--replay FILE", "--content-root DIR", "--width W", "--height H", "--help",
                               "--touch-controls", "--enable-updates", "--updates-test-config=FILE"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // Nothing ran: no frames, no content needed.
    EXPECT_FALSE(log.contains("Ran "));
}

TEST(ApplicationCommandLine, StartUpErrorsAreOneLineNamingWhatIsMissing) {
    testing_support::TempDir empty;
    testing_support::TempDir no_first_scene;
    std::filesystem::create_directories(no_first_scene.file("config"));
    std::ofstream(no_first_scene.file("config/project.json")) << "{}";

    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, Application::EXIT_USAGE, "unknown option '--bogus'"},
        {{"--headless", "--screenshot", "shot.png"}, Application::EXIT_USAGE, "--screenshot needs a window"},
        {{"--headless", "--content-root", empty.path()}, Application::EXIT_FAILED,
         "No game content in '" + empty.path() + "': 'config/project.json' is missing"},
        {{"--headless", "--content-root", no_first_scene.path()}, Application::EXIT_FAILED, "field 'first_scene'"},
        {{"--headless", "--content-root", fixture_content(), "--scene", "scenes/levels/Level99"}, Application::EXIT_FAILED,
         "Scene 'scenes/levels/Level99' not found in the content at '" + fixture_content() + "'"},
        {{"--headless", "--scene", "/nowhere/Level.scene.json"}, Application::EXIT_FAILED,
         "Scene '/nowhere/Level.scene.json' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        LogCapture log;
        EXPECT_EQ(run_command_line(c.args), c.exit_code);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_EQ(log.count(LogLevel::Warning), 0);
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message));
        EXPECT_FALSE(log.contains("Ran "));
        // A bad command line is followed by the usage.
        EXPECT_EQ(log.contains(LogLevel::Info, "Usage: woolbane"), c.exit_code == Application::EXIT_USAGE);
    }
}

TEST(ApplicationCommandLine, NoDisplayRefusesAWindowedRunUnlessHeadless) {
    PlatformOverrides no_display;
    no_display.display = false;
    Platform::override_for_tests(no_display);
    {
        LogCapture log;
        EXPECT_EQ(run_command_line({"--content-root", fixture_content(), "--frames", "1"}), Application::EXIT_FAILED);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(LogLevel::Error, "No display"));
        EXPECT_TRUE(log.contains(LogLevel::Error, "--headless"));
        EXPECT_TRUE(log.contains(LogLevel::Error, "SDL_VIDEODRIVER=offscreen"));
    }
    Application app([](ClassRegistry& registry) { registry.register_type<Node3D>("Recorder"); });
    LogCapture log;
    EXPECT_EQ(run_command_line({"--headless", "--content-root", fixture_content(), "--frames", "1"}, app), 0);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    Platform::clear_overrides_for_tests();
    Platform::set_headless(false);
}

TEST(ApplicationCommandLine, ABrokenSceneNamesItsFileAndFailsTheStart) {
    LogCapture log;
    EXPECT_EQ(run_command_line({"--headless", "--content-root", fixture_content(), "--scene", "scenes/test/Broken"}),
              Application::EXIT_FAILED);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "scenes/test/Broken.scene.json"));   // the loader says why
    EXPECT_TRUE(log.contains(LogLevel::Error, "Scene 'scenes/test/Broken' did not load"));
    EXPECT_FALSE(log.contains("Ran "));
    Platform::set_headless(false);
}

TEST(Application, FindsContentRootUpward) {
    std::string content = fixture_content();
    EXPECT_EQ(Application::find_content_root({content + "/scenes/test"}), content);
    EXPECT_EQ(Application::find_content_root({"/nonexistent/place", content}), content);
}

TEST(Application, HeadlessFixedStepRunsExactFramesAndSteps) {
    std::string error;
    auto o = Application::parse_options({"--headless", "--fixed-step", "--frames", "7", "--content-root", fixture_content()},
                                        error);
    ASSERT_TRUE(o);
    bool registered = false;
    // The fixture level uses a "Recorder" node: registered by the hook, before the first scene loads.
    Application app([&](ClassRegistry& registry) {
        registry.register_type<Node3D>("Recorder");
        registered = true;
    });
    LogCapture log;
    Rng::set_global_seed(12345);
    EXPECT_EQ(app.run(*o), 0);   // first scene from the content root's config/project.json
    EXPECT_EQ(Rng::global().seed(), Rng::DEFAULT_SEED);   // fixed-step runs repeat exactly
    EXPECT_TRUE(registered);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Ran 7 frames, 7 physics steps"));
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
    EXPECT_TRUE(Platform::is_headless());
    Platform::set_headless(false);
}

TEST(Application, SignalsEndAHeadlessRunAtTheNextFrameThroughTheShutdown) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        SignalRaiser::signal = signal;
        SignalRaiser::at_frame = 3;
        Application app([](ClassRegistry& registry) { registry.register_type<SignalRaiser>("Recorder"); });
        LogCapture log;
        // No --frames: only the signal ends this run.
        EXPECT_EQ(run_command_line({"--headless", "--fixed-step", "--content-root", fixture_content()}, app),
                  Application::EXIT_SIGNAL_BASE + signal);
        EXPECT_TRUE(log.contains(LogLevel::Info, std::string("Stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM")));
        EXPECT_TRUE(log.contains(LogLevel::Info, "Ran 3 frames, 3 physics steps"));
        // The handlers are the test's own again.
        struct sigaction now = {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
    Platform::set_headless(false);
}

TEST(Application, AHiddenWindowDrawsNothingWhileTheGameGoesOn) {
    PlatformOverrides display;
    display.display = true;
    Platform::override_for_tests(display);
    struct Case {
        bool finish_result;
        int exit_code;
    };
    // A module that could not write its output (a screenshot) fails the run.
    for (const Case& c : {Case{true, 0}, Case{false, Application::EXIT_FAILED}}) {
        int presents = 0;
        Application app([](ClassRegistry& registry) { registry.register_type<Node3D>("Recorder"); },
                        [&](const AppOptions&) {
                            std::vector<std::unique_ptr<AppModule>> modules;
                            modules.push_back(std::make_unique<FakeWindow>(std::set<uint64_t>{2, 3, 4}, c.finish_result, presents));
                            return modules;
                        });
        LogCapture log;
        EXPECT_EQ(run_command_line({"--fixed-step", "--frames", "8", "--content-root", fixture_content()}, app), c.exit_code);
        EXPECT_EQ(presents, 5);
        EXPECT_TRUE(log.contains(LogLevel::Info, "Ran 8 frames, 8 physics steps"));
    }
    Platform::clear_overrides_for_tests();
}

// A frame with time to spare shows what it drew before the loop rests; a frame without (fixed-step
// runs go as fast as they can) leaves it to the next frame's drawing. After the last frame, what was
// drawn is always shown, before the modules finish (the screenshot).
TEST(Application, WhatAFrameDrewIsShownBeforeARestAndAfterTheLastFrame) {
    PlatformOverrides display;
    display.display = true;
    Platform::override_for_tests(display);
    struct Case {
        std::vector<std::string> args;
        std::set<uint64_t> hidden;
        const char* calls;   // a space starts each frame
    };
    const Case cases[] = {
        {{"--fixed-step"}, {}, " d d d dsf"},
        {{}, {}, " ds ds ds dssf"},
        {{}, {1, 2}, " ds s s dssf"},   // a hidden window's frames draw nothing but still rest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        int presents = 0;
        std::string calls;
        Application app([](ClassRegistry& registry) { registry.register_type<Node3D>("Recorder"); },
                        [&](const AppOptions&) {
                            std::vector<std::unique_ptr<AppModule>> modules;
                            modules.push_back(std::make_unique<FakeWindow>(c.hidden, true, presents, &calls));
                            return modules;
                        });
        std::vector<std::string> args = c.args;
        for (const char* a : {"--frames", "4", "--content-root"}) args.push_back(a);
        args.push_back(fixture_content());
        EXPECT_EQ(run_command_line(args, app), 0);
        EXPECT_EQ(calls, c.calls);
    }
    Platform::clear_overrides_for_tests();
}

// The window opens on the start-up thread while the scene loads and enters the tree. Whether the
// start then runs, fails to load its scene or fails to start its renderer (the fixture content has
// no shaders), the thread is joined and SDL closed by the time the run returns, and the main thread
// made no SDL call while the thread had it.
TEST(Application, AWindowedStartClosesItsWindowWhetherItRunsOrNot) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing_support::TempDir dir;
    const std::string empty_scene = dir.path() + "/Empty.scene.json";
    std::ofstream(empty_scene) << R"({"type": "Node3D", "name": "Empty", "children": [{"type": "Camera", "name": "Camera"}]})";
    struct Case {
        std::string content, scene;
        int exit_code;
        const char* logged;
    };
    const Case cases[] = {
        {WOOLBANE_SOURCE_DIR, empty_scene, 0, "Ran 2 frames, 2 physics steps"},
        {fixture_content(), "scenes/test/Broken", Application::EXIT_FAILED, "Scene 'scenes/test/Broken' did not load"},
        {fixture_content(), "scenes/test/Level", Application::EXIT_FAILED, "Module 'render' failed to start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const int misuses = SdlThread::misuses();
        Application app([](ClassRegistry& registry) { registry.register_type<Node3D>("Recorder"); });
        LogCapture log;
        const int exit_code =
            run_command_line({"--fixed-step", "--frames", "2", "--content-root", c.content, "--scene", c.scene}, app);
        if (log.contains(LogLevel::Warning, "Window: cannot")) GTEST_SKIP() << "no window or OpenGL 3.3 context here";
        EXPECT_EQ(exit_code, c.exit_code);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0u);
        EXPECT_EQ(SdlThread::misuses(), misuses);
    }
    Platform::set_headless(false);
}
