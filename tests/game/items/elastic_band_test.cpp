// The elastic band with the real wolf, its inventory and staged actions: ties and unties, stringing,
// engaging and backing out, taking hold and its refusals, respawns, saved ties, the vibration, the
// launch of the wolf, the yo-yo return and the tied wolf held by the band as it walks.
#include <cmath>

#include "contracts/checkpoint_restore_contract.h"
#include "engine/render/mesh_instance.h"
#include "elastic_fixture.h"

namespace elastic_test {
namespace {

class ElasticBand : public ElasticWorld {};

TEST_F(ElasticBand, TiesUntiesAndStringsAtNearTrees) {
    OriginalElasticTree* first = add_tree(10, Vec3(0.5f, 0, 0));
    OriginalElasticTree* second = add_tree(11, Vec3(6, 0, 0));
    add_band();
    // Out of reach: nothing.
    put_wolf(Vec3(3, 0.01f, 0));
    steps(2);
    hold_band();
    EXPECT_FALSE(band->use_item(*wolf).success);
    put_wolf(Vec3(0, 0.01f, 0));
    steps(2);
    tie_to(first);
    EXPECT_EQ(controller->tree_a(), first);
    EXPECT_EQ(controller->wolf_node(), wolf);
    EXPECT_FALSE(inventory->has_item(band->item_id()));
    EXPECT_EQ(controller->inventory_record.id, band->item_id());
    EXPECT_FALSE(band->available());
    EXPECT_TRUE(controller->band()->visible());
    EXPECT_TRUE(controller->protects_from_void(*wolf));
    EXPECT_TRUE(wolf->protected_from_void());

    // A second near tree strings the band at once, with no staged action.
    put_wolf(Vec3(5.6f, 0.01f, 0));
    steps(1);
    ASSERT_TRUE(second->can_interact(*wolf));
    EXPECT_TRUE(second->interact(*wolf));
    EXPECT_EQ(controller->mode, Mode::Strung);
    EXPECT_EQ(controller->tree_b(), second);
    EXPECT_FALSE(wolf->companions().actions_busy());
    EXPECT_FALSE(controller->protects_from_void(*wolf));

    // Untying the first end leaves the wolf tied to the second, after the stage.
    put_wolf(Vec3(0.2f, 0.01f, 0));
    steps(1);
    ASSERT_TRUE(first->interact(*wolf));
    steps(90);
    EXPECT_EQ(controller->mode, Mode::One);
    EXPECT_EQ(controller->tree_a(), second);
    EXPECT_EQ(controller->tree_b(), nullptr);

    // Acting at the tied tree unties the band and brings it back through the pickup.
    put_wolf(Vec3(5.6f, 0.01f, 0));
    steps(1);
    ASSERT_TRUE(second->interact(*wolf));
    EXPECT_EQ(controller->mode, Mode::Item);
    steps(120);
    EXPECT_TRUE(inventory->has_item(band->item_id()));
    EXPECT_FALSE(controller->band()->visible());
}

TEST_F(ElasticBand, WalkingOffALedgeWhilePullingLetsGoOnceWellBelowTheBand) {
    add_box(Vec3(0, 1.5f, 5), Vec3(4, 1.5f, 3), "Ledge");   // top at 3 m, from z 2 to 8
    add_tree(60, Vec3(-3, 3, 5));
    add_tree(61, Vec3(3, 3, 5));
    add_band();
    controller->bind_wolf(wolf);
    controller->restore_saved_state({{"a", 60}, {"b", 61}});
    put_wolf(Vec3(0, 3.01f, 5.5f));
    steps(2);
    ASSERT_TRUE(controller->interact(*wolf));
    play(InputScript().press(0, "move_backward"));
    float lowest_pulling = 10.0f;
    for (int i = 0; i < 240 && controller->pulling; ++i) {
        steps(1);
        if (controller->pulling) lowest_pulling = std::min(lowest_pulling, wolf->global_position().y);
    }
    EXPECT_FALSE(controller->pulling);
    EXPECT_EQ(controller->mode, Mode::Strung);
    EXPECT_EQ(wolf->elastic_pull_controller.get(), nullptr);
    // Let go in the air, 1.6 m below the anchor (3.8 m) and no sooner.
    EXPECT_GT(lowest_pulling, 3.8f - 1.6f - 0.5f);
    EXPECT_LT(wolf->global_position().y, 3.8f - 1.6f);
    EXPECT_FALSE(wolf->is_on_floor());
}

// A strung band from (-3, 0, 5) to (3, 0, 5): its line at z = 5, its height 0.8 m.
class StrungBand : public ElasticWorld {
protected:
    void SetUp() override {
        ElasticWorld::SetUp();
        a = add_tree(20, Vec3(-3, 0, 5));
        b = add_tree(21, Vec3(3, 0, 5));
        add_band();
        controller->bind_wolf(wolf);
        controller->restore_saved_state({{"a", 20}, {"b", 21}, {"kept", false}});
        ASSERT_EQ(controller->mode, Mode::Strung);
    }
    // One rule step of the wolf at a point moving at a velocity (its own physics step not run).
    bool move(Vec3 at, Vec3 velocity) {
        wolf->set_global_position(at);
        wolf->velocity = velocity;
        return controller->modify_move(*wolf, DT);
    }
    OriginalElasticTree* a = nullptr;
    OriginalElasticTree* b = nullptr;
};

TEST_F(StrungBand, EngagesOnlyCrossingWithinTheHeightBandAndBacksOut) {
    struct Case {
        const char* name;
        float height;
        bool engages;
    };
    const Case cases[] = {{"feet_on_ground", 0.0f, true}, {"feet_at_the_line", 0.8f, true},
                          {"feet_above_the_line", 1.0f, false}, {"feet_far_below", -0.9f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->engaged = false;
        move(Vec3(0, c.height, 4.95f), Vec3(0, 0, 6));
        EXPECT_EQ(controller->engaged, c.engages);
    }
    // Engaged from the near side: pushing on stretches, backing across clears the tension.
    controller->engaged = false;
    ASSERT_TRUE(move(Vec3(0, 0, 4.95f), Vec3(0, 0, 6)));
    ASSERT_TRUE(controller->engaged);
    move(Vec3(0, 0, 8.5f), Vec3(0, 0, 1));
    EXPECT_GT(controller->tension, 0.0);
    controller->hold_time = 0.2;
    move(Vec3(0, 0, 5.02f), Vec3(0, 0, -6));
    EXPECT_FALSE(controller->engaged);
    EXPECT_EQ(controller->tension, 0.0);
    EXPECT_EQ(controller->hold_time, 0.0);
}

TEST_F(StrungBand, TakingHoldIsRefusedWhereTheBandCannotBeReached) {
    struct Case {
        const char* name;
        Vec3 at;
        bool can;
    };
    const Case cases[] = {{"on_the_line", {0, 0.01f, 5.5f}, true},         {"more_than_a_metre_off", {0, 0.01f, 6.1f}, false},
                          {"beyond_an_end", {3.5f, 0.01f, 5.2f}, false}, {"feet_1.6_m_above", {0, 2.4f, 5.2f}, false},
                          {"feet_1.6_m_below", {0, -0.8f, 5.2f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_wolf(c.at);
        EXPECT_EQ(controller->can_interact(*wolf), c.can);
    }
    put_wolf(Vec3(0, 0.01f, 5.5f));
    // With an item in the paw, or carrying a sheep: refused.
    give("flute", FLUTE);
    steps(2);
    ASSERT_NE(wolf->companions().equipped_node(), nullptr);
    EXPECT_FALSE(controller->can_interact(*wolf));
    inventory->put_away_held();
    steps(1);
    put_wolf(Vec3(0, 0.01f, 5.5f));
    Node3D sheep("Sheep");
    wolf->carried_sheep = &sheep;
    EXPECT_FALSE(controller->can_interact(*wolf));
    wolf->carried_sheep.reset();
    // Engaged far from the line: allowed.
    put_wolf(Vec3(0, 0.01f, 7.5f));
    EXPECT_FALSE(controller->can_interact(*wolf));
    controller->engaged = true;
    EXPECT_TRUE(controller->can_interact(*wolf));
}

TEST_F(StrungBand, PullingThenJumpingLetsGoWithAJump) {
    put_wolf(Vec3(0, 0.01f, 5.5f));
    steps(1);
    ASSERT_TRUE(controller->interact(*wolf));
    EXPECT_EQ(controller->mode, Mode::Pulled);
    EXPECT_EQ(wolf->elastic_pull_controller.get(), controller);
    EXPECT_FALSE(wolf->can_use_inventory());
    // Back from the band by walking: the band holds the stretch.
    play(InputScript().press(0, "move_backward").release(90, "move_backward"));
    steps(100);
    EXPECT_GT(wolf->global_position().z, 6.0f);
    EXPECT_GT(controller->tension, 0.0);
    play(InputScript().press(0, "jump").release(1, "jump"));
    steps(2);
    EXPECT_EQ(controller->mode, Mode::Strung);
    EXPECT_EQ(wolf->elastic_pull_controller.get(), nullptr);
    EXPECT_EQ(wolf->current_state(), WolfState::JUMP);
    EXPECT_TRUE(controller->vibration.has_value());
}

TEST_F(StrungBand, TheVibrationEndsAfter24ReversalsIn47Steps) {
    controller->start_vibration(Vec3(0, 0, 8), Vec3(0, 0.8f, 5));
    int reversals = 0, count = 0;
    double rate = controller->vibration->rate;
    while (controller->vibration && count < 200) {
        controller->physics_process(DT);
        ++count;
        if (controller->vibration && controller->vibration->rate != rate) {
            ++reversals;
            rate = controller->vibration->rate;
        }
    }
    // The last reversal clears the vibration in the same step.
    EXPECT_EQ(reversals + 1, 24);
    EXPECT_EQ(count, 47);
}

TEST_F(StrungBand, AStrungBandLeftAloneLosesItsTension) {
    controller->tension = 1.0;
    for (int i = 0; i < 32; ++i) controller->physics_process(DT);
    EXPECT_NEAR(controller->tension, 0.5, 1e-9);
    for (int i = 0; i < 40; ++i) controller->physics_process(DT);
    EXPECT_EQ(controller->tension, 0.0);
}

// ------------------------------------------------------------------------------------------------
// Launching the wolf

TEST_F(StrungBand, AWolfLaunchedAtHalfTensionFliesTwentyFiveMetresOnAnArc) {
    put_wolf(Vec3(0, 0.01f, 8));
    steps(1);
    const Vec3 start = wolf->global_position();
    controller->start_launch(wolf, Vec3(0, 0, 6), 0.5);
    ASSERT_TRUE(controller->flight.has_value());
    EXPECT_DOUBLE_EQ(controller->flight->distance, 25.0);
    EXPECT_DOUBLE_EQ(controller->flight->height, 2.5);
    EXPECT_EQ(wolf->elastic_motion_owner.get(), controller);
    float peak = start.y;
    int count = 0;
    while (controller->flight && count < 200) {
        steps(1);
        ++count;
        peak = std::max(peak, wolf->global_position().y);
    }
    // 25 m at 20 m/s: 1.25 s.
    EXPECT_NEAR(count, 75, 1);
    EXPECT_NEAR(wolf->global_position().z, start.z - 25.0f, 0.05f);
    EXPECT_NEAR(peak - start.y, 2.5f, 0.05f);
    EXPECT_EQ(wolf->elastic_motion_owner.get(), nullptr);
    EXPECT_LE(wolf->velocity.y, 0.0f);
}

TEST_F(StrungBand, AWallEndsTheFlightWhereItStopsTheWolf) {
    add_box(Vec3(0, 2, -5), Vec3(5, 2, 0.2f), "Wall");
    put_wolf(Vec3(0, 0.01f, 8));
    steps(1);
    controller->start_launch(wolf, Vec3(0, 0, 6), 0.5);
    for (int i = 0; i < 100 && controller->flight; ++i) steps(1);
    EXPECT_FALSE(controller->flight.has_value());
    EXPECT_GT(wolf->global_position().z, -5.0f);
    EXPECT_LT(wolf->global_position().z, 0.0f);
}

TEST_F(StrungBand, AFlightOfNoDistanceEndsAtOnce) {
    controller->definition["launch_profiles"] = {{{"anchors", {21, 20}}, {"distance", 0}}};
    put_wolf(Vec3(0, 0.01f, 8));
    steps(1);
    controller->start_launch(wolf, Vec3(0, 0, 6), 0.5);
    steps(1);
    EXPECT_FALSE(controller->flight.has_value());
    EXPECT_EQ(wolf->elastic_motion_owner.get(), nullptr);
}

TEST_F(StrungBand, ProfilesMatchTheirAnchorsInEitherOrder) {
    controller->definition["launch_profiles"] = {{{"anchors", {21, 20}}, {"wolf_only", true}, {"distance", 20}},
                                                 {{"anchors", {20, 21}}, {"height", 3}}};
    Node3D rock("Rock");
    const auto for_wolf = controller->projection_for(wolf);
    EXPECT_DOUBLE_EQ(for_wolf.distance, 20.0);
    EXPECT_DOUBLE_EQ(for_wolf.height, 5.0);
    const auto for_rock = controller->projection_for(&rock);
    EXPECT_DOUBLE_EQ(for_rock.distance, 50.0);
    EXPECT_DOUBLE_EQ(for_rock.height, 3.0);
}

// ------------------------------------------------------------------------------------------------
// Tied to one tree

class TiedBand : public ElasticWorld {
protected:
    void SetUp() override {
        ElasticWorld::SetUp();
        tree = add_tree(30, Vec3(0.5f, 0, 0));
        add_band();
        tie_to(tree);
    }
    OriginalElasticTree* tree = nullptr;
};

TEST_F(TiedBand, TheWalkingWolfIsHeldAtTheEndOfTheBand) {
    play(InputScript().press(0, "move_forward").release(240, "move_forward"));
    float farthest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        steps(1);
        const Vec3 d = wolf->global_position() - tree->anchor();
        farthest = std::max(farthest, glm::length(d));
    }
    // Walking 6 m/s for 4 s would take it 24 m; the band keeps it near its 11.5 m.
    EXPECT_GT(farthest, 9.0f);
    EXPECT_LT(farthest, 11.7f);
    EXPECT_EQ(controller->mode, Mode::One);
}

TEST_F(TiedBand, ARespawnReturnsTheUncommittedBandToTheInventory) {
    ASSERT_FALSE(inventory->has_item(band->item_id()));
    ASSERT_FALSE(controller->inventory_record.kept);
    // The whole respawn: the records collected since the checkpoint are dropped first, then the band's
    // own comes back.
    wolf->respawn_at_checkpoint();
    EXPECT_EQ(controller->mode, Mode::Item);
    EXPECT_TRUE(inventory->has_item(band->item_id()));
    EXPECT_FALSE(band->available());
    EXPECT_EQ(band->owning_inventory(), inventory);
}

TEST_F(TiedBand, ARespawnLeavesAStrungBandStrung) {
    OriginalElasticTree* other = add_tree(31, Vec3(6, 0, 0));
    steps(1);
    put_wolf(Vec3(5.6f, 0.01f, 0));
    ASSERT_TRUE(other->interact(*wolf));
    wolf->respawned().emit();
    EXPECT_EQ(controller->mode, Mode::Strung);
    EXPECT_FALSE(inventory->has_item(band->item_id()));
}

// The checkpoint save, not built yet: restoring or not.
class FakeCheckpointSave : public Node, public woolbane::CheckpointRestoreContract {
public:
    FakeCheckpointSave() : Node(NODE_NAME) {}
    bool restoring() const override { return restoring_now; }
    bool restoring_now = true;
};

TEST_F(TiedBand, DuringACheckpointRestoreARespawnOnlyStopsMotion) {
    auto* save = static_cast<FakeCheckpointSave*>(scene->add_child(std::make_unique<FakeCheckpointSave>()));
    controller->measurement = OriginalElasticController::TripMeasurement{};
    wolf->respawned().emit();
    EXPECT_EQ(controller->mode, Mode::One);
    EXPECT_FALSE(inventory->has_item(band->item_id()));
    ASSERT_TRUE(controller->last_measurement.has_value());
    EXPECT_TRUE(controller->last_measurement->interrupted);
    save->restoring_now = false;
    wolf->respawned().emit();
    EXPECT_EQ(controller->mode, Mode::Item);
    EXPECT_TRUE(inventory->has_item(band->item_id()));
}

TEST_F(TiedBand, SavedTiesRestoreTheBand) {
    OriginalElasticTree* other = add_tree(31, Vec3(6, 0, 0));
    EXPECT_EQ(controller->capture_state(), (nlohmann::json{{"a", 30}, {"b", -1}, {"kept", false}}));
    controller->restore_saved_state({{"a", -1}, {"b", -1}});
    EXPECT_EQ(controller->mode, Mode::Item);
    controller->restore_saved_state({{"a", 30}, {"b", -1}, {"kept", true}});
    EXPECT_EQ(controller->mode, Mode::One);
    EXPECT_EQ(controller->tree_a(), tree);
    EXPECT_TRUE(controller->protects_from_void(*wolf));
    EXPECT_TRUE(controller->capture_state()["kept"].get<bool>());
    controller->restore_saved_state({{"a", 31}, {"b", 30}});
    EXPECT_EQ(controller->mode, Mode::Strung);
    EXPECT_EQ(controller->tree_a(), other);
    controller->restore_saved_state({{"a", 99}, {"b", 30}});
    EXPECT_EQ(controller->mode, Mode::Item);
}

// ------------------------------------------------------------------------------------------------
// The yo-yo return: a tree on a ledge 10 m up, the wolf hanging below it.

class Return : public ElasticWorld {};

TEST_F(Return, FromTenMetresBelowTheWolfIsBackOnSafeGroundAfterAbout2Seconds) {
    add_box(Vec3(0, 9.7f, 30), Vec3(4, 0.5f, 4), "Ledge");   // top at 10.2 m
    OriginalElasticTree* tree = add_tree(40, Vec3(0, 10.2f, 30));
    tree->pull_up_point = Vec3(0, 10.6f, 31);
    add_band();
    controller->bind_wolf(wolf);
    controller->restore_saved_state({{"a", 40}, {"b", -1}});
    put_wolf(Vec3(0, 1.0f, 36));   // 10 m below the anchor at 11 m
    steps(1);
    put_wolf(Vec3(0, 1.0f, 36));
    controller->start_retract(*wolf);
    ASSERT_TRUE(controller->retract.has_value());
    EXPECT_NEAR(controller->retract->duration, 10.0 / 6.14, 0.01);
    const Vec3 landing = controller->retract->landing;
    EXPECT_GE(landing.y, 10.2f);
    int count = 0;
    while (controller->retract && count < 400) {
        steps(1);
        ++count;
    }
    EXPECT_NEAR(count * DT, 2.04, 0.03);
    EXPECT_EQ(wolf->elastic_motion_owner.get(), nullptr);
    EXPECT_NEAR(wolf->global_position().x, landing.x, 0.01f);
    EXPECT_NEAR(wolf->global_position().z, landing.z, 0.01f);
    steps(30);
    EXPECT_TRUE(wolf->is_on_floor());
    EXPECT_GT(wolf->global_position().y, 10.0f);
}

TEST_F(Return, ATripMeasuresItsDescentItsStagedActionAndItsReturnApart) {
    add_box(Vec3(0, 9.7f, 30), Vec3(4, 0.5f, 4), "Ledge");
    OriginalElasticTree* tree = add_tree(42, Vec3(0, 10.2f, 30));
    tree->pull_up_point = Vec3(0, 10.6f, 31);
    add_band();
    controller->bind_wolf(wolf);
    controller->restore_saved_state({{"a", 42}, {"b", -1}});
    controller->max_length = 14.0;   // long enough to reach the floor below
    // Dropped from 3 m above the floor below the ledge: the trip begins with the fall.
    put_wolf(Vec3(0, 3.0f, 37));
    for (int i = 0; i < 90; ++i) steps(1);
    ASSERT_TRUE(controller->measurement.has_value());
    EXPECT_TRUE(wolf->is_on_floor());
    // A staged action down there (as a stick set down would be).
    auto stages = std::make_shared<woolbane::ActionStages>();
    woolbane::ActionStage stage;
    stage.duration = 0.5;
    stages->push_back(stage);
    ASSERT_TRUE(wolf->companions().item_actions()->begin(stages));
    for (int i = 0; i < 40; ++i) steps(1);
    // Back from the action more than 3 m below the anchor: the return starts.
    for (int i = 0; i < 10 && !controller->retract; ++i) steps(1);
    ASSERT_TRUE(controller->retract.has_value());
    for (int i = 0; i < 300 && controller->measurement; ++i) steps(1);
    ASSERT_FALSE(controller->measurement.has_value());
    ASSERT_TRUE(controller->last_measurement.has_value());
    const auto& m = *controller->last_measurement;
    EXPECT_FALSE(m.interrupted);
    EXPECT_NEAR(m.interaction, 0.5, 0.05);
    EXPECT_GT(m.descent, 1.0);
    EXPECT_GT(m.return_time, 1.25 * 11.0 / 6.14 - 0.05);   // the return itself, then the landing
    EXPECT_NEAR(m.elapsed, m.descent + m.interaction + m.return_time, 1e-9);
}

TEST_F(Return, WithoutSafeGroundTheReturnEndsAtItsEasedEnd) {
    OriginalElasticTree* tree = add_tree(41, Vec3(0, 30, 0));   // in the air: no ground near
    tree->pull_up_point = Vec3(0, 31, 0);
    add_band();
    controller->bind_wolf(wolf);
    controller->restore_saved_state({{"a", 41}, {"b", -1}});
    const Vec3 end(0, 26, 0);
    EXPECT_EQ(controller->safe_return_landing(*wolf, end), end);
}

}  // namespace
}  // namespace elastic_test
