// Scene descriptions: loading with instances and settings, bad files (one warning naming the file,
// nothing built in part), unknown types, and the background load.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/scene/background_scene_load.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "recorder.h"
#include "support/test_paths.h"

using namespace engine;

namespace {
// GoogleTest builds a new fixture object for each test, so each test starts with its own registry.
class SceneFiles : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so a missing content folder shows
        // up once and not as a string of failed loads.
        ASSERT_TRUE(ResourceFS::init(testing_support::fixture("scene/content")));
        // Scene descriptions name their node types as strings; this entry is what lets the Logic
        // node of the Level scene come out as a Recorder.
        registry.register_type<scene_test::Recorder>("Recorder");
    }
    ClassRegistry registry;
};
TEST_F(SceneFiles, LoadsTreeSettingsAndInstances) {
    LogCapture log;
    std::unique_ptr<Node> level = SceneLoader::load("scenes/test/Level", &registry);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
    EXPECT_EQ(level->name(), "Level");
    std::vector<std::string> names;
    for (const auto& c : level->children()) names.push_back(c->name());
    // The whole list is compared, so a missing child, an extra one or a changed order all fail.
    EXPECT_EQ(names, (std::vector<std::string>{"Ground", "SheepA", "SheepB", "Logic"}));

    EXPECT_EQ(variant_string(*level->get_meta("level_id")), "lvl_01");
    EXPECT_EQ(variant_int(*level->get_meta("sheep")), 3);
    auto* ground = level->get_node_as<Node3D>("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->position(), Vec3(0, -1, 0));
    EXPECT_NEAR(ground->scale().x, 10.0f, 1e-5f);

    // Instances keep their own settings and take the overriding ones, plus extra children.
    auto* sheep_b = level->get_node_as<Node3D>("SheepB");
    ASSERT_NE(sheep_b, nullptr);
    EXPECT_EQ(sheep_b->position(), Vec3(2, 0, 0));
    EXPECT_NEAR(sheep_b->rotation().y, PI / 2, 1e-5f);
    EXPECT_FALSE(sheep_b->visible());
    EXPECT_NE(sheep_b->get_node("Body"), nullptr);
    EXPECT_NE(sheep_b->get_node("Extra"), nullptr);
    EXPECT_TRUE(sheep_b->is_in_group("sheep_targets"));

    // The cast succeeds only if the registry really built the registered class. A plain fallback
    // node called Logic would give null here.
    auto* logic = dynamic_cast<scene_test::Recorder*>(level->get_node("Logic"));
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->process_priority(), 5);
    EXPECT_EQ(logic->process_mode(), ProcessMode::Always);

    SceneTree tree;
    // The scene is moved into the tree before the group is counted, since members are looked up
    // through the tree. SheepB accounts for one of the two.
    tree.set_current_scene(std::move(level));
    EXPECT_EQ(tree.group_members("sheep_targets").size(), 2u);
}

TEST_F(SceneFiles, BadFilesGiveOneWarningNamingTheFileAndNoScene) {
    struct Case { const char* path; const char* named; };
    // Each row pairs the path to load with the text its warning must contain. For the missing
    // instance that text is the path that could not be found, not the scene that refers to it.
    const Case cases[] = {
        {"scenes/test/Broken", "scenes/test/Broken.scene.json"},
        {"scenes/test/BadChildren", "scenes/test/BadChildren.scene.json"},
        {"scenes/test/MissingInstance", "scenes/test/DoesNotExist"},
        {"scenes/test/Cycle", "scenes/test/Cycle"},
        {"scenes/test/NoSuchScene", "scenes/test/NoSuchScene"},
        {"../outside", "../outside"},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the count of one warning from including those of
        // earlier rows.
        LogCapture log;
        EXPECT_EQ(SceneLoader::load(c.path, &registry), nullptr) << c.path;
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << c.path;
        EXPECT_TRUE(log.contains(LogLevel::Warning, c.named)) << c.path;
    }
    LogCapture log;
    // Valid JSON, but the root is an array where a node object is needed, so it is refused like a
    // malformed file.
    EXPECT_EQ(SceneLoader::load_text("[1, 2]", "memory.scene.json", &registry), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "memory.scene.json"));
    // Settings nested far deeper than any scene: refused as malformed, never walked.
    const std::string deep = R"({"type": "Node", "settings": {"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    // The capture still holds the warning from the array case, which would otherwise spoil the
    // exact count below.
    log.clear();
    // The brackets balance, 100000 opened and 100000 closed, so depth alone is the reason for
    // refusal. A parser or walker that recursed once per level could run out of stack on such
    // text.
    EXPECT_EQ(SceneLoader::load_text(deep, "deep.scene.json", &registry), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "deep.scene.json': malformed JSON (nested deeper than 512 levels)"));
}

