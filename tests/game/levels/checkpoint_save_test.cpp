// The level snapshot on a fixture level with the real checkpoint manager and controllers that only
// remember what was done to them: the start-of-level hand-over of `pending`, the order of the
// controllers' restores, no capture while a restore runs, a checkpoint index the level does not hold,
// disable_earlier, and the pig director's lessons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level_flow_fixture.h"
#include "contracts/checkpoint_controller.h"
#include "contracts/pig_lessons_checkpoint.h"
#include "flow/imported_checkpoint_save.h"
#include "flow/original_checkpoint_manager.h"

namespace woolbane::flow_test {
namespace {

using Save = ImportedCheckpointSave;
using Manager = OriginalCheckpointManager;

json entry(float x, bool disable_earlier) {
    return {{"triggers", json::array({raw_box({x, -1, 0}, {x + 4, 3, 4})})},
            {"wolf", json::array({raw_box({x + 1, 0, 1}, {x + 2, 1, 2})})},
            {"disable_earlier", disable_earlier}};
}

// A controller that writes its node name into `log` when restored; its capture counts up, so a fresh
// capture never equals a restored record.
class LoggingController : public Node, public CheckpointController {
public:
    LoggingController(std::string name, bool last, std::vector<std::string>& log)
        : Node(std::move(name)), last_(last), log_(log) {}
    json capture_world_state() const override { return {{"captures", ++captures_}}; }
    void restore_world_state(const json& record) override {
        log_.push_back(name());
        restored.push_back(record);
        if (on_restore) on_restore();
    }
    bool restores_last() const override { return last_; }
    std::vector<json> restored;
    std::function<void()> on_restore;

protected:
    void on_enter_tree() override { add_to_group(CONTROLLER_GROUP); }

private:
    bool last_;
    std::vector<std::string>& log_;
    mutable int captures_ = 0;
};

class PigLessons : public Node, public PigLessonsCheckpoint {
public:
    PigLessons() : Node(NODE_NAME) {}
    bool without_sheep_played() const override { return without; }
    bool with_sheep_played() const override { return with; }
    void restore_lessons(bool without_sheep, bool with_sheep) override {
        without = without_sheep;
        with = with_sheep;
    }
    int salad_count() const override { return 2; }
    std::string salad_item_id(int index) const override { return "salad_" + std::to_string(index); }
    void set_salad_revealed(int index) override { revealed.push_back(index); }
    void show_salad(int index) override { shown.push_back(index); }
    bool without = false, with = false;
    std::vector<int> revealed, shown;
};

class CheckpointSaveTest : public LevelFlowTest {
protected:
    // The manager with three entries (the last switches the earlier ones off), the controllers, then
    // the snapshot node; `level_id` stands for the manifest's.
    void build(const std::string& level_id = "lvl_01") {
        auto made = std::make_unique<Manager>();
        made->entries = Manager::entries_from(json::array({entry(0, false), entry(10, false), entry(20, true)}));
        manager = static_cast<Manager*>(level->add_child(std::move(made)));
        mine_a = level->add_new_child<LoggingController>("AMine", true, log);
        flute = level->add_new_child<LoggingController>("DuloFluteEncounter", false, log);
        mine_z = level->add_new_child<LoggingController>("ZMine", true, log);
        auto node = std::make_unique<Save>();
        node->level_id = level_id;
        save = static_cast<Save*>(level->add_child(std::move(node)));
        tree.run_frames(1);
    }
    // The start snapshot with the given index and controller records.
    json record_with(int index, json controllers = json::object()) const {
        json record = save->snapshot();
        record["checkpoint"]["index"] = index;
        record["world"]["controllers"] = std::move(controllers);
        return record;
    }

