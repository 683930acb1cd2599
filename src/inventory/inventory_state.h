#pragma once
// InventoryState: the store of what the wolf carries, a plain object owned by the inventory
// component. It keeps the records in the order they were added, the class chosen on the item wheel
// and the side of the two-slot ring on which the empty hand shows, and knows which records survive a
// respawn. It knows nothing of the world; the component, the wheel and the saves listen to its events.
//
// The selection ring steps through the held classes in ascending order with the empty hand (NONE)
// between the highest and the lowest. With a single class held the ring is played as three
// positions: the class, the empty hand on side 0 and the empty hand on side 1.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/signal.h"
#include "contracts/inventory_record.h"

namespace woolbane {

class InventoryState {
public:
    static constexpr int NONE = InventoryRecord::NO_CLASS;   // the empty hand
    static constexpr int CLASS_COUNT = 200;                  // valid classes are 0 .. 199

    // A class written as decimal text, as data files key them ("2", "41", "65535" for NONE); none
    // for anything else.
    static std::optional<int> class_from_key(std::string_view key);

    // The records in the order they were added; the newest record of a class is the last of it.
    const std::vector<InventoryRecord>& items() const { return items_; }
    int selected_class() const { return selected_class_; }
    int wheel_side() const { return wheel_side_; }

    // Stores a copy; false (nothing changes) for an empty id, a class outside 0..199 or an id
    // already stored. Emits changed.
    bool add(const InventoryRecord& record);
    // Erases the record; when it was the last of the selected class the selection becomes NONE
    // (selection_changed before changed). False when no record has that id.
    bool remove(const std::string& id);
    bool has(const std::string& id) const { return find(id) != nullptr; }
    const InventoryRecord* find(const std::string& id) const;
    int count_class(int class_id) const;

    // The neighbours of a class on the ring (NONE when there is none, see the header's note).
    int next_class(int class_id) const;
    int prev_class(int class_id) const;
    // The class when at least one record of it is held, else NONE; always emits selection_changed.
    void select_class(int class_id);
    void clear_selection() { select_class(NONE); }
    void select_next();
    void select_prev();

    // A copy of the newest record of the class; none when no record of it is held.
    std::optional<InventoryRecord> get_class_object(int class_id) const;
    std::optional<InventoryRecord> get_selected_object() const { return get_class_object(selected_class_); }

    // Every record becomes kept (no event).
    void commit_at_checkpoint();
    // Removes every record not kept, each through remove, then emits rolled_back with them (also
    // when there are none) and answers the same list.
    std::vector<InventoryRecord> drop_uncommitted();
    // No records, side 0, NONE selected (selection_changed), then changed.
    void reset();
    // Replaces the label of every record whose class has an entry in `labels`, then emits changed.
    void relabel(const std::vector<std::pair<int, std::string>>& labels);

    engine::Signal<> changed;
    engine::Signal<int> selection_changed;   // the new selected class; also when only the side changed
    engine::Signal<std::vector<InventoryRecord>> rolled_back;

private:
    // One step along the ring; `forward` chooses the direction.
    void step(bool forward);
    bool holds_class(int class_id) const { return count_class(class_id) > 0; }

    std::vector<InventoryRecord> items_;
    int selected_class_ = NONE;
    int wheel_side_ = 0;
};

}  // namespace woolbane
