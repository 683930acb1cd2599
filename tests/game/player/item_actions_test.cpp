// The staged-action sequencer: stage timing, poses and cues, cancelling, replacing the next stage,
// callbacks that begin or cancel lists from anywhere, and the staged pick-up and swap against a fake
// item and inventory.
#include <algorithm>
#include <string>
#include <vector>

#include "contracts/inventory_contract.h"
#include "contracts/game_item_contract.h"
#include "player/original_item_actions.h"
#include "wolf_fixture.h"

namespace wolf_test {
namespace {

using woolbane::ActionStage;
using woolbane::ActionStages;
using woolbane::GameItemContract;
using woolbane::InventoryContract;
using woolbane::InventoryRecord;
using woolbane::OriginalItemActions;

// Stands in for the inventory and records what the staged pick-up asks of it: the records added,
// the equip flag of the latest add and the history of wheel calls.
class FakeInventory : public Node, public InventoryContract {
public:
    FakeInventory() : Node("Inventory") {}
    Node* actor_node() const override { return nullptr; }
    bool has_item(const std::string& id) const override {
        for (const InventoryRecord& r : records)
            if (r.id == id) return true;
        return false;
    }
    // Accepts a record even when its id is already present, so a refusal of a duplicate has to
    // come from the caller before it gets here.
    bool add_item(const InventoryRecord& record, Node*, bool equip) override {
        records.push_back(record);
        equipped_on_add = equip;
        return true;
    }
    // Appends instead of overwriting, so a test can tell a wheel that opened and then closed from
    // one that was never touched.
    void set_wheel_open(bool open) override { wheel.push_back(open); }
    void drop_uncommitted() override {}
    std::vector<InventoryRecord> records;
    std::vector<bool> wheel;
    bool equipped_on_add = false;
};

// A node and an item contract in one object, because the tests check where the item is in the
// scene as well as who holds it. The counters show how many times each hand-over step ran.
class FakeItem : public Node3D, public GameItemContract {
public:
    // The base is initialised before id_, so the node name is built from id before id is moved
    // from.
    explicit FakeItem(std::string id) : Node3D("Item_" + id), id_(std::move(id)) {}
    Node3D& item_node() override { return *this; }
    std::string item_id() const override { return id_; }
    int class_id() const override { return 3; }
    std::string item_label() const override { return "Lettuce"; }
    std::string icon_path() const override { return "icon"; }
    bool kept() const override { return false; }
    bool available() const override { return available_; }
    void set_available(bool a) override { available_ = a; }
    bool deployed() const override { return false; }
    Node* holder() const override { return holder_.get(); }
    void set_holder(Node* h) override { holder_ = h; }
    InventoryContract* owning_inventory() const override { return owner_; }
    void set_owning_inventory(InventoryContract* i) override { owner_ = i; }
    bool can_pickup(Node&) const override { return available_; }
    bool collect(InventoryContract&) override { return false; }
    void restore() override { available_ = true; }
    void hide_hint() override {}
    // Touches only the holder, the visibility and the counter. Availability and the owning
    // inventory stay as the caller set them.
    void equip_to(Node& actor) override {
        holder_ = &actor;
        set_visible(true);
        ++equips;
    }
    void store() override {
        holder_.reset();
        set_visible(false);
        ++stores;
    }
    // Only counts. A holder that is cleared at the start of a swap is therefore not a side effect
    // of this call.
    void deactivate() override { ++deactivations; }
    woolbane::ItemUseResult use_item(Node&) override { return {}; }
    int equips = 0, stores = 0, deactivations = 0;

private:
    std::string id_;
    bool available_ = true;
    WeakRef<Node> holder_;
    InventoryContract* owner_ = nullptr;
};

class ItemActions : public WolfWorld {
protected:
    // The floor goes in before the wolf, and the sequencer is added as the wolf's child. The
    // settling steps call steps() directly, so `frame` is still 0 when a test starts.
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
        add_wolf(Vec3(0, 0.01f, 0),
                 test_clips(0.3f, {{"pickup_start", 0.5f}, {"pickup_end", 0.6f}, {"item_stow", 0.5f},
                                   {"item_take_out", 0.5f}, {"placement_refused", 0.4f}}));
        actions = wolf->add_new_child<OriginalItemActions>();
        // The wolf's interruption, deaths and respawn cancel the staged action.
        companions->on_cancel = [this] { actions->cancel(); };
        steps(40);
        ASSERT_TRUE(wolf->can_use_inventory());
    }
    // A stage that writes what happens to `log`, with the frame it happened in.
    ActionStage logged(const std::string& name, const std::string& clip, std::optional<double> duration) {
        // An empty duration makes the stage last as long as its clip. The callbacks read `frame`
        // when they run, not when the stage is built.
        ActionStage s;
        s.clip = clip;
        s.duration = duration;
        s.enter = [this, name] { log.push_back(name + " enter @" + std::to_string(frame)); };
        s.exit = [this, name] { log.push_back(name + " exit @" + std::to_string(frame)); };
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so whatever happens during the nth step is logged as frame
            // n. What begin() calls directly is logged with the frame already reached, which is 0
            // at the start of a test.
            ++frame;
            steps(1);
        }
    }
    OriginalItemActions* actions = nullptr;
    std::vector<std::string> log;
    int frame = 0;
};