TEST_F(SceneFiles, UnknownTypeWarnsAndLoadsAsPlainNode) {
    LogCapture log;
    std::unique_ptr<Node> root = SceneLoader::load("scenes/test/Unknown", &registry);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Unknown.scene.json"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "MysteryMachine"));
    auto* mystery = root->get_node_as<Node3D>("Mystery");
    ASSERT_NE(mystery, nullptr);   // under a Node3D, with a position: a Node3D
    EXPECT_EQ(mystery->position(), Vec3(4, 5, 6));
    EXPECT_NE(root->get_node("Mystery/Inside"), nullptr);
    EXPECT_NE(root->get_node("After"), nullptr);
}

TEST_F(SceneFiles, BadSettingValuesWarnAndAreSkippedWhole) {
    LogCapture log;
    std::unique_ptr<Node> root = SceneLoader::load("scenes/test/BadSettings", &registry);
    ASSERT_NE(root, nullptr);
    auto* n3 = dynamic_cast<Node3D*>(root.get());
    ASSERT_NE(n3, nullptr);
    EXPECT_EQ(n3->position(), Vec3(0));             // the bad position is not applied
    EXPECT_NEAR(n3->scale().y, 2.0f, 1e-5f);        // the good scale is
    EXPECT_FALSE(root->has_meta("ok"));            // metadata goes whole or not at all
    // A refused setting costs a warning but not the scene: the position and the metadata were
    // turned down, and the load still returned a node.
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "BadSettings.scene.json: node 'Root' setting 'position'"));
}

// The largest float is about 3.4e38, so 1e300, -1e39 and 1e40 do not fit, while 3e38 does. One
// component out of range refuses the whole value: the scale keeps y at 1 and the spot entry is
// absent although two of its numbers are fine. That makes three warnings, one for each setting.
TEST_F(SceneFiles, NumbersBeyondTheFloatRangeAreRefused) {
    LogCapture log;
    std::unique_ptr<Node> root = SceneLoader::load_text(
        R"({"type": "Node3D", "name": "Far", "settings": {"position": [1e300, 0, 0], "scale": [1, -1e39, 1],
            "meta": {"spot": [0, 3e38, 1e40]}}})",
        "far.scene.json", &registry);
    ASSERT_NE(root, nullptr);
    auto* n3 = dynamic_cast<Node3D*>(root.get());
    ASSERT_NE(n3, nullptr);
    EXPECT_EQ(n3->position(), Vec3(0));
    EXPECT_NEAR(n3->scale().y, 1.0f, 1e-5f);
    EXPECT_FALSE(root->has_meta("spot"));
    EXPECT_EQ(log.count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "far.scene.json: node 'Far' setting 'position'"));
}

TEST_F(SceneFiles, BackgroundLoadReportsProgressAndInstancesOnTake) {
    BackgroundSceneLoad load("scenes/test/Level");
    float last = 0.0f;
    // The wait is bounded at 2000 sleeps of at least 1 ms, about two seconds, so a load that never
    // ends fails the assertion below and does not hang the test run.
    for (int i = 0; i < 2000 && !load.done(); ++i) {
        float p = load.progress();
        EXPECT_GE(p, last);   // never goes back
        last = p;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(load.done());
    EXPECT_EQ(load.status(), BackgroundSceneLoad::Status::Ready);
    EXPECT_FLOAT_EQ(load.progress(), 1.0f);
    // The registry is passed here and not to the constructor, because nodes are built on the
    // calling thread when the result is taken.
    std::unique_ptr<Node> level = load.take(&registry);
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->get_node("SheepA/Body"), nullptr);
    // The first take handed ownership to the caller, so a second one has nothing left to give.
    EXPECT_EQ(load.take(&registry), nullptr);

    LogCapture log;
    BackgroundSceneLoad broken("scenes/test/Broken");
    EXPECT_EQ(broken.take(&registry), nullptr);   // waits, then reports on this thread
    EXPECT_EQ(broken.status(), BackgroundSceneLoad::Status::Failed);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Broken.scene.json"));
}

TEST_F(SceneFiles, ChangeSceneByPathSwapsAtFrameEnd) {
    SceneTree tree;
    tree.set_current_scene(std::make_unique<Node>("Old"));
    LogCapture log;
    // A scene that cannot be loaded is reported by the return value at once and does not get in
    // the way of the valid change requested next.
    EXPECT_FALSE(tree.change_scene("scenes/test/Broken"));
    EXPECT_TRUE(tree.change_scene("scenes/test/Sheep"));
    // Success only means that the change is pending; the old scene stays current until the frame
    // has been advanced.
    EXPECT_EQ(tree.current_scene()->name(), "Old");
    tree.advance_fixed();
    EXPECT_EQ(tree.current_scene()->name(), "Sheep");
}

}  // namespace
