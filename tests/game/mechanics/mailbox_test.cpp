// The mailbox and its delivery boxes with the real wolf, its inventory, its staged actions and real
// sticks of dynamite: who may strike it, the wait after the strike, what checkpoints and respawns do
// with an opened mailbox, a box held for a rock, saved boxes coming back, a record with more placed
// boxes than items, and a box dropped over the void.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/items/items_fixture.h"
#include "mechanics/mailbox_container.h"
#include "mechanics/original_delivery_box.h"
#include "mechanics/original_mailbox.h"
#include "mechanics/original_pushable_rock.h"
#include "models/original_cinematic_actor.h"

namespace items_test {
namespace {

using woolbane::MailboxContainer;
using woolbane::OriginalDeliveryBox;
using woolbane::OriginalMailbox;
using woolbane::OriginalPushableRock;

constexpr double OPEN_LENGTH = 0.5;
// The fixture's wolf lacks "mailbox_hit" and "mailbox_end": their stages last a missing clip's length.
constexpr double STRIKE_LENGTH = woolbane::TovikController::MISSING_CLIP_LENGTH;
constexpr int ROCK_RES = 49;

// The raw box (centimetres, y down, z mirrored) of a world box.
nlohmann::json raw_box(Vec3 lower, Vec3 upper, int flags = 0) {
    return {{"min", {lower.x * 100, -upper.y * 100, -upper.z * 100}},
            {"max", {upper.x * 100, -lower.y * 100, -lower.z * 100}},
            {"flags", flags}};
}

class Mailbox : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        write_model(content_.path(), "assets/test/mailbox", {{"stand1", clip(1.0)}, {"letter1", clip(1.0, {{0.1, 251}})}});
        write_model(content_.path(), "assets/test/box", {{"stand0", clip(1.0)}, {"open1", clip(OPEN_LENGTH, {{0.0, 7}})}});
        wolf->set_skeleton_yaw(0.0f);   // facing +z
        steps(2);
    }
    void TearDown() override {
        engine::Log::set_sink({});
        ItemWorld::TearDown();
    }
    // A mailbox whose one box is 0.6 m square and 1.2 m high, at `at` (it snaps to the floor).
    OriginalMailbox* add_mailbox(Vec3 at, const std::vector<engine::Node*>& items, nlohmann::json extra = nlohmann::json::object()) {
        auto made = std::make_unique<OriginalMailbox>();
        made->set_name("Mailbox_61");
        made->definition = {{"directory", "assets/test/mailbox"},
                            {"res", 61},
                            {"boxes", nlohmann::json::array({raw_box(Vec3(-0.3f, 0, -0.3f), Vec3(0.3f, 1.2f, 0.3f)),
                                                             raw_box(Vec3(-5, 0, -5), Vec3(5, 1, 5), 1)})},
                            {"props", {{"0x34", 0}}}};
        made->definition.update(extra);
        made->box_definition = {{"directory", "assets/test/box"},
                                {"boxes", nlohmann::json::array({raw_box(Vec3(-0.25f, 0, -0.25f), Vec3(0.25f, 0.5f, 0.25f))})}};
        made->sounds = {{"251", BANG}, {"7", HISS}};
        made->source = "assets/levels/lvl_t/data/mechanics.json";
        for (engine::Node* item : items) made->items.emplace_back(item);
        made->set_position(at);
        auto* mailbox = static_cast<OriginalMailbox*>(scene->add_child(std::move(made)));
        steps(1);
        return mailbox;
    }
    OriginalPushableRock* add_rock() {
        auto rock = std::make_unique<OriginalPushableRock>();
        rock->set_meta("original_resource", int64_t(ROCK_RES));
        rock->set_position(Vec3(20, 1, -20));
        return static_cast<OriginalPushableRock*>(scene->add_child(std::move(rock)));
    }
    // Steps until the box has left state `from` (at most `limit` steps); false when it never did.
    bool step_until_not(OriginalDeliveryBox* box, const std::string& from, int limit) {
        engine::WeakRef<engine::Node> ref(box);
        for (int i = 0; i < limit; ++i) {
            if (!ref || static_cast<OriginalDeliveryBox*>(ref.get())->state() != from) return true;
            steps(1);
        }
        return false;
    }
};

