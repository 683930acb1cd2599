// The level door with the real wolf on a flat floor and a stand-in loading screen: what it names,
// when it may be used and show its status, whether it resumes, and its hand-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/user_data.h"
#include "engine/scene/scene_loader.h"
#include "game/player/wolf_fixture.h"
#include "hub/lab_level_door.h"
#include "hub/studio_door_status.h"
#include "text/game_localization.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "support/test_paths.h"
#include "contracts/loading_screen.h"

namespace woolbane {
namespace {

using nlohmann::json;

// Walks a LabLevelDoor through its whole use with a loading screen that only writes down what it
// is asked to enter. The fixture builds a small content folder, puts the wolf at the origin and
// adds doors along negative z. After interact the door locks the wolf, raises companions->fade
// step by step and, once all is black, calls enter_from_door; what the next level should start
// from is left in SaveFiles::pending. Progress and save state are static, so the fixture clears
// them before and after a test, and tests that loop over cases clear what they change.
class FakeLoadingScreen : public engine::Node, public LoadingScreen {
public:
    FakeLoadingScreen() : engine::Node(LoadingScreen::NODE_NAME) {}
    bool enter_from_door(const std::string& path) override {
        entries.push_back(path);
        return accepts;
    }
    bool request_touch_continue() override { return false; }
    const std::string& target() const override { return none; }
    // One entry for each call, refused calls included, so a test can tell a refusal from a door
    // that never asked.
    std::vector<std::string> entries;
    bool accepts = true;
    // target() returns a reference, so the empty text has to be a member that outlives the call.
    std::string none;
};

// Creates the folders on the way and writes in binary so that line ends stay as given. The
// temporary stream closes at the end of its statement, so the text is in the file when the
// function returns.
void write_file(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class LabLevelDoorTest : public wolf_test::WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        // Closes any resource root that is still open, so that the init further down opens this
        // test's own folder.
        engine::ResourceFS::shutdown();
        write_file(content_.file("config/project.json"), "{}");
        // Only these scenes exist. Level09 is left out for the case of a door whose scene is not
        // there; Level05, 10, 17 and 18 are absent too, which does not matter where only names and
        // status texts are compared.
        for (const char* scene : {"scenes/levels/Level03", "scenes/levels/Level04", "scenes/levels/Level07", "scenes/levels/Level00",
                                  "scenes/lab/ItemLab"})
            write_file(content_.file(std::string(scene) + ".scene.json"), R"({"type": "Node", "name": "Somewhere"})");
        // The studio's text bank: list 171 heads the status line and names the three states.
        json lists = json::array();
        // Fills positions 0 to 170 so that the next list lands on 171.
        for (int i = 0; i < 171; ++i) lists.push_back(json::array());
        // Entry 1 is the heading and entries 2 to 4 are the states: not done, done, done with the
        // clock. Entry 0 appears in none of the expected texts.
        lists.push_back({"-", "Nivel", "por hacer", "hecho", "hecho con reloj"});
        write_file(content_.file("assets/localization/text/scene_es.json"), json{{"lists", lists}}.dump());
        write_file(content_.file(GameLocalization::MANIFEST_PATH),
                   json{{"languages", {{"es", {{"name", "Español"}}}}},
                        {"fallback", "es"},
                        {"levels", {{"scene", {{"es", "assets/localization/text/scene_es.json"}}}}}}
                       .dump());
        write_file(content_.file(GameLocalization::UI_PATH), "{}");
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        engine::UserData::set_root_for_tests(user_.path());
        // The classes below keep their state between tests. Resetting them after the new roots are
        // set makes sure that nothing read from an earlier folder stays in use.
        GameLocalization::reset_for_tests();
        SaveFiles::reset_for_tests();
        OriginalProgress::reset_for_tests();
        add_floor();
        add_wolf(engine::Vec3(0, 0.01f, 0));
        // The tree owns the screen; screen_ only borrows it so that tests can read entries and
        // switch accepts.
        screen_ = static_cast<FakeLoadingScreen*>(tree.add_singleton(std::make_unique<FakeLoadingScreen>()));
        steps(2);
    }
    void TearDown() override {
        engine::ResourceFS::shutdown();
        engine::UserData::set_root_for_tests("");
        GameLocalization::reset_for_tests();
        SaveFiles::reset_for_tests();
        OriginalProgress::reset_for_tests();
    }
    // A studio level door (both rules on) or a plain one, 2 m in front of the wolf.
    LabLevelDoor* add_door(const std::string& scene, bool studio = true, float distance = 2.0f) {
        auto door = std::make_unique<LabLevelDoor>();
        door->level_scene = scene;
        door->label = "Nivel";
        door->resume_saved_checkpoint = studio;
        door->sequential_progress = studio;
        door->set_position(engine::Vec3(0, 0, -distance));
        // The parameter hides the fixture's member of the same name, so this-> is needed to reach
        // the scene node.
        return static_cast<LabLevelDoor*>(this->scene->add_child(std::move(door)));
    }
    // Requests are compared as whole objects, so the number has to be the same wherever a
    // checkpoint is built; only the level differs between cases.
    json checkpoint(const std::string& level) const { return {{"level", level}, {"checkpoint", 2}}; }

