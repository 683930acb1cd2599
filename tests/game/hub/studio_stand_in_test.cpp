// The studio stand-in: its first visit of a run takes the progress from the newest save, so that a
// completion written in one run is there in the next; its doors name their levels and take the wolf
// that walks into them to their scenes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/render/label3d.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "hub/studio_door.h"
#include "hub/studio_stand_in.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "support/test_paths.h"

namespace woolbane {
namespace {

// Loads the studio scene of the hub fixture into a real SceneTree and watches the progress, the
// door labels and the current scene. new_run clears the static save and progress state but leaves
// the user folder alone, so one test can play two runs in a row. enter_studio has to come before
// label, which looks below the current scene.
class StudioStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("hub")));
        engine::UserData::set_root_for_tests(user_.path());
        new_run();
        engine::ClassRegistry& classes = engine::ClassRegistry::instance();
        // The registry is shared by the whole process, so the types may still be there from an
        // earlier test; asking first avoids registering them twice.
        if (!classes.has(StudioStandIn::TYPE_NAME)) classes.register_type<StudioStandIn>(StudioStandIn::TYPE_NAME);
        if (!classes.has(StudioDoor::TYPE_NAME)) classes.register_type<StudioDoor>(StudioDoor::TYPE_NAME);
        if (!classes.has("Node3D")) classes.register_type<engine::Node3D>("Node3D");
        tree.set_fixed_step(true);
    }
    void TearDown() override {
        new_run();
        engine::UserData::set_root_for_tests("");
    }
    // What a new start of the game has: nothing of the last run but the files.
    static void new_run() {
        SaveFiles::reset_for_tests();
        OriginalProgress::reset_for_tests();
    }
    engine::Node* enter_studio() {
        tree.set_current_scene(engine::SceneLoader::load(SaveFiles::STUDIO_SCENE));
        return tree.current_scene();
    }
    std::string label(const char* door) const {
        auto* node = tree.current_scene()->get_node_as<engine::Label3D>(std::string(door) + "/" + StudioDoor::LABEL_NODE);
        // A readable text in place of a null pointer lets the comparison fail with its reason.
        return node ? node->text() : "(no label)";
    }

    testing_support::TempDir user_;
    engine::SceneTree tree;
};

TEST_F(StudioStandInTest, ACompletionSavedInOneRunIsReadOnTheFirstVisitOfTheNext) {
    ASSERT_TRUE(OriginalProgress::complete_level("lvl_01"));
    ASSERT_EQ(SaveFiles::save_level_completion(nullptr), SaveError::OK);
    new_run();
    // Proves that memory is empty, so the completion found after entering can only come from the
    // file.
    ASSERT_FALSE(OriginalProgress::is_completed("lvl_01"));
    ASSERT_NE(enter_studio(), nullptr);
    EXPECT_TRUE(OriginalProgress::is_completed("lvl_01"));
    EXPECT_EQ(label("FirstDoor"), std::string("First") + StudioDoor::DONE_SUFFIX);
    // Only the completed level's door gets the suffix.
    EXPECT_EQ(label("SecondDoor"), "Second");
}

TEST_F(StudioStandInTest, WithoutASaveTheStudioStartsWithNothingDone) {
    ASSERT_NE(enter_studio(), nullptr);
    EXPECT_EQ(OriginalProgress::extracted_sheep_count(), 0);
    EXPECT_EQ(label("FirstDoor"), "First");
}

TEST_F(StudioStandInTest, TheWolfWalkingIntoADoorEntersItsLevel) {
    engine::Node* studio = enter_studio();
    auto* wolf = studio->add_new_child<engine::Node3D>("Player");
    // Doors know the wolf by its group; a plain Node3D is enough.
    wolf->add_to_group(StudioDoor::PLAYER_GROUP);
    wolf->set_global_position({-3.0f, 0.0f, -4.0f});   // in front of the first door's box
    // Standing near the box for two frames must not open the door.
    tree.run_frames(2);
    EXPECT_EQ(tree.current_scene(), studio);
    wolf->set_global_position({-3.5f, 0.1f, -6.3f});
    tree.run_frames(1);
    // The studio and the wolf went with the old scene, so only the tree is asked from here on.
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "Target");
}

TEST_F(StudioStandInTest, ADoorToAMissingSceneWarnsOnceAndTheStudioStays) {
    engine::LogCapture log;
    engine::Node* studio = enter_studio();
    auto* wolf = studio->add_new_child<engine::Node3D>("Player");
    wolf->add_to_group(StudioDoor::PLAYER_GROUP);
    wolf->set_global_position({3.0f, 0.0f, -6.0f});
    // Five frames inside the box would give five warnings if the door complained each frame.
    tree.run_frames(5);
    EXPECT_EQ(tree.current_scene(), studio);
    int warnings = 0;
    // The comparison adds 1 for a matching line and 0 for others.
    for (const auto& line : log.lines()) warnings += line.text.find("Studio door SecondDoor") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace woolbane
