// Progress rules: clocks, bonuses, unlocking, and the all-or-nothing restore of a progress record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "save/original_progress.h"

namespace woolbane {
namespace {

using nlohmann::json;

// Exercises the progress store through its static functions and fields: awarding clocks, buying
// bonuses, completing levels, and checking, restoring and snapshotting JSON records. That state is
// shared by the whole process, so the fixture resets it around each test and every case starts
// from empty progress. Within a test the state carries on from call to call, so the order of calls
// and of table rows matters. The record tests start from one valid sample and alter single fields.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override { OriginalProgress::reset_for_tests(); }
    // Also resets afterwards, since the static state would otherwise reach later tests in the same
    // process that don't use this fixture.
    void TearDown() override { OriginalProgress::reset_for_tests(); }
};

// Builds a fresh record per call, so one case's edits can't reach the next. Flags 5 sets bits 0
// and 2, and lvl_03 is listed but not completed.
json valid_progress() {
    return json::parse(R"({"clocks": ["lvl_02"], "bonus_count": 3, "bonus_points": 2, "bonus_flags": 5,
                           "completed_levels": {"lvl_00": true, "lvl_03": false}, "sheep_extracted": 1})");
}

TEST_F(ProgressTest, ClocksAwardOnceAndTheLastSheepLevelIsWorthTwo) {
    EXPECT_TRUE(OriginalProgress::award_clock("lvl_03"));
    EXPECT_TRUE(OriginalProgress::award_clock("lvl_16"));
    EXPECT_FALSE(OriginalProgress::award_clock("lvl_16"));
    EXPECT_TRUE(OriginalProgress::award_clock("not_a_level"));  // ids are not checked
    // The refused repeat adds nothing: the count is three clocks plus one extra for lvl_16, 1 + 2
    // + 1 = 4, and the points match.
    EXPECT_EQ(OriginalProgress::bonus_count, 4);
    EXPECT_EQ(OriginalProgress::bonus_points, 4);
    EXPECT_EQ(OriginalProgress::clocks, (std::vector<std::string>{"lvl_03", "lvl_16", "not_a_level"}));
    EXPECT_TRUE(OriginalProgress::timekeeper_unsaved);
    EXPECT_FALSE(OriginalProgress::completion_unsaved);
}

