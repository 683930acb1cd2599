// The leaf heaps and ambient leaves with the real bull: who rustles a heap (moving, inside its zone,
// outline, radius and height), the bull heard only by its own word that it moves, the guardian woken,
// and an ambient leaf's flights.
#include "actors/original_bull.h"
#include "effects/original_sprite_emitter.h"
#include "game/actors/guard_fixture.h"
#include "mechanics/original_leaf_zone.h"

namespace guard_test {
namespace {

using woolbane::OriginalBull;
using woolbane::OriginalLeafZone;
using BullState = woolbane::OriginalBull::State;

// A heap at (10, 0, 0): its outline a 6 m square round it, radius 2 m, 1 m of height tolerance, its
// zone box the outline's square; guarded by the bull of resource 7.
json heap_record() {
    json polygon = json::array();
    for (auto [x, z] : {std::pair{7.0f, -3.0f}, {13.0f, -3.0f}, {13.0f, 3.0f}, {7.0f, 3.0f}})
        polygon.push_back({x * 100.0f, 0.0f, -z * 100.0f});
    return {{"class_id", 54},
            {"res", 30},
            {"polygon", polygon},
            {"leaf_frames", json::array()},
            {"zone", json::array({box(Vec3(7, -5, -3), Vec3(13, 5, 3))})},
            {"radius", 2.0},
            {"height_tolerance", 1.0},
            {"guardian", 7}};
}

const Vec3 HEAP(10, 0, 0);

class LeafHeap : public GuardWorld {
protected:
    void SetUp() override {
        GuardWorld::SetUp();
        add_wolf(Vec3(0, 0, 30));
    }
    OriginalLeafZone* add_heap(const json& record = heap_record()) {
        auto made = std::make_unique<OriginalLeafZone>();
        made->apply_settings({{"definition", record}, {"sounds", json::object()}});
        heap = static_cast<OriginalLeafZone*>(level->add_child(std::move(made)));
        heap->set_global_position(HEAP);
        steps(1);
        return heap;
    }
    OriginalBull* add_bull(bool asleep, const Vec3& at, int res) {
        auto made = std::make_unique<OriginalBull>();
        made->set_name("Bull_" + std::to_string(res));
        made->set_meta("original_resource", int64_t(res));
        json record = {{"res", res},
                       {"directory", "assets/models/bull"},
                       {"asleep", asleep},
                       {"wake_speed_pct", 100},
                       {"close_wake_distance", 0.5},
                       {"activation_boxes", json::array({box(Vec3(40, -5, 40), Vec3(45, 5, 45))})},
                       {"movement_boxes", everywhere()},
                       {"no_return_boxes", json::array()},
                       {"hit_distance", 1.5},
                       {"retarget_seconds", 1.0},
                       {"charge_speed", 6.0},
                       {"hit_recovery_seconds", 2.0}};
        made->apply_settings({{"definition", record}, {"sounds", json::object()}});
        made->set_position(at + Vec3(0, 1, 0));
        auto* bull = static_cast<OriginalBull*>(level->add_child(std::move(made)));
        steps(1);
        return bull;
    }
    // Moves `body` from `from` to `to` over one step and answers who rustled the heap in it.
    engine::Node* rustler_after_move(engine::Node3D& body, const Vec3& from, const Vec3& to) {
        body.set_global_position(from);
        steps(1);
        body.set_global_position(to);
        steps(1);
        return heap->last_noise_maker();
    }
    OriginalLeafZone* heap = nullptr;
};

TEST_F(LeafHeap, WhoRustlesIt) {
    add_heap();
    FakeSheep* sheep = add_sheep(Vec3(-20, 0, -20));
    struct Case {
        const char* name;
        Vec3 from, to;
        bool sheep_moves;   // else the wolf
        bool carried;
        bool rustles;
    };
    const Case cases[] = {
        {"the wolf walking through the middle", HEAP + Vec3(0.5f, 0, 0), HEAP + Vec3(0.6f, 0, 0), false, false, true},
        {"the wolf standing in the middle", HEAP + Vec3(0.5f, 0, 0), HEAP + Vec3(0.5f, 0, 0), false, false, false},
        {"the wolf moving exactly the radius away", HEAP + Vec3(1.6f, 0, 0.5f), HEAP + Vec3(1.5f, 0, 0.5f), false, false, false},
        {"the wolf moving just inside the radius", HEAP + Vec3(1.5f, 0, 0.4f), HEAP + Vec3(1.4f, 0, 0.4f), false, false, true},
        {"the wolf moving 1 m above it", HEAP + Vec3(0.5f, 1.0f, 0), HEAP + Vec3(0.6f, 1.0f, 0), false, false, false},
        {"the wolf moving outside the zone", HEAP + Vec3(5, 0, 0), HEAP + Vec3(5.1f, 0, 0), false, false, false},
        {"a sheep walking through it", HEAP + Vec3(0, 0, 0.5f), HEAP + Vec3(0, 0, 0.6f), true, false, true},
        {"a carried sheep moving through it", HEAP + Vec3(0, 0, 0.5f), HEAP + Vec3(0, 0, 0.6f), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheep->carrier = c.carried ? wolf : nullptr;
        engine::Node3D& mover = c.sheep_moves ? static_cast<engine::Node3D&>(*sheep) : *wolf;
        engine::Node* rustler = rustler_after_move(mover, c.from, c.to);
        EXPECT_EQ(rustler == &mover, c.rustles);
        EXPECT_EQ(heap->emitter()->emitting, c.rustles);
        if (c.rustles) {
            EXPECT_NEAR(heap->emitter()->global_position().y, c.to.y + 1.0f, 1e-4f);
        }
        mover.set_global_position(Vec3(-20, 0, 20));
        steps(1);
    }
}

// A bull counts as moving only while it says so; moving it by hand through the heap is silent.
TEST_F(LeafHeap, ABullIsHeardOnlyWhileItSaysItMovesAndTheWolfWakesTheGuardian) {
    add_heap();
    OriginalBull* guardian = add_bull(true, Vec3(-10, 0, -10), 7);
    ASSERT_EQ(guardian->state, BullState::ASLEEP);
    OriginalBull* stray = add_bull(true, Vec3(20, 0, -20), 8);
    EXPECT_EQ(rustler_after_move(*stray, HEAP + Vec3(0.5f, 1, 0), HEAP + Vec3(0.8f, 1, 0)), nullptr);
    EXPECT_FALSE(stray->query_moved());
    EXPECT_EQ(guardian->state, BullState::ASLEEP);

    // A charging bull in the heap is heard even in a step it did not get anywhere.
    stray->set_global_position(HEAP + Vec3(0.5f, 0, 0));
    stray->set_state(BullState::CHARGE, OriginalBull::RUN_CLIP);
    ASSERT_TRUE(stray->query_moved());
    steps(1);
    EXPECT_EQ(heap->last_noise_maker(), stray);
    EXPECT_EQ(heap->guardian(), guardian);
    EXPECT_EQ(guardian->state, BullState::WAKING);
}

TEST_F(LeafHeap, TheWolfWakesTheGuardingBullAndARespawnForgetsTheLeaves) {
    add_heap();
    OriginalBull* guardian = add_bull(true, Vec3(-10, 0, -10), 7);
    EXPECT_EQ(rustler_after_move(*wolf, HEAP + Vec3(0, 0, 0.5f), HEAP + Vec3(0, 0, 0.7f)), wolf);
    EXPECT_EQ(guardian->state, BullState::WAKING);
    wolf->respawned().emit();
    EXPECT_EQ(heap->emitter()->live_count(), 0);
    // Remembered places are forgotten: the first step after the respawn hears nobody.
    steps(1);
    EXPECT_EQ(heap->last_noise_maker(), nullptr);
}

// The fixture butterfly's rig has a "fly" clip of 0.4 s, which stands in for the leaf's.
TEST_F(LeafHeap, AnAmbientLeafSettlesFliesNearItsPlaceAndPausesBetweenFlights) {
    auto made = std::make_unique<OriginalLeafZone>();
    made->apply_settings({{"definition",
                           {{"class_id", 191}, {"res", 31}, {"directory", "assets/models/butterfly"}, {"respawn_min", 0.5},
                            {"respawn_max", 0.5}, {"range", 1.0}}}});
    made->set_position(Vec3(3, 2, 3));
    auto* leaf = static_cast<OriginalLeafZone*>(level->add_child(std::move(made)));
    steps(1);
    ASSERT_TRUE(leaf->grounded());
    EXPECT_NEAR(leaf->home().y, 0.0f, 1e-3f);
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        EXPECT_TRUE(leaf->animating());
        const Vec3 p = leaf->global_position();
        EXPECT_LE(std::abs(p.x - 3.0f), 1.0f);
        EXPECT_LE(std::abs(p.z - 3.0f), 1.0f);
        steps(26);   // the 0.4 s flight is over
        EXPECT_FALSE(leaf->animating());
        EXPECT_GT(leaf->timer(), 0.4);
        steps(31);   // and the 0.5 s pause
        EXPECT_TRUE(leaf->animating());
    }
    // A respawn sends a grounded leaf off again at once.
    steps(26);
    ASSERT_FALSE(leaf->animating());
    wolf->respawned().emit();
    EXPECT_TRUE(leaf->animating());
}

TEST(LeafOutline, PointsInsideAndOutside) {
    const std::vector<engine::Vec2> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_TRUE(OriginalLeafZone::inside_outline(square, {1, 1}));
    EXPECT_FALSE(OriginalLeafZone::inside_outline(square, {3, 1}));
    EXPECT_FALSE(OriginalLeafZone::inside_outline({}, {1, 1}));
}

}  // namespace
}  // namespace guard_test
