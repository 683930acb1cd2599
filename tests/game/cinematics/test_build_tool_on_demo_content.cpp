// The resource build tool run on a copy of the demo content: it writes only the outputs of its step
// table, and every model the demo level loads still loads and, when rigged, skins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "models/native_resource_builder.h"
#include "models/original_cinematic_actor.h"
#include "engine/app/platform_modules.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/register_game_classes.h"
#include "support/test_paths.h"

namespace woolbane {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every OriginalCinematicActor below `node`.
void collect_actors(engine::Node& node, std::vector<OriginalCinematicActor*>& out) {
    if (auto* actor = dynamic_cast<OriginalCinematicActor*>(&node)) out.push_back(actor);
    for (const auto& child : node.children()) collect_actors(*child, out);
}

TEST(BuildToolOnDemoContent, EveryModelOfTheDemoLevelStillLoadsAndSkins) {
    if (engine::ResourceFS::initialized()) engine::ResourceFS::shutdown();
    testing_support::TempDir temp;
    const fs::path root = temp.path();
    for (const char* folder : {"assets", "scenes", "shaders", "config"})
        fs::copy(fs::path(testing_support::source_dir()) / folder, root / folder, fs::copy_options::recursive);

    // Every model folder's own files, as they were.
    std::map<fs::path, std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(root / "assets/models"))
        if (entry.is_regular_file() && entry.path().parent_path() != root / "assets/models")
            before[entry.path()] = read_file(entry.path());
    ASSERT_FALSE(before.empty());

    // Each step of the table whose source the demo content holds.
    std::vector<std::string> steps;
    for (const auto& step : NativeResourceBuilder::default_steps()) {
        for (const std::string& source : step.sources) {
            if (fs::exists(root / source)) {
                steps.push_back(step.name);
                break;
            }
        }
    }
    ASSERT_FALSE(steps.empty());
    std::vector<std::string> errors;
    NativeResourceBuilder builder(root.string(), [&](const std::string& line, bool error) {
        if (error) errors.push_back(line);
    });
    EXPECT_EQ(builder.run(steps), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const auto& [path, content] : before) EXPECT_EQ(read_file(path), content) << path;

    // The demo level with the game's own classes: every model actor in it is built, and every
    // rigged one has its skin and is shown.
    ASSERT_TRUE(engine::ResourceFS::init(root.string()));
    engine::UserData::set_root_for_tests(temp.file("user"));
    // The game's own classes, where the effects load their model scenes too.
    engine::ClassRegistry& classes = engine::ClassRegistry::instance();
    engine::register_module_classes(classes);
    register_game_classes(classes);
    auto scene = engine::SceneLoader::load("scenes/levels/Level01", &classes);
    ASSERT_NE(scene, nullptr);
    engine::Node* level = scene.get();
    engine::SceneTree tree;
    tree.set_current_scene(std::move(scene));
    tree.run_frames(2);
    std::vector<OriginalCinematicActor*> actors;
    collect_actors(*level, actors);
    ASSERT_FALSE(actors.empty());
    int rigged = 0;
    for (OriginalCinematicActor* actor : actors) {
        SCOPED_TRACE(actor->name() + " from " + actor->asset_directory);
        ASSERT_TRUE(actor->is_built());
        ASSERT_NE(actor->visual(), nullptr);
        if (actor->is_static()) continue;
        ++rigged;
        ASSERT_TRUE(actor->legacy_skin);
        EXPECT_TRUE(actor->legacy_skin->is_set_up());
        EXPECT_TRUE(actor->visual()->visible());
    }
    EXPECT_GT(rigged, 0);
    engine::ResourceFS::shutdown();
    engine::UserData::set_root_for_tests("");
}

}  // namespace
}  // namespace woolbane