TEST_F(ProgressTest, BuyingABonusNeedsAValidIndexAPositivePriceAndEnoughPoints) {
    OriginalProgress::bonus_points = 5;
    struct Case { int index; int price; bool bought; int points_after; };
    // The rows share one balance, so their order matters: four refusals leave 5, bonus 3 costs 2
    // and leaves 3, buying it again is refused although 3 points would cover it, and bonus 7 takes
    // the last 3.
    const Case cases[] = {
        {8, 1, false, 5}, {-1, 1, false, 5}, {2, 0, false, 5}, {2, 6, false, 5},
        {3, 2, true, 3},  {3, 1, false, 3},  {7, 3, true, 0},  {0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bonus " << c.index << " for " << c.price);
        EXPECT_EQ(OriginalProgress::buy_bonus(c.index, c.price), c.bought);
        EXPECT_EQ(OriginalProgress::bonus_points, c.points_after);
    }
    EXPECT_EQ(OriginalProgress::bonus_flags, (1 << 3) | (1 << 7));
    EXPECT_TRUE(OriginalProgress::bonus_unlocked(7));
    EXPECT_FALSE(OriginalProgress::bonus_unlocked(8));
    // The points were set directly and spending doesn't touch the count, so it stays 0.
    EXPECT_EQ(OriginalProgress::bonus_count, 0);
}

TEST_F(ProgressTest, LevelsUnlockAfterTheirPredecessor) {
    struct Case { const char* level; bool unlocked; };
    // With nothing completed, lvl_01 is open as well as lvl_00. The unpadded "lvl_5" isn't
    // accepted as lvl_05.
    const Case on_empty[] = {{"lvl_00", true}, {"lvl_01", true}, {"lvl_05", false},
                             {"lvl_18", false}, {"studio", false}, {"lvl_5", false}};
    for (const Case& c : on_empty) EXPECT_EQ(OriginalProgress::is_level_unlocked(c.level), c.unlocked) << c.level;

    EXPECT_TRUE(OriginalProgress::complete_level("lvl_04"));
    EXPECT_TRUE(OriginalProgress::is_level_unlocked("lvl_05"));
    OriginalProgress::reset_for_tests();
    // Completing lvl_05 without lvl_04 still leaves lvl_05 itself unlocked, while lvl_07 stays
    // shut because lvl_06 isn't completed.
    OriginalProgress::complete_level("lvl_05");
    EXPECT_TRUE(OriginalProgress::is_level_unlocked("lvl_05"));
    EXPECT_FALSE(OriginalProgress::is_level_unlocked("lvl_07"));
}

TEST_F(ProgressTest, CompletingCountsSheepOnlyUpToLevel16) {
    EXPECT_FALSE(OriginalProgress::complete_level("lvl_18"));
    // Checked before the next call, because a refused completion must not mark anything as needing
    // a save.
    EXPECT_FALSE(OriginalProgress::completion_unsaved);
    EXPECT_TRUE(OriginalProgress::complete_level("lvl_17"));
    EXPECT_TRUE(OriginalProgress::completion_unsaved);
    EXPECT_EQ(OriginalProgress::extracted_sheep_count(), 0);
    EXPECT_TRUE(OriginalProgress::complete_level("lvl_16"));
    EXPECT_FALSE(OriginalProgress::complete_level("lvl_16"));
    EXPECT_EQ(OriginalProgress::extracted_sheep_count(), 1);
    EXPECT_EQ(OriginalProgress::remaining_sheep_count(), OriginalProgress::TOTAL_SHEEP - 1);
}

TEST_F(ProgressTest, ValidityOfProgressRecords) {
    struct Case { const char* what; const char* key; const char* value; bool valid; };
    // A null key leaves the sample as it is, and a key with a null value removes that field. Flags
    // must be a whole number from 0 to 255, while points may be fractional or negative because
    // restore adjusts them. Clock ids need only the lvl_ prefix, but completed levels must be real
    // ones.
    const Case cases[] = {
        {"sample", nullptr, nullptr, true},
        {"flags 3.0", "bonus_flags", "3.0", true},
        {"flags absent", "bonus_flags", nullptr, true},
        {"flags 256", "bonus_flags", "256", false},
        {"flags -1", "bonus_flags", "-1", false},
        {"flags 1.5", "bonus_flags", "1.5", false},
        {"flags text", "bonus_flags", "\"3\"", false},
        {"clocks absent", "clocks", nullptr, false},
        {"clock without prefix", "clocks", "[\"level_2\"]", false},
        {"clock any lvl_ text", "clocks", "[\"lvl_99x\"]", true},
        {"completed absent", "completed_levels", nullptr, true},
        {"completed level 18", "completed_levels", "{\"lvl_18\": true}", false},
        {"completed not boolean", "completed_levels", "{\"lvl_01\": 1}", false},
        {"completed a list", "completed_levels", "[]", false},
        {"points fractional", "bonus_points", "2.7", true},
        {"points negative", "bonus_points", "-4", true},
        {"points absent", "bonus_points", nullptr, false},
        {"points text", "bonus_points", "\"2\"", false},
        {"points boolean", "bonus_points", "true", false},
        {"count 1e300", "bonus_count", "1e300", false},
        {"count beyond 64 bits", "bonus_count", "18446744073709551616", false},
    };
    for (const Case& c : cases) {
        json record = valid_progress();
        if (c.key && c.value) record[c.key] = json::parse(c.value);
        if (c.key && !c.value) record.erase(c.key);
        EXPECT_EQ(OriginalProgress::valid(record), c.valid) << c.what;
    }
    EXPECT_FALSE(OriginalProgress::valid(json::array()));
}

TEST_F(ProgressTest, RestoreLoadsAValidRecordAndEmptiesOnAnInvalidOne) {
    // Progress that the record lacks, so the checks below show that restore replaces the state
    // instead of merging into it.
    OriginalProgress::complete_level("lvl_09");
    OriginalProgress::award_clock("lvl_09");
    json record = valid_progress();
    record["clocks"] = {"lvl_02", "lvl_02", "lvl_04"};
    record["bonus_points"] = -4;
    record["bonus_count"] = 3.9;
    OriginalProgress::restore(record);
    // Restore normalizes accepted values: the duplicate clock collapses, -4 points become 0 and a
    // count of 3.9 is cut to 3.
    EXPECT_EQ(OriginalProgress::clocks, (std::vector<std::string>{"lvl_02", "lvl_04"}));
    EXPECT_EQ(OriginalProgress::bonus_points, 0);
    EXPECT_EQ(OriginalProgress::bonus_count, 3);
    EXPECT_EQ(OriginalProgress::bonus_flags, 5);
    EXPECT_TRUE(OriginalProgress::is_completed("lvl_00"));
    EXPECT_FALSE(OriginalProgress::is_completed("lvl_09"));
    EXPECT_FALSE(OriginalProgress::completion_unsaved);
    EXPECT_FALSE(OriginalProgress::timekeeper_unsaved);

    // The snapshot reads back as the same progress.
    const json snapshot = OriginalProgress::snapshot();
    // Only lvl_00 counts, as lvl_03 is recorded as false.
    EXPECT_EQ(snapshot["sheep_extracted"], 1);
    OriginalProgress::restore(snapshot);
    EXPECT_EQ(OriginalProgress::snapshot(), snapshot);

    // One bad level rejects the whole record, and the progress restored just before is emptied
    // rather than kept.
    record["completed_levels"]["lvl_18"] = true;
    OriginalProgress::restore(record);
    EXPECT_TRUE(OriginalProgress::clocks.empty());
    EXPECT_TRUE(OriginalProgress::completed_levels.empty());
    EXPECT_EQ(OriginalProgress::bonus_flags, 0);
    EXPECT_EQ(OriginalProgress::bonus_count, 0);
}

}  // namespace
}  // namespace woolbane
