// The placement probe against small physics scenes: drops in front and at the feet, steep floors,
// walls on the way, creatures that never block, a sheep's corners, and the hand-over to a moving
// support.
#include "contracts/sheep_contract.h"
#include "engine/physics/animatable_body.h"
#include "engine/physics/character_body.h"
#include "player/original_placement.h"
#include "items/game_item.h"
#include "wolf_fixture.h"

namespace wolf_test {
namespace {

using woolbane::OriginalPlacement;

class FakeSheep : public CharacterBody, public woolbane::SheepContract {
public:
    FakeSheep() : CharacterBody("Sheep") {}
    void reset_to_home() override {}
    Node* carried_by() const override { return nullptr; }
    bool dead() const override { return false; }
    Vec3 goal_position() const override { return global_position(); }
    void set_respawn_position(std::optional<Vec3>) override {}
    void stop_voice() override {}
};

class Placement : public WolfWorld {
protected:
    // The wolf at the origin facing +z, on a floor that ends at z = `floor_end`.
    void wolf_on_floor(float floor_end = 50.0f) {
        add_floor(10.0f, -10.0f, floor_end);
        add_wolf(Vec3(0, 0.01f, 0));
        steps(30);
        wolf->set_skeleton_yaw(0.0f);
        ASSERT_TRUE(wolf->is_on_floor());
    }
    std::optional<woolbane::Placement> probe(bool at_feet, Node* object = nullptr) {
        return OriginalPlacement::probe(*wolf, object, at_feet);
    }
    float feet() const { return wolf->global_position().y; }
};

TEST_F(Placement, InFrontOnFlatGroundTheSpotLies92CentimetresAheadOnTheFloor) {
    wolf_on_floor();
    const auto spot = probe(false);
    ASSERT_TRUE(spot);
    EXPECT_NEAR(spot->position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(spot->position.z, 0.92f, 1e-3f);
    EXPECT_NEAR(spot->position.y, 0.005f, 1e-3f);
    ASSERT_NE(spot->support.get(), nullptr);
    EXPECT_EQ(spot->support->name(), "Floor");
    const auto at_feet = probe(true);
    ASSERT_TRUE(at_feet);
    EXPECT_NEAR(at_feet->position.z, 0.0f, 1e-3f);
}

TEST_F(Placement, LowerGroundIsUsedOnlyWithinReach) {
    struct Case {
        bool at_feet;
        float drop;   // of the lower ground below the wolf's floor
        bool placed;
    };
    const Case cases[] = {{false, 0.5f, true}, {false, 0.78f, true}, {false, 0.85f, false},
                          {true, 0.15f, true}, {true, 0.3f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.at_feet ? "feet " : "front ") << c.drop);
        TearDown();
        tree.set_current_scene(std::make_unique<Node3D>("Level"));
        scene = static_cast<Node3D*>(tree.current_scene());
        // The wolf stands on a small block; the lower ground lies all round it.
        add_box(Vec3(0, -c.drop - 0.5f, 0), Vec3(10, 0.5f, 10), "Lower");
        add_box(Vec3(0, -0.5f, -0.3f), Vec3(0.5f, 0.5f, 0.5f), "Block");   // ends at z = 0.2
        add_wolf(Vec3(0, 0.01f, -0.3f));
        steps(30);
        wolf->set_skeleton_yaw(0.0f);
        if (c.at_feet) {
            // Step the wolf off the block's edge, still standing on it.
            wolf->set_global_position(Vec3(0, 0.0f, 0.45f));
        }
        const auto spot = probe(c.at_feet);
        EXPECT_EQ(spot.has_value(), c.placed);
        if (spot) {
            EXPECT_NEAR(spot->position.y, -c.drop + 0.005f, 1e-3f);
            EXPECT_EQ(spot->support->name(), "Lower");
        }
    }
}

TEST_F(Placement, FloorsSteeperThanSixtyDegreesAreRefused) {
    for (const float degrees : {30.0f, 55.0f, 65.0f, 80.0f}) {
        SCOPED_TRACE(degrees);
        TearDown();
        tree.set_current_scene(std::make_unique<Node3D>("Level"));
        scene = static_cast<Node3D*>(tree.current_scene());
        add_floor(10.0f, -10.0f, 0.5f);
        // A slab rising away from the wolf, its surface passing just under the spot in front.
        StaticBody* slope = add_box(Vec3(0, -0.3f, 0.92f), Vec3(2, 0.2f, 2), "Slope");
        slope->set_rotation(Vec3(-glm::radians(degrees), 0, 0));
        add_wolf(Vec3(0, 0.01f, -0.5f));
        steps(30);
        wolf->set_global_position(Vec3(0, 0.0f, 0.0f));
        wolf->set_skeleton_yaw(0.0f);
        const auto spot = probe(false);
        EXPECT_EQ(spot.has_value(), degrees < 60.0f);
    }
}

TEST_F(Placement, AWallOnTheWayOrAtTheSpotBlocksButCreaturesDoNot) {
    struct Case {
        const char* name;
        Vec3 centre, half;
        const char* group;   // a creature's group, or none for scenery
        bool placed;
    };
    const Case cases[] = {
        {"a wall between the wolf and a free spot", {0, 0.75f, 0.55f}, {2, 0.75f, 0.05f}, nullptr, false},
        {"a rock on the spot", {0, 0.5f, 0.92f}, {0.2f, 0.5f, 0.2f}, nullptr, false},
        {"a sheep on the spot", {0, 0.4f, 0.92f}, {0.35f, 0.4f, 0.35f}, "sheep_targets", true},
        {"the sheepdog on the spot", {0, 0.4f, 0.92f}, {0.3f, 0.4f, 0.3f}, "grounded_npcs", true},
        {"a moving support standing there", {0, 0.5f, 0.92f}, {0.2f, 0.5f, 0.2f}, "grounded_npcs+moving", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        tree.set_current_scene(std::make_unique<Node3D>("Level"));
        scene = static_cast<Node3D*>(tree.current_scene());
        wolf_on_floor();
        if (!c.group) {
            add_box(c.centre, c.half, "Wall");
        } else {
            auto* creature = scene->add_new_child<CharacterBody>("Creature");
            creature->add_shape(Shape::box(c.half));
            creature->set_position(c.centre);
            const std::string group = c.group;
            creature->add_to_group(group.substr(0, group.find('+')));
            if (group.find("+moving") != std::string::npos) creature->add_to_group(OriginalPlacement::MOVING_SUPPORTS);
        }
        steps(1);
        EXPECT_EQ(probe(false).has_value(), c.placed);
    }
}

TEST_F(Placement, ASheepNeedsGroundUnderAllFourCornersAndSitsOnTheHighest) {
    struct Case {
        const char* name;
        float floor_end;   // the floor in front ends here (z)
        float bump;        // a raised strip under one corner, 0 for none
        bool placed;
    };
    for (const Case c : {Case{"flat", 50.0f, 0.0f, true}, Case{"corners over the edge", 1.1f, 0.0f, false},
                         Case{"one corner raised", 50.0f, 0.1f, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        tree.set_current_scene(std::make_unique<Node3D>("Level"));
        scene = static_cast<Node3D*>(tree.current_scene());
        wolf_on_floor(c.floor_end);
        if (c.bump > 0.0f) add_box(Vec3(0.35f, c.bump * 0.5f, 1.27f), Vec3(0.05f, c.bump * 0.5f, 0.05f), "Bump");
        auto* sheep = static_cast<FakeSheep*>(scene->add_child(std::make_unique<FakeSheep>()));
        sheep->add_shape(Shape::box(Vec3(0.35f, 0.4f, 0.35f)), Transform(Basis(1.0f), Vec3(0, 0.4f, 0)));
        sheep->set_position(Vec3(5, 0, 5));
        steps(1);
        const auto spot = probe(false, sheep);
        EXPECT_EQ(spot.has_value(), c.placed);
        if (spot) {
            EXPECT_NEAR(spot->position.y, c.bump + 0.005f, 1e-3f);
        }
    }
}

TEST_F(Placement, FollowSupportRidesMovingBodiesAndRetiresAnEarlierFollower) {
    wolf_on_floor();
    int made = 0;
    OriginalPlacement::follower_factory() = [&](Node&) {
        ++made;
        return std::make_unique<Node>("Follower");
    };
    auto* object = scene->add_new_child<woolbane::GameItem>("Lettuce");
    auto* raft = scene->add_new_child<AnimatableBody>("Raft");
    auto* floor = scene->find_child("Floor");
    // What is not an item (a sheep set down) rides nothing this way.
    auto* other = scene->add_new_child<Node3D>("Sheep");
    OriginalPlacement::follow_support(*other, woolbane::Placement{Vec3(0), WeakRef<Node>(raft)});
    EXPECT_TRUE(other->children().empty());
    EXPECT_EQ(made, 0);
    OriginalPlacement::follow_support(*object, woolbane::Placement{Vec3(0), WeakRef<Node>(raft)});
    ASSERT_NE(object->find_child(OriginalPlacement::FOLLOWER_NAME), nullptr);
    EXPECT_EQ(made, 1);
    // Set down again on static ground: the old follower retires and none takes its place.
    OriginalPlacement::follow_support(*object, woolbane::Placement{Vec3(0), WeakRef<Node>(floor)});
    EXPECT_EQ(object->find_child(OriginalPlacement::FOLLOWER_NAME), nullptr);
    EXPECT_NE(object->find_child(OriginalPlacement::RETIRING_NAME), nullptr);
    steps(1);
    EXPECT_EQ(object->find_child(OriginalPlacement::RETIRING_NAME), nullptr);
    EXPECT_EQ(object->find_child(OriginalPlacement::FOLLOWER_NAME), nullptr);
    EXPECT_EQ(made, 1);
    OriginalPlacement::follower_factory() = nullptr;
}

}  // namespace
}  // namespace wolf_test
