// The walking profile and the ice access relax the wolf's two sliding rules; whatever the order in
// which they start and stop, the wolf ends with its own rules again.
#include "levels/ice_access.h"
#include "levels/local_walking_collision.h"
#include "levels/slide_rule_overrides.h"
#include "test_level_collision_fixture.h"

namespace woolbane::collision_test {
namespace {

constexpr float OWN_ANGLE = 0.3f;

class WolfRulesTest : public LevelCollisionFixture {
protected:
    void SetUp() override {
        LevelCollisionFixture::SetUp();
        add_flat_terrain(20.0f, 4.0f);
        wolf = add_wolf(Vec3(-10.0f, 0.0f, 0.0f));
        wolf->wall_min_slide_angle = OWN_ANGLE;
        wolf->floor_block_on_wall = true;
        steps(5);   // on the floor
    }

    LocalWalkingCollision* add_profile() {
        auto profile = std::make_unique<LocalWalkingCollision>();
        profile->entries = {engine::Aabb(Vec3(-2, -1, -2), Vec3(4, 3, 4))};   // round x, z in [-2, 2]
        return static_cast<LocalWalkingCollision*>(level->add_child(std::move(profile)));
    }
    IceAccess* add_ice_access() { return static_cast<IceAccess*>(level->add_child(std::make_unique<IceAccess>())); }
    engine::Node3D* add_cube(const Vec3& at) {
        auto cube = std::make_unique<engine::Node3D>("IceCube");
        cube->set_position(at);
        cube->add_to_group("ice_cubes");
        return static_cast<engine::Node3D*>(level->add_child(std::move(cube)));
    }
    void place(const Vec3& feet) {
        wolf->set_position(feet);
        steps(3);
    }
    bool relaxed() const { return wolf->wall_min_slide_angle == 0.0f && !wolf->floor_block_on_wall; }
    bool own_rules() const { return wolf->wall_min_slide_angle == OWN_ANGLE && wolf->floor_block_on_wall; }

