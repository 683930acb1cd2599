// The item base with the real wolf and its inventory: reach, setting down, its own sounds, the
// definition's mesh and the ground follower.
#include <cmath>

#include "engine/audio/audio_player_3d.h"
#include "engine/core/log.h"
#include "engine/render/mesh_instance.h"
#include "items_fixture.h"

namespace items_test {
namespace {

// Tests put items into the scene through place() and measure set-down spots along ahead().
class GameItems : public ItemWorld {
protected:
    // Class, id and pivot flag are set before add_child, so the item already has them when it
    // enters the scene. The scene owns it from then on, and the returned pointer is valid only
    // until the item is freed there.
    GameItem* place(const std::string& id, int class_id, Vec3 at, bool preserve_pivot = false) {
        std::unique_ptr<GameItem> made = ItemCatalog::create_item(class_id, id);
        if (!made) made = std::make_unique<GameItem>();   // a class outside the catalogue
        made->set_class_id(class_id);
        made->set_item_id(id);
        made->set_name("Item_" + id);
        made->preserve_source_pivot = preserve_pivot;
        auto* item = static_cast<GameItem*>(scene->add_child(std::move(made)));
        item->set_global_position(at);
        item->set_home_position(at);
        return item;
    }
    // Dropping the vertical part before normalizing makes a multiple of the result a true
    // horizontal distance. The facing must have some horizontal part, since a zero vector has no
    // direction to normalize.
    Vec3 ahead() const {
        Vec3 f = wolf->item_facing();
        f.y = 0.0f;
        return glm::normalize(f);
    }
};

// Height and horizontal distance are judged apart. The first case is 1.12 m away in a straight
// line and still offered, while 0.6 m up and 0.5 m aside is only 0.78 m away and refused. The
// second is sqrt(0.49 + 0.49) = 0.99 m around, just inside the metre.
TEST_F(GameItems, IsOfferedWithinHalfAMetreUpAndAMetreAround) {
    struct Case {
        const char* name;
        Vec3 offset;
        bool offered;
    };
    int n = 0;
    for (const Case& c : {Case{"0.5 m up, 1.0 m away", {1.0f, 0.5f, 0.0f}, true},
                          Case{"0.5 m down, 0.7 m each way", {0.7f, -0.5f, 0.7f}, true},
                          Case{"0.6 m up", {0.0f, 0.6f, 0.5f}, false},
                          Case{"1.05 m away", {0.0f, 0.0f, 1.05f}, false}}) {
        SCOPED_TRACE(c.name);
        GameItem* item = place("reach" + std::to_string(n++), FLUTE, wolf->global_position() + c.offset);
        steps(1);
        EXPECT_EQ(item->can_pickup(*wolf), c.offered);
        item->set_available(false);
        EXPECT_FALSE(item->can_pickup(*wolf));
        item->queue_free();
    }
}

TEST_F(GameItems, SetsDownOnFlatGroundAheadAndRemovesItsRecord) {
    GameItem* item = place("flute", FLUTE, Vec3(20, 0, 20));
    ASSERT_TRUE(inventory->add_item(item->record(), item, true));
    item->set_owning_inventory(inventory);
    steps(1);
    ASSERT_TRUE(item->place_in_world(*wolf));
    // No step runs between the placing and this line, so the wolf still stands where the item was
    // set down from.
    const Vec3 spot = wolf->global_position() + ahead() * GameItem::PLACE_DISTANCE;
    EXPECT_NEAR(item->global_position().x, spot.x, 1e-3f);
    EXPECT_NEAR(item->global_position().z, spot.z, 1e-3f);
    EXPECT_NEAR(item->global_position().y, 0.0f, 1e-3f);
    EXPECT_TRUE(item->available());
    EXPECT_TRUE(item->deployed());
    EXPECT_EQ(item->holder(), nullptr);
    EXPECT_FALSE(inventory->has_item("flute"));
}

TEST_F(GameItems, RefusesToSetDownWhereTheWolfMayNotOrOnNoFlatGround) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Vec3 start = wolf->global_position();
    const std::vector<Case> cases = {
        {"placing forbidden", [&] { inventory->allow_world_placement = false; }},
        {"nothing within 5 m below",
         [&] {
             // From about 10 m up, the floor at height 0 lies beyond the 5 m searched below.
             add_box(Vec3(0, 9.5f, 30), Vec3(0.5f, 0.5f, 0.5f), "Pillar");
             wolf->set_global_position(Vec3(0, 10.05f, 30));
         }},
        {"ground steeper than 60 degrees",
         [&] {
             auto* slope = add_box(Vec3(0), Vec3(1.0f, 0.05f, 1.0f), "Slope");
             // The cross product of up and ahead is a horizontal axis across the wolf's path.
             // Turning the slab 70 degrees about it tilts it along that path, past the 60 degree
             // limit, right where the item would be put.
             const Vec3 side = glm::cross(Vec3(0, 1, 0), ahead());
             const Basis tilt = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(70.0f), side));
             slope->set_global_transform(Transform(tilt, start + ahead() * GameItem::PLACE_DISTANCE + Vec3(0, 0.5f, 0)));
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the earlier cases changed. Without this, a later case could be refused
        // because placing is still forbidden or the wolf still stands on the pillar, and prove
        // nothing about its own reason.
        wolf->set_global_position(start);
        inventory->allow_world_placement = true;
        // A refused item stays in the inventory, so each case needs its own id; otherwise has_item
        // could be answered by an earlier case's item.
        GameItem* item = place("refused" + std::to_string(n++), FLUTE, Vec3(20, 0, 20));
        ASSERT_TRUE(inventory->add_item(item->record(), item, true));
        item->set_owning_inventory(inventory);
        c.arrange();
        steps(2);
        // Read after the steps, so that only a move made by the refused placing itself would show.
        const Vec3 before = item->global_position();
        EXPECT_FALSE(item->place_in_world(*wolf));
        EXPECT_TRUE(inventory->has_item(item->item_id()));
        EXPECT_EQ(item->holder(), wolf);
        EXPECT_FALSE(item->deployed());
        EXPECT_NEAR(glm::length(item->global_position() - before), 0.0f, 1e-4f);
        for (const char* name : {"Pillar", "Slope"})
            if (Node* made = scene->find_child(name)) made->queue_free();
        // Lets the queued removal of the obstacle happen before the next case is arranged.
        steps(1);
    }
}

// The stream is compared rather than only the playing state, because a replaced sound would also
// leave the player playing.
TEST_F(GameItems, ASecondSoundWaitsForTheFirstWhateverItsLoop) {
    GameItem* item = place("flute", FLUTE, Vec3(3, 0, 3));
    steps(1);
    engine::AudioPlayer3D* player = item->sound();
    ASSERT_NE(player, nullptr);
    item->play_item_sound(BANG);
    ASSERT_TRUE(player->is_playing());
    const auto first = player->stream();
    for (bool loop : {false, true}) {
        item->play_item_sound(HISS, loop);
        EXPECT_EQ(player->stream(), first);
    }
    // A missing file is silent, and so is a stopped player asked for nothing.
    player->stop();
    item->play_item_sound("assets/audio/missing.wav");
    EXPECT_FALSE(player->is_playing());
    item->play_item_sound(HISS, true);
    EXPECT_TRUE(player->is_playing());
    EXPECT_NE(player->stream(), first);
}

TEST_F(GameItems, ShowsItsDefinitionMeshOnItsOriginOrWarnsWhenItsClassHasNoEntry) {
    // The capture must exist before the items are placed, or a warning given while they enter the
    // scene would be missed.
    engine::LogCapture log;
    GameItem* raised = place("raised", LETTUCE, Vec3(3, 0, 3));
    GameItem* pivot = place("pivot", LETTUCE, Vec3(4, 0, 3), true);
    GameItem* fan = place("fan", FAN, Vec3(5, 0, 3));
    steps(1);
    // The lettuce's entry has no mesh, so nothing is raised; the dynamite's entry has one.
    ASSERT_NE(raised->visual(), nullptr);
    EXPECT_EQ(raised->visual()->mesh(), nullptr);
    EXPECT_EQ(raised->item_label(), "Lechuga");
    EXPECT_NE(pivot->visual(), nullptr);
    // The fan has no entry: no mesh, its default label, and one warning naming the file and class.
    EXPECT_TRUE(fan->lacks_required_definition());
    EXPECT_EQ(fan->visual(), nullptr);
    EXPECT_EQ(fan->item_label(), woolbane::InventoryPickup::DEFAULT_LABEL);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "definitions.json: no entry for item class 7"));
    EXPECT_FALSE(raised->lacks_required_definition());
}