    Manager* manager = nullptr;
    Save* save = nullptr;
    LoggingController* mine_a = nullptr;
    LoggingController* flute = nullptr;
    LoggingController* mine_z = nullptr;
    std::vector<std::string> log;
};

TEST_F(CheckpointSaveTest, TheStartSnapshotIsAValidRecordOfTheLevelAtIndexMinusOne) {
    build();
    const json& start = save->snapshot();
    EXPECT_TRUE(SaveFiles::valid(start)) << start.dump();
    EXPECT_EQ(start["level"], "lvl_01");
    EXPECT_EQ(start["checkpoint"]["index"], -1);
    EXPECT_EQ(start["world"]["controllers"].size(), 3u);
    EXPECT_TRUE(log.empty());
}

// The hand-over at the end of the entering frame, by what `pending` holds.
TEST_F(CheckpointSaveTest, PendingIsTakenOnlyWhenItIsAValidRecordOfThisLevel) {
    auto level_record = [](const std::string& level) {
        return json{{"version", 1},
                    {"level", level},
                    {"checkpoint", {{"index", 1}, {"position", {1, 2, 3}}, {"facing", 0.5}, {"camera", {0, 0, 0}}}},
                    {"inventory", json::array()},
                    {"world", {{"items", json::array()}, {"sheep", json::array()}, {"mailboxes", json::array()},
                               {"controllers", {{"DuloFluteEncounter", {{"phase_two", true}}}}}}},
                    {"lessons", json::object()}};
    };
    struct Case {
        const char* name;
        json pending;
        bool restored;
        bool pending_kept;
    };
    const Case cases[] = {
        {"a restart request", SaveFiles::restart_request(), false, false},
        {"another level's record", level_record("lvl_05"), false, true},
        {"an invalid record of this level", json{{"level", "lvl_04"}, {"version", 1}}, false, true},
        {"this level's record", level_record("lvl_04"), true, false},
        {"nothing", json::object(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFiles::reset_for_tests();
        auto root = std::make_unique<Node3D>("Level");
        level = root.get();
        tree.set_current_scene(std::move(root));
        log.clear();
        SaveFiles::pending = c.pending;
        build("lvl_04");
        EXPECT_EQ(SaveFiles::pending, c.pending_kept ? c.pending : json::object());
        if (c.restored) {
            EXPECT_EQ(log, std::vector<std::string>{"DuloFluteEncounter"});
            EXPECT_EQ(save->snapshot()["checkpoint"]["index"], 1);
            EXPECT_EQ(manager->current_index, 1);
        } else {
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(save->snapshot()["checkpoint"]["index"], -1);
            EXPECT_EQ(save->snapshot()["level"], "lvl_04");
        }
    }
}

TEST_F(CheckpointSaveTest, TheFluteEncounterIsRestoredBeforeBothMinesWhateverTheirOrder) {
    build();
    // The names sort one mine before the encounter and one after it.
    const json controllers = {{"AMine", {{"safe", true}}}, {"DuloFluteEncounter", {{"phase_two", true}}},
                              {"ZMine", json::object()}, {"Gone", json::object()}};
    bool restoring_seen = false;
    flute->on_restore = [&] { restoring_seen = save->restoring(); };
    ASSERT_TRUE(save->restore_checkpoint(record_with(-1, controllers)));
    EXPECT_TRUE(restoring_seen);
    EXPECT_FALSE(save->restoring());
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "DuloFluteEncounter");
    EXPECT_EQ((std::vector<std::string>{log[1], log[2]}), (std::vector<std::string>{"AMine", "ZMine"}));
    EXPECT_EQ(mine_a->restored.back(), (json{{"safe", true}}));
}

TEST_F(CheckpointSaveTest, ACheckpointEventDuringARestoreProducesNoCapture) {
    build();
    flute->on_restore = [this] { manager->checkpoint_reached.emit(2); };
    const json record = record_with(0, {{"DuloFluteEncounter", {{"captures", 99}}}});
    ASSERT_TRUE(save->restore_checkpoint(record));
    EXPECT_FALSE(save->restoring());
    tree.run_frames(2);
    EXPECT_EQ(save->snapshot()["world"]["controllers"], record["world"]["controllers"]);
    // Outside a restore the same event captures at the end of its frame.
    manager->checkpoint_reached.emit(2);
    tree.run_frames(1);
    EXPECT_NE(save->snapshot()["world"]["controllers"], record["world"]["controllers"]);
}

TEST_F(CheckpointSaveTest, RestoringAnEntryThatSwitchesTheEarlierOnesOffAndIndexesItDoesNotHold) {
    struct Case {
        int index;
        std::vector<bool> triggers_left;
        int index_after;
    };
    // 2 switches 0 and 1 off; 1 does not switch anything off; -1 is the start; 3 to 7 (valid in a
    // record of level 01) are past the level's three entries and restore as its start.
    const Case cases[] = {{2, {false, false, true}, 2}, {1, {true, true, true}, 1}, {-1, {true, true, true}, -1},
                          {3, {true, true, true}, -1},   {7, {true, true, true}, -1}};
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        manager->entries = Manager::entries_from(json::array({entry(0, false), entry(10, false), entry(20, true)}));
        const json record = record_with(c.index);
        ASSERT_TRUE(SaveFiles::valid(record));
        ASSERT_TRUE(save->restore_checkpoint(record));
        for (size_t i = 0; i < c.triggers_left.size(); ++i)
            EXPECT_EQ(!manager->entries[i].triggers.empty(), c.triggers_left[i]) << "entry " << i;
        EXPECT_EQ(manager->current_index, c.index_after);
        EXPECT_EQ(save->snapshot()["checkpoint"]["index"], c.index_after);
        EXPECT_EQ(SaveFiles::resume_checkpoint["checkpoint"]["index"], c.index_after);
    }
}

TEST_F(CheckpointSaveTest, ARecordOfAnotherLevelOrAnInvalidOneChangesNothing) {
    build();
    const json before = save->snapshot();
    json other = record_with(1, {{"DuloFluteEncounter", json::object()}});
    other["level"] = "lvl_02";
    json broken = record_with(1, {{"DuloFluteEncounter", json::object()}});
    broken["world"]["sheep"] = json::array({{{"position", "here"}}});
    for (const json& record : {other, broken}) {
        EXPECT_FALSE(save->restore_checkpoint(record));
        EXPECT_EQ(save->snapshot(), before);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(manager->current_index, -1);
    }
}

TEST_F(CheckpointSaveTest, ThePigDirectorsLessonsComeBackWithItsSaladsRevealedOrShown) {
    auto* pig = level->add_new_child<PigLessons>();
    build();
    pig->with = true;
    save->capture_checkpoint();
    EXPECT_EQ(save->snapshot()["lessons"]["grumbo_with"], true);
    EXPECT_EQ(save->snapshot()["lessons"]["grumbo_without"], false);
    pig->with = false;
    pig->without = true;
    ASSERT_TRUE(save->restore_checkpoint(save->snapshot()));
    EXPECT_TRUE(pig->with);
    EXPECT_FALSE(pig->without);
    // Without a wolf's inventory no salad is held: each is shown again.
    EXPECT_EQ(pig->shown, (std::vector<int>{0, 1}));
    EXPECT_TRUE(pig->revealed.empty());
}

}  // namespace
}  // namespace woolbane::flow_test