TEST_F(ItemActions, TwoStagesEnterExitAndFinishInTheFramesThatReachTheirEnds) {
    auto list = std::make_shared<ActionStages>(ActionStages{logged("a", "walk", 0.5), logged("b", "land", 0.5)});
    int finished = 0;
    ASSERT_TRUE(actions->begin(list, {}, [&] { ++finished; }));
    EXPECT_TRUE(actions->busy());
    EXPECT_TRUE(wolf->cinematic_controls_locked());
    frames(60);
    // At 60 steps a second, 0.5 s is 30 frames. "a" exits and "b" enters in the same frame 30, so
    // no frame is lost between stages and the list ends at exactly 60.
    EXPECT_EQ(log, (std::vector<std::string>{"a enter @0", "a exit @30", "b enter @30", "b exit @60"}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(actions->busy());
    EXPECT_FALSE(wolf->cinematic_controls_locked());
    EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
    // Runs on after the end to show that the finish callback is not called a second time.
    frames(30);
    EXPECT_EQ(finished, 1);
}

TEST_F(ItemActions, AStageLastsItsDurationOrItsClipAndHoldsTheClipsLastPose) {
    struct Case {
        const char* clip;
        std::optional<double> duration;
        int frames;          // until the stage ends
        float held_at;       // the clip's position at the end
    };
    // The cases share one wolf, so each begin() also depends on the case before it having ended.
    // The three cover a duration shorter than the clip, none at all (0.3 s is 18 frames), and one
    // longer than the clip.
    for (const Case c : {Case{"walk", 0.25, 15, 0.25f}, Case{"land", std::nullopt, 18, 0.3f}, Case{"land", 1.5, 90, 0.3f}}) {
        SCOPED_TRACE(c.clip);
        log.clear();
        frame = 0;
        ASSERT_TRUE(actions->begin(std::make_shared<ActionStages>(ActionStages{logged("s", c.clip, c.duration)})));
        frames(c.frames - 1);
        EXPECT_TRUE(actions->busy());
        // One frame before the end: 14/60 = 0.233 s into "walk", 17/60 = 0.283 s into "land". In
        // the third case 89/60 = 1.483 s have passed, but the clip stays at its 0.3 s end.
        EXPECT_NEAR(wolf->clip_player()->position(), std::min(float((c.frames - 1) * DT), c.held_at), 1e-4);
        frames(1);
        EXPECT_FALSE(actions->busy());
        EXPECT_EQ(log.back(), "s exit @" + std::to_string(c.frames));
    }
}

TEST_F(ItemActions, CuesFireOnceFromTheFirstFrameToTheLast) {
    using woolbane::SoundCue;
    const std::vector<SoundCue> cues{{0.0, 1}, {0.1, 2}, {0.5, 3}};
    struct Case {
        double previous, time;
        std::vector<int> fired;
    };
    const Case cases[] = {
        {0.0, DT, {1}},            // a cue at 0 in the stage's first frame
        {0.05, 0.1, {2}},          // a cue on a frame's end fires in that frame...
        {0.1, 0.15, {}},           // ...and not again in the next
        {0.45, 0.5, {3}},          // a cue at the stage's end fires in its last frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous);
        // A cue belongs to the window that ends on it, not to the one that starts on it, except
        // that a cue at 0 counts for a window starting at 0. Without that exception it would fire
        // in no frame.
        EXPECT_EQ(OriginalItemActions::cues_between(cues, c.previous, c.time), c.fired);
    }
    // Wired to the wolf: the cue's sound plays on the cue players; a clip without an entry fires nothing.
    wolf->run_data.animations["walk"] = woolbane::TovikRunData::Clip{1.0, {SoundCue{0.0, 500}}};
    // Sounds are keyed by the cue's number written as a string, so this entry answers the 500 in
    // the cue above.
    wolf->run_data.sounds["500"] = woolbane::TovikRunData::Sound{"assets/audio/cue_long.wav", false};
    ASSERT_TRUE(actions->begin(std::make_shared<ActionStages>(ActionStages{logged("s", "sneak", 0.1)})));
    // The 0.1 s stage needs 6 frames, so after 10 the sequencer is free and the next begin() is
    // accepted.
    frames(10);
    EXPECT_TRUE(wolf->sounds.cue_pool().empty());
    ASSERT_TRUE(actions->begin(std::make_shared<ActionStages>(ActionStages{logged("s", "walk", 0.5)})));
    frames(1);
    ASSERT_EQ(wolf->sounds.cue_pool().size(), 1u);
    EXPECT_TRUE(wolf->sounds.cue_pool()[0]->is_playing());
}

TEST_F(ItemActions, CancelEndsTheListWithoutItsExitOrFinishAndGivesTheLockBack) {
    int finished = 0, cancelled = 0;
    ASSERT_TRUE(actions->begin(std::make_shared<ActionStages>(ActionStages{logged("a", "walk", 0.5), logged("b", "land", 0.5)}),
                               [&] { ++cancelled; }, [&] { ++finished; }));
    frames(10);
    actions->cancel();
    actions->cancel();   // nothing more
    // Together with the 10 frames before the cancel this goes past frame 60, where both stages
    // would have been over, so a late exit or finish would show in the log.
    frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"a enter @0"}));
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(wolf->cinematic_controls_locked());
    EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
}

