// The ground follower: an item set down on a moving deck rides it, falls when it goes, and never
// takes a creature or the wolf for ground.
#include "contracts/item_support_surface.h"
#include "contracts/placement.h"
#include "engine/physics/animatable_body.h"
#include "items_fixture.h"

namespace items_test {
namespace {

// A deck moved by level code (a mobile platform, not built yet): a box 0.5 m thick whose top it
// reports, sliding along +x and turning about its centre each step before the items move.
class FakeDeck : public engine::AnimatableBody, public woolbane::ItemSupportSurface {
public:
    static constexpr float HALF_THICKNESS = 0.25f;
    FakeDeck() : engine::AnimatableBody("Deck") {
        add_shape(Shape::box(Vec3(2.0f, HALF_THICKNESS, 2.0f)));
        set_physics_process_priority(50);
    }
    float surface_height(const Vec3&) const override { return global_position().y + HALF_THICKNESS; }
    Vec3 velocity{0.0f};
    float turn_rate = 0.0f;   // radians per second
protected:
    void physics_process(double delta) override {
        Transform t = global_transform();
        t.basis = glm::mat3(glm::rotate(glm::mat4(1.0f), turn_rate * float(delta), Vec3(0, 1, 0))) * t.basis;
        t.origin += velocity * float(delta);
        set_global_transform(t);
    }
};

class Followers : public ItemWorld {
protected:
    GameItem* lettuce(Vec3 at) {
        auto made = ItemCatalog::create_item(LETTUCE, "lettuce" + std::to_string(count_++));
        auto* item = static_cast<GameItem*>(scene->add_child(std::move(made)));
        item->set_global_position(at);
        item->set_home_position(at);
        item->set_deployed(true);
        return item;
    }
    MovingSupport* follower(GameItem* item) { return dynamic_cast<MovingSupport*>(item->find_child(MovingSupport::NODE_NAME)); }
    int count_ = 0;
};

TEST_F(Followers, ItemSetDownOnAMovingDeckKeepsItsSpotAndTurnsWithIt) {
    auto* deck = static_cast<FakeDeck*>(scene->add_child(std::make_unique<FakeDeck>()));
    deck->set_global_position(Vec3(10, 3, 10));
    steps(1);
    GameItem* item = lettuce(Vec3(11, 3.4f, 10));   // 1 m from the centre, a little above the deck
    // Set down as the wolf sets things down: the placement probe hands the deck to a follower.
    wolf->follow_support(*item, woolbane::Placement{item->global_position(), WeakRef<Node>(deck)});
    ASSERT_NE(follower(item), nullptr);
    EXPECT_EQ(follower(item)->support.get(), deck);
    EXPECT_NEAR(item->global_position().y, 3.0f + FakeDeck::HALF_THICKNESS + MovingSupport::BASE_LIFT, 1e-4f);
    deck->velocity = Vec3(1, 0, 0);
    deck->turn_rate = engine::PI / 2;   // a quarter turn a second
    steps(60);
    // One second on: the deck is 1 m further along and a quarter turn round; the item with it.
    const Vec3 expected = deck->global_transform().xform(Vec3(1, 0, 0));
    EXPECT_NEAR(item->global_position().x, expected.x, 0.02f);
    EXPECT_NEAR(item->global_position().z, expected.z, 0.02f);
    EXPECT_NEAR(item->global_position().y, 3.0f + FakeDeck::HALF_THICKNESS + MovingSupport::BASE_LIFT, 1e-3f);
    EXPECT_NEAR(expected.x, 11.0f, 0.02f);   // 1 m on, and turned from +x to -z about the deck's centre
    EXPECT_NEAR(expected.z, 9.0f, 0.02f);
    EXPECT_EQ(follower(item)->support.get(), deck);
}

TEST_F(Followers, WhenItsDeckGoesTheItemFallsAtFifteenUpToTwentyAndRestsOnTheFloor) {
    auto* deck = static_cast<FakeDeck*>(scene->add_child(std::make_unique<FakeDeck>()));
    deck->set_global_position(Vec3(10, 25, 10));
    steps(1);
    GameItem* item = lettuce(Vec3(10, 25.3f, 10));
    wolf->follow_support(*item, woolbane::Placement{item->global_position(), WeakRef<Node>(deck)});
    steps(2);
    ASSERT_EQ(follower(item)->support.get(), deck);
    deck->queue_free();   // gone from under it
    float top_speed = 0.0f, previous = 0.0f;
    int steps_to_top = 0;
    for (int i = 0; i < 300 && item->global_position().y > 0.1f; ++i) {
        steps(1);
        MovingSupport* f = follower(item);
        ASSERT_NE(f, nullptr);
        if (f->fall_speed > previous + 1e-4f) {
            EXPECT_NEAR(f->fall_speed - previous, MovingSupport::GRAVITY / 60.0f, 1e-3f);
            ++steps_to_top;
        }
        previous = f->fall_speed;
        top_speed = std::max(top_speed, f->fall_speed);
    }
    EXPECT_FLOAT_EQ(top_speed, MovingSupport::MAX_FALL_SPEED);
    EXPECT_EQ(steps_to_top, 80);   // 20 m/s at 15 m/s², a step at a time
    steps(3);
    EXPECT_NEAR(item->global_position().y, MovingSupport::BASE_LIFT, 1e-3f);
    EXPECT_EQ(follower(item)->fall_speed, 0.0f);
    EXPECT_EQ(follower(item)->support.get(), nullptr);
}

TEST_F(Followers, NeitherASheepNorTheWolfIsGroundUnderAnItem) {
    auto* sheep = add_box(Vec3(5, 0.4f, 5), Vec3(0.35f, 0.4f, 0.35f), "Sheep");
    sheep->add_to_group("grounded_npcs");
    steps(1);
    struct Case {
        const char* name;
        Vec3 above;
    };
    for (const Case& c : {Case{"on a sheep", Vec3(5, 0.85f, 5)}, Case{"on the wolf", wolf->global_position() + Vec3(0, 1.6f, 0)}}) {
        SCOPED_TRACE(c.name);
        GameItem* item = lettuce(c.above);
        steps(60);
        EXPECT_NEAR(item->global_position().y, MovingSupport::BASE_LIFT, 1e-3f);
    }
}

TEST_F(Followers, AnItemThatFindsNoFloorGoesHomeThirtyMetresBelowItsLastRest) {
    GameItem* item = lettuce(Vec3(60, 0, 60));   // beyond the floor's edge
    const Vec3 home(3, 0, 3);
    item->set_home_position(home);
    float lowest = 0.0f;
    for (int i = 0; i < 240 && item->deployed(); ++i) {
        lowest = std::min(lowest, item->global_position().y);
        steps(1);
    }
    EXPECT_FALSE(item->deployed());
    EXPECT_TRUE(item->available());
    EXPECT_NEAR(glm::length(item->global_position() - home), 0.0f, 1e-4f);
    EXPECT_LT(lowest, -29.0f);
    EXPECT_GT(lowest, -MovingSupport::LOST_DROP - 1.0f);
    steps(2);
    EXPECT_EQ(follower(item), nullptr);
}

}  // namespace
}  // namespace items_test