// 0.9 m straight out from the box's face the wolf may strike; 0.91 m out it may not, nor with its back
// to the mailbox. A ground box with flag bit 0 is not the mailbox's (it would reach everywhere).
TEST_F(Mailbox, TheWolfMayStrikeItFromNineTenthsOfAMetreOutFacingIt) {
    struct Case {
        const char* name;
        float gap;      // from the box's face to the wolf
        float side;     // +1: the mailbox ahead of the wolf; -1: behind it
        bool offered;
    };
    const Case cases[] = {
        {"0.9 m out, facing it", 0.9f, 1.0f, true},
        {"0.91 m out", 0.91f, 1.0f, false},
        {"0.9 m out, facing away", 0.9f, -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 at = wolf->global_position();
        OriginalMailbox* mailbox = add_mailbox(Vec3(at.x, 0, at.z + c.side * (c.gap + 0.3f)), {});
        EXPECT_EQ(mailbox->can_interact(*wolf), c.offered);
        if (!c.offered) {
            EXPECT_FALSE(mailbox->interact(*wolf));
        }
        mailbox->queue_free();
        steps(1);
    }
}

// The wait after the strike covers the fall of the highest item's box: 12 m at 8 m/s and 1.5 s more,
// whatever "0x34" says, unless "0x34" asks for longer.
TEST_F(Mailbox, TheWaitAfterTheStrikeCoversTheFallOfTheHighestItem) {
    struct Case {
        float height;
        int wait_ms;
        float seconds;
    };
    const Case cases[] = {{12.0f, 0, 3.0f}, {12.0f, 1000, 3.0f}, {12.0f, 5310, 5.0f}, {4.0f, 0, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " m, 0x34 " << c.wait_ms);
        DynamiteItem* stick = place_dynamite("w" + std::to_string(c.wait_ms) + std::to_string(int(c.height)), Vec3(3, c.height, 3));
        OriginalMailbox* mailbox = add_mailbox(Vec3(0, 0, 1.2f), {stick}, {{"props", {{"0x34", c.wait_ms}}}});
        EXPECT_NEAR(mailbox->delivery_wait_seconds(), c.seconds, 1e-3f);
        mailbox->queue_free();
        stick->queue_free();
        steps(1);
    }
    // The third stage of the strike holds the wolf that long.
    DynamiteItem* stick = place_dynamite("high", Vec3(3, 12, 3));
    OriginalMailbox* mailbox = add_mailbox(Vec3(0, 0, 1.2f), {stick});
    ASSERT_TRUE(mailbox->interact(*wolf));
    steps(int((2 * STRIKE_LENGTH + 2.8) * 60));
    EXPECT_TRUE(wolf->companions().actions_busy());
    steps(int(0.5 * 60));
    EXPECT_FALSE(wolf->companions().actions_busy());
}

// A mailbox whose every item the wolf owns is not offered; one with no items opens once, plays its
// letter clip and marks its rock's box delivered, and makes no box.
TEST_F(Mailbox, OwnedItemsAreNotOfferedAndAnEmptyMailboxOpensOnceWithNoBox) {
    DynamiteItem* owned = place_dynamite("owned", Vec3(3, 0, 3));
    OriginalMailbox* full = add_mailbox(Vec3(0, 1.5f, 1.2f), {owned});
    EXPECT_NEAR(full->global_position().y, 0.0f, 1e-3f) << "it stands on the ground under it";
    ASSERT_TRUE(full->can_interact(*wolf));
    ASSERT_TRUE(inventory->add_item(owned->record(), owned, false));
    EXPECT_FALSE(full->can_interact(*wolf));
    full->queue_free();
    steps(1);

    OriginalPushableRock* rock = add_rock();
    OriginalMailbox* empty = add_mailbox(Vec3(0, 0, 1.2f), {}, {{"rock_resource", ROCK_RES}});
    int deliveries = 0;
    empty->delivered.connect(empty, [&] { ++deliveries; });
    ASSERT_TRUE(empty->interact(*wolf));
    steps(60 * 3);
    EXPECT_EQ(deliveries, 1);
    EXPECT_TRUE(empty->opened);
    EXPECT_TRUE(empty->boxes.empty());
    EXPECT_TRUE(rock->box_delivered);
    EXPECT_GT(empty->animation_time, 1.0);
    EXPECT_FALSE(empty->can_interact(*wolf));
    empty->deliver(wolf);
    EXPECT_EQ(deliveries, 1);
}

// Checkpoints commit an opened mailbox on every step in a trigger, which changes nothing after the
// first; a respawn then takes nothing back. A respawn while a rock movie moves one of its boxes does
// nothing at all; otherwise it removes the boxes, stores the items and clears the rock's box.
TEST_F(Mailbox, CommitsAndRollbacks) {
    struct Case {
        const char* name;
        bool open;
        int commits;   // one per step
        bool movie;
        bool opened_after;
        bool committed_after;
    };
    const Case cases[] = {
        {"closed, committed on every step", false, 30, false, false, false},
        {"opened, committed on every step", true, 30, false, true, true},
        {"opened, a movie moves its box", true, 0, true, true, false},
        {"opened", true, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OriginalPushableRock* rock = add_rock();
        DynamiteItem* stick = place_dynamite(c.name, Vec3(3, 1, 3));
        OriginalMailbox* mailbox = add_mailbox(Vec3(0, 0, 1.2f), {stick}, {{"rock_resource", ROCK_RES}});
        if (c.open) {
            mailbox->deliver(wolf);
            steps(30);   // the held box lands sealed
            ASSERT_EQ(mailbox->live_boxes().size(), 1u);
            ASSERT_EQ(mailbox->live_boxes()[0]->state(), OriginalDeliveryBox::SEALED);
            ASSERT_TRUE(rock->box_delivered);
            if (c.movie) mailbox->live_boxes()[0]->movie_active = true;
        }
        for (int i = 0; i < c.commits; ++i) {
            mailbox->commit();
            steps(1);
        }
        EXPECT_EQ(mailbox->committed, c.open && c.commits > 0);
        mailbox->rollback();
        steps(1);
        EXPECT_EQ(mailbox->opened, c.opened_after);
        EXPECT_EQ(mailbox->committed, c.committed_after);
        EXPECT_EQ(mailbox->live_boxes().size(), c.opened_after ? 1u : 0u);
        EXPECT_EQ(rock->box_delivered, c.opened_after);
        EXPECT_FALSE(stick->available());
        EXPECT_FALSE(stick->visible());
        if (c.open && !c.opened_after) {
            EXPECT_TRUE(mailbox->can_interact(*wolf)) << "offered again";
        }
        for (engine::Node* node : std::vector<engine::Node*>{mailbox, rock, stick}) node->queue_free();
        steps(1);
    }
}

// Struck, the mailbox drops a box at the stick's place; it falls, opens on landing and sets the stick
// free 2 cm above itself, plays "open1" with the stick's sound and removes itself. The wolf picks the
// stick up; a respawn before a checkpoint takes it back and the mailbox offers it again.
TEST_F(Mailbox, TheBoxFallsOpensOnItsStickAndARespawnTakesTheStickBack) {
    DynamiteItem* stick = place_dynamite("mail", Vec3(0, 3, 1.0f));
    OriginalMailbox* mailbox = add_mailbox(Vec3(1.0f, 0, 0.9f), {stick});
    wolf->respawned().connect(mailbox, [mailbox] { mailbox->rollback(); });
    EXPECT_FALSE(stick->available());
    EXPECT_FALSE(stick->visible());
    std::vector<engine::Node*> freed;
    ASSERT_TRUE(mailbox->can_interact(*wolf));
    ASSERT_TRUE(mailbox->interact(*wolf));
    steps(int(STRIKE_LENGTH * 60) + 2);
    ASSERT_TRUE(mailbox->opened);
    ASSERT_EQ(mailbox->live_boxes().size(), 1u);
    OriginalDeliveryBox* box = mailbox->live_boxes()[0];
    box->released.connect(box, [&](engine::Node* item) { freed.push_back(item); });
    EXPECT_EQ(box->state(), OriginalDeliveryBox::FALL);
    EXPECT_GT(box->global_position().y, 2.5f);
    ASSERT_TRUE(step_until_not(box, OriginalDeliveryBox::FALL, 60));
    EXPECT_EQ(freed, std::vector<engine::Node*>{stick});
    EXPECT_EQ(box->state(), OriginalDeliveryBox::OPEN);
    EXPECT_TRUE(stick->available());
    EXPECT_TRUE(stick->visible());
    EXPECT_NEAR(stick->global_position().y, box->global_position().y + OriginalDeliveryBox::ITEM_LIFT, 1e-4f);
    EXPECT_NEAR(stick->home_position().y, stick->global_position().y, 1e-4f);
    EXPECT_LT(box->global_position().y, 0.05f);
    EXPECT_TRUE(stick->sound() && stick->sound()->is_playing()) << "the cue of open1";
    engine::WeakRef<engine::Node> box_ref(box);
    steps(int(OPEN_LENGTH * 60) + 2);
    EXPECT_FALSE(box_ref) << "the box removes itself after open1";

    steps(60 * 4);
    ASSERT_TRUE(stick->collect(*inventory));
    steps(90);
    ASSERT_TRUE(inventory->has_item(stick->item_id()));
    wolf->respawn_at_checkpoint();
    steps(2);
    EXPECT_FALSE(inventory->has_item(stick->item_id()));
    EXPECT_FALSE(stick->available());
    EXPECT_FALSE(stick->visible());
    EXPECT_FALSE(mailbox->opened);
    wolf->set_global_position(Vec3(1.0f, 0.01f, 0.0f));
    wolf->set_skeleton_yaw(0.0f);
    steps(10);
    EXPECT_TRUE(mailbox->can_interact(*wolf)) << "the same delivery is offered again";
}

// A box held for a rock lands sealed and stays shut; begin_fall lets it go, and it opens on its next
// landing.
TEST_F(Mailbox, ASealedBoxOpensOnlyAfterBeginFallAndASecondLanding) {
    add_rock();
    DynamiteItem* stick = place_dynamite("sealed", Vec3(3, 2, 3));
    OriginalMailbox* mailbox = add_mailbox(Vec3(0, 0, 1.2f), {stick}, {{"rock_resource", ROCK_RES}});
    mailbox->deliver(wolf);
    OriginalDeliveryBox* box = mailbox->live_boxes().at(0);
    EXPECT_TRUE(box->held_for_rock);
    EXPECT_TRUE(box->is_in_group(woolbane::SeesawRider::BOXES_GROUP));
    EXPECT_TRUE(box->collision_layer_value(1));
    ASSERT_TRUE(step_until_not(box, OriginalDeliveryBox::FALL, 60));
    EXPECT_EQ(box->state(), OriginalDeliveryBox::SEALED);
    EXPECT_FALSE(box->ignored_by_seesaws());
    steps(120);
    EXPECT_EQ(box->state(), OriginalDeliveryBox::SEALED);
    EXPECT_FALSE(stick->available());
    // A movie carries it up and lets it fall.
    box->movie_active = true;
    box->set_global_position(box->global_position() + Vec3(0, 1.5f, 0));
    steps(10);
    EXPECT_GT(box->global_position().y, 1.4f) << "still while the movie moves it";
    box->movie_active = false;
    box->begin_fall();
    EXPECT_FALSE(box->held_for_rock);
    EXPECT_FALSE(box->collision_layer_value(1));
    EXPECT_TRUE(box->ignored_by_seesaws());
    ASSERT_TRUE(step_until_not(box, OriginalDeliveryBox::FALL, 60));
    EXPECT_EQ(box->state(), OriginalDeliveryBox::OPEN);
    EXPECT_TRUE(stick->available());
}

// Saved boxes come back: a placed box by its resource id, in its saved state (an "open" one plays
// "open1" from the start and removes itself), and a box of the shared definition by its item's index,
// which the mailbox now saves with it. A shared box saved without that index is skipped.
TEST_F(Mailbox, SavedBoxesComeBackByTheirResourceOrTheirItemsIndex) {
    DynamiteItem* first = place_dynamite("first", Vec3(3, 1, 3));
    DynamiteItem* second = place_dynamite("second", Vec3(4, 1, 3));
    nlohmann::json placed = {{"directory", "assets/test/box"}, {"res", 7},
                             {"boxes", nlohmann::json::array({raw_box(Vec3(-0.25f, 0, -0.25f), Vec3(0.25f, 0.5f, 0.25f))})}};
    OriginalMailbox* mailbox = add_mailbox(Vec3(0, 0, 1.2f), {first, second}, {{"placed_boxes", nlohmann::json::array({placed})}});
    // The delivery's boxes save themselves: the placed one by its id, the shared one with its index.
    mailbox->deliver(wolf);
    std::vector<MailboxContainer> saved = mailbox->containers();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].resource, 7);
    EXPECT_FALSE(saved[0].item_index.has_value());
    EXPECT_EQ(saved[1].resource, MailboxContainer::SHARED_RESOURCE);
    EXPECT_EQ(saved[1].item_index, 1);
    const auto reread = MailboxContainer::from_json(saved[1].to_json());
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(reread->item_index, 1);

    engine::LogCapture log;
    MailboxContainer open{7, Vec3(2, 0, 2), "open", false, std::nullopt};
    MailboxContainer shared{MailboxContainer::SHARED_RESOURCE, Vec3(5, 0.5f, 5), "sealed", true, 1};
    MailboxContainer unindexed{MailboxContainer::SHARED_RESOURCE, Vec3(6, 0, 6), "sealed", true, std::nullopt};
    mailbox->restore_containers({open, shared, unindexed});
    std::vector<OriginalDeliveryBox*> boxes = mailbox->live_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->name(), "DeliveryBox_7");
    EXPECT_EQ(boxes[0]->state(), OriginalDeliveryBox::OPEN);
    EXPECT_EQ(boxes[0]->item.get(), first);
    EXPECT_EQ(boxes[1]->state(), OriginalDeliveryBox::SEALED);
    EXPECT_EQ(boxes[1]->item.get(), second);
    EXPECT_TRUE(boxes[1]->held_for_rock);
    EXPECT_NEAR(glm::length(boxes[1]->global_position() - Vec3(5, 0.5f, 5)), 0.0f, 1e-4f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "item_index"));
    engine::WeakRef<engine::Node> open_ref(boxes[0]);
    steps(2);
    ASSERT_TRUE(open_ref);
    EXPECT_GT(boxes[0]->elapsed(), 0.0);
    EXPECT_LT(boxes[0]->elapsed(), 0.1);
    steps(int(OPEN_LENGTH * 60));
    EXPECT_FALSE(open_ref);
    EXPECT_EQ(mailbox->live_boxes().size(), 1u);
}