TEST_F(ItemActions, AnExitMayReplaceTheNextStageBeforeItPlays) {
    auto list = std::make_shared<ActionStages>(ActionStages{logged("a", "walk", 0.25), logged("set down", "land", 1.0)});
    ActionStage& first = (*list)[0];
    // Copied before first.exit is overwritten; otherwise the logging would be lost with the old
    // callback.
    auto original_exit = first.exit;
    // The list holds this callback, so the callback holds the list weakly.
    first.exit = [weak = std::weak_ptr<ActionStages>(list), original_exit] {
        original_exit();
        ActionStage refused;
        refused.clip = "placement_refused";
        // Overwrites element 1 in place. The list keeps its size, and the running callback, which
        // lives in element 0, is not disturbed.
        if (auto stages = weak.lock()) (*stages)[1] = refused;
    };
    ASSERT_TRUE(actions->begin(list));
    // "a" ends at frame 15, so frame 16 is already inside the replacement. Its 24 frames end at
    // 39, which is 16 + 23; the original 1.0 s stage would have run to frame 75.
    frames(16);
    EXPECT_EQ(wolf->current_clip(), "placement_refused");
    frames(23);   // the replacement lasts its clip, 0.4 s
    EXPECT_FALSE(actions->busy());
    // The replacement has no enter or exit, so it adds nothing here, and neither callback of "set
    // down" has run.
    EXPECT_EQ(log, (std::vector<std::string>{"a enter @0", "a exit @15"}));
}

TEST_F(ItemActions, BeginIsRefusedWhileBusyOrWhenTheWolfCannotUseItsInventory) {
    auto list = [this] { return std::make_shared<ActionStages>(ActionStages{logged("a", "walk", 0.5)}); };
    EXPECT_FALSE(actions->begin(std::make_shared<ActionStages>()));   // an empty list
    ASSERT_TRUE(actions->begin(list()));
    // The refused list leaves no trace: the log below holds a single enter and exit, and the
    // running list still ends on time at frame 30.
    EXPECT_FALSE(actions->begin(list()));
    frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"a enter @0", "a exit @30"}));
    // The sequencer is idle by now, so this refusal comes from the wolf's lock and not from a
    // running list.
    wolf->set_tutorial_movement_locked(true);
    EXPECT_FALSE(actions->begin(list()));
    EXPECT_FALSE(actions->busy());
    wolf->set_tutorial_movement_locked(false);
}

