// The small rock with the real wolf: who may lift it, the lift and the put-down through the staged
// actions (a refused put-down keeps it), the end of a throw whole or shattered with the guard's reach,
// the break without its clip, and the losses that send it home.
#include <functional>

#include "data/catapult_record.h"
#include "contracts/wolf_held_item.h"
#include "mechanics/original_fall_zone.h"
#include "catapult_fixture.h"

namespace wolf_test {
namespace {

using woolbane::CatapultRecord;
using woolbane::OriginalFallZone;

class SmallRock : public CatapultWorld {};

// An item the wolf holds in its mouth.
class HeldThing : public engine::Node, public woolbane::WolfHeldItem {
public:
    HeldThing() : engine::Node("HeldThing") {}
    int item_class() const override { return 2; }
    engine::Node* holder() const override { return wolf; }
    engine::Node* wolf = nullptr;
};

TEST_F(SmallRock, WhoMayLiftIt) {
    struct Case {
        const char* what;
        std::function<void(OriginalSmallRock&)> set;
        bool lifts;
    };
    HeldThing held;
    const Case cases[] = {
        {"free, in reach", [](OriginalSmallRock&) {}, true},
        {"1.3 m away", [](OriginalSmallRock& r) { r.set_global_position(Vec3(0, 0, 1.3f)); }, false},
        {"1.0 m above", [](OriginalSmallRock& r) { r.set_global_position(Vec3(0, 1.0f, 1.0f)); }, false},
        {"carrying a sheep", [this](OriginalSmallRock&) { wolf->carried_sheep = engine::WeakRef<engine::Node>(scene); }, false},
        {"carrying an object", [this](OriginalSmallRock&) { wolf->carried_object = engine::WeakRef<engine::Node>(scene); }, false},
        {"shattered", [](OriginalSmallRock& r) { r.landed(true); }, false},
        {"flown", [this](OriginalSmallRock& r) { r.set_catapult_owner(scene); }, false},
        {"an item in hand", [this, &held](OriginalSmallRock&) { staged->equipped = &held; }, false},
    };
    add_staged_wolf();
    held.wolf = wolf;
    for (const Case& c : cases) {
        OriginalSmallRock* rock = add_rock(Vec3(0, 0, 1.0f));
        c.set(*rock);
        EXPECT_EQ(rock->can_interact(*wolf), c.lifts) << c.what;
        wolf->carried_sheep.reset();
        wolf->carried_object.reset();
        staged->equipped = nullptr;
        rock->queue_free();
        steps(1);
    }
}

TEST_F(SmallRock, LiftedCarriedAndPutDownOrRefused) {
    add_staged_wolf();
    OriginalSmallRock* rock = add_rock(Vec3(0, 0, 1.0f));
    ASSERT_TRUE(rock->interact(*wolf));
    steps(60);
    ASSERT_EQ(rock->carried_by(), wolf);
    EXPECT_EQ(wolf->carried_object.get(), rock);
    EXPECT_FALSE(rock->floor_shape_enabled());
    EXPECT_FALSE(rock->can_interact(*wolf) && !wolf->is_on_floor());

    // A wall right in front: the put-down is refused and the wolf keeps the rock.
    StaticBody* wall = add_box(Vec3(0, 1, 1.0f), Vec3(2, 1, 0.1f));
    ASSERT_TRUE(rock->interact(*wolf));
    bool refused = false;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        refused = refused || wolf->current_clip() == "placement_refused";
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(rock->carried_by(), wolf);

    // Room in front: it stands 0.92 m ahead, thrown, whole and free.
    wall->queue_free();
    steps(1);
    ASSERT_TRUE(rock->interact(*wolf));
    steps(60);
    EXPECT_EQ(rock->carried_by(), nullptr);
    EXPECT_EQ(wolf->carried_object.get(), nullptr);
    EXPECT_TRUE(rock->thrown());
    EXPECT_TRUE(rock->floor_shape_enabled());
    EXPECT_NEAR(rock->global_position().z, 0.92f, 0.05f);
    EXPECT_NEAR(rock->global_position().y, 0.0f, 0.05f);   // fallen onto the floor
}

TEST_F(SmallRock, AThrowEndsWholeOrShatteredAndKnocksOutAGuardInReach) {
    struct Case {
        const char* what;
        bool impact;
        Vec3 guard;
        bool knocked_out;
    };
    const Case cases[] = {
        {"end point reached", false, Vec3(1, 0, 0), false},
        {"hit, guard 2.0 m off and 1.0 m lower", true, Vec3(2.0f, -1.0f, 0), true},
        {"hit, guard at 2.01 m", true, Vec3(2.01f, 0, 0), false},
        {"hit, guard 1.1 m lower", true, Vec3(1.0f, -1.1f, 0), false},
    };
    for (const Case& c : cases) {
        OriginalSmallRock* rock = add_rock(Vec3(0));
        const Vec3 at(0, 2.0f, 5.0f);
        rock->set_catapult_owner(scene);
        rock->set_global_position(at);
        CrushedGuard* guard = add_guard(at + c.guard);
        rock->landed(c.impact);
        EXPECT_EQ(rock->catapult_owner(), nullptr) << c.what;
        EXPECT_TRUE(rock->thrown()) << c.what;
        EXPECT_EQ(rock->shattered(), c.impact) << c.what;
        EXPECT_EQ(guard->hits.size(), c.knocked_out ? 1u : 0u) << c.what;
        rock->queue_free();
        guard->queue_free();
        steps(1);
    }
}

// The rock's model and break effect have no clip "break" here: the break lasts no time, and the rock is
// whole at home on the next frame instead of shattered for ever.
TEST_F(SmallRock, ABreakWithoutItsClipEndsAtHomeAtOnce) {
    OriginalSmallRock* rock = add_rock(Vec3(3, 0, 0));
    const Vec3 home = rock->home();
    rock->set_global_position(Vec3(3, 0, 8));
    rock->landed(true);
    ASSERT_TRUE(rock->shattered());
    steps(1);
    EXPECT_FALSE(rock->shattered());
    EXPECT_FALSE(rock->thrown());
    EXPECT_NEAR(glm::length(rock->global_position() - home), 0.0f, 1e-3f);
}

TEST_F(SmallRock, LossesSendItHome) {
    add_environment({water_box(Vec3(10, -2, -1), Vec3(12, 1.0f, 1))});
    auto zone = std::make_unique<OriginalFallZone>();
    zone->apply_settings({{"minimum", {20, -1}}, {"maximum", {22, 1}}, {"fall_height", 5.0}});
    scene->add_child(std::move(zone));
    struct Case {
        const char* what;
        Vec3 to;
        bool thrown;
        bool home;
    };
    const Case cases[] = {
        {"in a fall zone, never moved", Vec3(21, 0, 0), false, false},
        {"in a fall zone, once moved", Vec3(21, 0, 0), true, true},
        {"in water, never moved", Vec3(11, 0, 0), false, true},
        {"20 m below home", Vec3(30, -20.5f, 0), false, true},
        {"on dry ground", Vec3(30, 0, 0), true, false},
    };
    for (const Case& c : cases) {
        OriginalSmallRock* rock = add_rock(Vec3(-5, 0, 0));
        if (c.thrown) rock->drop_at(c.to);
        else rock->set_global_position(c.to);
        steps(1);
        EXPECT_EQ(rock->global_position().x == -5.0f, c.home) << c.what;
        rock->queue_free();
        steps(1);
    }
}

TEST_F(SmallRock, ARecordWithoutItsFirstBoxCannotBuildOne) {
    EXPECT_EQ(CatapultRecord::small_rock_fault(rock_record()), "");
    EXPECT_EQ(CatapultRecord::small_rock_fault({{"res", 65}}), "boxes");
    EXPECT_EQ(CatapultRecord::small_rock_fault({{"res", 65}, {"boxes", json::array({{{"min", {0, 0, 0}}, {"max", {0, 0, 0}}}})}}), "boxes");
}

}  // namespace
}  // namespace wolf_test