namespace items_test {
namespace {

TEST_F(Followers, ALitStickRidesItsDeckAndExplodesWhereTheDeckHasCarriedIt) {
    auto* deck = static_cast<FakeDeck*>(scene->add_child(std::make_unique<FakeDeck>()));
    deck->set_global_position(Vec3(10, 1, 10));
    DynamiteItem* stick = place_dynamite("riding", Vec3(3, 0, 3), 1.0);
    steps(1);
    stick->ignite(Vec3(10, 1.0f + FakeDeck::HALF_THICKNESS, 10), deck);
    ASSERT_NE(follower(stick), nullptr);
    EXPECT_EQ(follower(stick)->support.get(), deck);
    deck->velocity = Vec3(0, 0, 2);
    while (stick->state() == DynamiteItem::State::Lit) steps(1);
    // About a second at 2 m/s: it went off 2 m on, still on the deck.
    EXPECT_NEAR(stick->global_position().z, 12.0f, 0.1f);
    EXPECT_NEAR(stick->global_position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(stick->global_position().y, deck->surface_height(Vec3(0)) + MovingSupport::BASE_LIFT, 0.03f);
}

}  // namespace
}  // namespace items_test

namespace items_test {
namespace {

// The wolf throws a stick down while standing on a moving deck: it rides the deck through the throw,
// and the stick lands lit on the deck, handed to a follower that carries it on.
TEST_F(Followers, AStickThrownOnAMovingDeckRidesItWithTheWolf) {
    auto* deck = static_cast<FakeDeck*>(scene->add_child(std::make_unique<FakeDeck>()));
    deck->set_global_position(Vec3(10, 0.3f, 10));
    wolf->set_global_position(Vec3(10, 0.6f, 10));
    steps(30);
    ASSERT_TRUE(wolf->is_on_floor());
    DynamiteItem* stick = place_dynamite("deck", Vec3(20, 0, 20), 3.0);
    steps(1);
    ASSERT_TRUE(inventory->add_item(stick->record(), stick, true));
    stick->set_owning_inventory(inventory);
    steps(1);
    deck->velocity = Vec3(1, 0, 0);
    const Vec3 wolf_start = wolf->global_position(), deck_start = deck->global_position();
    ASSERT_TRUE(inventory->use_selected());
    for (int i = 0; i < 120 && stick->state() != DynamiteItem::State::Lit; ++i) steps(1);
    ASSERT_EQ(stick->state(), DynamiteItem::State::Lit);
    const Vec3 carried = deck->global_position() - deck_start;
    EXPECT_GT(carried.x, 0.5f);
    EXPECT_NEAR(wolf->global_position().x - wolf_start.x, carried.x, 0.05f);
    ASSERT_NE(follower(stick), nullptr);
    EXPECT_EQ(follower(stick)->support.get(), deck);
    const float offset = stick->global_position().x - deck->global_position().x;
    steps(60);
    EXPECT_NEAR(stick->global_position().x - deck->global_position().x, offset, 1e-3f);
    EXPECT_NEAR(stick->global_position().y, deck->surface_height(Vec3(0)) + MovingSupport::BASE_LIFT, 1e-3f);
}

}  // namespace
}  // namespace items_test
