// Validation of the three save record layouts: each case patches a valid sample record and states
// whether the result must still be accepted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "save/save_files.h"
#include "save/save_record_rules.h"
#include "save_test_support.h"

namespace woolbane {
namespace {

using nlohmann::json;
using save_test::sample;

// Pins down which JSON records SaveFiles::valid accepts and which field record_problem reports.
// The tables go through expect_cases, which first requires the untouched sample to be valid, so
// that a refusal can be put down to the patch. Records that depend on several parts at once, such
// as nested resume records and a full list of arrivals, are built by hand instead. The last test
// covers the conversion between Vec3 and JSON lists. The tests work on records in memory and need
// no user folder.
struct PatchCase {
    const char* what;
    // A "replace" or "remove" throws when its path does not exist, so a field named that way must
    // be present in the sample. An "add" creates the key or overwrites it.
    const char* patch;   // JSON Patch operations applied to the sample
    bool valid;
};

void expect_cases(const char* sample_name, std::initializer_list<PatchCase> cases) {
    const json base = sample(sample_name);
    // A fatal assertion leaves only this helper, not the test that called it, so checks after the
    // table still run.
    ASSERT_TRUE(SaveFiles::valid(base)) << SaveRecordRules::record_problem(base);
    for (const PatchCase& c : cases) {
        // patch() returns a changed copy and leaves the base alone, so cases do not build on each
        // other and can be reordered.
        const json record = base.patch(json::parse(c.patch));
        EXPECT_EQ(SaveFiles::valid(record), c.valid)
            << sample_name << ": " << c.what << " (problem: '" << SaveRecordRules::record_problem(record) << "')";
    }
}

TEST(SaveRecordRules, CommonKeys) {
    // The version is compared as a number: 1.0 equals 1, while 1.5 is not cut down to 1 and text
    // is refused. Level ids need two digits and end at lvl_17. A level record may come without
    // progress, but progress that is present must be complete. Time stamps may have any type here,
    // so code that orders slots by them cannot count on this check.
    expect_cases("level", {
        {"version 1.0", R"([{"op": "replace", "path": "/version", "value": 1.0}])", true},
        {"version 2", R"([{"op": "replace", "path": "/version", "value": 2}])", false},
        {"version 1.5", R"([{"op": "replace", "path": "/version", "value": 1.5}])", false},
        {"version text", R"([{"op": "replace", "path": "/version", "value": "1"}])", false},
        {"no version", R"([{"op": "remove", "path": "/version"}])", false},
        {"level 18", R"([{"op": "replace", "path": "/level", "value": "lvl_18"}])", false},
        {"level one digit", R"([{"op": "replace", "path": "/level", "value": "lvl_2"}])", false},
        {"level number", R"([{"op": "replace", "path": "/level", "value": 2}])", false},
        {"valid progress", R"([{"op": "add", "path": "/progress", "value": {"clocks": [], "bonus_count": 0, "bonus_points": 0}}])", true},
        {"invalid progress", R"([{"op": "add", "path": "/progress", "value": {"clocks": [], "bonus_count": 0}}])", false},
        {"stamps not examined", R"([{"op": "add", "path": "/saved_at", "value": 5}, {"op": "add", "path": "/saved_at_us", "value": "x"}])", true},
    });
    // A record that is not an object must be refused, not cause an exception. A restart request is
    // not a valid save record either.
    EXPECT_FALSE(SaveFiles::valid(json::array()));
    EXPECT_FALSE(SaveFiles::valid(SaveFiles::restart_request()));
}

// The index is cut to a whole number before the range check, so 63.9 passes as 63 while 64 fails;
// -1 is the lowest value, for the start of the level. The upper limit depends on the level: lvl_01
// ends at 7, whereas the sample's lvl_02 and lvl_17 go to 63. A value like 1e300 does not fit an
// int, and C++ leaves that conversion undefined, so it has to be refused before converting.
TEST(SaveRecordRules, LevelLayout) {
    // Coordinates may reach 10000 in either direction, the bound included, and a boolean does not
    // count as a number. Rocks and mailbox containers may be absent, but entries that are present
    // are checked in full. Rafts and controllers pass with even the wrong type, so whoever reads
    // them must check the type first.
    expect_cases("level", {
        {"index 63", R"([{"op": "replace", "path": "/checkpoint/index", "value": 63}])", true},
        {"index 63.9 is cut to 63", R"([{"op": "replace", "path": "/checkpoint/index", "value": 63.9}])", true},
        {"index 64", R"([{"op": "replace", "path": "/checkpoint/index", "value": 64}])", false},
        {"index -1", R"([{"op": "replace", "path": "/checkpoint/index", "value": -1}])", true},
        {"index -2", R"([{"op": "replace", "path": "/checkpoint/index", "value": -2}])", false},
        {"index 1e300", R"([{"op": "replace", "path": "/checkpoint/index", "value": 1e300}])", false},
        {"index text", R"([{"op": "replace", "path": "/checkpoint/index", "value": "3"}])", false},
        {"index absent", R"([{"op": "remove", "path": "/checkpoint/index"}])", false},
        {"lvl_01 index 7", R"([{"op": "replace", "path": "/level", "value": "lvl_01"}, {"op": "replace", "path": "/checkpoint/index", "value": 7}])", true},
        {"lvl_01 index 8", R"([{"op": "replace", "path": "/level", "value": "lvl_01"}, {"op": "replace", "path": "/checkpoint/index", "value": 8}])", false},
        {"lvl_17 index 63", R"([{"op": "replace", "path": "/level", "value": "lvl_17"}, {"op": "replace", "path": "/checkpoint/index", "value": 63}])", true},
        {"position of two", R"([{"op": "replace", "path": "/checkpoint/position", "value": [1, 2]}])", false},
        {"position of four", R"([{"op": "replace", "path": "/checkpoint/position", "value": [1, 2, 3, 4]}])", false},
        {"position with text", R"([{"op": "replace", "path": "/checkpoint/position", "value": [1, 2, "3"]}])", false},
        {"position with boolean", R"([{"op": "replace", "path": "/checkpoint/position", "value": [1, true, 3]}])", false},
        {"position at the bound", R"([{"op": "replace", "path": "/checkpoint/position", "value": [-10000, 0, 10000]}])", true},
        {"position past the bound", R"([{"op": "replace", "path": "/checkpoint/position", "value": [10000.5, 0, 0]}])", false},
        {"facing text", R"([{"op": "replace", "path": "/checkpoint/facing", "value": "0.5"}])", false},
        {"camera absent", R"([{"op": "remove", "path": "/checkpoint/camera"}])", false},
        {"checkpoint a list", R"([{"op": "replace", "path": "/checkpoint", "value": []}])", false},
        {"class 199", R"([{"op": "replace", "path": "/inventory/0/class_id", "value": 199}])", true},
        {"class 200", R"([{"op": "replace", "path": "/inventory/0/class_id", "value": 200}])", false},
        {"class 65535", R"([{"op": "replace", "path": "/inventory/0/class_id", "value": 65535}])", false},
        {"class absent", R"([{"op": "remove", "path": "/inventory/0/class_id"}])", false},
        {"item id a number", R"([{"op": "replace", "path": "/inventory/0/id", "value": 5}])", false},
        {"inventory absent", R"([{"op": "remove", "path": "/inventory"}])", false},
        {"world absent", R"([{"op": "remove", "path": "/world"}])", false},
        {"item without home", R"([{"op": "remove", "path": "/world/items/0/home"}])", false},
        {"item availability text", R"([{"op": "replace", "path": "/world/items/0/available", "value": "yes"}])", false},
        {"sheep resource text", R"([{"op": "replace", "path": "/world/sheep/0/resource", "value": "40"}])", false},
        {"sheep absent", R"([{"op": "remove", "path": "/world/sheep"}])", false},
        {"mailboxes absent", R"([{"op": "remove", "path": "/world/mailboxes"}])", false},
        {"mailbox without resource", R"([{"op": "remove", "path": "/world/mailboxes/0/resource"}])", false},
        {"containers absent", R"([{"op": "remove", "path": "/world/mailboxes/0/containers"}])", true},
        {"container state unknown", R"([{"op": "replace", "path": "/world/mailboxes/0/containers/0/state", "value": "broken"}])", false},
        {"container state open", R"([{"op": "replace", "path": "/world/mailboxes/0/containers/0/state", "value": "open"}])", true},
        {"container held absent", R"([{"op": "remove", "path": "/world/mailboxes/0/containers/0/held"}])", false},
        {"rocks absent", R"([{"op": "remove", "path": "/world/rocks"}])", true},
        {"rock without broken", R"([{"op": "remove", "path": "/world/rocks/0/broken"}])", false},
        {"rocks a map", R"([{"op": "replace", "path": "/world/rocks", "value": {}}])", false},
        {"pushable position short", R"([{"op": "replace", "path": "/world/pushables/0/position", "value": [0]}])", false},
        {"platform height past the bound", R"([{"op": "replace", "path": "/world/weighted_platforms/0/height", "value": 10001}])", false},
        {"platform resource text", R"([{"op": "replace", "path": "/world/weighted_platforms/0/resource", "value": "72"}])", false},
        {"gate without latched", R"([{"op": "remove", "path": "/world/gates/0/latched"}])", false},
        {"rafts not examined", R"([{"op": "replace", "path": "/world/rafts", "value": 5}])", true},
        {"distance 0", R"([{"op": "replace", "path": "/world/mobile_platforms/0/distance", "value": 0}])", true},
        {"distance negative", R"([{"op": "replace", "path": "/world/mobile_platforms/0/distance", "value": -0.1}])", false},
        {"controllers not examined", R"([{"op": "replace", "path": "/world/controllers", "value": "x"}])", true},
        {"lessons absent", R"([{"op": "remove", "path": "/lessons"}])", false},
        {"lessons a list", R"([{"op": "replace", "path": "/lessons", "value": []}])", false},
    });
}

TEST(SaveRecordRules, TutorialLayout) {
    // The limits differ from the level layout. The index runs from 0 to 5 with no -1 for a start,
    // and rocks are required. Class ids must be whole: 10.0 passes but 10.5 is refused, not cut to
    // 10 as a level's checkpoint index would be. The training phase is not examined, so its reader
    // cannot rely on its type.
    expect_cases("tutorial", {
        {"index 0", R"([{"op": "replace", "path": "/checkpoint/index", "value": 0}])", true},
        {"index 5", R"([{"op": "replace", "path": "/checkpoint/index", "value": 5}])", true},
        {"index -1", R"([{"op": "replace", "path": "/checkpoint/index", "value": -1}])", false},
        {"index 6", R"([{"op": "replace", "path": "/checkpoint/index", "value": 6}])", false},
        {"reached absent", R"([{"op": "remove", "path": "/checkpoint/reached"}])", false},
        {"class 10.0", R"([{"op": "replace", "path": "/inventory/0/class_id", "value": 10.0}])", true},
        {"class 10.5", R"([{"op": "replace", "path": "/inventory/0/class_id", "value": 10.5}])", false},
        {"class 12", R"([{"op": "replace", "path": "/inventory/0/class_id", "value": 12}])", false},
        {"training index 21", R"([{"op": "replace", "path": "/training/index", "value": 21}])", false},
        {"training index absent", R"([{"op": "remove", "path": "/training/index"}])", false},
        {"training position bad", R"([{"op": "replace", "path": "/training/position", "value": [0, 0]}])", false},
        {"training yaw text", R"([{"op": "replace", "path": "/training/yaw", "value": "1"}])", false},
        {"training phase not examined", R"([{"op": "replace", "path": "/training/phase", "value": []}])", true},
        {"platforms a list", R"([{"op": "replace", "path": "/world/platforms", "value": []}])", false},
        {"gate_open absent", R"([{"op": "remove", "path": "/world/gate_open"}])", false},
        {"falling without active", R"([{"op": "remove", "path": "/world/falling/0/active"}])", false},
        {"rock without resource", R"([{"op": "remove", "path": "/world/rocks/0/resource"}])", false},
        {"rocks absent", R"([{"op": "remove", "path": "/world/rocks"}])", false},
    });
}

TEST(SaveRecordRules, StudioLayout) {
    // Progress is required here because arrivals are checked against it: an arrival must be
    // completed and may appear once. The lvl_17 case first marks that level completed, so its
    // refusal comes from lvl_17 never being an arrival. The checkpoint index is ignored, but the
    // facing is still needed. Arrivals and the resume record may be absent; when present they must
    // have the right type and valid content.
    expect_cases("studio", {
        {"index not examined", R"([{"op": "replace", "path": "/checkpoint/index", "value": "x"}])", true},
        {"checkpoint absent", R"([{"op": "remove", "path": "/checkpoint"}])", false},
        {"facing absent", R"([{"op": "remove", "path": "/checkpoint/facing"}])", false},
        {"progress absent", R"([{"op": "remove", "path": "/progress"}])", false},
        {"arrivals absent", R"([{"op": "remove", "path": "/studio_arrivals"}])", true},
        {"arrival lvl_17", R"([{"op": "add", "path": "/progress/completed_levels/lvl_17", "value": true}, {"op": "replace", "path": "/studio_arrivals", "value": ["lvl_17"]}])", false},
        {"arrival not completed", R"([{"op": "replace", "path": "/studio_arrivals", "value": ["lvl_02"]}])", false},
        {"arrival repeated", R"([{"op": "replace", "path": "/studio_arrivals", "value": ["lvl_01", "lvl_00", "lvl_01"]}])", false},
        {"arrival not text", R"([{"op": "replace", "path": "/studio_arrivals", "value": [1]}])", false},
        {"arrivals a map", R"([{"op": "replace", "path": "/studio_arrivals", "value": {}}])", false},
        {"resume absent", R"([{"op": "remove", "path": "/resume_checkpoint"}])", true},
        {"resume a list", R"([{"op": "replace", "path": "/resume_checkpoint", "value": []}])", false},
        {"resume an invalid record", R"([{"op": "replace", "path": "/resume_checkpoint", "value": {"version": 1, "level": "lvl_03"}}])", false},
    });

    json studio = sample("studio");
    // A resume record is validated as a full record of its own. Level and tutorial records are
    // allowed, but a studio record is not, so studio records cannot nest inside each other.
    studio["resume_checkpoint"] = sample("level");
    EXPECT_TRUE(SaveFiles::valid(studio));
    studio["resume_checkpoint"] = sample("tutorial");
    EXPECT_TRUE(SaveFiles::valid(studio));
    studio["resume_checkpoint"] = sample("studio");
    EXPECT_FALSE(SaveFiles::valid(studio));

    // Eighteen arrivals are too many even when every one of them is a completed sheep level.
    studio = sample("studio");
    // The sample's own list must go first: it contains lvl_01, which the loop adds again, and a
    // repeated arrival is refused.
    studio["studio_arrivals"] = json::array();
    for (int n = 0; n < OriginalProgress::TOTAL_SHEEP; ++n) {
        const std::string level = OriginalProgress::level_id(n);
        // An arrival counts only when the same record has it completed, so both places are filled
        // together.
        studio["progress"]["completed_levels"][level] = true;
        studio["studio_arrivals"].push_back(level);
    }
    EXPECT_TRUE(SaveFiles::valid(studio));
    // Only seventeen levels can arrive, so an eighteenth entry has to repeat one of them.
    studio["studio_arrivals"].push_back("lvl_00");
    EXPECT_FALSE(SaveFiles::valid(studio));
}

TEST(SaveRecordRules, ProblemsNameTheFirstBrokenField) {
    json level = sample("level");
    // The reported path uses dots for keys and brackets for list positions, counted from zero.
    level["world"]["mailboxes"][0]["containers"][0]["state"] = "lost";
    EXPECT_EQ(SaveRecordRules::record_problem(level), "world.mailboxes[0].containers[0].state");
    // Both fields are now broken and the state is still "lost". The answer changes to the
    // checkpoint because it is examined before the world, so changing the order of the checks
    // changes this result.
    level["checkpoint"]["index"] = 99;
    EXPECT_EQ(SaveRecordRules::record_problem(level), "checkpoint.index");
    json studio = sample("studio");
    // Problems found inside the progress are reported with the "progress." prefix, so the path
    // starts at the record's root.
    studio["progress"]["bonus_flags"] = 300;
    EXPECT_EQ(SaveRecordRules::record_problem(studio), "progress.bonus_flags");
}

TEST(SaveRecordRules, VectorsConvertBothWays) {
    // These values are exact in binary floating point, so the round trip can be compared for
    // equality.
    const json list = SaveFiles::vector(engine::Vec3(1.5f, -2.0f, 3.0f));
    EXPECT_TRUE(SaveFiles::valid_vector(list));
    EXPECT_EQ(SaveFiles::to_vector(list), engine::Vec3(1.5f, -2.0f, 3.0f));
    // The conversion is lenient where valid_vector is strict: an entry that is not a number
    // becomes 0 and entries after the third are ignored, so [1, "x", 2, 9] gives (1, 0, 2). Code
    // that must reject bad input has to call valid_vector first.
    EXPECT_EQ(SaveFiles::to_vector(json::parse(R"([1, "x", 2, 9])")), engine::Vec3(1.0f, 0.0f, 2.0f));
    // Anything that is not a list gives the zero vector, which cannot be told apart from a stored
    // origin.
    EXPECT_EQ(SaveFiles::to_vector(json::object()), engine::Vec3(0.0f));
    // A float ends near 3.4e38, so 1e300 and -1e39 do not fit. Each becomes 0 instead of infinity,
    // and the valid 4 beside them is kept.
    EXPECT_EQ(SaveFiles::to_vector(json::parse(R"([1e300, -1e39, 4])")), engine::Vec3(0.0f, 0.0f, 4.0f));
}

}  // namespace
}  // namespace woolbane