TEST_F(ItemActions, CallbacksMayBeginCancelOrEndListsFromAnywhere) {
    enum class Where { Enter, Step, Exit, Finish, Cancel, Interruption, Death };
    for (const Where where : {Where::Enter, Where::Step, Where::Exit, Where::Finish, Where::Cancel, Where::Interruption,
                              Where::Death}) {
        SCOPED_TRACE(int(where));
        log.clear();
        frame = 0;
        // Respawning also reaches companions->on_cancel, which must be the fixture's own callback
        // at this point; the end of the loop body puts it back.
        wolf->respawn_at_checkpoint();
        wolf->restart_fade_remaining = 0.0f;
        auto follow_up = [this] {
            return actions->begin(std::make_shared<ActionStages>(ActionStages{logged("next", "land", 0.2)}));
        };
        auto list = std::make_shared<ActionStages>(ActionStages{logged("a", "walk", 0.2), logged("b", "walk", 0.2)});
        ActionStage& a = (*list)[0];
        std::function<void()> on_cancel, on_finish;
        bool began = false, tried = false;
        switch (where) {
            // Enter runs inside begin(), so here the list is cancelled and another one begun
            // before the outer begin() has returned.
            case Where::Enter: a.enter = [&] { actions->cancel(); began = follow_up(); }; break;
            // Clearing the shared list destroys the stage this callback was stored in, and the
            // callback still uses its captures afterwards. The sequencer must therefore keep the
            // running callback alive itself and not go back to the list.
            case Where::Step: a.step = [&](double, double) { list->clear(); actions->cancel(); }; break;
            // When this returns, the sequencer's current list is "next", so it must not carry on
            // into "b" or end the new list in place of the old one.
            case Where::Exit: a.exit = [&] { actions->cancel(); began = follow_up(); }; break;
            // For the follow-up to be accepted, the sequencer must already count as free when it
            // calls the finish callback. The same holds for the cancel callback below.
            case Where::Finish: on_finish = [&] { began = follow_up(); }; break;
            case Where::Cancel: on_cancel = [&] { began = follow_up(); }; break;
            case Where::Interruption:
                // Something the interruption releases starts its own list first.
                companions->on_cancel = [&] {
                    actions->cancel();
                    // begin() itself interrupts the wolf, so the follow-up's own begin() can come
                    // back into this callback. Without the flag it would start lists recursively.
                    if (tried) return;
                    tried = true;
                    began = follow_up();
                };
                break;
            // Kills the wolf from inside a step, partway through the 0.2 s stage, so the cancel
            // arrives while the sequencer is still running that step.
            case Where::Death: a.step = [&](double t, double) { if (t > 0.1) wolf->set_state(WolfState::BLAST_DEATH); }; break;
        }
        const bool outer = actions->begin(list, on_cancel, on_finish);
        if (where == Where::Cancel) actions->cancel();
        // Enough for the longest case: two stages of 12 frames and then the 12-frame follow-up
        // make 36.
        frames(40);
        if (where == Where::Interruption) {
            // The follow-up took the sequencer while the outer begin() was still interrupting the
            // wolf, so the outer list has to give way.
            EXPECT_FALSE(outer);
        }
        if (where == Where::Enter || where == Where::Exit || where == Where::Finish || where == Where::Cancel ||
            where == Where::Interruption) {
            EXPECT_TRUE(began);
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& e) { return e.rfind("next exit", 0) == 0; }))
                << testing::PrintToString(log);
        }
        if (where == Where::Death) {
            EXPECT_TRUE(wolf->is_dying());
        }
        // Holds for every case, including death and the cleared list: nothing is left running and
        // the controls lock is given back.
        EXPECT_FALSE(actions->busy());
        EXPECT_EQ(wolf->cinematic_controls_locked(), false);
        // The interruption case's callback captures this iteration's locals by reference. Left in
        // place, it would be called by the next respawn after they are gone.
        companions->on_cancel = [this] { actions->cancel(); };
    }
}

