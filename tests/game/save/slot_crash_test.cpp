// A child process writes slots over and over and is killed at random moments; afterwards every slot
// must read as one of the two records it alternates between, never as empty or as a mix.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include <nlohmann/json.hpp>

#include "save/save_files.h"
#include "save_test_support.h"

namespace woolbane {
namespace {

using nlohmann::json;

constexpr int ROUNDS = 40;
constexpr int MAX_DELAY_US = 30000;
constexpr int CHILD_WRITE_LIMIT = 100000;   // the child stops by itself should the kill never come
constexpr unsigned SEED = 20240501;
constexpr size_t PADDING = 32 * 1024;       // longer files widen the window of a write

json crash_record(int index, char fill) {
    json record = save_test::sample("level");
    record["checkpoint"]["index"] = index;
    record["lessons"]["padding"] = std::string(PADDING, fill);
    return record;
}

json without_stamps(json record) {
    for (const char* key : {"saved_at", "saved_at_us", "progress"}) record.erase(key);
    return record;
}

// Runs in the forked child: only the slot writer, then _exit, never the test framework. Slots are
// written in turn, alternating records; odd rounds start with B, so each round replaces what the
// previous one wrote. A byte on `done_fd` tells the parent of each finished write.
[[noreturn]] void write_until_killed(int round, const json& a, const json& b, int done_fd) {
    constexpr int SLOTS = SaveFiles::LAST_SLOT + 1;
    for (int i = 0; i < CHILD_WRITE_LIMIT; ++i) {
        SaveFiles::write_slot(i % SLOTS, (round + i / SLOTS) % 2 ? b : a);
        const char done = 1;
        if (write(done_fd, &done, 1) != 1) break;
    }
    _exit(0);
}

class SlotCrashTest : public save_test::SaveTest {};

TEST_F(SlotCrashTest, KilledWritesLeaveEverySlotWithItsOldOrItsNewRecord) {
    const json a = crash_record(1, 'a');
    const json b = crash_record(2, 'b');
    for (int slot = 0; slot <= SaveFiles::LAST_SLOT; ++slot) ASSERT_EQ(SaveFiles::write_slot(slot, a), SaveError::OK);

    std::mt19937 random(SEED);
    std::uniform_int_distribution<int> delay(0, MAX_DELAY_US);
    int changed = 0;
    json previous[SaveFiles::LAST_SLOT + 1] = {a, a, a, a};
    for (int round = 0; round < ROUNDS; ++round) {
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            write_until_killed(round, a, b, done[1]);
        }
        close(done[1]);
        // The kill comes at a random moment after the child's first finished write, however slow a
        // loaded machine makes that first write.
        char first = 0;
        ASSERT_EQ(read(done[0], &first, 1), 1) << "round " << round << ": the child wrote nothing";
        usleep(useconds_t(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(done[0]);

        for (int slot = 0; slot <= SaveFiles::LAST_SLOT; ++slot) {
            const json record = without_stamps(SaveFiles::read_slot(slot));
            ASSERT_TRUE(record == a || record == b)
                << "round " << round << ", slot " << slot << " reads as "
                << (record.empty() ? std::string("empty") : record["checkpoint"].dump());
            if (record != previous[slot]) ++changed;
            previous[slot] = record;
        }
    }
    EXPECT_GT(changed, 0) << "the child never finished a write";
}

}  // namespace
}  // namespace woolbane