    testing_support::TempDir content_;
    testing_support::TempDir user_;
    FakeLoadingScreen* screen_ = nullptr;
};

TEST_F(LabLevelDoorTest, TheDoorNamesItsLevelAndItsStatusEntry) {
    struct Case {
        const char* scene;
        const char* identity;
        std::function<void()> progress;
        const char* status;
    };
    // The shown name does not follow the identity: lvl_05 reads B1 and lvl_17 reads X. Completing
    // lvl_00 is enough for the clock state, whereas lvl_03 needs award_clock as well. Level18 and
    // the lab scene have no identity, so they get the entry text made with the door's label
    // instead of a state.
    const Case cases[] = {
        {"scenes/levels/Level05", "lvl_05", [] {}, "Nivel B1: por hacer"},
        {"scenes/levels/Level10", "lvl_10", [] {}, "Nivel B2: por hacer"},
        {"scenes/levels/Level17", "lvl_17", [] {}, "Nivel X: por hacer"},
        {"scenes/levels/Level00", "lvl_00", [] { OriginalProgress::complete_level("lvl_00"); }, "Nivel 0: hecho con reloj"},
        {"scenes/levels/Level03", "lvl_03", [] { OriginalProgress::complete_level("lvl_03"); }, "Nivel 3: hecho"},
        {"scenes/levels/Level03", "lvl_03",
         [] {
             OriginalProgress::complete_level("lvl_03");
             OriginalProgress::award_clock("lvl_03");
         },
         "Nivel 3: hecho con reloj"},
        {"scenes/levels/Level18", "", [] {}, "Entrar al Nivel"},
        {"scenes/lab/ItemLab", "", [] {}, "Entrar al Nivel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // lvl_03 appears in two rows; without the reset the progress of one row would leak into
        // the next.
        OriginalProgress::reset_for_tests();
        c.progress();
        LabLevelDoor* door = add_door(c.scene);
        EXPECT_EQ(door->level_identity(), c.identity);
        EXPECT_EQ(door->status_text(), c.status);
        door->queue_free();
        // queue_free needs a step to take effect. Without it the next door would stand in the same
        // place as this one.
        steps(1);
    }
}

TEST_F(LabLevelDoorTest, ALockedOrMissingDoorCannotBeUsedButStillShowsItsStatus) {
    struct Case {
        const char* what;
        const char* scene;
        bool studio;
        float distance;
        bool usable;
        bool status;
    };
    // Nothing is completed in this test, so the order rule alone closes lvl_07. Use and status are
    // separate answers: a locked door and a door to an absent scene still show their status, and
    // only the distance of 3 m takes both away.
    const Case cases[] = {
        {"lvl_07 without lvl_06 done", "scenes/levels/Level07", true, 2.0f, false, true},
        {"lvl_07 through a lab door, which ignores the order", "scenes/levels/Level07", false, 2.0f, true, true},
        {"a scene that is not there", "scenes/levels/Level09", false, 2.0f, false, true},
        {"too far away", "scenes/levels/Level03", true, 3.0f, false, false},
        {"the first levels are always open", "scenes/levels/Level00", true, 2.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabLevelDoor* door = add_door(c.scene, c.studio, c.distance);
        steps(1);
        EXPECT_EQ(door->can_interact(*wolf), c.usable);
        EXPECT_EQ(door->can_show_status(*wolf), c.status);
        // rfind with position 0 can match only at the start, so this is a prefix test that picks
        // the first row.
        if (std::string(c.what).rfind("lvl_07 without", 0) == 0) {
            EXPECT_EQ(door->status_text(), "Nivel 6: por hacer");   // the seventh level is the sixth after B1
        }
        door->queue_free();
        steps(1);
    }
}

TEST_F(LabLevelDoorTest, UsingTheDoorOpensItFadesToBlackAndHandsTheSceneToTheLoadingScreen) {
    // Level03 stands behind the order rule here, so lvl_02 has to be done before the door opens.
    OriginalProgress::complete_level("lvl_02");
    LabLevelDoor* door = add_door("scenes/levels/Level03");
    steps(1);
    ASSERT_TRUE(door->interact(*wolf));
    EXPECT_TRUE(wolf->cinematic_controls_locked());
    EXPECT_FALSE(door->interact(*wolf));   // once
    EXPECT_FALSE(door->can_show_status(*wolf));
    // Half black after 15 steps means about 30 for the whole fade; the 20 further steps end at 35,
    // safely past it. The screen must not be asked before black is reached, which is why entries
    // is still empty here.
    steps(15);
    EXPECT_NEAR(companions->fade, 0.5f, 0.05f);
    EXPECT_TRUE(screen_->entries.empty());
    steps(20);
    EXPECT_EQ(screen_->entries, std::vector<std::string>{"scenes/levels/Level03"});
    EXPECT_FLOAT_EQ(companions->fade, 1.0f);
    EXPECT_TRUE(wolf->cinematic_controls_locked());   // the loading screen takes over
    EXPECT_TRUE(SaveFiles::startup_offered);
    // No checkpoint is remembered, so even a door that may resume asks for a restart.
    EXPECT_EQ(SaveFiles::pending, SaveFiles::restart_request());
}

TEST_F(LabLevelDoorTest, AnEntryTheLoadingScreenRefusesGivesTheWolfBack) {
    screen_->accepts = false;
    // A door without the order rule, so no level has to be completed first.
    LabLevelDoor* door = add_door("scenes/levels/Level03", false);
    steps(1);
    engine::LogCapture log;
    // The door cannot know of the refusal yet, because the screen is asked only after the fade;
    // interact therefore still returns true.
    ASSERT_TRUE(door->interact(*wolf));
    steps(40);
    // Exactly one request in 40 steps: the door does not ask again after a refusal.
    EXPECT_EQ(screen_->entries.size(), 1u);
    EXPECT_FALSE(wolf->cinematic_controls_locked());
    EXPECT_FLOAT_EQ(companions->fade, 0.0f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "refused"));
}

TEST_F(LabLevelDoorTest, ADoorResumesItsLevelsRememberedCheckpointOnlyWhenItMay) {
    struct Case {
        const char* what;
        const char* remembered;   // nullptr: none
        const char* door_scene;
        bool studio;
        bool completed;
        bool resumes;
    };
    // Resuming takes three things at once: the checkpoint belongs to the door's level, that level
    // is not completed, and the door has the resume rule on. Each of the middle rows breaks one of
    // them.
    const Case cases[] = {
        {"its own level", "lvl_03", "scenes/levels/Level03", true, false, true},
        {"another level's checkpoint", "lvl_03", "scenes/levels/Level04", true, true, false},
        {"the level is completed by now", "lvl_03", "scenes/levels/Level03", true, true, false},
        {"a lab door never resumes", "lvl_03", "scenes/levels/Level03", false, false, false},
        {"nothing remembered", nullptr, "scenes/levels/Level03", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFiles::reset_for_tests();
        OriginalProgress::reset_for_tests();
        OriginalProgress::complete_level("lvl_02");
        OriginalProgress::complete_level("lvl_03");
        // lvl_02 opens the door to Level03 and lvl_03 opens the one to Level04. Rows that need
        // lvl_03 unfinished take it out of the set again.
        if (!c.completed) OriginalProgress::completed_levels.erase("lvl_03");
        // Has to come after the reset above; the row with nothing remembered counts on the field
        // being empty.
        if (c.remembered) SaveFiles::resume_checkpoint = checkpoint(c.remembered);
        // An accepted hand-over leaves the wolf locked, so the row before has to be undone here.
        wolf->set_cinematic_controls_locked(false);
        LabLevelDoor* door = add_door(c.door_scene, c.studio);
        steps(1);
        ASSERT_TRUE(door->interact(*wolf));
        steps(40);
        // Looked at after 40 steps, when the fade of about 30 is over and the request has been
        // left.
        EXPECT_EQ(SaveFiles::pending, c.resumes ? checkpoint("lvl_03") : SaveFiles::restart_request());
        // The remembered checkpoint stays until another level is left.
        if (c.remembered) {
            EXPECT_EQ(SaveFiles::resume_checkpoint, checkpoint(c.remembered));
        }
        door->queue_free();
        steps(1);
    }
}

// The studio's status line names the nearest door whose status may show, and follows the progress:
// a won level reads as won on the next frame.
TEST_F(LabLevelDoorTest, TheStatusLineNamesTheNearestShowableDoorAndFollowsTheProgress) {
    LabLevelDoor* near_door = add_door("scenes/levels/Level03", true, 1.5f);
    LabLevelDoor* far_door = add_door("scenes/levels/Level04", true, 2.5f);
    LabLevelDoor* lab_door = add_door("scenes/lab/ItemLab", false, 1.0f);   // names no level: never the line's
    // The line is told of no door: it finds them in the scene by itself.
    auto* status = scene->add_new_child<StudioDoorStatus>();
    steps(1);
    EXPECT_EQ(status->chosen_door(), near_door);   // the lab door is nearer but names no level
    EXPECT_NE(status->chosen_door(), lab_door);
    EXPECT_EQ(status->text(), "Nivel 3: por hacer");

    // Nothing tells the line about the win; the new text after one step shows that it reads the
    // progress again.
    OriginalProgress::complete_level("lvl_03");
    steps(1);
    EXPECT_EQ(status->text(), "Nivel 3: hecho");

    // A door that may not show its status is passed over for the next one.
    near_door->set_visible(false);
    steps(1);
    // At 2.5 m the far door is still within reach for its status, unlike the 3 m door in the test
    // of locked doors.
    EXPECT_EQ(status->chosen_door(), far_door);
    EXPECT_EQ(status->text(), "Nivel 4: por hacer");

    // Out of reach of every door the line is empty.
    wolf->set_global_position(engine::Vec3(0, 0.01f, 20.0f));
    // The wolf is now at least 21 m from each door, since they stand at z -1 to -2.5.
    steps(2);
    EXPECT_EQ(status->chosen_door(), nullptr);
    EXPECT_EQ(status->text(), "");
}

}  // namespace
}  // namespace woolbane
