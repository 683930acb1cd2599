// The inventory's record store: what it refuses, the selection ring with one and with several classes,
// its events and their order, the newest record of a class, and the rollback at a respawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/inventory_state.h"

namespace woolbane {
namespace {

// Drives an inventory store through its public calls and checks three things after each step: the
// return value, the stored state and the exact sequence of events. An event log turns the store's
// three signals into strings in one list, so the order across different signals can be compared.
// Most tests connect the log after their setup steps, and taking the list empties it, so an
// expectation covers just the calls made since the last take. The tests share no state, as each
// builds its own store.
constexpr int NONE = InventoryState::NONE;

InventoryRecord record(std::string id, int class_id, bool kept = false) { return {std::move(id), class_id, "label", "", kept}; }

// The store's events as text, in the order they came.
struct EventLog {
    // The handlers capture this, so a log must stay at the address where it was built and outlive
    // every call that makes the state emit.
    explicit EventLog(InventoryState& state) {
        state.changed.connect([this] { events.push_back("changed"); });
        state.selection_changed.connect([this](int c) { events.push_back("selection " + std::to_string(c)); });
        state.rolled_back.connect([this](std::vector<InventoryRecord> items) {
            std::string ids;
            // The comma goes before each id except the first, so two records give "new 1,new 2"
            // and an empty list gives "rolled back []".
            for (const InventoryRecord& r : items) ids += (ids.empty() ? "" : ",") + r.id;
            events.push_back("rolled back [" + ids + "]");
        });
    }
    // The exchange hands over the list and leaves an empty one, so a second take returns just the
    // newer events.
    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

TEST(InventoryState, RefusesBadRecordsAndLeavesTheStoreUnchanged) {
    struct Case {
        const char* what;
        InventoryRecord record;
        bool accepted;
    };
    // The order of the rows matters: one store serves them all, and the first row stores the "a"
    // that the last row collides with.
    const Case cases[] = {
        {"class 199", record("a", 199), true},
        {"class 0", record("b", 0), true},
        {"class 200", record("c", 200), false},
        {"class -1", record("d", -1), false},
        {"no class (the empty hand)", InventoryRecord{"e", InventoryRecord::NO_CLASS, "", "", false}, false},
        {"a record left without its class", [] { InventoryRecord r; r.id = "f"; return r; }(), false},
        {"an empty id", record("", 2), false},
        {"an id already stored, of another class", record("a", 5), false},
    };
    InventoryState state;
    EventLog log(state);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = state.items().size();
        EXPECT_EQ(state.add(c.record), c.accepted);
        EXPECT_EQ(state.items().size(), before + (c.accepted ? 1 : 0));
        // An accepted add emits a single "changed" and no selection event, so adding does not
        // select. A refused one is silent.
        EXPECT_EQ(log.take(), c.accepted ? std::vector<std::string>{"changed"} : std::vector<std::string>{});
    }
    // The refused duplicate had class 5; reading 199 proves it did not overwrite the stored
    // record.
    EXPECT_EQ(state.find("a")->class_id, 199);
    EXPECT_FALSE(state.remove("nobody"));
    EXPECT_TRUE(log.take().empty());
}

TEST(InventoryState, KeepsItsOwnCopiesAndHandsOutTheNewestRecordOfAClass) {
    InventoryState state;
    InventoryRecord first = record("stick 1", 2);
    ASSERT_TRUE(state.add(first));
    ASSERT_TRUE(state.add(record("flute", 41)));
    ASSERT_TRUE(state.add(record("stick 2", 2)));
    first.label = "changed by the caller";
    EXPECT_EQ(state.find("stick 1")->label, "label");

    EXPECT_EQ(state.count_class(2), 2);
    // Newest means last added: "stick 2" wins although both sticks share class 2 and a flute was
    // added between them.
    EXPECT_EQ(state.get_class_object(2)->id, "stick 2");
    std::optional<InventoryRecord> copy = state.get_class_object(2);
    copy->label = "changed";
    EXPECT_EQ(state.find("stick 2")->label, "label");
    ASSERT_TRUE(state.remove("stick 2"));
    // With the newest gone, the earlier record of the class takes over.
    EXPECT_EQ(state.get_class_object(2)->id, "stick 1");
    EXPECT_FALSE(state.get_class_object(7));
    EXPECT_FALSE(state.get_selected_object());
}

TEST(InventoryState, TheRingOfSeveralClassesRunsInClassOrderWithTheEmptyHandBetweenTheEnds) {
    InventoryState state;
    // Added as 41, 2, 7, so a ring that followed the order of adding would fail the checks below.
    for (const auto& [id, c] : {std::pair{"flute", 41}, {"stick", 2}, {"fan", 7}}) ASSERT_TRUE(state.add(record(id, c)));
    EventLog log(state);
    std::vector<int> forward, backward;
    for (int i = 0; i < 4; ++i) {
        state.select_next();
        forward.push_back(state.selected_class());
    }
    EXPECT_EQ(forward, (std::vector<int>{2, 7, 41, NONE}));
    for (int i = 0; i < 4; ++i) {
        state.select_prev();
        backward.push_back(state.selected_class());
    }
    EXPECT_EQ(backward, (std::vector<int>{41, 7, 2, NONE}));
    // Four steps forward and four back, with one event each. The steps onto the empty hand count
    // too.
    EXPECT_EQ(log.take().size(), 8u);
    EXPECT_EQ(state.wheel_side(), 0);
    // These queries work from their argument, not from the selection, which is the empty hand at
    // this point.
    EXPECT_EQ(state.next_class(41), NONE);
    EXPECT_EQ(state.prev_class(2), NONE);
    EXPECT_EQ(state.next_class(NONE), 2);
    EXPECT_EQ(state.prev_class(NONE), 41);
}

TEST(InventoryState, WithOneClassTheRingHasThreePositionsAndEveryStepIsAnnounced) {
    // From each of the three positions, a step forward and a step back.
    struct Case {
        int selected, side;
        bool forward;
        int next_selected, next_side;
    };
    // With one class the empty hand takes two places, told apart by the side. Forward runs 10,
    // NONE on side 0, NONE on side 1, then 10 again; back runs the other way.
    const Case cases[] = {
        {10, 0, true, NONE, 0},   {NONE, 0, true, NONE, 1}, {NONE, 1, true, 10, 0},
        {10, 0, false, NONE, 1},  {NONE, 1, false, NONE, 0}, {NONE, 0, false, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " side " << c.side << (c.forward ? " forward" : " back"));
        InventoryState state;
        ASSERT_TRUE(state.add(record("rocket", 10)));
        // Reach the starting position by steps forward from the class.
        state.select_class(10);
        while (state.selected_class() != c.selected || state.wheel_side() != c.side) state.select_next();
        // Connected after the starting position is reached, so the log holds the one step under
        // test.
        EventLog log(state);
        c.forward ? state.select_next() : state.select_prev();
        EXPECT_EQ(state.selected_class(), c.next_selected);
        EXPECT_EQ(state.wheel_side(), c.next_side);
        // Going from NONE on side 0 to NONE on side 1 leaves the class unchanged, yet the event
        // must still come, since the side has moved.
        EXPECT_EQ(log.take(), std::vector<std::string>{"selection " + std::to_string(c.next_selected)});
    }

    // Class 0 is a valid class and must not be taken for "nothing selected".
    InventoryState lowest;
    ASSERT_TRUE(lowest.add(record("a", 0)));
    lowest.select_prev();
    EXPECT_EQ(lowest.selected_class(), 0);

    InventoryState empty;
    EventLog log(empty);
    empty.select_next();
    empty.select_prev();
    EXPECT_TRUE(log.take().empty());
}

TEST(InventoryState, RemovingTheLastRecordOfTheSelectedClassSelectsTheEmptyHandBeforeChanged) {
    InventoryState state;
    for (const char* id : {"stick 1", "stick 2"}) ASSERT_TRUE(state.add(record(id, 2)));
    ASSERT_TRUE(state.add(record("flute", 41)));
    state.select_class(2);
    state.select_next();   // 41: side and selection move
    state.select_class(2);
    EventLog log(state);
    ASSERT_TRUE(state.remove("stick 1"));
    // "stick 2" still holds class 2, so the selection stays and no selection event comes.
    EXPECT_EQ(log.take(), std::vector<std::string>{"changed"});
    EXPECT_EQ(state.selected_class(), 2);
    ASSERT_TRUE(state.remove("stick 2"));
    // The selection moves first, so a listener to "changed" no longer finds the emptied class
    // selected.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"selection " + std::to_string(NONE), "changed"}));
    // A class that is not held cannot be selected; selecting always announces.
    state.select_class(7);
    EXPECT_EQ(state.selected_class(), NONE);
    state.select_class(41);
    // The refused class 7 announces NONE although NONE was already selected; then 41 follows.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"selection " + std::to_string(NONE), "selection 41"}));
}

TEST(InventoryState, RollbackDropsWhatWasCollectedSinceTheLastCommitInTheStoresOrder) {
    InventoryState state;
    ASSERT_TRUE(state.add(record("kept before", 2, true)));
    ASSERT_TRUE(state.add(record("old", 7)));
    state.commit_at_checkpoint();
    for (const char* id : {"new 1", "new 2"}) ASSERT_TRUE(state.add(record(id, 41)));
    state.select_class(41);
    EventLog log(state);
    const std::vector<InventoryRecord> dropped = state.drop_uncommitted();
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].id, "new 1");
    EXPECT_EQ(dropped[1].id, "new 2");
    // Dropping "new 1" leaves class 41 held, hence a lone "changed". Dropping "new 2" empties the
    // selected class, hence the selection event and a second "changed". The rollback is announced
    // once, after both.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"changed", "selection " + std::to_string(NONE), "changed",
                                                    "rolled back [new 1,new 2]"}));
    EXPECT_TRUE(state.has("kept before"));
    EXPECT_TRUE(state.has("old"));
    // It was added with kept false, so the commit must have marked the stored record itself.
    EXPECT_TRUE(state.find("old")->kept);

    // Nothing to drop: still announced, with an empty list.
    EXPECT_TRUE(state.drop_uncommitted().empty());
    EXPECT_EQ(log.take(), std::vector<std::string>{"rolled back []"});

    // A reset empties the store and puts the empty hand back on side 0.
    InventoryState one;
    ASSERT_TRUE(one.add(record("x", 10)));
    one.select_class(10);
    // One step back from the class lands on side 1, which gives the reset a side to clear.
    one.select_prev();
    ASSERT_EQ(one.wheel_side(), 1);
    EventLog reset_log(one);
    one.reset();
    EXPECT_TRUE(one.items().empty());
    EXPECT_EQ(one.wheel_side(), 0);
    EXPECT_EQ(reset_log.take(), (std::vector<std::string>{"selection " + std::to_string(NONE), "changed"}));
}

TEST(InventoryState, ClassKeysAreWholeDecimalClassIds) {
    struct Case {
        const char* key;
        std::optional<int> class_id;
    };
    // An empty optional means a bad key, while NONE is a valid answer that "65535" gives. "02" is
    // refused although it reads as 2, and the eleven-digit key must fail rather than overflow an
    // int.
    for (const Case& c : {Case{"2", 2}, Case{"199", 199}, Case{"65535", NONE}, Case{"0", 0}, Case{"200", std::nullopt},
                          Case{"02", std::nullopt}, Case{"-1", std::nullopt}, Case{"4.0", std::nullopt},
                          Case{"", std::nullopt}, Case{"99999999999", std::nullopt}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(InventoryState::class_from_key(c.key), c.class_id);
    }
}

}  // namespace
}  // namespace woolbane
