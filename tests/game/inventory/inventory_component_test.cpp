// The wolf's inventory component: holding the inventory key, cancel and the held turn; what the
// action key acts on (the carried object, the climb zone, interactables, pickups and the reach of
// 2.5 m); the use key and its results; the staged pick-up by the action key and the rollback at a
// respawn.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "contracts/world_interactable_contract.h"
#include "inventory_fixture.h"
#include "contracts/wolf_motion_link.h"
#include "contracts/wolf_motion_mode.h"

namespace inventory_test {
namespace {

using woolbane::ItemUseResult;
using woolbane::WolfBody;
using woolbane::WorldInteractableContract;
using Kind = WorldInteractableContract::Kind;

// An object the wolf can act on; in the group "world_interactables" unless told otherwise.
class FakeInteractable : public Node3D, public WorldInteractableContract {
public:
    FakeInteractable(std::string name, Kind kind = Kind::OTHER, bool in_group = true)
        : Node3D(std::move(name)), kind_(kind), in_group_(in_group) {}
    bool can_interact(WolfBody&) override { return can; }
    bool interact(WolfBody&) override {
        ++interacts;
        return true;
    }
    Kind kind() const override { return kind_; }
    bool can = true;
    int interacts = 0;

protected:
    void on_ready() override {
        if (in_group_) add_to_group(GROUP);
    }

private:
    Kind kind_;
    bool in_group_;
};

// A worn bush or a ridden rocket: only what the wolf calls on it.
class FakeLink : public Node, public woolbane::WolfMotionLink {
public:
    using Node::Node;
    void leave(bool, bool) override { ++leaves; }
    int leaves = 0;
};

class FakeClimb : public woolbane::WolfMotionMode {
public:
    explicit FakeClimb(Node* zone) : zone_(zone) {}
    bool step(WolfBody&, double) override { return false; }
    bool is_active() const override { return true; }
    void clear() override {}
    Node* zone() const override { return zone_; }

private:
    Node* zone_;
};

// A plain item whose use answers what the test says.
class UsableItem : public GameItem {
public:
    using GameItem::GameItem;
    ItemUseResult use_item(Node&) override {
        ++uses;
        return result;
    }
    ItemUseResult result;
    int uses = 0;
};

using InventoryComponentTest = InventoryWorld;

// Holding the inventory key: it opens on the empty hand and letting go equips what it shows; cancel
// keeps the held item. The flute is in hand, the dynamite stored; the swap is staged.
TEST_F(InventoryComponentTest, LettingGoOfTheInventoryKeyEquipsWhatTheWheelShowsAndCancelKeepsTheHeldItem) {
    struct Case {
        const char* what;
        std::vector<Key> while_open;   // tapped while the inventory key is held
        std::string in_hand;           // the record in hand afterwards
        int selected;
    };
    const Case cases[] = {
        {"let go at once: the held item is put away", {}, "", NONE},
        {"cancel: the held item stays and its class is selected again", {Key::Escape}, "flute", FLUTE},
        {"one turn forward from the empty hand: the dynamite", {Key::D}, "stick", DYNAMITE},
        {"one turn back: the flute again", {Key::A}, "flute", FLUTE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inventory->state.reset();
        GameItem* stick = give("stick", DYNAMITE);
        GameItem* flute = give("flute", FLUTE);
        ASSERT_EQ(inventory->equipped_node(), flute);
        ASSERT_EQ(stick->holder(), nullptr);

        key(Key::Tab, true);
        EXPECT_TRUE(inventory->wheel_open());
        EXPECT_TRUE(wolf->inventory_controls_locked());
        EXPECT_EQ(inventory->state.selected_class(), NONE);
        for (Key k : c.while_open) {
            tap(k);
            steps(25);   // past the turn's lock-out
        }
        key(Key::Tab, false);
        steps(70);   // the staged swap plays out
        EXPECT_FALSE(inventory->wheel_open());
        EXPECT_FALSE(wolf->inventory_controls_locked());
        EXPECT_FALSE(wolf->companions().item_actions()->busy());
        EXPECT_EQ(inventory->equipped_id(), c.in_hand);
        EXPECT_EQ(inventory->state.selected_class(), c.selected);
        GameItem* held = c.in_hand == "stick" ? stick : c.in_hand == "flute" ? flute : nullptr;
        EXPECT_EQ(inventory->equipped_node(), held);
        for (GameItem* item : {stick, flute}) {
            EXPECT_EQ(item->holder(), item == held ? wolf : nullptr);
            EXPECT_EQ(item->visible(), item == held);
            item->queue_free();
        }
        steps(1);
    }
}

TEST_F(InventoryComponentTest, AHeldDirectionTurnsTheWheelOnceAtOnceAndThenOncePerLockOut) {
    give("stick", DYNAMITE);
    give("flute", FLUTE);
    EXPECT_FALSE(inventory->turn(1));   // closed
    key(Key::Tab, true);
    std::vector<int> turned_at;
    int frame = 0;
    inventory->state.selection_changed.connect(inventory, [&](int) { turned_at.push_back(frame); });
    const Vec3 standing = wolf->global_position();
    play(engine::InputScript().key(0, Key::D, true));
    for (; frame < 54; ++frame) steps(1);   // 0.9 s
    EXPECT_EQ(turned_at, (std::vector<int>{0, 20, 40}));
    EXPECT_LT(glm::length(wolf->global_position() - standing), 1e-3f);   // the wolf stands still
    for (; frame <= 60; ++frame) steps(1);
    EXPECT_EQ(turned_at, (std::vector<int>{0, 20, 40, 60}));
}

// What the action key would act on, and what it then does to it.
TEST_F(InventoryComponentTest, TheActionKeysTargetIsTheCarriedObjectThenTheClimbZoneThenTheFirstInteractableOrTheNearestPickup) {
    auto* hidden = scene->add_child(std::make_unique<FakeInteractable>("Hidden"));
    hidden->set_visible(false);
    auto* presenter = static_cast<FakeInteractable*>(scene->add_child(std::make_unique<FakeInteractable>("Quillo", Kind::QUILLO_CONVERSATION)));
    auto* lever = static_cast<FakeInteractable*>(scene->add_child(std::make_unique<FakeInteractable>("Lever")));
    auto* rock = static_cast<FakeInteractable*>(scene->add_child(std::make_unique<FakeInteractable>("Rock", Kind::OTHER, false)));
    auto* zone = static_cast<FakeInteractable*>(scene->add_child(std::make_unique<FakeInteractable>("ClimbZone", Kind::OTHER, false)));
    auto* pickup = static_cast<woolbane::InventoryPickup*>(scene->add_child(std::make_unique<woolbane::InventoryPickup>()));
    pickup->set_global_position(wolf->global_position() + Vec3(1, 0, 0));

    struct Case {
        const char* what;
        bool presenter_talks, lever_works, pickup_lies, carrying, climbing;
        Node* target;
    };
    const Case cases[] = {
        {"a pickup in reach", false, false, true, false, false, pickup},
        {"a presenter gives way to a pickup in reach", true, false, true, false, false, pickup},
        {"a presenter with no pickup in reach", true, false, false, false, false, presenter},
        {"any other interactable wins over a pickup", false, true, true, false, false, lever},
        {"the first interactable that answers decides", true, true, false, false, false, presenter},
        {"nothing", false, false, false, false, false, nullptr},
        {"a carried object before everything", true, true, true, true, false, rock},
        {"the climb zone while climbing", true, true, true, false, true, zone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter->can = c.presenter_talks;
        lever->can = c.lever_works;
        pickup->set_available(c.pickup_lies);
        wolf->carried_object = c.carrying ? rock : nullptr;
        wolf->climb_motion = c.climbing ? std::make_unique<FakeClimb>(zone) : nullptr;
        EXPECT_EQ(inventory->interaction_target(), c.target);
    }
    wolf->carried_object = nullptr;
    wolf->climb_motion = nullptr;

    // The action key: an interactable is acted on, a pickup collected, and while carrying both keys
    // act on the carried object.
    presenter->can = lever->can = false;
    tap(Key::E);
    EXPECT_TRUE(inventory->state.has(pickup->item_id()));
    EXPECT_FALSE(pickup->available());
    EXPECT_FALSE(pickup->visible());
    lever->can = true;
    tap(Key::E);
    EXPECT_EQ(lever->interacts, 1);
    wolf->carried_object = rock;
    tap(Key::E);
    tap(Key::R);
    EXPECT_EQ(rock->interacts, 2);
    EXPECT_EQ(lever->interacts, 1);
    EXPECT_EQ(hidden->is_visible_in_tree(), false);
}

TEST_F(InventoryComponentTest, APickupAtTwoPointFourMetresIsInReachAndAtTwoPointFiveItIsNot) {
    auto* near = static_cast<woolbane::InventoryPickup*>(scene->add_child(std::make_unique<woolbane::InventoryPickup>("Near")));
    auto* far = static_cast<woolbane::InventoryPickup*>(scene->add_child(std::make_unique<woolbane::InventoryPickup>("Far")));
    const Vec3 at = wolf->global_position();
    struct Case {
        float near_distance, far_distance;
        Node* target;
    };
    for (const Case& c : {Case{2.4f, 3.0f, near}, Case{2.5f, 3.0f, nullptr}, Case{2.0f, 2.0f, near}, Case{2.2f, 1.0f, far}}) {
        SCOPED_TRACE(testing::Message() << c.near_distance << " and " << c.far_distance);
        near->set_global_position(at + Vec3(c.near_distance, 0, 0));
        far->set_global_position(at + Vec3(0, 0, -c.far_distance));
        EXPECT_EQ(inventory->interaction_target(), c.target);
    }
    // Two pickups left without an id took their paths: they never collide.
    EXPECT_NE(near->item_id(), far->item_id());
    EXPECT_EQ(near->item_id(), near->path());
}

TEST_F(InventoryComponentTest, AnItemIsOfferedOnlyWithinAMetreAndHalfAMetreOfAWolfOnTheFloor) {
    const Vec3 at = wolf->global_position();
    GameItem* item = place_item("lvl_01:9", DYNAMITE, at);
    struct Case {
        Vec3 offset;
        bool offered;
    };
    for (const Case& c : {Case{{1.0f, 0.5f, 0.0f}, true}, Case{{0.0f, 0.6f, 0.0f}, false}, Case{{1.05f, 0.0f, 0.0f}, false},
                          Case{{0.6f, -0.5f, 0.8f}, true}}) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y << ", " << c.offset.z);
        item->set_global_position(at + c.offset);
        EXPECT_EQ(item->can_pickup(*wolf), c.offered);
        EXPECT_EQ(inventory->interaction_target(), c.offered ? item : nullptr);
    }
}

TEST_F(InventoryComponentTest, TheUseKeyCountsASuccessfulUseAndUsesUpTheRecordInHandNotTheNewest) {
    struct Case {
        ItemUseResult result;
        bool counted;
        bool used_up;
    };
    for (const Case& c : {Case{{true, true}, true, true}, Case{{true, false}, true, false}, Case{{false, true}, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.result.success << " " << c.result.consumed);
        inventory->state.reset();
        auto* in_hand = static_cast<UsableItem*>(scene->add_child(std::make_unique<UsableItem>("InHand")));
        in_hand->set_item_id("stick 1");
        in_hand->set_class_id(DYNAMITE);
        in_hand->result = c.result;
        ASSERT_TRUE(inventory->add_item(in_hand->record(), in_hand, true));
        GameItem* newest = place_item("stick 2", DYNAMITE, Vec3(20, 0, 20));
        ASSERT_TRUE(inventory->add_item(newest->record(), newest, false));

        EXPECT_EQ(inventory->use_selected(), c.counted);
        EXPECT_EQ(in_hand->uses, 1);
        EXPECT_EQ(inventory->state.has("stick 1"), !c.used_up);
        EXPECT_TRUE(inventory->state.has("stick 2"));
        // What was used up is replaced in hand by the newest record of its class.
        EXPECT_EQ(inventory->equipped_id(), c.used_up ? "stick 2" : "stick 1");
        in_hand->queue_free();
        newest->queue_free();
        steps(1);
    }

    // A record without an object able to use it: the wheel says so, and the use does not count.
    inventory->state.reset();
    ASSERT_TRUE(inventory->add_item({"lvl_01:5", FLUTE, "Flauta", "", false}, nullptr, true));
    EXPECT_FALSE(inventory->use_selected());
    EXPECT_EQ(inventory->wheel()->message(), "Flauta: uso pendiente de implementar");
}

TEST_F(InventoryComponentTest, CarryingASheepRidingARocketOrWearingABushChangesWhatTheKeysDo) {
    auto* item = static_cast<UsableItem*>(scene->add_child(std::make_unique<UsableItem>("Rocket")));
    item->set_item_id("rocket");
    item->set_class_id(10);
    item->result = {true, false};
    ASSERT_TRUE(inventory->add_item(item->record(), item, true));
    auto* lever = static_cast<FakeInteractable*>(scene->add_child(std::make_unique<FakeInteractable>("Lever")));

    // Carrying a sheep: the wheel does not open and the use key does nothing.
    auto* sheep = scene->add_child(std::make_unique<Node3D>("Sheep"));
    wolf->carried_sheep = sheep;
    key(Key::Tab, true);
    EXPECT_FALSE(inventory->wheel_open());
    key(Key::Tab, false);
    tap(Key::R);
    EXPECT_EQ(item->uses, 0);
    wolf->carried_sheep = nullptr;

    // Riding a rocket: the action key uses the selected item, not the lever.
    auto* rocket = static_cast<FakeLink*>(scene->add_child(std::make_unique<FakeLink>("Flight")));
    wolf->active_rocket = rocket;
    tap(Key::E);
    EXPECT_EQ(item->uses, 1);
    EXPECT_EQ(lever->interacts, 0);
    wolf->active_rocket = nullptr;

    // Wearing a bush: the action key only leaves the bush.
    auto* bush = static_cast<FakeLink*>(scene->add_child(std::make_unique<FakeLink>("Bush")));
    wolf->active_bush = bush;
    tap(Key::E);
    EXPECT_EQ(bush->leaves, 1);
    EXPECT_EQ(lever->interacts, 0);
    EXPECT_EQ(item->uses, 1);
}

// The whole way of a pickup: the action key's staged pick-up flies it into the inventory, the wheel
// slides in to show it, and a respawn before the next checkpoint puts it back where it lay.
TEST_F(InventoryComponentTest, TheActionKeyPicksAnItemUpStagedAndARespawnPutsItBack) {
    give("old stick", DYNAMITE);
    inventory->state.commit_at_checkpoint();
    const Vec3 lay = wolf->global_position() + Vec3(0.6f, 0.0f, 0.3f);
    GameItem* flute = place_item("lvl_01:106", FLUTE, lay);
    ASSERT_EQ(inventory->interaction_target(), flute);
    EXPECT_EQ(flute->item_label(), "Flauta");   // from the item definitions

    tap(Key::E);
    auto* actions = wolf->companions().item_actions();
    EXPECT_TRUE(actions->busy());
    EXPECT_FALSE(flute->available());
    steps(30);   // "pickup_start" ends: stored and selected, not equipped, the wheel shows it
    ASSERT_TRUE(inventory->state.has("lvl_01:106"));
    EXPECT_EQ(inventory->state.selected_class(), FLUTE);
    EXPECT_EQ(inventory->equipped_id(), "old stick");
    EXPECT_TRUE(inventory->wheel()->is_open());
    EXPECT_FALSE(inventory->wheel_open());
    EXPECT_EQ(inventory->wheel()->message(), "Recogido: Flauta");
    steps(40);   // "pickup_end": flown to the camera and stored
    EXPECT_FALSE(actions->busy());
    EXPECT_FALSE(flute->visible());
    EXPECT_FALSE(inventory->wheel()->is_open());

    // Take the flute in hand, then respawn: it leaves the hand and lies where it was found.
    key(Key::Tab, true);
    tap(Key::A);   // from the empty hand back to the highest class
    key(Key::Tab, false);
    steps(70);
    ASSERT_EQ(inventory->equipped_node(), flute);
    wolf->respawn_at_checkpoint();
    EXPECT_FALSE(inventory->state.has("lvl_01:106"));
    EXPECT_TRUE(inventory->state.has("old stick"));
    EXPECT_EQ(inventory->equipped_node(), nullptr);
    EXPECT_EQ(inventory->equipped_id(), "");
    EXPECT_TRUE(flute->available());
    EXPECT_TRUE(flute->visible());
    EXPECT_EQ(flute->holder(), nullptr);
    EXPECT_LT(glm::length(flute->global_position() - lay), 1e-4f);
}

TEST_F(InventoryComponentTest, ALanguageChangeReadsTheLabelsOfTheStoredRecordsAgain) {
    ASSERT_TRUE(inventory->add_item({"a", DYNAMITE, "Dynamite", "", false}, nullptr, false));
    ASSERT_TRUE(inventory->add_item({"b", FAN, "Fan", "", false}, nullptr, false));
    int changes = 0;
    inventory->state.changed.connect(inventory, [&] { ++changes; });
    inventory->reload_localization();
    EXPECT_EQ(inventory->state.find("a")->label, "Dinamita");
    EXPECT_EQ(inventory->state.find("b")->label, "Fan");   // no definition with a label
    EXPECT_EQ(changes, 1);
}

// The level's checkpoints commit through the wolf: what it holds then survives the next respawn, what
// it picks up afterwards does not.
TEST_F(InventoryComponentTest, WhatTheWolfHoldsWhenItTakesACheckpointSurvivesTheNextRespawn) {
    give("kept stick", DYNAMITE);
    wolf->commit_inventory_at_checkpoint();
    give("late flute", FLUTE);
    wolf->respawn_at_checkpoint();
    EXPECT_TRUE(inventory->state.has("kept stick"));
    EXPECT_FALSE(inventory->state.has("late flute"));
}

}  // namespace
}  // namespace inventory_test
