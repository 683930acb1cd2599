// The demo studio as the game loads it: every level door sets both of its booleans, so the doors
// resume their levels' checkpoints and open one after the other as the levels are won.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/platform_modules.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "game/register_game_classes.h"
#include "hub/lab_level_door.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "support/test_paths.h"

namespace woolbane {
namespace {

TEST(DemoStudio, EveryLevelDoorResumesItsCheckpointAndFollowsTheUnlockRule) {
    ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
    testing_support::TempDir user;
    engine::UserData::set_root_for_tests(user.path());
    OriginalProgress::reset_for_tests();
    engine::ClassRegistry& classes = engine::ClassRegistry::instance();
    engine::register_module_classes(classes);
    register_game_classes(classes);
    const std::unique_ptr<engine::Node> studio = engine::SceneLoader::load(SaveFiles::STUDIO_SCENE, &classes);
    ASSERT_NE(studio, nullptr);

    std::vector<LabLevelDoor*> doors;
    for (const auto& child : studio->children())
        if (auto* door = dynamic_cast<LabLevelDoor*>(child.get())) doors.push_back(door);
    ASSERT_GE(doors.size(), 2u);
    for (LabLevelDoor* door : doors) {
        SCOPED_TRACE(door->name());
        EXPECT_TRUE(door->resume_saved_checkpoint);
        EXPECT_TRUE(door->sequential_progress);
    }
    // Nothing won yet: the first level's door opens and the second's waits for it.
    auto door_to = [&](const char* level) -> LabLevelDoor* {
        for (LabLevelDoor* door : doors)
            if (door->level_identity() == level) return door;
        return nullptr;
    };
    ASSERT_NE(door_to("lvl_01"), nullptr);
    ASSERT_NE(door_to("lvl_02"), nullptr);
    EXPECT_TRUE(door_to("lvl_01")->is_unlocked());
    EXPECT_FALSE(door_to("lvl_02")->is_unlocked());
    ASSERT_TRUE(OriginalProgress::complete_level("lvl_01"));
    EXPECT_TRUE(door_to("lvl_02")->is_unlocked());

    OriginalProgress::reset_for_tests();
    engine::UserData::set_root_for_tests("");
}

}  // namespace
}  // namespace woolbane
