#pragma once
// SlotDamageNotices: the save slots found damaged in this run, waiting to be told to the player. A
// slot whose file did not read as a valid save is reported once per run: whether its backup was used
// in its place or nothing could be recovered. The screen that tells the player takes them; the save
// service only reports.
#include <set>
#include <vector>

namespace woolbane {

class SlotDamageNotices {
public:
    SlotDamageNotices() = delete;

    struct Notice {
        int slot = 0;
        bool recovered = false;   // the slot's backup was read in its place
        bool operator==(const Notice&) const = default;
    };

    // Queues a notice unless this slot was already reported in this run.
    static void report(int slot, bool recovered);
    // The notices not yet taken, oldest first; the queue is emptied.
    static std::vector<Notice> take();
    static bool waiting() { return !queue_.empty(); }

    static void reset_for_tests();

private:
    static std::vector<Notice> queue_;
    static std::set<int> reported_;
};

}  // namespace woolbane
