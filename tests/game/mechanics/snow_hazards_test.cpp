// The snow hazards with the real wolf, real sheep and a real ice block: what breaks thin ice and what
// a crust does in a blast, across respawns and checkpoints; the minefield's danger, the detector's
// distance, its blast (each target once, hookless members skipped) and its quiet time; the thaw's
// heat and its shrinking box.
#include <cmath>
#include <functional>
#include <limits>

#include "contracts/crushing_rock_contract.h"
#include "contracts/game_item_contract.h"
#include "engine/core/log.h"
#include "mechanics/original_breakable_ground.h"
#include "mechanics/original_buried_mines.h"
#include "mechanics/original_fall_zone.h"
#include "mechanics/original_ice_thaw.h"
#include "mechanics/original_sliding_ice.h"
#include "models/original_cinematic_actor.h"
#include "prop_fixture.h"

namespace prop_test {
namespace {

using woolbane::OriginalBreakableGround;
using woolbane::OriginalBuriedMines;
using woolbane::OriginalIceThaw;
using woolbane::OriginalSlidingIce;

// A snowball as the slab weighs it: a body with an underside.
class FakeSnowball : public Node3D, public woolbane::CrushingRockContract {
public:
    FakeSnowball() : Node3D("Snowball") { add_to_group("snowballs"); }
    // The underside lies 0.3 m below the origin. The test sets the origin 0.3 m above the slab's
    // top, so with the top at y = 0.2 the origin is at 0.5 and the underside rests exactly on the
    // ice.
    float bottom() const override { return global_position().y - 0.3f; }
};

// An item lying in the world, or held.
class FakeItem : public Node3D, public woolbane::GameItemContract {
public:
    FakeItem() : Node3D("Item") { add_to_group("game_items"); }
    Node3D& item_node() override { return *this; }
    std::string item_id() const override { return "item"; }
    int class_id() const override { return 3; }
    std::string item_label() const override { return ""; }
    std::string icon_path() const override { return ""; }
    bool kept() const override { return false; }
    bool available() const override { return true; }
    void set_available(bool) override {}
    bool collect(woolbane::InventoryContract&) override { return false; }
    void restore() override {}
    bool deployed() const override { return false; }
    // Null means the item lies in the world. The lying and the held case put the item at the same
    // point and differ in this pointer alone, so the holder decides whether the ice breaks.
    Node* holder() const override { return held_by; }
    void set_holder(Node* h) override { held_by = h; }
    woolbane::InventoryContract* owning_inventory() const override { return nullptr; }
    void set_owning_inventory(woolbane::InventoryContract*) override {}
    bool can_pickup(Node&) const override { return false; }
    void hide_hint() override {}
    void equip_to(Node&) override {}
    void store() override {}
    void deactivate() override {}
    woolbane::ItemUseResult use_item(Node&) override { return {}; }
    Node* held_by = nullptr;
};

// A slab 2 m square with its top 0.2 m above its origin. The tests add that 0.2 m when they set
// something down on it.
json slab_record(int class_id) {
    return {{"class_id", class_id}, {"class_name", "BreakableGround"}, {"res", 70 + class_id}, {"directory", "assets/models/snow_slab"},
            {"boxes", json::array({raw_box(Vec3(-1, 0, -1), Vec3(1, 0.2f, 1))})}};
}

class Ground : public PropWorld {
protected:
    void SetUp() override {
        PropWorld::SetUp();
        // The wolf waits 30 m off in z, away from the slabs, which the tests place along z = 0, so
        // a slab that breaks was not broken by it.
        add_wolf(Vec3(30, 0.01f, 30));
        steps(5);
    }
    OriginalBreakableGround* add_slab(int class_id, Vec3 at) {
        auto made = std::make_unique<OriginalBreakableGround>();
        made->apply_settings({{"definition", slab_record(class_id)}, {"sounds", {{"72", "assets/audio/none.wav"}}}});
        auto* slab = static_cast<OriginalBreakableGround*>(scene->add_child(std::move(made)));
        slab->set_global_position(at);
        return slab;
    }
};

TEST_F(Ground, WhatBreaksThinIceAndItsCollisionGoesAtOnceAndStaysGone) {
    struct Case {
        const char* what;
        // Gets the centre of the slab's top face in world metres and puts one thing on it.
        std::function<void(Vec3 top)> put;
        bool breaks;
    };
    const Case cases[] = {
        {"the wolf", [this](Vec3 top) { wolf->set_global_position(top + Vec3(0, 0.01f, 0)); }, false},
        {"a free sheep", [this](Vec3 top) { add_sheep(top + Vec3(0, 0.05f, 0)); }, true},
        {"an ice block", [this](Vec3 top) {
             auto made = std::make_unique<OriginalSlidingIce>();
             const json record = {{"boxes", json::array({raw_box(Vec3(-0.4f, 0, -0.4f), Vec3(0.4f, 0.8f, 0.4f))})}};
             made->apply_settings(json{{"definition", record}});
             // Placed before it joins the scene, so the block is never in the scene at the origin,
             // away from its slab.
             made->set_position(top + Vec3(0, 0.01f, 0));
             scene->add_child(std::move(made));
         }, true},
        {"a snowball", [this](Vec3 top) { scene->add_new_child<FakeSnowball>()->set_global_position(top + Vec3(0, 0.3f, 0)); }, true},
        {"a lying item", [this](Vec3 top) { scene->add_new_child<FakeItem>()->set_global_position(top); }, true},
        {"a held item", [this](Vec3 top) {
             auto* item = scene->add_new_child<FakeItem>();
             item->set_global_position(top);
             // Set right after placing and before the next step, so no step sees the item lying
             // free on the ice.
             item->held_by = wolf;
         }, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slabs and the things put on them stay in the scene from case to case. A new spot 6 m
        // further on for each case (x = 6, 12, up to 36) keeps an earlier sheep or block off the
        // slab under test.
        x += 6.0f;
        OriginalBreakableGround* slab = add_slab(OriginalBreakableGround::THIN_ICE_CLASS, Vec3(x, 0, 0));
        steps(1);
        c.put(Vec3(x, 0.2f, 0));
        // Stops at the first sign of a break, so the checks below see the clip near its start. A
        // case that must not break runs the full ten steps.
        for (int i = 0; i < 10 && !slab->breaking && !slab->broken; ++i) steps(1);
        EXPECT_EQ(slab->breaking || slab->broken, c.breaks);
        if (c.breaks) {
            EXPECT_TRUE(slab->breaking) << "its clip still runs";
            EXPECT_FALSE(slab->collision_enabled()) << "its collision went at once";
            // Longer than the clip, which the crust test below finds to last about 30 steps with
            // the same model.
            steps(40);
            EXPECT_TRUE(slab->broken);
            // The signal is emitted by hand: the slab gets the respawn while the wolf itself goes
            // through no death or respawn.
            wolf->respawned().emit();
            steps(1);
            EXPECT_TRUE(slab->broken) << "thin ice stays broken after a respawn";
            EXPECT_FALSE(slab->collision_enabled());
        }
        // This says something for the cases that left the ice whole: a blast at the slab's own
        // centre must not break it either. For a slab already broken the expected value is simply
        // still true.
        slab->on_blast(slab->global_position());
        EXPECT_EQ(slab->breaking || slab->broken, c.breaks) << "thin ice ignores blasts";
        // The first case leaves the wolf standing on its slab, so it goes back to its waiting
        // place before the next one.
        wolf->set_global_position(Vec3(30, 0.01f, 30));
    }
}

TEST_F(Ground, ACrustIsSolidToTheEndOfItsClipAndWholeAfterARespawn) {
    OriginalBreakableGround* crust = add_slab(OriginalBreakableGround::CRUST_CLASS, Vec3(0));
    add_sheep(Vec3(0, 0.25f, 0));
    // As many steps as thin ice gets in the test above, where a sheep is enough to break it.
    steps(10);
    EXPECT_FALSE(crust->breaking) << "a crust takes no weight test";
    crust->on_blast(Vec3(0, 0, 2));
    ASSERT_TRUE(crust->breaking);
    // The record has a single flag and no place in the clip, so a game saved in the middle of a
    // break loads with the slab already broken.
    EXPECT_EQ(crust->capture_world_state(), (json{{"broken", true}})) << "a slab whose clip runs saves as broken";
    // The two checks bracket the end of the clip: still running after 29 steps, over after 31,
    // which is about 0.5 s at 60 steps a second.
    steps(29);
    EXPECT_TRUE(crust->breaking);
    EXPECT_TRUE(crust->collision_enabled()) << "solid until its clip ends";
    steps(2);
    EXPECT_TRUE(crust->broken);
    EXPECT_FALSE(crust->collision_enabled());
    wolf->respawned().emit();
    steps(1);
    EXPECT_FALSE(crust->broken);
    EXPECT_TRUE(crust->collision_enabled());
}

TEST_F(Ground, TheRestoreIsTheOnlyWayThinIceBecomesWhole) {
    OriginalBreakableGround* slab = add_slab(OriginalBreakableGround::THIN_ICE_CLASS, Vec3(0));
    steps(1);
    slab->break_ground();
    steps(40);
    ASSERT_TRUE(slab->broken);
    // A missing flag, a false one and one of the wrong type all read as not broken. The slab is
    // broken again in each round, because the restore of the round before left it whole.
    for (const json& record : {json::object(), json{{"broken", false}}, json{{"broken", "yes"}}}) {
        slab->break_ground();
        steps(40);
        slab->restore_world_state(record);
        steps(1);
        EXPECT_FALSE(slab->broken) << record.dump();
        EXPECT_TRUE(slab->collision_enabled()) << record.dump();
    }
    // Restoring a broken slab goes straight to the end state: no clip runs, so breaking is false
    // one step later.
    slab->restore_world_state({{"broken", true}});
    steps(1);
    EXPECT_TRUE(slab->broken);
    EXPECT_FALSE(slab->breaking);
    EXPECT_FALSE(slab->collision_enabled());
}

TEST_F(Ground, ASlabWithoutItsModelBreaksInOneStepAndStaysBusyForNothing) {
    auto made = std::make_unique<OriginalBreakableGround>();
    json record = slab_record(OriginalBreakableGround::CRUST_CLASS);
    // Without a directory there is no model and so no clip whose end could finish the break. The
    // break must then end on the next step, or the slab would stay in its breaking state.
    record.erase("directory");
    made->apply_settings({{"definition", record}});
    auto* crust = static_cast<OriginalBreakableGround*>(scene->add_child(std::move(made)));
    steps(1);
    crust->on_blast(Vec3(0));
    steps(1);
    EXPECT_TRUE(crust->broken);
    EXPECT_FALSE(crust->breaking);
}

// A real sheep standing on a sliding block rides it: moved by the block, anchored to it, and let go
// once it is off.
TEST_F(Ground, ASheepOnASlidingBlockRidesItAndIsLetGoOffIt) {
    auto made = std::make_unique<OriginalSlidingIce>();
    // The block's top is at 0.01 + 1.2 = 1.21 m, so the sheep set down at 1.25 m drops 4 cm onto
    // it. With 0x4 as its one property the block accepts a slide along x.
    const json record = {{"boxes", json::array({raw_box(Vec3(-0.6f, 0, -0.6f), Vec3(0.6f, 1.2f, 0.6f))})}, {"props", {{"0x4", 1}}}};
    made->apply_settings(json{{"definition", record}});
    made->set_position(Vec3(0, 0.01f, 0));
    auto* ice = static_cast<OriginalSlidingIce*>(scene->add_child(std::move(made)));
    steps(2);
    woolbane::OriginalSheep* sheep = add_sheep(Vec3(0, 1.25f, 0));
    steps(10);
    ASSERT_TRUE(ice->is_rider(*sheep));
    ASSERT_TRUE(ice->start_slide(Vec3(1, 0, 0)));
    // Both starting points are kept and the distances covered are compared, so it does not matter
    // where on the block the sheep stands.
    const float ice_x = ice->global_position().x, sheep_x = sheep->global_position().x;
    steps(8);
    const float moved = ice->global_position().x - ice_x;
    // More than 0.8 m in 8 steps (0.13 s) is over 6 m/s. A sheep that was left behind would miss
    // the 5 cm tolerance by far.
    EXPECT_GT(moved, 0.8f);
    EXPECT_NEAR(sheep->global_position().x - sheep_x, moved, 0.05f);
    EXPECT_EQ(sheep->moving_anchor.get(), ice);
    // Put down beyond the block's trailing side while the block slides towards +x, so the two
    // cannot meet again during the steps that follow.
    sheep->set_global_position(Vec3(-6, 0.05f, 0));
    steps(3);
    EXPECT_FALSE(sheep->moving_anchor.get()) << "off the block, no longer anchored";
}

// A free sheep inside a fall zone's rectangle and below its height is lost by the fall.
TEST_F(Ground, AFreeSheepBelowAFallZonesHeightIsLost) {
    auto made = std::make_unique<woolbane::OriginalFallZone>();
    // The corners are x and z pairs. Both sheep stand at y = 0.05, below the fall height of 1 m,
    // and one is 2 m short of the edge at x = 8, so the rectangle alone tells them apart.
    made->apply_settings({{"minimum", {8, -2}}, {"maximum", {12, 2}}, {"fall_height", 1.0}});
    scene->add_child(std::move(made));
    woolbane::OriginalSheep* outside = add_sheep(Vec3(6, 0.05f, 0));
    woolbane::OriginalSheep* inside = add_sheep(Vec3(10, 0.05f, 0));
    steps(5);
    EXPECT_TRUE(inside->dead());
    EXPECT_FALSE(outside->dead());
}

// ------------------------------------------------------------------------------------------------
// Buried mines

// A minefield along x from 2 to 6 m (1 m either side of z = 0) with a safe island from 3 to 4 m.
json field_record() {
    // The safe zone is cut out of the field, which leaves danger from x = 2 to 3 and from 4 to 6,
    // for heights from -1 to 2 m.
    return {{"res", 88},
            {"zones", json::array({raw_box(Vec3(2, -1, -1), Vec3(6, 2, 1))})},
            {"safe_zones", json::array({raw_box(Vec3(3, -1, -1), Vec3(4, 2, 1))})}};
}

// Stands in for the level's wolf where the blast's calls are counted.
class CountingPlayer : public Node3D, public woolbane::BlastTarget {
public:
    CountingPlayer() : Node3D("Player") {}
    // Counts calls without looking at the distance, so whether a target is in reach is left to the
    // field.
    void on_blast(const Vec3&) override { ++blasts; }
    int blasts = 0;
};
// A member of the blast targets that offers no hook.
class Hookless : public Node3D {
public:
    // It is in the group but does not derive from BlastTarget. A blast that took each member for a
    // target would go wrong on it.
    Hookless() : Node3D("Hookless") { add_to_group(woolbane::BlastTarget::GROUP); }
};

// Adds no wolf itself: tests that need one place it, and the others run the field without it.
class Mines : public PropWorld {
protected:
    OriginalBuriedMines* add_field() {
        auto made = std::make_unique<OriginalBuriedMines>();
        made->apply_settings({{"definition", field_record()},
                              {"assets", {{"explosion", {{"directory", "assets/models/explosion"}}}}},
                              {"sounds", {{"90", "assets/audio/none.wav"}}}});
        return static_cast<OriginalBuriedMines*>(scene->add_child(std::move(made)));
    }
};

TEST_F(Mines, TheDetectorsDistanceToTheFirstDangerousStretch) {
    OriginalBuriedMines* field = add_field();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vec3 origin, facing;
        float limit, distance;
    };
    // The limit itself does not count as reached. From x = 0 the danger starts at 2 m: a limit of
    // 2 gives infinity, a limit of 3 gives 2. Across the width it starts at z = -1, again 2 m from
    // z = -3, so a limit of 2 misses it and 2.5 finds it.
    const Case cases[] = {
        {"from inside the danger", Vec3(2.5f, 0, 0), Vec3(1, 0, 0), 2.0f, 0.0f},
        {"all safe up to the limit", Vec3(0, 0, 0), Vec3(1, 0, 0), 2.0f, inf},
        {"the danger starts within the limit", Vec3(0, 0, 0), Vec3(1, 0, 0), 3.0f, 2.0f},
        {"past the safe island", Vec3(3.5f, 0, 0), Vec3(1, 0, 0), 2.0f, 0.5f},
        {"back from the safe island", Vec3(3.5f, 0, 0), Vec3(-1, 0, 0), 2.0f, 0.5f},
        {"across the field's width", Vec3(5, 0, -3), Vec3(0, 0, 1), 2.0f, inf},
        {"across it, reaching it", Vec3(5, 0, -3), Vec3(0, 0, 1), 2.5f, 2.0f},
    };
    for (const Case& c : cases) {
        const float d = field->distance_to_hazard(c.origin, c.facing, c.limit);
        // The difference of two infinities is not a number, so a tolerance cannot judge this case
        // and it is tested on its own.
        if (std::isinf(c.distance)) EXPECT_TRUE(std::isinf(d)) << c.what << ": " << d;
        else EXPECT_NEAR(d, c.distance, 1e-4f) << c.what;
    }
    EXPECT_TRUE(field->dangerous(Vec3(2.5f, 0, 0)));
    EXPECT_FALSE(field->dangerous(Vec3(3.5f, 0, 0)));
    // The same x and z are dangerous on the ground, but 2.5 m is above the zone's top at 2 m.
    EXPECT_FALSE(field->dangerous(Vec3(2.5f, 2.5f, 0))) << "the height counts";
}

TEST_F(Mines, TheBlastReachesEachTargetOnceAndSkipsMembersWithoutAHook) {
    auto* player = scene->add_new_child<CountingPlayer>();
    player->add_to_group(woolbane::BlastTarget::GROUP);   // the wolf among the targets as well
    OriginalBuriedMines* field = add_field();
    // Right at the point of the blast, so distance cannot be the reason it is passed over.
    scene->add_new_child<Hookless>()->set_global_position(Vec3(10, 0, 0));
    steps(1);
    player->set_global_position(Vec3(12, 0, 0));
    // The blast is 2 m from the player here and 4 m in the second call, so the reach lies between
    // the two. The point is outside the field's zones: a direct call needs no danger there.
    field->detonate_at(Vec3(10, 0, 0));
    EXPECT_TRUE(field->exploding);
    EXPECT_EQ(player->blasts, 1) << "the wolf in reach is hit once";
    // Ends the first blast, so the second call does not come while the field is still exploding.
    field->reset_field();
    player->set_global_position(Vec3(14, 0, 0));
    field->detonate_at(Vec3(10, 0, 0));
    EXPECT_EQ(player->blasts, 1) << "out of reach, whatever lies near the blast";
}

TEST_F(Mines, AFieldWithoutItsExplosionModelIsDoneInOneStep) {
    auto made = std::make_unique<OriginalBuriedMines>();
    // No assets are given, so there is no explosion clip to wait for and the blast must end on the
    // next step.
    made->apply_settings({{"definition", field_record()}});
    OriginalBuriedMines* field = static_cast<OriginalBuriedMines*>(scene->add_child(std::move(made)));
    steps(1);
    field->detonate_at(Vec3(0, 0, 20));
    ASSERT_TRUE(field->exploding);
    steps(1);
    EXPECT_FALSE(field->exploding);
    // The quiet time starts when the blast ends, not when it begins, and the step that ends it
    // takes nothing off, hence the exact comparison.
    EXPECT_DOUBLE_EQ(field->cooldown, OriginalBuriedMines::COOLDOWN);
}

TEST_F(Mines, AFieldStaysQuiet20sAfterItsClipAndARespawnRearmsIt) {
    add_wolf(Vec3(-10, 0.01f, 0));
    OriginalBuriedMines* field = add_field();
    steps(5);
    field->detonate_at(Vec3(5.5f, 0, 20));   // nobody near
    int clip_steps = 0;
    // The bound of 90 steps lets the test fail on the count below instead of looping for ever if
    // the clip does not end.
    while (field->exploding && clip_steps < 90) {
        steps(1);
        ++clip_steps;
    }
    EXPECT_NEAR(clip_steps, 60, 1) << "the clip lasts 1 s";
    EXPECT_DOUBLE_EQ(field->cooldown, OriginalBuriedMines::COOLDOWN);
    add_sheep(Vec3(5.5f, 0.05f, 0));
    wolf->set_global_position(Vec3(5.5f, 0.01f, 0.8f));
    // Quiet time is 1200 steps. Two for the sheep and 1196 here make 1198, just short of it, and
    // the four steps after that reach 1202, just past it.
    steps(int(20.0 * 60) - 4);   // two of them went to placing the sheep
    EXPECT_FALSE(field->exploding) << "quiet for 20 s with the wolf and a sheep in it";
    steps(4);
    EXPECT_TRUE(field->exploding);
    EXPECT_EQ(wolf->current_state(), WolfState::BLAST_DEATH) << "the wolf first, where it stands";
    // The blast is where the wolf stands, at z = 0.8, and not at the sheep's z = 0, although both
    // are on the danger.
    EXPECT_NEAR(field->global_position().z, 0.8f, 0.05f);
    // Checked without a step in between: the wolf and the field are still in the same place, and a
    // running step could set it off again.
    wolf->respawned().emit();
    EXPECT_FALSE(field->exploding);
    EXPECT_EQ(field->cooldown, 0.0);
}

TEST_F(Mines, AFreeSheepOnTheDangerSetsItOffAndTheSafePathDoesNot) {
    add_wolf(Vec3(-10, 0.01f, 0));
    OriginalBuriedMines* field = add_field();
    steps(5);
    add_sheep(Vec3(3.5f, 0.05f, 0));
    steps(5);
    EXPECT_FALSE(field->exploding) << "on the safe island";
    // Placing a sheep runs steps of its own, so the blast is already under way when the call
    // returns.
    woolbane::OriginalSheep* lost = add_sheep(Vec3(2.5f, 0.05f, 0));
    EXPECT_TRUE(field->exploding);
    EXPECT_TRUE(lost->dead());
    EXPECT_NE(wolf->current_state(), WolfState::BLAST_DEATH) << "the wolf was far away";
}

// ------------------------------------------------------------------------------------------------
// The ice thaw

class Thaw : public PropWorld {
protected:
    void SetUp() override {
        PropWorld::SetUp();
        actor = static_cast<Node3D*>(scene->add_child(woolbane::OriginalCinematicActor::instantiate_model("assets/models/ice_block/worn")));
        solid = scene->add_new_child<StaticBody>("IceBody");
        engine::Transform centre;
        centre.origin = Vec3(0, 1, 0);
        // The box takes half sizes: 1 m each way around y = 1 reaches from the floor to 2 m.
        solid->add_shape(Shape::box(Vec3(1, 1, 1)), centre);   // 2 m high, its base on the floor
        thaw = scene->add_new_child<OriginalIceThaw>();
        // The body must have its box before this call, since the thaw finds there the shape it
        // shrinks. A body without one leaves it inert, as the last test shows.
        thaw->configure(*actor, *solid);
        thaw->thawed.connect(thaw, [this] { ++thaws; });
    }
    void heat(int steps_of_heat, int dryers = 1) {
        for (int i = 0; i < steps_of_heat; ++i) {
            // The dryers all report their heat before the same step, as several of them aimed at
            // one block would.
            for (int d = 0; d < dryers; ++d) thaw->on_heat(DT);
            steps(1);
        }
    }
    Node3D* actor = nullptr;
    StaticBody* solid = nullptr;
    OriginalIceThaw* thaw = nullptr;
    int thaws = 0;
};

TEST_F(Thaw, TwoDryersHeatAsOneAndHeatKeepsItsProgressUntilTheBlockMelts) {
    EXPECT_DOUBLE_EQ(thaw->duration, 2.0);
    // 36 steps are 0.6 s. Counting both dryers would give 1.2 s, so the heat is taken once per
    // step. The box is then at 2 m x (1 - 0.6) = 0.8 m.
    heat(36, 2);
    EXPECT_NEAR(thaw->heat_time, 0.6, 1e-9);
    EXPECT_NEAR(thaw->shape_height(), 0.8f, 1e-4f);
    EXPECT_NEAR(thaw->shape_centre_y() - thaw->shape_height() * 0.5f, 0.0f, 1e-5f) << "it shrinks from the top";
    // Half a second without heat: the block neither freezes back nor goes on melting.
    steps(30);
    EXPECT_NEAR(thaw->heat_time, 0.6, 1e-9);
    EXPECT_FALSE(thaw->melted);
    // 36 + 23 = 59 heated steps, one short of a full second. The next one makes 60 and melts the
    // block, at half the duration checked above.
    heat(23);
    EXPECT_FALSE(thaw->melted);
    heat(1);
    EXPECT_TRUE(thaw->melted);
    EXPECT_EQ(thaws, 1);
    steps(1);
    EXPECT_TRUE(solid->is_shape_disabled(0));
    // The box stops at a smallest height instead of shrinking to nothing. It is the disabling that
    // takes the block out of the way.
    EXPECT_NEAR(thaw->shape_height(), OriginalIceThaw::MIN_HEIGHT, 1e-6f);
    heat(60);
    EXPECT_EQ(thaws, 1) << "thawed once";
    EXPECT_EQ(thaw->capture_state(), (json{{"melted", true}}));
}

TEST_F(Thaw, ARestoreMeltsWithoutTheEventAndAResetFreezesItWhole) {
    // Loading must not count as a new thaw, or whatever listens to the signal would run again for
    // a block that melted before the save.
    thaw->restore_state({{"melted", true}});
    steps(1);
    EXPECT_TRUE(thaw->melted);
    EXPECT_EQ(thaws, 0);
    EXPECT_TRUE(solid->is_shape_disabled(0));
    thaw->reset_frozen();
    steps(1);
    EXPECT_FALSE(thaw->melted);
    EXPECT_FALSE(solid->is_shape_disabled(0));
    EXPECT_NEAR(thaw->shape_height(), 2.0f, 1e-6f);
    // A flag that is not a boolean reads as not melted.
    thaw->restore_state({{"melted", "no"}});
    EXPECT_FALSE(thaw->melted);
}

TEST_F(Thaw, ABodyWithoutABoxLeavesTheThawInert) {
    auto* round = scene->add_new_child<StaticBody>("Round");
    round->add_shape(Shape::sphere(1.0f));
    auto* inert = scene->add_new_child<OriginalIceThaw>();
    // The capture has to exist before the configure call, which is where the warning is given.
    engine::LogCapture log;
    inert->configure(*actor, *round);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_FALSE(inert->configured());
    EXPECT_FALSE(inert->is_in_group(woolbane::ThawTarget::GROUP));
    // 90 steps are 1.5 s of heat, past the one second that melts the proper block. The heat is
    // given by direct calls, so being out of the group is not what protects it here.
    for (int i = 0; i < 90; ++i) {
        inert->on_heat(DT);
        steps(1);
    }
    EXPECT_FALSE(inert->melted);
}

}  // namespace
}  // namespace prop_test
