// Slot files on disk: what reads as a record and what reads as empty, the ".tmp"/".bak" moves of a
// write, writes that fail part-way, and the backup read after a write stopped between its moves.
#include <gtest/gtest.h>

#include <fstream>
#include <cstdio>
#include <functional>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "save/save_files.h"
#include "save/slot_damage_notices.h"
#include "save/slot_file.h"
#include "save_test_support.h"

namespace woolbane {
namespace {

using nlohmann::json;
using save_test::sample;
using save_test::wrapper_of;

// 1024 * 1024. The cases at the size limit are built from it: a file of MIB bytes still reads, one
// of MIB + 1 does not, and MIB / 2 opening plus MIB / 2 closing brackets land exactly on the
// limit.
constexpr size_t MIB = 1048576;

// A wrapper text padded with trailing spaces (still valid JSON) to exactly `size` bytes.
std::string padded_wrapper(const json& record, size_t size) {
    // The padding goes outside the finished wrapper, so the payload and its digest stay valid and
    // only the file size changes. A wrapper already longer than `size` comes back as it is, so
    // `size` must be at least the wrapper's own length.
    std::string text = wrapper_of(record.dump());
    if (text.size() < size) text.append(size - text.size(), ' ');
    return text;
}

// Adds nothing to SaveTest; it gives these tests a suite name of their own.
class SlotFileTest : public save_test::SaveTest {};

// Each case overwrites slot 1 and reads it back. No backup is ever put beside it, so a refused
// file has nothing to fall back on and must read as an empty object, with a warning that names the
// file.
TEST_F(SlotFileTest, WhatReadsAsARecord) {
    const json level = sample("level");
    const std::string payload = level.dump();
    std::string upper_digest = engine::Sha256::hex(payload);
    // std::toupper is undefined for negative values other than EOF, hence the cast to unsigned
    // char. Only the hex letters a to f change, so this digest differs from the valid one in case
    // alone.
    for (char& c : upper_digest) c = char(std::toupper(static_cast<unsigned char>(c)));
    json invalid_record = level;
    invalid_record["version"] = 2;

    // `content` is a function, so a text of a megabyte is built when its case runs rather than for
    // the whole table at once. The lambdas capture locals by reference, which outlive the array.
    struct Case { const char* what; std::function<std::string()> content; bool reads; };
    // The bracket file is 524288 + 524288 = 1048576 bytes, so the size check lets it through and
    // the refusal has to come from its depth or its shape. In the lessons case payload.substr(1)
    // drops the record's opening brace, so its own members follow the nested list inside one
    // object. Its 800000 brackets also stay under 1 MiB.
    const Case cases[] = {
        {"a valid wrapper", [&] { return wrapper_of(payload); }, true},
        {"exactly 1 MiB", [&] { return padded_wrapper(level, MIB); }, true},
        {"one byte over 1 MiB", [&] { return padded_wrapper(level, MIB + 1); }, false},
        {"an upper-case digest", [&] { return json{{"payload", payload}, {"sha256", upper_digest}}.dump(); }, false},
        {"no digest", [&] { return json{{"payload", payload}}.dump(); }, false},
        {"a digest that is a number", [&] { return json{{"payload", payload}, {"sha256", 5}}.dump(); }, false},
        {"a payload that is a map", [&] { return json{{"payload", level}, {"sha256", engine::Sha256::hex(level.dump())}}.dump(); }, false},
        {"a digest of other text", [&] { return json{{"payload", payload}, {"sha256", engine::Sha256::hex(payload + " ")}}.dump(); }, false},
        {"a wrapper that is a list", [&] { return json::array({payload}).dump(); }, false},
        {"text that is not JSON", [&] { return std::string("{\"payload\": "); }, false},
        {"an empty file", [&] { return std::string(); }, false},
        {"a valid digest over a payload that is not JSON", [&] { return wrapper_of("{not json"); }, false},
        {"a valid digest over an invalid record", [&] { return wrapper_of(invalid_record.dump()); }, false},
        {"a valid digest over a record with 1e300 as index",
         [&] { json r = level; r["checkpoint"]["index"] = 1e300; return wrapper_of(r.dump()); }, false},
        // Nesting far beyond any save, inside the size limit: refused without walking it.
        {"a wrapper nested 524288 levels deep, exactly 1 MiB",
         [&] { return std::string(MIB / 2, '[') + std::string(MIB / 2, ']'); }, false},
        {"a valid digest over a record whose lessons nest 400000 levels deep",
         [&] { return wrapper_of("{\"lessons\": " + std::string(400000, '[') + std::string(400000, ']') + ", " + payload.substr(1)); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_file("saves/slot_1.json", c.content());
        // Made anew inside the loop, so the warnings counted belong to this case alone.
        engine::LogCapture log;
        const json read = SaveFiles::read_slot(1);
        if (c.reads) {
            EXPECT_EQ(read, level);
            EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
        } else {
            // A null json value is also empty(), so is_object() is what tells an empty record from
            // no value at all.
            EXPECT_TRUE(read.is_object() && read.empty());
            EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "saves/slot_1.json"));
        }
    }
}

// Slots 0, 1 and 3 are in range but have no file, while -1 and 4 are out of range. Both kinds read
// as empty with no warning, unlike a damaged file. Slot 0 is the autosave, and an out-of-range
// slot has an empty path.
TEST_F(SlotFileTest, MissingAndOutOfRangeSlotsReadAsEmptyWithoutComplaint) {
    engine::LogCapture log;
    for (int slot : {-1, 0, 1, 3, 4}) EXPECT_TRUE(SaveFiles::read_slot(slot).empty()) << slot;
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(SaveFiles::slot_path(0), "saves/autosave.json");
    EXPECT_EQ(SaveFiles::slot_path(3), "saves/slot_3.json");
    EXPECT_EQ(SaveFiles::slot_path(4), "");
}

TEST_F(SlotFileTest, AWriteKeepsTheOldFileAsBackupAndLeavesNoTemporary) {
    // The old file has to be a valid wrapper: a damaged one is set aside under ".damaged" instead
    // of becoming the backup. The stale text put at ".bak" shows that the write replaces an
    // existing backup.
    const std::string previous = wrapper_of(sample("tutorial").dump());
    put_file("saves/slot_2.json", previous);
    put_file("saves/slot_2.json.bak", "stale backup");
    // Progress is made before the write, so the "progress" compared below is a snapshot with
    // something in it.
    OriginalProgress::complete_level("lvl_00");
    OriginalProgress::award_clock("lvl_00");

    const json level = sample("level");
    ASSERT_EQ(SaveFiles::write_slot(2, level), SaveError::OK);
    EXPECT_EQ(save_test::read_file(user_file("saves/slot_2.json.bak")), previous);
    EXPECT_FALSE(user_file_exists("saves/slot_2.json.tmp"));

    const json written = SaveFiles::read_slot(2);
    // value() turns a missing key into "", which then fails the match instead of throwing.
    // regex_match covers the whole string, so a fraction or a time zone after the seconds would
    // fail too.
    EXPECT_TRUE(std::regex_match(written.value("saved_at", ""), std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})")));
    EXPECT_TRUE(written["saved_at_us"].is_number_integer());
    EXPECT_EQ(written["progress"], OriginalProgress::snapshot());
    // With the three stamped keys taken out, the rest must equal the record passed in, so the
    // write changes nothing else. This holds only while the level sample carries none of these
    // keys itself.
    json without_stamps = written;
    for (const char* key : {"saved_at", "saved_at_us", "progress"}) without_stamps.erase(key);
    EXPECT_EQ(without_stamps, level);

    // Success clears the unsaved flags and makes the stamped copy the resume checkpoint.
    EXPECT_FALSE(OriginalProgress::completion_unsaved);
    EXPECT_FALSE(OriginalProgress::timekeeper_unsaved);
    EXPECT_EQ(SaveFiles::resume_checkpoint, written);

    // A first write of a slot makes no backup.
    ASSERT_EQ(SaveFiles::write_slot(0, level), SaveError::OK);
    EXPECT_FALSE(user_file_exists("saves/autosave.json.bak"));
}

// The checks come before any disk work: after a refusal not even the "saves" folder exists. The
// cases share one user folder without cleaning up, so a file created by one of them would fail the
// later ones as well.
TEST_F(SlotFileTest, RefusedWritesCreateNothing) {
    json version_2 = sample("level");
    version_2["version"] = 2;
    json huge = sample("level");
    huge["lessons"]["notes"] = std::string(MIB, 'x');   // lessons are not examined, so only the size fails
    // The stamp replaces the record's progress: against empty progress its arrival is not completed.
    const json studio = sample("studio");

    struct Case { const char* what; int slot; json record; };
    const Case cases[] = {
        {"slot 4", 4, sample("level")},
        {"slot -1", -1, sample("level")},
        {"version 2", 1, version_2},
        {"a wrapper over 1 MiB", 1, huge},
        {"a record that is invalid once stamped", 0, studio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EXPECT_EQ(SaveFiles::write_slot(c.slot, c.record), SaveError::INVALID_DATA);
        const std::string path = SaveFiles::slot_path(c.slot);
        // Slots 4 and -1 have no path, so there is no file name to look for in the log.
        if (!path.empty()) {
            EXPECT_TRUE(log.contains(engine::LogLevel::Warning, path));
        }
        EXPECT_FALSE(user_file_exists("saves"));
        EXPECT_TRUE(SaveFiles::resume_checkpoint.empty());
    }

    // The same studio record is accepted once lvl_01 is completed, which shows that the refusal
    // above came from the stamped progress and not from the record as passed in.
    OriginalProgress::complete_level("lvl_01");
    EXPECT_EQ(SaveFiles::write_slot(0, studio), SaveError::OK);
}

// A write goes to ".tmp", moves the old file to ".bak", then moves ".tmp" into place. Each case
// breaks one of these steps, and the old record must still be read, with the unsaved flag and the
// resume checkpoint untouched.
TEST_F(SlotFileTest, AFailedStepLeavesTheOldFileInPlace) {
    using Fault = engine::CrashSafeFile::TestFault;
    struct Case { const char* what; Fault fault; SaveError error; };
    Fault final_move;
    // Matching on the source name fails only the move of the new file into place. Moving the
    // backup back starts from ".bak", so that rename still works.
    final_move.fail_rename_if = [](const std::string& from, const std::string&) { return from.ends_with(".tmp"); };
    Fault backup_move;
    backup_move.fail_rename_if = [](const std::string&, const std::string& to) { return to.ends_with(".bak"); };
    Fault short_write;
    // Ten bytes is far less than a wrapper, so the temporary is cut short. A failed flush gives
    // the same error, since in both cases the temporary never becomes complete.
    short_write.fail_write_after_bytes = 10;
    Fault flush;
    flush.fail_fsync = true;
    const Case cases[] = {
        {"the final move", final_move, SaveError::CANT_MOVE_NEW},
        {"the move to .bak", backup_move, SaveError::CANT_MOVE_OLD},
        {"a short write", short_write, SaveError::CANT_WRITE_TEMPORARY},
        {"the flush of the temporary", flush, SaveError::CANT_WRITE_TEMPORARY},
    };

    json old_record = sample("level");
    // The index marks the old record, so a read tells it from the level sample that the write
    // tries to store.
    old_record["checkpoint"]["index"] = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_slot(3, old_record);
        // A backup left from an earlier case could satisfy the read below even if the slot file
        // were lost.
        std::remove(user_file("saves/slot_3.json.bak").c_str());
        OriginalProgress::completion_unsaved = true;
        SaveFiles::resume_checkpoint = json::object();
        {
            // The fault ends with this block, so the read below runs on working file operations.
            engine::CrashSafeFile::ScopedTestFault fault(c.fault);
            EXPECT_EQ(SaveFiles::write_slot(3, sample("level")), c.error);
        }
        // read_slot would also find the old record through ".bak", so this check alone cannot tell
        // a restored file from one stranded there. The check after the loop settles that.
        EXPECT_EQ(SaveFiles::read_slot(3), old_record);
        EXPECT_TRUE(OriginalProgress::completion_unsaved);
        EXPECT_TRUE(SaveFiles::resume_checkpoint.empty());
    }
    // The final move's failure put the backup back rather than leaving two copies.
    put_slot(3, old_record);
    {
        engine::CrashSafeFile::ScopedTestFault fault(final_move);
        SaveFiles::write_slot(3, sample("level"));
    }
    EXPECT_FALSE(user_file_exists("saves/slot_3.json.bak"));
}

TEST_F(SlotFileTest, AFolderThatCannotBeMadeIsReported) {
    // A plain file named "saves" makes it impossible to create the folder. The record itself is
    // valid, so the write gets past its checks and fails on the folder.
    std::ofstream(user_file("saves")) << "a file where the folder should be";
    OriginalProgress::completion_unsaved = true;
    EXPECT_EQ(SaveFiles::write_slot(1, sample("level")), SaveError::CANT_CREATE_FOLDER);
    EXPECT_TRUE(OriginalProgress::completion_unsaved);
    EXPECT_TRUE(SaveFiles::resume_checkpoint.empty());
}

// A stop between the two moves leaves ".bak" without a slot file, which is the state set up here.
// The tutorial backup and the level sample differ, so "lvl_02" at the end can only come from the
// new file.
TEST_F(SlotFileTest, AMissingSlotFileFallsBackToAValidBackup) {
    json backup = sample("tutorial");
    put_file("saves/slot_1.json.bak", wrapper_of(backup.dump()));
    EXPECT_EQ(SaveFiles::read_slot(1), backup);

    // A damaged backup reads as empty.
    put_file("saves/slot_2.json.bak", "damaged");
    EXPECT_TRUE(SaveFiles::read_slot(2).empty());

    // A write after such a stop leaves the backup alone and puts the new file in place.
    put_file("saves/autosave.json.bak", wrapper_of(backup.dump()));
    ASSERT_EQ(SaveFiles::write_slot(0, sample("level")), SaveError::OK);
    EXPECT_EQ(SaveFiles::read_slot(0)["level"], "lvl_02");
}

// A slot file that is there but damaged reads like a missing one: from its backup. It is kept aside
// under ".damaged", the player is told once whether anything was recovered, and the next write keeps
// the good backup instead of rotating the damaged file over it.
TEST_F(SlotFileTest, ADamagedSlotFileIsKeptAsideAndItsBackupIsReadAndKept) {
    const json backup = sample("tutorial");
    const std::string good_backup = wrapper_of(backup.dump());
    json wrong_version = sample("level");
    wrong_version["version"] = 2;
    // `backup_file` is a bare pointer where null means no backup. It points into good_backup or a
    // literal, so good_backup must outlive the table.
    struct Case { const char* what; std::string slot_file; const char* backup_file; bool recovered; };
    const Case cases[] = {
        {"not JSON, good backup", "{\"payload\": ", good_backup.c_str(), true},
        {"wrong digest, good backup", json{{"payload", "{}"}, {"sha256", "00"}}.dump(), good_backup.c_str(), true},
        {"invalid record, good backup", wrapper_of(wrong_version.dump()), good_backup.c_str(), true},
        {"not JSON, no backup", "garbage", nullptr, false},
        {"not JSON, damaged backup", "garbage", "also garbage", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A notice is given once per run and every case expects its own, so the run's state is
        // reset first. The files go too, or a ".damaged" from the previous case could pass for
        // this one's.
        SaveFiles::reset_for_tests();
        for (const char* name : {"saves/autosave.json", "saves/autosave.json.bak", "saves/autosave.json.damaged"})
            std::remove(user_file(name).c_str());
        put_file("saves/autosave.json", c.slot_file);
        if (c.backup_file) put_file("saves/autosave.json.bak", c.backup_file);

        const json read = SaveFiles::read_slot(0);
        EXPECT_EQ(read, c.recovered ? backup : json::object());
        EXPECT_EQ(save_test::read_file(user_file("saves/autosave.json.damaged")), c.slot_file);
        EXPECT_FALSE(user_file_exists("saves/autosave.json"));
        // take() hands over the pending notices and leaves none behind, so the empty result after
        // the second read shows that reading again added nothing.
        EXPECT_EQ(SlotDamageNotices::take(), (std::vector<SlotDamageNotices::Notice>{{0, c.recovered}}));
        // Told once per run, however often the slot is read.
        SaveFiles::read_slot(0);
        EXPECT_TRUE(SlotDamageNotices::take().empty());

        ASSERT_EQ(SaveFiles::write_slot(0, sample("level")), SaveError::OK);
        EXPECT_EQ(SaveFiles::read_slot(0)["level"], "lvl_02");
        // The write found no slot file to rotate, because the read had moved it aside. The backup
        // therefore keeps its exact bytes, even where those are garbage.
        if (c.backup_file) EXPECT_EQ(save_test::read_file(user_file("saves/autosave.json.bak")), c.backup_file);
        else EXPECT_FALSE(user_file_exists("saves/autosave.json.bak"));
    }
}

// Nothing reads the slot before this write, so the write itself has to notice that the existing
// file is damaged and set it aside. Rotating it would destroy the only good copy.
TEST_F(SlotFileTest, AWriteOverADamagedFileNeverMakesItTheBackup) {
    const std::string good_backup = wrapper_of(sample("tutorial").dump());
    put_file("saves/slot_3.json", "damaged since it was last read");
    put_file("saves/slot_3.json.bak", good_backup);
    ASSERT_EQ(SaveFiles::write_slot(3, sample("level")), SaveError::OK);
    EXPECT_EQ(save_test::read_file(user_file("saves/slot_3.json.bak")), good_backup);
    EXPECT_EQ(save_test::read_file(user_file("saves/slot_3.json.damaged")), "damaged since it was last read");
    EXPECT_EQ(SaveFiles::read_slot(3)["level"], "lvl_02");

    // The next write rotates the valid file as usual.
    const std::string valid_file = save_test::read_file(user_file("saves/slot_3.json"));
    ASSERT_EQ(SaveFiles::write_slot(3, sample("level")), SaveError::OK);
    EXPECT_EQ(save_test::read_file(user_file("saves/slot_3.json.bak")), valid_file);
}

}  // namespace
}  // namespace woolbane