// More placed boxes than items: the extra entries are ignored, with one warning naming the file and
// the field.
TEST_F(Mailbox, PlacedBoxesBeyondTheItemsAreIgnoredWithAWarning) {
    engine::LogCapture log;
    DynamiteItem* stick = place_dynamite("one", Vec3(3, 1, 3));
    nlohmann::json list = nlohmann::json::array();
    for (int res : {7, 8, 9})
        list.push_back({{"directory", "assets/test/box"}, {"res", res},
                        {"boxes", nlohmann::json::array({raw_box(Vec3(-0.25f, 0, -0.25f), Vec3(0.25f, 0.5f, 0.25f))})}});
    OriginalMailbox* mailbox = add_mailbox(Vec3(0, 0, 1.2f), {stick}, {{"placed_boxes", list}});
    int warnings = 0;
    for (const auto& line : log.lines()) warnings += line.text.find("placed_boxes") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "assets/levels/lvl_t/data/mechanics.json: bad field placed_boxes"));
    EXPECT_EQ(mailbox->placed_boxes().size(), 1u);
    mailbox->deliver(wolf);
    ASSERT_EQ(mailbox->live_boxes().size(), 1u);
    EXPECT_EQ(mailbox->live_boxes()[0]->name(), "DeliveryBox_7");
    mailbox->restore_containers({{9, Vec3(1, 0, 1), "sealed", false, std::nullopt}});
    EXPECT_TRUE(mailbox->live_boxes().empty()) << "an ignored entry makes no box";
}

