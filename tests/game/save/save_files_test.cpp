// The save service above the files: the newest slot, descriptions, the level-to-scene map and the
// hand-overs between scenes (resume checkpoint, completion autosave, arrivals, the studio's visit).
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "engine/io/resource_fs.h"
#include "engine/scene/node.h"
#include "save/checkpoint_snapshot_source.h"
#include "save/save_files.h"
#include "save/ui_text_lookup.h"
#include "save_test_support.h"

namespace woolbane {
namespace {

using nlohmann::json;
using save_test::sample;

// Drives SaveFiles against real slot files in a temporary user folder and checks the JSON, static
// fields and progress that result. Some tests place records with put_slot, which bypasses the slot
// writer so that chosen time stamps and broken fields reach the reader unchanged; others write
// through write_slot or save_level_completion. SaveFiles and OriginalProgress hold static state,
// which the fixture resets before and after a test. A reset_for_tests call in the middle of a test
// stands for a new run of the game, with the slot files still on disk.
json stamped(json record, const char* at, long long us) {
    record["saved_at"] = at;
    record["saved_at_us"] = us;
    return record;
}

// The index serves as a marker that tells which slot's record came back. A value of 99 makes a
// level record invalid, since 63 is the highest index accepted.
json with_index(json record, int index) {
    record["checkpoint"]["index"] = index;
    return record;
}

class SaveFilesTest : public save_test::SaveTest {};

TEST_F(SaveFilesTest, TheNewestSlotIsChosenByTimeTextThenMicroseconds) {
    const json level = sample("level");
    struct Case {
        const char* what;
        std::map<int, json> slots;
        // No real answer can be mistaken for -100, because a valid level record has an index of at
        // least -1.
        int expected_index;   // checkpoint index of the answer, -100 for empty
    };
    // The time text has a fixed width with the largest unit first, so comparing it as text
    // compares the times. Thus "10:00:01" with 1 microsecond beats "10:00:00" with 999999, and
    // microseconds count only when the texts are equal. In the last case slot 2 is newer by
    // months, but index 99 fails validation and slot 1 is the answer.
    const Case cases[] = {
        {"no slots", {}, -100},
        {"a full tie goes to slot 0 over slot 1",
         {{1, stamped(with_index(level, 1), "2024-05-01T10:00:00", 5)},
          {0, stamped(with_index(level, 0), "2024-05-01T10:00:00", 5)}}, 0},
        {"a later second wins over larger microseconds",
         {{2, stamped(with_index(level, 2), "2024-05-01T10:00:01", 1)},
          {3, stamped(with_index(level, 3), "2024-05-01T10:00:00", 999999)}}, 2},
        {"microseconds break a tie within a second",
         {{3, stamped(with_index(level, 3), "2024-05-01T10:00:00", 7)},
          {0, stamped(with_index(level, 0), "2024-05-01T10:00:00", 6)}}, 3},
        {"a missing time stamp loses",
         {{1, stamped(with_index(level, 1), "2024-05-01T10:00:00", 0)}, {2, with_index(level, 2)}}, 1},
        {"a damaged newer slot is skipped",
         {{1, stamped(with_index(level, 1), "2024-05-01T10:00:00", 0)},
          {2, stamped(with_index(level, 99), "2025-01-01T00:00:00", 0)}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture gives a fresh folder per test, not per case, so slots of the previous case
        // would still compete here. Removing a file that does not exist only returns an error,
        // which is ignored.
        for (int slot = 0; slot <= SaveFiles::LAST_SLOT; ++slot) std::remove(user_file(SaveFiles::slot_path(slot)).c_str());
        for (const auto& [slot, record] : c.slots) put_slot(slot, record);
        const json latest = SaveFiles::latest_slot();
        if (c.expected_index == -100) {
            EXPECT_TRUE(latest.empty());
        } else {
            EXPECT_EQ(latest["checkpoint"]["index"], c.expected_index);
        }
    }
}

// The Spanish source text is the key. Text without an entry comes back unchanged, which is why
// "Checkpoint" can appear in the expected descriptions without being listed.
class EnglishTexts : public UiTextLookup {
public:
    std::string ui(std::string_view source) const override {
        // The transparent comparator std::less<> lets find take the string_view directly, without
        // building a std::string.
        static const std::map<std::string, std::string, std::less<>> texts = {
            {"Vacía", "Empty"}, {"Plató", "Studio"}, {"Ovejas extraídas: %d/%d", "Sheep home: %d of %d"},
            {"Nivel %02d", "Level %02d"}, {"Inicio", "Start"}};
        const auto it = texts.find(source);
        return it == texts.end() ? std::string(source) : it->second;
    }
};

TEST_F(SaveFilesTest, SlotDescriptions) {
    EnglishTexts english;
    SaveFiles::set_ui_text_lookup(&english);
    json level = sample("level");
    level["level"] = "lvl_03";
    json studio = sample("studio");
    // A fractional count is cut, not rounded: 5.8 must be shown as 5.
    studio["progress"]["sheep_extracted"] = 5.8;
    json studio_over_count = sample("studio");
    studio_over_count["progress"]["sheep_extracted"] = 20;   // not examined, so shown as stored
    json studio_without_count = sample("studio");
    studio_without_count["progress"].erase("sheep_extracted");

    EXPECT_EQ(SaveFiles::slot_description(json::object()), "Empty");
    // Index -1 is the start of the level. Other indices count from zero but are shown from one, so
    // 4 becomes "Checkpoint 5".
    EXPECT_EQ(SaveFiles::slot_description(with_index(level, -1)), "Level 03 - Start");
    EXPECT_EQ(SaveFiles::slot_description(with_index(level, 4)), "Level 03 - Checkpoint 5");
    EXPECT_EQ(SaveFiles::slot_description(sample("tutorial")), "Level 00 - Checkpoint 3");
    EXPECT_EQ(SaveFiles::slot_description(studio), "Studio - Sheep home: 5 of 17");
    EXPECT_EQ(SaveFiles::slot_description(studio_over_count), "Studio - Sheep home: 20 of 17");
    EXPECT_EQ(SaveFiles::slot_description(studio_without_count), "Studio - Sheep home: 0 of 17");
}

class SaveFilesContentTest : public save_test::SaveTest {
protected:
    // If the content folder cannot be opened, the fatal assertion skips the test body, but
    // TearDown still runs.
    void SetUp() override {
        SaveTest::SetUp();
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("save/content")));
    }
    // Undoes the set-up in reverse order: content first, then the base fixture's state and user
    // folder.
    void TearDown() override {
        engine::ResourceFS::shutdown();
        SaveTest::TearDown();
    }
};

TEST_F(SaveFilesContentTest, ScenesForLevels) {
    EXPECT_EQ(SaveFiles::scene_for_level("studio"), "scenes/hub/Studio");
    EXPECT_EQ(SaveFiles::scene_for_level("lvl_03"), "scenes/levels/Level03");
    EXPECT_EQ(SaveFiles::scene_for_level("lvl_04"), "");   // not packaged
    // An id outside lvl_00 to lvl_17 and a scene name used as an id both give an empty path, so
    // callers must check for empty before loading.
    EXPECT_EQ(SaveFiles::scene_for_level("lvl_18"), "");
    EXPECT_EQ(SaveFiles::scene_for_level("Level03"), "");
}

// The level's "CheckpointSave" child, giving a fixed record.
class FakeSnapshot : public engine::Node, public CheckpointSnapshotSource {
public:
    explicit FakeSnapshot(json captured) : engine::Node("CheckpointSave"), captured_(std::move(captured)) {}
    const json& snapshot() const override { return snapshot_; }
    // Until this runs, snapshot() is an empty object. That separates callers that only read the
    // node from callers that make it capture first.
    void capture_checkpoint() override {
        snapshot_ = captured_;
        ++captures;
    }
    int captures = 0;

private:
    json captured_;
    json snapshot_ = json::object();
};

TEST_F(SaveFilesTest, RememberingCheckpoints) {
    // Gives the live progress some content, so the comparisons below can show that it is put into
    // the remembered record.
    OriginalProgress::complete_level("lvl_01");
    SaveFiles::remember_checkpoint(with_index(sample("level"), 99));
    EXPECT_TRUE(SaveFiles::resume_checkpoint.empty());

    SaveFiles::remember_checkpoint(sample("level"));
    json expected = sample("level");
    expected["progress"] = OriginalProgress::snapshot();
    EXPECT_EQ(SaveFiles::resume_checkpoint, expected);

    // A studio record hands over the resume record it carries, with today's progress.
    json studio = sample("studio");
    studio["resume_checkpoint"] = sample("tutorial");
    SaveFiles::remember_checkpoint(studio);
    expected = sample("tutorial");
    expected["progress"] = OriginalProgress::snapshot();
    EXPECT_EQ(SaveFiles::resume_checkpoint, expected);
    // The studio sample carries no level record to resume, so the tutorial record remembered above
    // is cleared rather than kept.
    SaveFiles::remember_checkpoint(sample("studio"));
    EXPECT_TRUE(SaveFiles::resume_checkpoint.empty());

    // A level exit takes the snapshot node's record only once it is valid.
    engine::Node root("Level02");
    auto* node = root.add_new_child<FakeSnapshot>(sample("level"));
    // Leaving a level only reads the node and does not trigger a capture. If it did, lvl_02 would
    // already be remembered here.
    SaveFiles::remember_level_exit(&root);
    EXPECT_TRUE(SaveFiles::resume_checkpoint.empty());
    node->capture_checkpoint();
    SaveFiles::remember_level_exit(&root);
    EXPECT_EQ(SaveFiles::resume_checkpoint["level"], "lvl_02");
}

TEST_F(SaveFilesContentTest, TheCompletionAutosaveListsNewArrivalsAndTheResumeRecord) {
    // The newest save is a manual level save made when only the tutorial was done: it has no arrivals.
    json manual = stamped(sample("level"), "2024-05-01T10:00:00", 0);
    manual["progress"] = {{"clocks", json::array()}, {"bonus_count", 0}, {"bonus_points", 0},
                          {"completed_levels", {{"lvl_00", true}}}};
    put_slot(1, manual);
    // Arrivals are the completed levels that the newest save does not have. Of these four, lvl_00
    // is in the manual save and lvl_17 can never be an arrival, which leaves lvl_01 and lvl_03.
    for (const char* level : {"lvl_00", "lvl_01", "lvl_03", "lvl_17"}) OriginalProgress::complete_level(level);

    engine::Node root("Level03");
    json captured = sample("level");
    captured["level"] = "lvl_03";
    auto* node = root.add_new_child<FakeSnapshot>(captured);
    ASSERT_EQ(SaveFiles::save_level_completion(&root), SaveError::OK);
    EXPECT_EQ(node->captures, 1);
    EXPECT_EQ(SaveFiles::studio_arrivals, (std::vector<std::string>{"lvl_01", "lvl_03"}));

    const json autosave = SaveFiles::read_slot(0);
    EXPECT_EQ(autosave["level"], "studio");
    EXPECT_EQ(autosave["checkpoint"]["index"], -1);
    EXPECT_EQ(SaveFiles::to_vector(autosave["checkpoint"]["position"]), engine::Vec3(1.0f, 0.5f, -2.0f));
    EXPECT_EQ(autosave["studio_arrivals"], json({"lvl_01", "lvl_03"}));
    EXPECT_EQ(autosave["resume_checkpoint"]["level"], "lvl_03");
    EXPECT_EQ(autosave["resume_checkpoint"]["progress"], OriginalProgress::snapshot());
    EXPECT_EQ(SaveFiles::resume_checkpoint, autosave["resume_checkpoint"]);

    // The next completion keeps arrivals still to be shown and adds the new one.
    OriginalProgress::complete_level("lvl_04");
    // The autosave is now the newest save and already holds lvl_01 and lvl_03 as completed, so a
    // comparison with it alone would give just lvl_04. The other two survive because the list in
    // memory is extended, not replaced. Without a scene root there is no snapshot, so the resume
    // record is empty.
    ASSERT_EQ(SaveFiles::save_level_completion(nullptr), SaveError::OK);
    EXPECT_EQ(SaveFiles::studio_arrivals, (std::vector<std::string>{"lvl_01", "lvl_03", "lvl_04"}));
    EXPECT_TRUE(SaveFiles::read_slot(0)["resume_checkpoint"].empty());
}

TEST_F(SaveFilesTest, AcknowledgingAnArrivalShortensMemoryAndTheAutosave) {
    // Both levels are completed first because a studio record may list only completed levels as
    // arrivals.
    OriginalProgress::complete_level("lvl_00");
    OriginalProgress::complete_level("lvl_01");
    json studio = sample("studio");
    studio["studio_arrivals"] = {"lvl_00", "lvl_01"};
    ASSERT_EQ(SaveFiles::write_slot(0, studio), SaveError::OK);
    // lvl_05 is in memory only, so the two lists differ and the second half can acknowledge an id
    // unknown to the autosave.
    SaveFiles::studio_arrivals = {"lvl_00", "lvl_01", "lvl_05"};

    SaveFiles::acknowledge_studio_arrival("lvl_01");
    EXPECT_EQ(SaveFiles::studio_arrivals, (std::vector<std::string>{"lvl_00", "lvl_05"}));
    EXPECT_EQ(SaveFiles::read_slot(0)["studio_arrivals"], json({"lvl_00"}));

    // An id the autosave does not list changes only the list in memory.
    const std::string before = save_test::read_file(user_file("saves/autosave.json"));
    SaveFiles::acknowledge_studio_arrival("lvl_05");
    EXPECT_EQ(SaveFiles::studio_arrivals, (std::vector<std::string>{"lvl_00"}));
    EXPECT_EQ(save_test::read_file(user_file("saves/autosave.json")), before);
}

TEST_F(SaveFilesTest, TheFirstStudioVisitTakesTheNewestSlotOnlyOnce) {
    // No slots: the progress becomes zero.
    OriginalProgress::bonus_points = 3;
    EXPECT_TRUE(SaveFiles::initialize_studio().empty());
    EXPECT_EQ(OriginalProgress::bonus_points, 0);
    EXPECT_TRUE(SaveFiles::studio_initialized);
    EXPECT_TRUE(SaveFiles::startup_offered);

    // A later visit takes no slot.
    json studio = stamped(sample("studio"), "2024-05-01T10:00:00", 0);
    studio["resume_checkpoint"] = sample("level");
    put_slot(2, studio);
    // Slot 2 now holds a valid record with clock lvl_02, so an empty answer and empty clocks show
    // that it was not loaded.
    EXPECT_TRUE(SaveFiles::initialize_studio().empty());
    EXPECT_TRUE(OriginalProgress::clocks.empty());

    // A new run takes it: progress, arrivals and the resume record it carries.
    SaveFiles::reset_for_tests();
    EXPECT_EQ(SaveFiles::initialize_studio(), studio);
    EXPECT_EQ(OriginalProgress::clocks, (std::vector<std::string>{"lvl_02"}));
    EXPECT_EQ(SaveFiles::studio_arrivals, (std::vector<std::string>{"lvl_01"}));
    EXPECT_EQ(SaveFiles::resume_checkpoint["level"], "lvl_02");

    // Unsaved progress keeps the first visit from loading over it.
    SaveFiles::reset_for_tests();
    // Progress needs its own reset, or the clock loaded from slot 2 above would still be there.
    // The slot stays on disk, so there is something that could wrongly replace lvl_09.
    OriginalProgress::reset_for_tests();
    OriginalProgress::award_clock("lvl_09");
    EXPECT_TRUE(SaveFiles::initialize_studio().empty());
    EXPECT_EQ(OriginalProgress::clocks, (std::vector<std::string>{"lvl_09"}));
}

// A run that starts in a level, not in the studio, still has the saved progress before the level can
// be won: the completion autosave then adds the new win to the old ones.
TEST_F(SaveFilesContentTest, ProgressIsReadAtStartUpSoThatALevelEnteredDirectlyKeepsEarlierWins) {
    json studio = stamped(sample("studio"), "2024-05-01T10:00:00", 0);
    studio["progress"] = {{"clocks", json::array()}, {"bonus_count", 0}, {"bonus_points", 0}, {"bonus_flags", 0},
                          {"completed_levels", {{"lvl_05", true}}}, {"sheep_extracted", 1}};
    // The sample lists lvl_01 as an arrival. The progress set above has only lvl_05 completed, so
    // keeping that entry would make the record invalid.
    studio["studio_arrivals"] = json::array();
    put_slot(0, studio);

    SaveFiles::load_saved_progress();
    EXPECT_TRUE(OriginalProgress::is_completed("lvl_05"));
    OriginalProgress::complete_level("lvl_01");
    // This node has no "CheckpointSave" child, and the completion must be saved all the same.
    engine::Node level("Level");
    ASSERT_EQ(SaveFiles::save_level_completion(&level), SaveError::OK);
    const json completed = SaveFiles::read_slot(0)["progress"]["completed_levels"];
    EXPECT_EQ(completed, (json{{"lvl_01", true}, {"lvl_05", true}}));

    // Read once per run: progress made since is not loaded over.
    OriginalProgress::complete_level("lvl_02");
    // The autosave was written before lvl_02 was completed, so loading it a second time would lose
    // that win.
    SaveFiles::load_saved_progress();
    EXPECT_TRUE(OriginalProgress::is_completed("lvl_02"));
}

TEST_F(SaveFilesTest, APendingStudioRecordIsConsumedOnAnyVisit) {
    // Rules out the first-visit path, leaving the pending record as the only source.
    SaveFiles::studio_initialized = true;
    SaveFiles::pending = sample("level");
    EXPECT_TRUE(SaveFiles::initialize_studio().empty());
    EXPECT_EQ(SaveFiles::pending, sample("level"));   // not the studio's to take

    SaveFiles::pending = sample("studio");
    EXPECT_EQ(SaveFiles::initialize_studio(), sample("studio"));
    EXPECT_TRUE(SaveFiles::pending.empty());
    EXPECT_TRUE(OriginalProgress::is_completed("lvl_01"));
    EXPECT_EQ(SaveFiles::studio_arrivals, (std::vector<std::string>{"lvl_01"}));
}

}  // namespace
}  // namespace woolbane
