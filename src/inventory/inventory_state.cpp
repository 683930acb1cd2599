// InventoryState: the records, the selection ring and the rollback.
#include "inventory/inventory_state.h"

#include <algorithm>

namespace woolbane {

// The length limit keeps the value at 99999 or less, so the sum can't overflow an int. Refusing a
// leading zero gives each class one spelling: "0" and "41" pass while "041" fails, so two
// different keys can't name the same class. "200" is well formed but fails the range test at the
// end.
std::optional<int> InventoryState::class_from_key(std::string_view key) {
    constexpr size_t MAX_DIGITS = 5;
    if (key.empty() || key.size() > MAX_DIGITS || (key.size() > 1 && key[0] == '0')) return std::nullopt;
    int value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value >= CLASS_COUNT && value != NONE) return std::nullopt;
    return value;
}

const InventoryRecord* InventoryState::find(const std::string& id) const {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const InventoryRecord& r) { return r.id == id; });
    return it == items_.end() ? nullptr : &*it;
}

int InventoryState::count_class(int class_id) const {
    return int(std::count_if(items_.begin(), items_.end(), [&](const InventoryRecord& r) { return r.class_id == class_id; }));
}

bool InventoryState::add(const InventoryRecord& record) {
    if (record.id.empty() || record.class_id < 0 || record.class_id >= CLASS_COUNT || has(record.id)) return false;
    items_.push_back(record);
    changed.emit();
    return true;
}

bool InventoryState::remove(const std::string& id) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const InventoryRecord& r) { return r.id == id; });
    if (it == items_.end()) return false;
    // Copied out before the erase, which invalidates the iterator.
    const int class_id = it->class_id;
    items_.erase(it);
    // Asked after the erase, so the count covers only the records that remain and another record
    // of the class keeps the selection.
    if (class_id == selected_class_ && !holds_class(class_id)) clear_selection();
    changed.emit();
    return true;
}

// ------------------------------------------------------------------------------------------------
// The selection ring

int InventoryState::next_class(int class_id) const {
    // From NONE the scan starts at class 0. From 199 it starts at 200 and finds nothing, so the
    // answer is NONE: that is how the empty hand comes after the highest class.
    const int from = class_id == NONE ? 0 : class_id + 1;
    for (int k = from; k < CLASS_COUNT; ++k)
        if (holds_class(k)) return k;
    return NONE;
}

int InventoryState::prev_class(int class_id) const {
    // From NONE the scan starts at 199, from class 0 at -1, which ends at once with NONE. The min
    // keeps a class beyond the range from scanning above 199.
    const int from = class_id == NONE ? CLASS_COUNT - 1 : std::min(class_id, CLASS_COUNT) - 1;
    for (int k = from; k >= 0; --k)
        if (holds_class(k)) return k;
    return NONE;
}

void InventoryState::select_class(int class_id) {
    selected_class_ = holds_class(class_id) ? class_id : NONE;
    selection_changed.emit(selected_class_);
}

void InventoryState::select_next() { step(true); }
void InventoryState::select_prev() { step(false); }

void InventoryState::step(bool forward) {
    const int target = forward ? next_class(selected_class_) : prev_class(selected_class_);
    // Nothing is emitted here, unlike on every other path through this method.
    if (target == selected_class_) return;   // nothing held: the empty hand stays
    // Two steps that lead back to the start mean a ring of one class and the empty hand. With only
    // 7 held, 7 leads to NONE and then to 7. With 3 and 7 held, 3 leads to 7 and then to NONE, so
    // the plain step below applies and the side is left alone.
    const int beyond = forward ? next_class(target) : prev_class(target);
    if (beyond == selected_class_) {
        // One class held: the class, the empty hand on side 0 and on side 1, forward in that order.
        const int held = selected_class_ == NONE ? target : selected_class_;
        // Forward runs class, side 0, side 1, class; backward runs class, side 1, side 0, class.
        // Leaving the class therefore enters the empty hand on the side nearest in the direction
        // of travel.
        if (selected_class_ != NONE) {
            wheel_side_ = forward ? 0 : 1;
            selected_class_ = NONE;
        } else if (wheel_side_ == 1) {
            // Both directions return to side 0: forward goes on to the class, backward stays on
            // the empty hand.
            wheel_side_ = 0;
            if (forward) selected_class_ = held;
        } else if (forward) {
            wheel_side_ = 1;
        } else {
            selected_class_ = held;
        }
    } else {
        selected_class_ = target;
    }
    selection_changed.emit(selected_class_);
}

std::optional<InventoryRecord> InventoryState::get_class_object(int class_id) const {
    // Walked from the back, because records are appended and the newest of a class is the last.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->class_id == class_id) return *it;
    return std::nullopt;
}

// ------------------------------------------------------------------------------------------------
// Checkpoints and rollback

void InventoryState::commit_at_checkpoint() {
    for (InventoryRecord& r : items_) r.kept = true;
}

std::vector<InventoryRecord> InventoryState::drop_uncommitted() {
    std::vector<InventoryRecord> dropped;
    for (const InventoryRecord& r : items_)
        if (!r.kept) dropped.push_back(r);
    // The list is copied before the first removal, since remove erases from items_ and would upset
    // a loop over it. Each removal emits its own events, and rolled_back comes after the last one,
    // when its listeners find the store already reduced.
    for (const InventoryRecord& r : dropped) remove(r.id);
    rolled_back.emit(dropped);
    return dropped;
}

void InventoryState::reset() {
    items_.clear();
    // Records and side are cleared before the selection, so listeners of selection_changed already
    // see the empty store.
    wheel_side_ = 0;
    clear_selection();
    changed.emit();
}

void InventoryState::relabel(const std::vector<std::pair<int, std::string>>& labels) {
    for (InventoryRecord& r : items_) {
        // The first entry for a class wins when `labels` repeats it; a class without an entry
        // keeps its label.
        auto it = std::find_if(labels.begin(), labels.end(), [&](const auto& l) { return l.first == r.class_id; });
        if (it != labels.end()) r.label = it->second;
    }
    changed.emit();
}

}  // namespace woolbane