// A box dropped over the void never lands: 100 m below its drop point it sets its item free at that
// point and removes itself.
TEST_F(Mailbox, ABoxOverTheVoidGivesItsItemBackAtItsDropPoint) {
    const Vec3 drop(70, 2, 0);   // beyond the floor's edge
    DynamiteItem* stick = place_dynamite("void", drop);
    OriginalMailbox* mailbox = add_mailbox(Vec3(0, 0, 1.2f), {stick});
    mailbox->deliver(wolf);
    engine::WeakRef<engine::Node> box(mailbox->live_boxes().at(0));
    steps(int(OriginalDeliveryBox::LOST_DEPTH / OriginalDeliveryBox::FALL_SPEED * 60) - 30);
    ASSERT_TRUE(box);
    EXPECT_FALSE(stick->available());
    steps(60);
    EXPECT_FALSE(box);
    EXPECT_TRUE(stick->available());
    EXPECT_TRUE(stick->visible());
    EXPECT_NEAR(glm::length(stick->global_position() - drop), 0.0f, 1e-4f);
}

// A strike cut short before the wolf's swat lands delivers nothing; cut short later, the delivery
// stands. Either way the view goes back from the drop's camera to the one it left.
TEST_F(Mailbox, AStrikeCutShortBeforeTheSwatDeliversNothingAndEitherWayTheViewComesBack) {
    struct Case {
        const char* name;
        double cut_at;   // seconds into the strike
        bool delivered;
    };
    const Case cases[] = {{"during the swat", 0.5 * STRIKE_LENGTH, false}, {"after it", 1.5 * STRIKE_LENGTH, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Camera* own = wolf->follow_camera();
        ASSERT_NE(own, nullptr);
        own->make_current();
        DynamiteItem* stick = place_dynamite(c.name, Vec3(3, 1, 3));
        OriginalMailbox* mailbox = add_mailbox(Vec3(0, 0, 1.2f), {stick},
                                               {{"camera", {{"eye", {300, -200, -300}}, {"rotation", {0, 0, 0}}, {"focal", 384}}}});
        ASSERT_TRUE(mailbox->interact(*wolf));
        steps(int(c.cut_at * 60));
        if (c.delivered) {
            EXPECT_TRUE(mailbox->delivery_camera()->is_current());
            EXPECT_NEAR(mailbox->delivery_camera()->fov(), 90.0f, 1e-3f);
        }
        wolf->companions().item_actions()->cancel();
        steps(1);
        EXPECT_EQ(mailbox->opened, c.delivered);
        EXPECT_EQ(mailbox->live_boxes().size(), c.delivered ? 1u : 0u);
        EXPECT_TRUE(own->is_current());
        for (engine::Node* node : std::vector<engine::Node*>{mailbox, stick}) node->queue_free();
        for (OriginalDeliveryBox* box : mailbox->live_boxes()) box->queue_free();
        steps(1);
    }
}

// The camera that was current before the drop has gone by the end of the strike: the view goes to the
// wolf's own camera rather than staying on the drop.
TEST_F(Mailbox, WithTheEarlierCameraGoneTheViewGoesBackToTheWolfsOwn) {
    auto* earlier = scene->add_new_child<engine::Camera>("Earlier");
    earlier->make_current();
    DynamiteItem* stick = place_dynamite("gone", Vec3(3, 1, 3));
    OriginalMailbox* mailbox = add_mailbox(Vec3(0, 0, 1.2f), {stick},
                                           {{"camera", {{"eye", {300, -200, -300}}, {"rotation", {0, 0, 0}}, {"focal", 384}}}});
    ASSERT_TRUE(mailbox->interact(*wolf));
    steps(int(1.2 * STRIKE_LENGTH * 60));
    ASSERT_TRUE(mailbox->delivery_camera()->is_current());
    earlier->queue_free();
    steps(int((STRIKE_LENGTH + mailbox->delivery_wait_seconds() + 0.5) * 60));
    EXPECT_FALSE(wolf->companions().actions_busy());
    EXPECT_TRUE(wolf->follow_camera()->is_current());
}

}  // namespace
}  // namespace items_test