TEST_F(GameItems, DefinitionMeshIsRaisedOntoTheOriginUnlessItsPivotIsKept) {
    GameItem* raised = place("raised", DYNAMITE, Vec3(3, 0, 3));
    GameItem* kept = place("kept", DYNAMITE, Vec3(4, 0, 3), true);
    steps(1);
    ASSERT_NE(raised->visual(), nullptr);
    ASSERT_NE(raised->visual()->mesh(), nullptr);
    EXPECT_NEAR(raised->visual()->position().y, -MESH_BOTTOM, 1e-4f);
    EXPECT_NEAR(kept->visual()->position().y, 0.0f, 1e-4f);
    // Set down with its pivot kept, the item stands its mesh's bottom on the ground.
    kept->equip_to(*wolf);
    ASSERT_TRUE(kept->place_in_world(*wolf));
    EXPECT_NEAR(kept->global_position().y, -MESH_BOTTOM, 1e-3f);
}

TEST_F(GameItems, OnlyItemsLeftLyingAfterAUseGetOneGroundFollower) {
    struct Case {
        int class_id;
        int followers;
    };
    int n = 0;
    for (const Case c : {Case{LETTUCE, 1}, Case{39, 1}, Case{61, 1}, Case{FLUTE, 0}, Case{FAN, 0}}) {
        SCOPED_TRACE(c.class_id);
        ++n;
        GameItem* item = place("follow" + std::to_string(n), c.class_id, Vec3(float(n), 0.0f, 5.0f));
        steps(1);
        EXPECT_EQ(item->find_child(MovingSupport::NODE_NAME), nullptr);   // lying at home: not deployed
        item->set_deployed(true);
        // Several steps run so that a follower added anew on each one would push the count above
        // one.
        steps(5);
        int followers = 0;
        // Counted by type over all children, since find_child returns a single node and could not
        // reveal a duplicate.
        for (const auto& child : item->children()) followers += dynamic_cast<MovingSupport*>(child.get()) ? 1 : 0;
        EXPECT_EQ(followers, c.followers);
        // Taken up, it follows no more and the follower goes.
        item->equip_to(*wolf);
        steps(2);
        EXPECT_EQ(item->find_child(MovingSupport::NODE_NAME), nullptr);
        item->store();
    }
}

}  // namespace
}  // namespace items_test