    FakeWolf* wolf = nullptr;
};

TEST_F(WolfRulesTest, TheWalkingProfileAppliesOnlyToTheWalkingWolfInsideItsBoxes) {
    add_profile();
    struct Case {
        const char* name;
        Vec3 feet;
        WolfState state;
        bool locked;
        bool relaxed;
    };
    const Case cases[] = {
        {"walking inside", Vec3(0, 0, 0), WolfState::WALK, false, true},
        {"sneaking on the box face", Vec3(2, 0, 0), WolfState::SNEAK, false, true},
        {"landing inside", Vec3(1, 0, 1), WolfState::LAND, false, true},
        {"outside", Vec3(5, 0, 0), WolfState::WALK, false, false},
        {"running inside", Vec3(0, 0, 0), WolfState::RUN, false, false},
        {"in a cinematic inside", Vec3(0, 0, 0), WolfState::IDLE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wolf->state = c.state;
        wolf->locked = c.locked;
        place(c.feet);
        ASSERT_TRUE(wolf->is_on_floor());
        EXPECT_EQ(relaxed(), c.relaxed);
        if (!c.relaxed) {
            EXPECT_TRUE(own_rules());
        }
    }
    // In the air inside the box the rules are the wolf's own.
    wolf->state = WolfState::WALK;
    wolf->locked = false;
    place(Vec3(0, 0, 0));
    ASSERT_TRUE(relaxed());
    wolf->set_position(Vec3(0, 5, 0));
    steps(1);
    EXPECT_FALSE(wolf->is_on_floor());
    EXPECT_TRUE(own_rules());
}

TEST_F(WolfRulesTest, TheIceAccessSlimsTheWolfNearIceCubes) {
    engine::Node3D* cube = add_cube(Vec3(0, 0.5f, 0));
    IceAccess* ice = add_ice_access();
    EXPECT_NEAR(ice->own_radius().value_or(0), WOLF_RADIUS, 1e-6f);
    place(Vec3(3.0f, 0, 0));
    EXPECT_NEAR(wolf->capsule_radius(), IceAccess::CLOSE_RADIUS, 1e-6f);
    EXPECT_NEAR(wolf->capsule_height(), WOLF_HEIGHT, 1e-6f);
    EXPECT_TRUE(relaxed());
    // 3.2 m away is no longer close: the own radius and rules come back on the next step.
    wolf->set_position(Vec3(3.2f, 0, 0));
    steps(1);
    EXPECT_NEAR(wolf->capsule_radius(), WOLF_RADIUS, 1e-6f);
    EXPECT_TRUE(own_rules());
    // The capsule keeps its place on the body.
    EXPECT_NEAR(wolf->shape_entry(0).local.origin.y, WOLF_HEIGHT * 0.5f, 1e-6f);
    // Close again, then too far in height.
    place(Vec3(0.5f, 0, 0));
    EXPECT_TRUE(relaxed());
    cube->set_position(Vec3(0, 1.3f, 0));
    steps(1);
    EXPECT_TRUE(own_rules());
    cube->set_position(Vec3(0, 1.0f, 0));
    steps(1);
    EXPECT_TRUE(relaxed());
    ice->queue_free();
    steps(1);
    EXPECT_NEAR(wolf->capsule_radius(), WOLF_RADIUS, 1e-6f);
    EXPECT_TRUE(own_rules());
}

TEST_F(WolfRulesTest, OverlappingProfileAndIceRestoreTheOwnRulesInEitherOrder) {
    add_profile();
    add_cube(Vec3(0, 0.5f, 0));
    add_ice_access();
    wolf->state = WolfState::WALK;
    // The profile box covers [-2, 2]; the ice reaches 3.2 m. Standing at 2.5 leaves the profile first;
    // moving the cube away while inside the box leaves the ice first.
    for (bool ice_first : {false, true}) {
        SCOPED_TRACE(ice_first ? "ice leaves first" : "profile leaves first");
        place(Vec3(0, 0, 0));
        ASSERT_TRUE(relaxed());
        if (ice_first) {
            engine::Node3D* cube = static_cast<engine::Node3D*>(level->find_child("IceCube"));
            cube->set_position(Vec3(100, 0.5f, 0));
            steps(2);
            EXPECT_TRUE(relaxed());   // the profile still holds them
            place(Vec3(8, 0, 0));
            EXPECT_TRUE(own_rules());
            cube->set_position(Vec3(0, 0.5f, 0));
        } else {
            place(Vec3(2.5f, 0, 0));
            EXPECT_TRUE(relaxed());   // the ice still holds them
            place(Vec3(8, 0, 0));
            EXPECT_TRUE(own_rules());
        }
        EXPECT_FALSE(SlideRuleOverrides::captured(*wolf).has_value());
    }
    // Changed order of arrival as well: ice first, then the profile, then both leave at once.
    place(Vec3(2.5f, 0, 0));
    place(Vec3(0, 0, 0));
    place(Vec3(8, 0, 0));
    EXPECT_TRUE(own_rules());
}

TEST_F(WolfRulesTest, OverridesKeepTheFirstCapturedRulesUntilTheLastOwnerLeaves) {
    engine::Node a("A"), b("B");
    SlideRuleOverrides::apply(*wolf, &a);
    SlideRuleOverrides::apply(*wolf, &b, {0.1f, true});
    EXPECT_FLOAT_EQ(wolf->wall_min_slide_angle, 0.1f);
    SlideRuleOverrides::release(*wolf, &b);
    EXPECT_TRUE(relaxed());   // a's rules again
    SlideRuleOverrides::release(*wolf, &b);   // twice: no effect
    EXPECT_TRUE(relaxed());
    SlideRuleOverrides::release(*wolf, &a);
    EXPECT_TRUE(own_rules());
}

// The wolf as it steps: what its rules and capsule were when its own physics step ran.
class WatchingWolf : public FakeWolf {
public:
    struct Seen {
        bool relaxed;
        float radius;
    };
    std::vector<Seen> seen;

protected:
    void physics_process(double delta) override {
        seen.push_back({wall_min_slide_angle == 0.0f && !floor_block_on_wall, capsule_radius()});
        FakeWolf::physics_process(delta);
    }
};

// Each adjuster changes the wolf's rules in the same physics step, before the wolf moves by them:
// the ice access first of all, then the walking profile, then the wolf.
TEST_F(WolfRulesTest, AdjustersStepBeforeTheWolfInTheirOrder) {
    wolf->queue_free();
    steps(1);   // the first stand-in is gone before its watching twin takes the name "Player"
    auto made = std::make_unique<WatchingWolf>();
    made->set_position(Vec3(-10.0f, 0.0f, 0.0f));
    made->wall_min_slide_angle = OWN_ANGLE;
    made->floor_block_on_wall = true;
    made->state = WolfState::WALK;
    auto* watcher = static_cast<WatchingWolf*>(level->add_child(std::move(made)));
    wolf = watcher;
    add_profile();
    add_ice_access();
    add_cube(Vec3(-10.0f, 0.5f, 0.0f));
    steps(1);   // the ice access ran before the wolf's first step: already the thin capsule
    ASSERT_EQ(watcher->seen.size(), 1u);
    EXPECT_NEAR(watcher->seen[0].radius, 0.18f, 1e-6f);
    EXPECT_TRUE(watcher->seen[0].relaxed);
    level->find_child("IceCube")->queue_free();
    steps(2);
    EXPECT_NEAR(watcher->seen.back().radius, WOLF_RADIUS, 1e-6f);
    EXPECT_FALSE(watcher->seen.back().relaxed);

    // Into the profile's box: in the step in which the profile first relaxes the rules, the wolf's
    // own step already sees them relaxed.
    watcher->set_position(Vec3(0, 0, 0));
    bool relaxed_in_box = false;
    for (int i = 0; i < 5 && !relaxed_in_box; ++i) {
        steps(1);
        relaxed_in_box = relaxed();
        if (relaxed_in_box) {
            EXPECT_TRUE(watcher->seen.back().relaxed);
        }
    }
    EXPECT_TRUE(relaxed_in_box);
    EXPECT_EQ(IceAccess().physics_process_priority(), -100);
    EXPECT_EQ(LocalWalkingCollision().physics_process_priority(), -20);
}

}  // namespace
}  // namespace woolbane::collision_test