TEST_F(ItemActions, PickupFliesTheItemIntoTheInventoryOrPutsItBackWhenCancelled) {
    enum class End { Finishes, CancelledEarly, CancelledLate, AlreadyHeld };
    for (const End end : {End::Finishes, End::CancelledEarly, End::CancelledLate, End::AlreadyHeld}) {
        SCOPED_TRACE(int(end));
        // Each case gets its own inventory and item, so counts and wheel history start empty.
        auto* inventory = static_cast<FakeInventory*>(scene->add_child(std::make_unique<FakeInventory>()));
        auto* item = static_cast<FakeItem*>(scene->add_child(std::make_unique<FakeItem>("lvl_01:7")));
        const Vec3 lay(2, 0, 0);
        item->set_position(lay);
        // The same id as the item, which is what makes the pick-up a duplicate. The refusal must
        // leave the item available.
        if (end == End::AlreadyHeld) inventory->records.push_back({"lvl_01:7", 3, "", "", false});
        const bool began = actions->pickup(*item, *inventory);
        if (end == End::AlreadyHeld) {
            EXPECT_FALSE(began);
            EXPECT_TRUE(item->available());
            EXPECT_FALSE(actions->busy());
            continue;
        }
        ASSERT_TRUE(began);
        // The item is taken out of reach as soon as the pick-up begins, well before its record is
        // added.
        EXPECT_FALSE(item->available());
        // Yaw is atan2(x, z), with 0 facing +z. The item lies 2 m along +x, so the wolf turns a
        // quarter turn.
        EXPECT_NEAR(wolf->skeleton_yaw(), std::atan2(2.0f, 0.0f), 1e-4f);   // faces the item
        if (end == End::CancelledEarly) {
            // Frame 10 is inside the 30-frame first stage, before the record is added, so
            // cancelling has to undo the whole pick-up, position included.
            frames(10);
            actions->cancel();
            EXPECT_TRUE(inventory->records.empty());
            EXPECT_TRUE(item->available());
            EXPECT_TRUE(item->visible());
            EXPECT_NEAR(glm::distance(item->global_position(), lay), 0.0f, 1e-5f);
            continue;
        }
        frames(31);   // the first stage, 0.5 s, has ended: the record is in
        ASSERT_EQ(inventory->records.size(), 1u);
        EXPECT_EQ(inventory->records[0].id, "lvl_01:7");
        EXPECT_FALSE(inventory->equipped_on_add);
        EXPECT_EQ(item->owning_inventory(), inventory);
        EXPECT_EQ(inventory->wheel, std::vector<bool>{true});
        if (end == End::CancelledLate) {
            // The inventory already owns the item here, so a cancel completes the pick-up: the
            // item is stored and its record stays.
            actions->cancel();
            EXPECT_EQ(item->stores, 1);
            EXPECT_EQ(inventory->records.size(), 1u);
            continue;
        }
        frames(12);   // the flight toward the camera
        // Both distances use the fly point as it is now, so the check does not depend on where
        // that point was when the flight began.
        EXPECT_LT(glm::distance(item->global_position(), actions->fly_point()), glm::distance(lay, actions->fly_point()));
        // Brings the total to 73 frames, past the 66 that the 0.5 s and 0.6 s pick-up clips take
        // together.
        frames(30);
        EXPECT_FALSE(actions->busy());
        EXPECT_EQ(item->stores, 1);
        EXPECT_FALSE(item->visible());
        EXPECT_EQ(inventory->wheel, (std::vector<bool>{true, false}));
    }
}

TEST_F(ItemActions, EquipStowsTheOldItemTakesOutTheNewAndStillEndsInHandWhenCancelled) {
    auto* old_item = static_cast<FakeItem*>(scene->add_child(std::make_unique<FakeItem>("old")));
    auto* new_item = static_cast<FakeItem*>(scene->add_child(std::make_unique<FakeItem>("new")));
    old_item->equip_to(*wolf);
    // With neither an item to stow nor one to take out there is nothing to stage, so the call is
    // refused.
    EXPECT_FALSE(actions->equip(nullptr, nullptr));
    ASSERT_TRUE(actions->equip(new_item, old_item));
    // The old item is switched off and let go at once, before any frame has run. Its store() comes
    // only with the end of the 30-frame stow.
    EXPECT_EQ(old_item->deactivations, 1);
    EXPECT_EQ(old_item->holder(), nullptr);
    EXPECT_EQ(wolf->current_clip(), "item_stow");
    frames(30);
    EXPECT_EQ(old_item->stores, 1);
    EXPECT_EQ(wolf->current_clip(), "item_take_out");
    frames(30);
    EXPECT_EQ(new_item->holder(), wolf);
    EXPECT_FALSE(actions->busy());

    // Cancelled while stowing: the old item is put away and the new one is in hand at once.
    ASSERT_TRUE(actions->equip(old_item, new_item));
    frames(5);
    // Reaches the sequencer through companions->on_cancel. Only 5 of the 30 stow frames have run,
    // so the cancel itself must do both the storing and the equipping.
    wolf->interrupt_actions();
    EXPECT_FALSE(actions->busy());
    EXPECT_EQ(old_item->holder(), wolf);
    EXPECT_FALSE(new_item->visible());
}

}  // namespace
}  // namespace wolf_test
