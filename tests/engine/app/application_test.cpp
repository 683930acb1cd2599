// The executable's options, its start-up and a headless fixed-step run.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/app/application.h"
#include "engine/platform/platform.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/node3d.h"
#include "support/test_paths.h"

using namespace engine;

TEST(ApplicationOptions, ParsesEveryOption) {
    std::string error;
    auto o = Application::parse_options({"--headless", "--scene", "scenes/hub/Studio", "--frames=120", "--fixed-step",
                                         "--screenshot", "out.png", "--record", "rec.json", "--replay=play.json",
                                         "--content-root", "/data", "--width", "640", "--height=360", "--touch-controls",
                                         "--", "--anything", "goes"},
                                        error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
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

    auto defaults = Application::parse_options({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->frames, -1);
    EXPECT_FALSE(defaults->headless);
    EXPECT_TRUE(defaults->scene.empty());
}

TEST(ApplicationOptions, RejectsBadOptions) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--frames", "99999999999"}, {"--width", "0"},
        {"--height", "20000"}, {"--scene="}, {"--bogus"}, {"--headless=yes"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(Application::parse_options(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(Application, FindsContentRootUpward) {
    std::string content = testing_support::fixture("scene/content");
    EXPECT_EQ(Application::find_content_root({content + "/scenes/test"}), content);
    EXPECT_EQ(Application::find_content_root({"/nonexistent/place", content}), content);
}

TEST(Application, HeadlessFixedStepRunsExactFramesAndSteps) {
    std::string error;
    auto o = Application::parse_options(
        {"--headless", "--fixed-step", "--frames", "7", "--content-root", testing_support::fixture("scene/content")}, error);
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

    // A scene that is not there: one warning, an empty tree, still a clean run.
    auto missing = Application::parse_options({"--headless", "--fixed-step", "--frames", "2", "--scene", "scenes/test/Nope",
                                               "--content-root", testing_support::fixture("scene/content")},
                                              error);
    LogCapture log2;
    EXPECT_EQ(Application().run(*missing), 0);
    EXPECT_TRUE(log2.contains(LogLevel::Warning, "scenes/test/Nope"));
    EXPECT_TRUE(log2.contains(LogLevel::Info, "Ran 2 frames, 2 physics steps"));
}
