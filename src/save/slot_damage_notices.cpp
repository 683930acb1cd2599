// SlotDamageNotices: once-per-run notices of damaged save slots.
#include "save/slot_damage_notices.h"

namespace woolbane {

// Keeps the notices in static state; take empties only the queue, so a slot already reported stays
// silent for the rest of the run.
std::vector<SlotDamageNotices::Notice> SlotDamageNotices::queue_;
std::set<int> SlotDamageNotices::reported_;

void SlotDamageNotices::report(int slot, bool recovered) {
    // The first report wins: a later one with another recovered value is dropped.
    if (!reported_.insert(slot).second) return;
    queue_.push_back({slot, recovered});
}

std::vector<SlotDamageNotices::Notice> SlotDamageNotices::take() {
    std::vector<Notice> taken;
    taken.swap(queue_);
    return taken;
}

void SlotDamageNotices::reset_for_tests() {
    queue_.clear();
    reported_.clear();
}

}  // namespace woolbane
