// The sheep and ghost costumes: the change puff and when it is skipped, an interrupted change, the
// wheel's swap, the bleat's call, the boo's reach, the worn model's clips and its refusal of a bad rig.
#include <cmath>

#include "contracts/ghost_target.h"
#include "contracts/sheep_call_receiver.h"
#include "contracts/wolf_actions.h"
#include "costume_fixture.h"
#include "engine/core/log.h"
#include "engine/render/skeleton.h"

namespace items_test {
namespace {

using woolbane::ActionStage;
using woolbane::ActionStages;
using woolbane::WolfState;

// A sheep that only answers the call: where it stands, whether it can answer, who called it.
class FakeSheep : public Node3D, public woolbane::SheepCallReceiver {
public:
    explicit FakeSheep(std::string name) : Node3D(std::move(name)) { add_to_group(GROUP); }
    bool accepts_sheep_call() const override { return accepts; }
    void on_sheep_call(engine::Node* caller) override {
        this->caller = caller;
        ++calls;
    }
    void clear_sheep_call() override {
        caller.reset();
        ++clears;
    }
    engine::Node* sheep_caller() const override { return caller.get(); }
    bool accepts = true;
    engine::WeakRef<engine::Node> caller;
    // Counted apart from the caller, so a test can tell a sheep that was never called from one
    // whose call was ended.
    int calls = 0, clears = 0;
};

// Records who booed it and how often. It has no way to refuse, unlike the sheep, so only its
// position decides whether a boo reaches it.
class FakeGhostTarget : public Node3D, public woolbane::GhostTarget {
public:
    explicit FakeGhostTarget(std::string name) : Node3D(std::move(name)) { add_to_group(GROUP); }
    void on_ghost_boo(engine::Node* wolf) override {
        booed_by = wolf;
        ++boos;
    }
    engine::Node* booed_by = nullptr;
    int boos = 0;
};

class Costumes : public CostumeWorld {
protected:
    // The offset counts from where the wolf stands at the moment of the call. The scene owns the
    // node; the returned pointer only looks at it.
    template <typename T>
    T* add_at(const std::string& name, const Vec3& offset) {
        auto* made = static_cast<T*>(scene->add_child(std::make_unique<T>(name)));
        made->set_global_position(wolf->global_position() + offset);
        return made;
    }
    // The sheep costume put on and the change over.
    SheepCostumeItem* wear_sheep(const std::string& id = "sheep") {
        SheepCostumeItem* costume = give_costume<SheepCostumeItem>(id, true);
        // 78 frames, six more than the puff's 0.85 + 0.35 s (72 frames), so the change is over
        // when this returns.
        steps(frames(1.3));
        EXPECT_EQ(wolf->costume(), "sheep");
        return costume;
    }
    // A staged action of one long stage, keeping the sequencer busy.
    void keep_busy() {
        auto stages = std::make_shared<ActionStages>();
        ActionStage wait;
        // Far longer than the test runs, so the stage never ends by itself and has to be
        // cancelled.
        wait.duration = 5.0;
        stages->push_back(std::move(wait));
        ASSERT_TRUE(actions()->begin(std::move(stages)));
    }
};

TEST_F(Costumes, ThePuffPlaysAndTheCostumeGoesOnAtItsPeak) {
    SheepCostumeItem* costume = give_costume<SheepCostumeItem>("sheep", true);
    steps(1);
    ASSERT_NE(puff(), nullptr);
    EXPECT_FALSE(costume->visible());
    EXPECT_EQ(wolf->costume(), "");
    // With the first step this makes 49 frames, or 0.817 s, two frames short of the 51 that the
    // 0.85 s appear clip lasts.
    steps(frames(0.80));
    EXPECT_EQ(wolf->costume(), "") << "the costume goes on at the puff's peak, not before";
    // Frame 55, 0.917 s in: past the peak, but still inside the fade that ends at 1.2 s.
    steps(frames(0.1));
    EXPECT_EQ(wolf->costume(), "sheep");
    EXPECT_EQ(wolf->worn_costume_item(), costume);
    ASSERT_NE(costume_model(), nullptr);
    EXPECT_TRUE(costume_model()->has_model());
    EXPECT_EQ(costume_model()->actor(), wolf);
    EXPECT_NE(puff(), nullptr) << "the puff fades for 0.35 s more";
    // Frame 79, or 1.317 s, is past the whole 1.2 s.
    steps(frames(0.4));
    EXPECT_EQ(puff(), nullptr);
    EXPECT_FALSE(actions()->busy());
}

// Each case meets just one of the two conditions, so each is shown to be enough alone to skip the
// puff.
TEST_F(Costumes, PuttingOnWhileWornOrBusySkipsThePuff) {
    struct Case {
        const char* name;
        bool wear_first;
        bool busy;
    };
    for (const Case& c : {Case{"already wearing one", true, false}, Case{"a staged action runs", false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.wear_first) wear_sheep(std::string("first_") + c.name);
        if (c.busy) keep_busy();
        // Only handed to the inventory here, so that the direct equip_to below is what puts it on.
        SheepCostumeItem* costume = give_costume<SheepCostumeItem>(std::string("second_") + c.name, false);
        costume->equip_to(*wolf);
        EXPECT_EQ(wolf->worn_costume_item(), costume) << "on at once";
        EXPECT_EQ(costume->holder(), wolf);
        EXPECT_FALSE(costume->visible());
        steps(1);
        EXPECT_EQ(puff(), nullptr);
        // Ends the five-second stage of the busy case; the next lines then check the costume comes
        // off even when it went on without a puff.
        actions()->cancel();
        // Leaves the wolf bare for the next case. In the first case it also shows that the
        // replaced costume does not come back.
        costume->store();
        EXPECT_EQ(wolf->costume(), "");
    }
}

TEST_F(Costumes, AnInterruptDuringThePuffPutsTheCostumeOnAndThePuffIsGoneThatFrame) {
    SheepCostumeItem* costume = give_costume<SheepCostumeItem>("sheep", true);
    // 24 frames in, well before the peak at frame 51, so the costume can only be on afterwards
    // because of the interrupt.
    steps(frames(0.4));
    ASSERT_NE(puff(), nullptr);
    wolf->interrupt_actions();
    // Checked without a step in between: the interrupt itself finishes the change, while the puff
    // is looked for one frame later.
    EXPECT_EQ(wolf->worn_costume_item(), costume);
    EXPECT_NE(costume_model(), nullptr);
    steps(1);
    EXPECT_EQ(puff(), nullptr);
}

TEST_F(Costumes, AWheelSwapTakesTheCostumeOffAtThePeakAndGoesOnWithTheNewItem) {
    SheepCostumeItem* costume = wear_sheep();
    GameItem* flute = place_item("flute", FLUTE, Vec3(20, 0, 20));
    ASSERT_TRUE(inventory->add_item(flute->record(), flute, false));
    // The first argument is the item to take up, the second the one to put away. The costume
    // leaves through the same puff that put it on.
    ASSERT_TRUE(actions()->equip(flute, costume));
    steps(1);
    EXPECT_NE(puff(), nullptr);
    steps(frames(0.8));
    EXPECT_EQ(wolf->costume(), "sheep");
    steps(frames(0.1));
    EXPECT_EQ(wolf->costume(), "");
    EXPECT_EQ(wolf->costume_model(), nullptr);
    EXPECT_EQ(costume->holder(), nullptr);
    EXPECT_FALSE(costume->visible());
    EXPECT_NE(flute->holder(), wolf) << "the new item comes after the puff";
    // 57 frames more: 0.35 s for the puff to fade, 0.5 s for the flute to come out and 0.1 s to
    // spare.
    steps(frames(0.35 + 0.5 + 0.1));
    EXPECT_EQ(flute->holder(), wolf);
    EXPECT_FALSE(actions()->busy());
}

TEST_F(Costumes, TheBleatCallsTheNearestSheepThatCanAnswerWithinSixMetres) {
    SheepCostumeItem* costume = wear_sheep();
    struct Case {
        const char* name;
        Vec3 offset;
        bool accepts;
        bool called;
    };
    // The distance limit is exclusive (5.99 m is called, 6.0 m is not) and the height limit
    // includes 1.5 m. The sheep 1.6 m up or down are about 3.4 m away in a straight line, so
    // height alone rules them out.
    const std::vector<Case> cases = {
        {"5.99 m away", {5.99f, 0, 0}, true, true},       {"6.0 m away", {0, 0, 6.0f}, true, false},
        {"1.5 m up, 3 m away", {3, 1.5f, 0}, true, true}, {"1.6 m up", {3, 1.6f, 0}, true, false},
        {"1.6 m down", {0, -1.6f, 3}, true, false},       {"near but cannot answer", {1, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* sheep = add_at<FakeSheep>("Sheep", c.offset);
        sheep->accepts = c.accepts;
        // The bleat succeeds in every case, even when no sheep answers it.
        EXPECT_TRUE(costume->use_item(*wolf).success);
        EXPECT_EQ(sheep->calls, c.called ? 1 : 0);
        if (c.called) {
            EXPECT_EQ(sheep->sheep_caller(), wolf);
        }
        // Out of the group before the next case, so that its bleat finds no sheep but its own.
        sheep->remove_from_group(woolbane::SheepCallReceiver::GROUP);
        sheep->queue_free();
        steps(1);
    }
}

TEST_F(Costumes, OneSheepAnswersABleatAndThisWolfsEarlierCallsEnd) {
    SheepCostumeItem* costume = wear_sheep();
    auto* far = add_at<FakeSheep>("Far", {4, 0, 0});
    auto* near = add_at<FakeSheep>("Near", {0, 0, 2});
    // At 30 m it is far beyond the six metres of a new call, so ending earlier calls does not
    // depend on the reach.
    auto* earlier = add_at<FakeSheep>("Earlier", {30, 0, 0});
    auto* other_wolfs = add_at<FakeSheep>("OtherWolfs", {-30, 0, 0});
    // Set directly instead of through on_sheep_call, so both counters stay at zero until the
    // bleat. The scene stands in below as some other caller.
    earlier->caller = wolf;
    other_wolfs->caller = scene;
    const woolbane::ItemUseResult result = costume->use_item(*wolf);
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.consumed);
    EXPECT_EQ(near->calls, 1);
    EXPECT_EQ(far->calls, 0);
    EXPECT_EQ(earlier->clears, 1);
    EXPECT_EQ(earlier->sheep_caller(), nullptr);
    EXPECT_EQ(other_wolfs->clears, 0) << "another caller's sheep keeps following it";
    // The next bleat with the near one gone calls the far one and ends the near one's call.
    near->accepts = false;
    // Near still has the wolf as its caller from the first bleat. Being unable to answer keeps it
    // from a new call but not from having the old one ended.
    costume->use_item(*wolf);
    EXPECT_EQ(far->calls, 1);
    EXPECT_EQ(near->sheep_caller(), nullptr);
}

TEST_F(Costumes, TheBooReachesFiveMetresAroundAndTwoUpOrDown) {
    GhostCostumeItem* costume = give_costume<GhostCostumeItem>("ghost", true);
    steps(frames(1.3));
    ASSERT_EQ(wolf->costume(), "ghost");
    struct Case {
        const char* name;
        Vec3 offset;
        bool booed;
    };
    // Both limits are inclusive here, unlike the bleat's six metres. The diagonal, 3.5355 m along
    // each axis, is 4.99995 m away, so the reach follows the distance and not the sum of the axes.
    // The target 2.01 m up is straight overhead and fails by height alone.
    const std::vector<Case> cases = {{"5.0 m aside", {5.0f, 0, 0}, true},         {"5.0 m on a diagonal", {3.5355f, 0, 3.5355f}, true},
                                     {"2.0 m up", {1, 2.0f, 0}, true},            {"2.0 m down", {0, -2.0f, 1}, true},
                                     {"5.01 m aside", {0, 0, 5.01f}, false},      {"2.01 m up", {0, 2.01f, 0}, false}};
    std::vector<FakeGhostTarget*> targets;
    // All the targets stand there together, since one boo reaches everyone in range, where a bleat
    // picks a single sheep.
    for (const Case& c : cases) targets.push_back(add_at<FakeGhostTarget>(c.name, c.offset));
    EXPECT_TRUE(costume->use_item(*wolf).success);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(targets[i]->boos, cases[i].booed ? 1 : 0);
        if (cases[i].booed) {
            EXPECT_EQ(targets[i]->booed_by, wolf);
        }
    }
}

TEST_F(Costumes, TheWornModelsClipFollowsTheWolfsState) {
    wear_sheep();
    CostumeVisual* model = costume_model();
    ASSERT_NE(model, nullptr);
    struct Case {
        const char* name;
        WolfState state;
        Vec3 velocity;
        const char* clip;
    };
    // The speed at which idle turns into walk lies above 0.1 and no higher than 0.2 m/s. Jump,
    // fall and sneak go by the state even when the wolf is moving, as with the jump at 2 m/s
    // forward.
    const std::vector<Case> cases = {
        {"standing", WolfState::IDLE, {0, 0, 0}, "idle"},      {"drifting at 0.1 m/s", WolfState::IDLE, {0.1f, 0, 0}, "idle"},
        {"walking", WolfState::WALK, {0, 0, 2.0f}, "walk"},    {"moving in any state", WolfState::LAND, {0.2f, 0, 0}, "walk"},
        {"jumping", WolfState::JUMP, {0, 3, 2}, "jump"},       {"falling", WolfState::FALL, {0, -3, 0}, "fall"},
        {"sneaking", WolfState::SNEAK, {0, 0, 1}, "sneak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame is stepped inside the loop, so the wolf's own update cannot replace the state
        // or velocity written here before the clip is asked for.
        wolf->write_state_directly(c.state);
        wolf->velocity = c.velocity;
        EXPECT_EQ(model->wanted_clip(), c.clip);
    }
    // This state would ask for "jump", so getting "action" below shows which of the two wins.
    wolf->write_state_directly(WolfState::JUMP);
    model->perform_action();
    EXPECT_EQ(model->current_clip(), "action");
    EXPECT_EQ(model->wanted_clip(), "action") << "the action wins over every state while it plays";
    // Without a "sneak" clip the ghost's model walks.
    wolf->set_item_costume("ghost", nullptr);
    steps(1);
    // Fetched anew, because the local pointer was taken from the sheep costume's model.
    ASSERT_NE(costume_model(), nullptr);
    wolf->write_state_directly(WolfState::SNEAK);
    EXPECT_EQ(costume_model()->wanted_clip(), "walk");
}

TEST_F(Costumes, TheWornModelPlaysItsActionOnceThenGoesBackToTheWolfsClip) {
    wear_sheep();
    CostumeVisual* model = costume_model();
    ASSERT_NE(model, nullptr);
    model->perform_action();
    // 24 of the action's 30 frames; the 12 after them end 0.1 s past the clip.
    steps(frames(ACTION_LENGTH - 0.1));
    EXPECT_EQ(model->current_clip(), "action");
    steps(frames(0.2));
    EXPECT_NE(model->current_clip(), "action");
    // Exactly zero, not merely small: the timer is back at rest once the action is over.
    EXPECT_EQ(model->action_time(), 0.0);
}

TEST_F(Costumes, CarriedByTheGuardTheWornModelHoldsTheBodysOrientationAndPlaysItsClip) {
    wear_sheep();
    CostumeVisual* model = costume_model();
    ASSERT_NE(model, nullptr);
    wolf->set_skeleton_yaw(1.0f);
    steps(1);
    EXPECT_NEAR(model->rotation().y, 1.0f, 1e-4f) << "worn, the model turns with the wolf";
    model->set_dulo_carried(true);
    steps(2);
    EXPECT_EQ(model->current_clip(), "dulo_carried");
    // The rotation is relative to the wolf, the model's parent, so zero means the model no longer
    // adds the skeleton's yaw of 1.0.
    EXPECT_NEAR(model->rotation().y, 0.0f, 1e-4f);
    model->set_dulo_carried(false);
    // The clip changes back within the call; the orientation follows on the next frame.
    EXPECT_EQ(model->current_clip(), "idle");
    steps(1);
    EXPECT_NEAR(model->rotation().y, wolf->skeleton_yaw(), 1e-4f);
}

TEST_F(Costumes, ACostumeRigWithABadParentGivesNoModelAndOneWarning) {
    struct Case {
        const char* kind;
        std::vector<int> parents;
    };
    // A usable rig has its only root first, and each later joint names a parent with a smaller
    // index, as in -1, 0, 1. Each case breaks this once: joint 2 is a root, joint 1 names joint 2,
    // joint 1 names itself, joint 0 names joint 1.
    const std::vector<Case> cases = {{"second_root", {-1, 0, -1}}, {"parent_after", {-1, 2, 0}},
                                     {"own_parent", {-1, 1, 1}},   {"first_not_root", {1, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The folder is named after the kind, which is how the costume set below finds it. Mesh
        // and clips are written as for a good costume, so only the parents can be refused.
        write_costume(content_.path(), std::string("assets/items/") + c.kind + "_costume", c.parents, costume_clips(true));
        // Opened after the files are written, so it counts just what putting the costume on logs.
        engine::LogCapture log;
        wolf->set_item_costume(c.kind, nullptr);
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
        EXPECT_EQ(wolf->costume(), c.kind) << "the kind still counts";
        EXPECT_EQ(wolf->costume_model(), nullptr) << "no model: the wolf's own mesh stays";
        steps(1);
        // A null costume_model() would not reveal a refused model still attached to the wolf, so
        // the children are searched too.
        for (const auto& child : wolf->children()) EXPECT_EQ(dynamic_cast<CostumeVisual*>(child.get()), nullptr);
    }
}

TEST_F(Costumes, StoringTheCostumeTakesItOff) {
    SheepCostumeItem* costume = wear_sheep();
    // Everything below holds without a step: putting the costume away takes it off at once, with
    // no puff to wait for.
    inventory->put_away_held();
    EXPECT_EQ(wolf->costume(), "");
    EXPECT_EQ(wolf->costume_model(), nullptr);
    EXPECT_EQ(costume->holder(), nullptr);
    EXPECT_FALSE(costume->visible());
}

}  // namespace
}  // namespace items_test
