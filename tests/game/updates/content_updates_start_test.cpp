// The mount at start: a new pack's trial, its confirmation, the rollback of a trial that never
// reached confirm_boot(), the fallback from a damaged pack, interrupted installs, newer game
// installations, and confirm_boot()'s pruning; each with the state files checked afterwards.
#include <gtest/gtest.h>

#include "update_test_support.h"

namespace woolbane::update_test {
namespace {

using Snapshot = std::map<std::string, std::string>;

// Each test lays out the storage files by hand, runs one or more starts and compares the files
// afterwards. start() hands the service to the test, so destroying it ends that run of the game
// and takes its mount down, while the files stay for the next start.
class UpdateStartTest : public UpdateTest {
protected:
    Snapshot snapshot() const {
        Snapshot files;
        for (const std::string& name : stored_files()) files[name] = read_file(storage_file(name));
        return files;
    }
    // Storage as a finished install leaves it: pack `next` installed over `previous` (0: none).
    void install(int64_t previous, int64_t next, bool started) {
        // With no previous pack the file still exists, holding an empty object.
        const json p = previous ? store_pack(previous) : json::object();
        const json n = store_pack(next);
        store_json("active.json", n);
        store_json("previous.json", p);
        store_json("trial.json", json{{"sequence", next}, {"started", started}});
        envelopes_[previous] = p;
        envelopes_[next] = n;
    }
    // The envelopes install() wrote, by sequence, so that a test can compare whole state files
    // after a start has rewritten them. Entry 0 is the empty object when there was no previous
    // pack.
    std::map<int64_t, json> envelopes_;
};

TEST_F(UpdateStartTest, AnInstalledPackRunsItsFirstStartOnTrialAndIsConfirmed) {
    install(3, 4, false);
    {
        const std::unique_ptr<ContentUpdates> service = start();
        EXPECT_TRUE(service->mounted());
        EXPECT_EQ(service->active()->sequence, 4);
        EXPECT_EQ(service->current_sequence(), 4);
        EXPECT_EQ(service->recovery_message(), "");
        EXPECT_EQ(greeting(), "pack 4");
        EXPECT_EQ(stored_json("trial.json"), (json{{"sequence", 4}, {"started", true}}));

        service->confirm_boot();
        EXPECT_FALSE(stored("trial.json"));
        // confirm_boot() removes the trial but keeps content-3.zip: previous.json still names it
        // as the pack to go back to.
        EXPECT_EQ(stored_files(), (std::vector<std::string>{"active.json", "content-3.zip", "content-4.zip", "previous.json"}));
        EXPECT_EQ(stored_json("active.json"), envelopes_[4]);
        EXPECT_EQ(stored_json("previous.json"), envelopes_[3]);
    }
    EXPECT_EQ(greeting(), "packaged");   // the service's mount ends with it
    const Snapshot confirmed = snapshot();
    const std::unique_ptr<ContentUpdates> next_start = start();
    EXPECT_TRUE(next_start->mounted());
    EXPECT_EQ(next_start->recovery_message(), "");
    EXPECT_EQ(greeting(), "pack 4");
    // Starting a confirmed pack writes nothing: without a trial.json there is no mark to record.
    EXPECT_EQ(snapshot(), confirmed);
}

TEST_F(UpdateStartTest, ATrialThatNeverReachedConfirmationIsRolledBack) {
    install(3, 4, false);
    // The returned service is not kept, so it is destroyed at the end of this statement, before
    // confirm_boot() could be called.
    start();   // the trial start, ended before the confirmation
    ASSERT_EQ(stored_json("trial.json"), (json{{"sequence", 4}, {"started", true}}));

    const std::unique_ptr<ContentUpdates> service = start();
    EXPECT_EQ(service->recovery_message(), "rollback");
    EXPECT_EQ(service->active()->sequence, 3);
    EXPECT_EQ(greeting(), "pack 3");
    EXPECT_EQ(stored_json("active.json"), envelopes_[3]);
    EXPECT_EQ(stored_json("previous.json"), envelopes_[3]);
    EXPECT_FALSE(stored("trial.json"));

    // active.json and previous.json now both name pack 3: the failed pack goes.
    service->confirm_boot();
    EXPECT_EQ(stored_files(), (std::vector<std::string>{"active.json", "content-3.zip", "previous.json"}));
}

TEST_F(UpdateStartTest, RollingBackWithNoPreviousPackRunsOnThePackagedContent) {
    // started = true lays out the storage as an earlier unconfirmed start would have left it, with
    // no need to run that start.
    install(0, 4, true);
    const std::unique_ptr<ContentUpdates> service = start();
    EXPECT_EQ(service->recovery_message(), "rollback");
    EXPECT_FALSE(service->mounted());
    EXPECT_EQ(service->current_sequence(), 0);
    EXPECT_EQ(greeting(), "packaged");
    EXPECT_EQ(stored_json("active.json"), json::object());
    EXPECT_FALSE(stored("trial.json"));

    // The rollback is reported once. With active.json now empty and the trial gone, the next start
    // has nothing to recover.
    const std::unique_ptr<ContentUpdates> after = start();
    EXPECT_EQ(after->recovery_message(), "");
    EXPECT_FALSE(after->mounted());
}

TEST_F(UpdateStartTest, APackThatFailsItsChecksAtRestGivesWayToThePreviousOne) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* error;
    };
    const std::string pack = storage_file("content-4.zip");
    // One row for each check at rest. The damage functions run after install() has written the
    // files, and a missing pack is reported as a size error, like a truncated one.
    const Case cases[] = {
        {"a flipped byte", [&] {
             std::string bytes = read_file(pack);
             // Flips a single bit and leaves the length alone, so the size check passes and the
             // digest has to catch it.
             bytes[bytes.size() / 2] ^= 0x20;
             store("content-4.zip", bytes);
         }, "package_hash"},
        {"a truncated pack", [&] { store("content-4.zip", read_file(pack).substr(0, 40)); }, "package_size"},
        {"a missing pack", [&] { std::filesystem::remove(pack); }, "package_size"},
        {"an envelope signed by another key", [&] {
             // The payload is taken out and signed again byte for byte with another key, so
             // nothing but the signature can be at fault.
             const std::optional<std::vector<uint8_t>> payload =
                 engine::Base64::decode(stored_json("active.json")["payload_base64"].get<std::string>());
             store_json("active.json", envelope_of_payload(std::string(payload->begin(), payload->end()), TestKey::other()));
         }, "signature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row before ended in a rollback that rewrote active.json, so the storage is built
        // anew.
        std::filesystem::remove_all(user_.file("updates"));
        install(3, 4, false);
        std::filesystem::remove(storage_file("trial.json"));   // pack 4 confirmed earlier
        c.damage();

        const std::unique_ptr<ContentUpdates> service = start();
        EXPECT_EQ(service->recovery_message(), "rollback");
        // last_error() keeps the reason pack 4 was turned down, although the start went on to
        // mount pack 3.
        EXPECT_EQ(service->last_error(), c.error);
        ASSERT_TRUE(service->mounted());
        EXPECT_EQ(service->active()->sequence, 3);
        EXPECT_EQ(greeting(), "pack 3");
        EXPECT_EQ(stored_json("active.json"), envelopes_[3]);
        EXPECT_EQ(stored_json("previous.json"), envelopes_[3]);
    }
}

TEST_F(UpdateStartTest, WithNoUsablePreviousPackADamagedPackChangesNothing) {
    install(3, 4, false);
    std::filesystem::remove(storage_file("trial.json"));
    // Neither pack passes its checks, so there is nothing to roll back to. The state files are
    // then left unchanged, and no rollback is reported.
    store("content-4.zip", "damaged");
    store("content-3.zip", "damaged too");
    const Snapshot before = snapshot();
    const std::unique_ptr<ContentUpdates> service = start();
    EXPECT_FALSE(service->mounted());
    EXPECT_EQ(service->recovery_message(), "");
    EXPECT_EQ(greeting(), "packaged");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UpdateStartTest, AnInstallInterruptedBetweenItsWritesKeepsTheOldPack) {
    install(2, 3, false);
    std::filesystem::remove(storage_file("trial.json"));   // pack 3 confirmed
    // The next install moved its pack in, wrote previous.json and the trial, and stopped there.
    store_pack(4);
    // active.json is written last in an install, so here it still names pack 3 while the trial
    // already names pack 4. A trial for a pack that is not active is dropped and does not count as
    // a failed start.
    store_json("previous.json", envelopes_[3]);
    store_json("trial.json", json{{"sequence", 4}, {"started", false}});

    const std::unique_ptr<ContentUpdates> service = start();
    EXPECT_TRUE(service->mounted());
    EXPECT_EQ(service->active()->sequence, 3);
    EXPECT_EQ(service->recovery_message(), "");
    EXPECT_FALSE(stored("trial.json"));
    EXPECT_EQ(stored_json("active.json"), envelopes_[3]);
}

TEST_F(UpdateStartTest, ANewerGameInstallationLeavesTheStorageAlone) {
    // A started trial would normally mean a rollback. With bundled sequence 7 the stored pack 7 is
    // no newer than the game's own content, so the start passes over the trial too and changes no
    // file.
    install(6, 7, true);
    const Snapshot before = snapshot();
    const std::unique_ptr<ContentUpdates> service = start(json{{"bundled_sequence", 7}});
    EXPECT_FALSE(service->mounted());
    EXPECT_EQ(service->recovery_message(), "");
    EXPECT_EQ(service->current_sequence(), 7);
    EXPECT_EQ(greeting(), "packaged");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UpdateStartTest, ATrialThatCannotBeRecordedIsNotMounted) {
    install(3, 4, false);
    const Snapshot before = snapshot();
    {
        // The started mark cannot be moved into place. Mounting without it would let a crash
        // during the trial go unnoticed by the next start, so the pack is not mounted.
        engine::CrashSafeFile::ScopedTestFault fault(engine::CrashSafeFile::TestFault::final_move_fails());
        const std::unique_ptr<ContentUpdates> service = start();
        EXPECT_FALSE(service->mounted());
        EXPECT_EQ(service->recovery_message(), "mount_failed");
        EXPECT_EQ(greeting(), "packaged");
    }
    // The failed write leaves its temporary file behind; it is removed so that the snapshots
    // compare the state files themselves.
    std::filesystem::remove(storage_file("trial.json.tmp"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UpdateStartTest, ConfirmBootRemovesOnlyPacksNoLongerNeeded) {
    install(3, 4, false);
    // Packs 3 and 4 are in use. content-1.zip, content-7.zip and content-007.zip go, while
    // content-03.zip stays, as 3 does. The name with 20 digits, more than an int64_t can hold,
    // goes too. Names without a number or with another ending are not packs and stay.
    for (const char* name : {"content-1.zip", "content-7.zip", "content-03.zip", "content-007.zip", "content-99999999999999999999.zip",
                             "content-4.zip.tmp", "content-x.zip", "content-.zip", "content-4.zi", "download.part", "notes.txt"})
        store(name, "x");
    {
        // Bundled sequence 9 is above the stored 4, so no pack is mounted and confirm_boot() must
        // not touch the trial or the packs.
        const std::unique_ptr<ContentUpdates> without_pack = start(json{{"bundled_sequence", 9}});
        without_pack->confirm_boot();   // nothing mounted: nothing to confirm, nothing removed
        EXPECT_TRUE(stored("trial.json"));
        EXPECT_TRUE(stored("content-1.zip"));
    }
    const std::unique_ptr<ContentUpdates> service = start();
    ASSERT_TRUE(service->mounted());
    service->confirm_boot();
    // The leftovers of an interrupted write ("content-4.zip.tmp", "download.part") went at the start.
    EXPECT_EQ(stored_files(), (std::vector<std::string>{"active.json", "content-.zip", "content-03.zip", "content-3.zip",
                                                        "content-4.zi", "content-4.zip", "content-x.zip", "notes.txt",
                                                        "previous.json"}));
}

}  // namespace
}  // namespace woolbane::update_test

namespace woolbane::update_test {
namespace {

TEST_F(UpdateStartTest, TheLeftoversOfAnInterruptedInstallGoAtTheNextStart) {
    install(3, 4, false);
    // Half-written files under the temporary names of the state files and of the download. They
    // are removed unread, and the finished files beside them decide the start.
    for (const char* name : {"download.part", "active.json.tmp", "trial.json.tmp", "previous.json.tmp"}) store(name, "half");
    store("notes.txt", "kept");
    const std::unique_ptr<ContentUpdates> service = start();
    EXPECT_TRUE(service->mounted());
    // trial.json stays because the start is not confirmed yet, and notes.txt because its name is
    // none of the service's own.
    EXPECT_EQ(stored_files(), (std::vector<std::string>{"active.json", "content-3.zip", "content-4.zip", "notes.txt",
                                                        "previous.json", "trial.json"}));
}

}  // namespace
}  // namespace woolbane::update_test
