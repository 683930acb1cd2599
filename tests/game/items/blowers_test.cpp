// The fan, the hair dryer and the magnet: what the fan's cone reaches (a raft the wolf rides is blown
// wherever it lies), its start sound once per switching on, the dryer's blast that starts at the paw,
// and the magnet's first four targets, its pull by distance, and an anchored target pulling the wolf.
#include "contracts/magnetic_target.h"
#include "contracts/thaw_target.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "lures_fixture.h"
#include "mechanics/original_ice_thaw.h"

namespace items_test {
namespace {

// A fan target not built yet (a bush, a raft) that counts the wind it gets.
class FakeFanTarget : public Node3D, public woolbane::FanTarget {
public:
    explicit FakeFanTarget(std::string name, bool ridden = false) : Node3D(std::move(name)), ridden_(ridden) {
        add_to_group(woolbane::FanTarget::GROUP);
    }
    // The time step is ignored, so the count is the number of calls, and the wind is that of the
    // latest call.
    void on_fan_blow(const Vec3& direction, double) override {
        ++blows;
        wind = direction;
    }
    // A ridden target accepts wind wherever it lies: the position is not looked at, just that
    // there is a holder.
    bool receives_fan_from(const engine::Node* holder, const Vec3&) const override { return ridden_ && holder; }
    int blows = 0;
    Vec3 wind{0.0f};

private:
    bool ridden_;
};

// An ice block, not built yet, that counts its heat.
class FakeIce : public Node3D, public woolbane::ThawTarget {
public:
    explicit FakeIce(std::string name) : Node3D(std::move(name)) { add_to_group(woolbane::ThawTarget::GROUP); }
    // Sums the time steps, so the total is the seconds spent in the blast.
    void on_heat(double delta) override { heat += delta; }
    double heat = 0.0;
};

// A magnetic object that records what the magnet does to it.
class FakeMetal : public Node3D, public woolbane::MagneticTarget {
public:
    explicit FakeMetal(std::string name) : Node3D(std::move(name)) { add_to_group(woolbane::MagneticTarget::GROUP); }
    // Agrees to every magnet, so which targets get pulled depends on the magnet's own range, order
    // and limit.
    bool magnet_query(const engine::Node&) const override { return true; }
    void magnet_pull(const engine::Node&, float f, double) override {
        ++pulls;
        force = f;
    }
    void magnet_contact(const engine::Node&) override { ++contacts; }
    void magnet_release(const engine::Node&) override { ++releases; }
    int pulls = 0, contacts = 0, releases = 0;
    // Starts at -1 so that a target that was never pulled cannot pass for one pulled with force 0.
    float force = -1.0f;
};

class Blowers : public LureWorld {
protected:
    FanItem* fan() { return held(place<FanItem>(FanItem::CLASS_ID, "fan", Vec3(-20, 0, 20), {{"original_scene", ""}})); }
    // Returns the node it placed, so creating, placing and storing fit in one expression.
    template <typename T>
    T* add_at(T* node, Vec3 at) {
        node->set_global_position(at);
        return node;
    }
    // Gives "" when there is no player, when it is not playing or when it has no stream, so the
    // tests read "" as silence.
    std::string sound_path(GameItem* item) {
        engine::AudioPlayer3D* player = item->sound();
        return player && player->is_playing() && player->stream() ? player->stream()->path() : "";
    }
};

TEST_F(Blowers, TheFanBlowsWhatLiesInItsConeAndARaftTheWolfRides) {
    FanItem* item = fan();
    struct Case {
        const char* name;
        float forward, up, right;
        bool ridden;
        bool blown;
    };
    // The rows sit close on both sides of the limits: 3.9 and 4.1 m ahead, 35 and 40 degrees aside
    // (0.611 and 0.698 radians). The first target is about 4.9 m away in a straight line and is
    // still blown, so height does not count towards the 4 m reach.
    const std::vector<Case> cases = {
        {"3.9 m ahead, 2.9 m above", 3.9f, 2.9f, 0.0f, false, true},
        {"1 m ahead, 1.1 m below the feet", 1.0f, -1.1f, 0.0f, false, false},
        {"4.1 m ahead", 4.1f, 0.0f, 0.0f, false, false},
        {"3 m ahead, 40 degrees aside", 3.0f * std::cos(0.698f), 0.0f, 3.0f * std::sin(0.698f), false, false},
        {"3 m ahead, 35 degrees aside", 3.0f * std::cos(0.611f), 0.0f, 3.0f * std::sin(0.611f), false, true},
        {"a ridden raft 6 m behind", -6.0f, 0.0f, 0.0f, true, true},
        {"a raft nobody rides, behind", -6.0f, 0.0f, 0.0f, false, false},
    };
    std::vector<FakeFanTarget*> targets;
    for (const Case& c : cases) {
        auto* t = static_cast<FakeFanTarget*>(scene->add_child(std::make_unique<FakeFanTarget>("Target", c.ridden)));
        targets.push_back(add_at(t, ahead(c.forward, c.up, c.right)));
    }
    steps(1);
    for (FakeFanTarget* t : targets) EXPECT_EQ(t->blows, 0) << "switched off";
    ASSERT_TRUE(item->use_item(*wolf).success);
    steps(10);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // One blow per step: ten steps give 10, not 9 or 11, and a target outside gets none.
        EXPECT_EQ(targets[i]->blows, cases[i].blown ? 10 : 0);
        if (cases[i].blown) {
            // The wind is the wolf's facing, not the line from wolf to target, so the target 35
            // degrees aside and the raft behind get the same vector.
            EXPECT_NEAR(glm::length(targets[i]->wind - wolf->item_facing()), 0.0f, 1e-3f);
        }
    }
    // Put away, it stops.
    item->store();
    EXPECT_FALSE(item->is_active());
    steps(5);
    EXPECT_EQ(targets[0]->blows, 10);
}

TEST_F(Blowers, TheStartSoundPlaysOncePerSwitchingOnAndTheLoopFollowsIt) {
    FanItem* item = fan();
    ASSERT_TRUE(item->use_item(*wolf).success);
    steps(1);
    EXPECT_EQ(sound_path(item), FanItem::START_SOUND);
    // The start sound lasts half a second; then the loop, and no second start.
    int starts = 0;
    // Starting from the start sound keeps its first playing from being counted. A start counts
    // just when the sound changes to it from something else.
    std::string last = FanItem::START_SOUND;
    // At 60 steps a second this is two seconds, long enough for a wrongly repeated start sound to
    // show.
    for (int i = 0; i < 120; ++i) {
        steps(1);
        const std::string now = sound_path(item);
        if (now == FanItem::START_SOUND && last != FanItem::START_SOUND) ++starts;
        last = now;
    }
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(sound_path(item), FanItem::LOOP_SOUND);
    // The same call switches on and off, and reports success both ways.
    ASSERT_TRUE(item->use_item(*wolf).success);   // off
    EXPECT_EQ(sound_path(item), "");
    // Switching off must clear this flag, or the next switching on would go straight to the loop.
    EXPECT_FALSE(item->start_played());
    ASSERT_TRUE(item->use_item(*wolf).success);   // on again
    steps(1);
    EXPECT_EQ(sound_path(item), FanItem::START_SOUND);
    // A fan lying in the world is never switched on.
    item->store();
    item->restore();
    EXPECT_FALSE(item->use_item(*wolf).success);
}

TEST_F(Blowers, TheDryersBlastStartsAtThePawAndReachesPastTheFansCone) {
    // Built by hand so that the level is set before the dryer enters the scene; the sound path
    // expected below contains that level.
    auto made = std::make_unique<HairDryerItem>();
    made->set_item_id("dryer");
    made->source_level = "lvl_02";
    made->native_text_list = 59;
    auto* dryer = held(static_cast<HairDryerItem*>(scene->add_child(std::move(made))));
    // At 4.1 m ahead, a distance the fan does not reach.
    FakeIce* near_ice = add_at(scene->add_new_child<FakeIce>("Ice"), ahead(4.1f, 0.85f));
    // Nearer than the other block, but 1 m ahead and 3 m aside is about 72 degrees off the facing,
    // so it must stay cold.
    FakeIce* side_ice = add_at(scene->add_new_child<FakeIce>("SideIce"), ahead(1.0f, 0.5f, 3.0f));
    const Vec3 point = near_ice->global_position();
    EXPECT_FALSE(dryer->heats_point(point)) << "switched off";
    ASSERT_TRUE(dryer->use_item(*wolf).success);
    steps(1);
    EXPECT_TRUE(dryer->heats_point(point));
    // The same point fails the fan's rule, which measures from the wolf's own position.
    EXPECT_FALSE(ItemRules::in_fan_cone(wolf->global_position(), wolf->item_facing(), point));
    // With the step above this makes 60, so the heat adds up to one second. The tolerance covers
    // the rounding of 60 additions.
    steps(59);
    EXPECT_NEAR(near_ice->heat, 1.0, 1e-6);
    EXPECT_DOUBLE_EQ(side_ice->heat, 0.0);
    EXPECT_EQ(sound_path(dryer), "assets/levels/lvl_02/audio/283.wav");
    // A cinematic takes the wolf's controls: the dryer goes off.
    wolf->set_cinematic_controls_locked(true);
    // The dryer gets one step to notice the lock before it is checked.
    steps(1);
    EXPECT_FALSE(dryer->is_active());
    EXPECT_EQ(sound_path(dryer), "");
    wolf->set_cinematic_controls_locked(false);
}

TEST_F(Blowers, TheDryerMeltsRealIceInASecondAndItThawsOnce) {
    auto made = std::make_unique<HairDryerItem>();
    made->set_item_id("dryer");
    made->source_level = "lvl_02";
    auto* dryer = held(static_cast<HairDryerItem*>(scene->add_child(std::move(made))));
    // The model is the one node placed in the blast; the body and the thaw node are given no
    // position here.
    auto* model = add_at(scene->add_new_child<Node3D>("IceModel"), ahead(3.0f, 0.85f));
    auto* body = scene->add_new_child<engine::StaticBody>("IceBody");
    body->add_shape(engine::Shape::box(Vec3(0.5f)));
    auto* thaw = scene->add_new_child<woolbane::OriginalIceThaw>();
    thaw->configure(*model, *body);
    int thaws = 0;
    thaw->thawed.connect(thaw, [&] { ++thaws; });
    ASSERT_TRUE(dryer->use_item(*wolf).success);
    // Half a second of heat, which must not be enough.
    steps(30);
    EXPECT_FALSE(thaw->melted);
    // 62 steps in all, two more than a second: room for rounding, and for a second thaw signal to
    // show if one came.
    steps(32);
    EXPECT_TRUE(thaw->melted);
    EXPECT_EQ(thaws, 1);
    // The ice stops blocking by having its shape disabled; the body itself stays.
    EXPECT_TRUE(body->is_shape_disabled(0));
}

TEST_F(Blowers, TheMagnetPullsTheFirstFourInGroupOrderByDistance) {
    MagnetItem* magnet = held(place<MagnetItem>(MagnetItem::CLASS_ID, "magnet", Vec3(20, 0, 20)));
    // A held magnet works at once, with no use call.
    EXPECT_TRUE(magnet->is_active());
    const Vec3 hand = magnet->global_position();
    // Six within 4 m; the last two in group order are the closest.
    const std::vector<float> distances = {3.5f, 0.6f, 2.0f, 0.55f, 0.3f, 1.0f};
    std::vector<FakeMetal*> metal;
    // The order of adding is the group order that the checks below rely on, so the index tells
    // which targets come first.
    for (size_t i = 0; i < distances.size(); ++i)
        metal.push_back(add_at(scene->add_new_child<FakeMetal>("Metal" + std::to_string(i)), hand + Vec3(distances[i], 0, 0)));
    FakeMetal* far = add_at(scene->add_new_child<FakeMetal>("Far"), hand + Vec3(0, 0, 4.1f));
    steps(1);
    for (size_t i = 0; i < metal.size(); ++i) {
        SCOPED_TRACE(metal[i]->name());
        // Index 4 is the closest at 0.3 m and still gets nothing, since four targets come before
        // it in the group.
        EXPECT_EQ(metal[i]->pulls, i < 4 ? 1 : 0);
    }
    EXPECT_EQ(far->pulls, 0);
    EXPECT_NEAR(metal[1]->force, 6.0f, 1e-3f) << "at 0.6 m";
    // The target at 0.55 m is still pulled, as its count shows, but with force 0. Contact covers
    // both it and the one at exactly 0.6 m, which also gets the full 6.
    EXPECT_FLOAT_EQ(metal[3]->force, 0.0f) << "closer than 0.6 m";
    EXPECT_NEAR(metal[0]->force, ItemRules::magnet_strength(3.5f), 1e-4f);
    EXPECT_EQ(metal[1]->contacts, 1);
    EXPECT_EQ(metal[3]->contacts, 1);
    EXPECT_EQ(metal[0]->contacts, 0);
    EXPECT_EQ(magnet->caught().size(), 4u);
    // One moves away: it is let go; put away, the magnet lets go of the rest.
    metal[2]->set_global_position(hand + Vec3(0, 0, -9));
    // One step does both: it lets go of the target now 9 m away and gives its place to index 4.
    steps(1);
    EXPECT_EQ(metal[2]->releases, 1);
    EXPECT_EQ(metal[4]->pulls, 1) << "the next in order takes its place";
    magnet->store();
    // Index 2 was let go earlier and index 5 was never caught, so these four are what the magnet
    // still held.
    for (size_t i : {0u, 1u, 3u, 4u}) EXPECT_EQ(metal[i]->releases, 1) << i;
}

TEST_F(Blowers, RealMetalIsPulledAndBlownButAnAnchoredPieceNeverMovesAndPullsTheWolf) {
    auto box = [&](const char* name, Vec3 at, bool anchored) {
        auto made = std::make_unique<MagneticItemTarget>(name);
        made->add_shape(engine::Shape::box(Vec3(0.2f)));
        made->set_mass(3.0f);
        // Without gravity, the speeds measured below come from the pull or the wind alone.
        made->set_gravity_scale(0.0f);
        made->anchored = anchored;
        auto* body = static_cast<MagneticItemTarget*>(scene->add_child(std::move(made)));
        body->set_global_position(at);
        return body;
    };
    MagneticItemTarget* loose = box("Loose", ahead(6.0f, 3.0f), false);
    steps(1);
    // 0.6 m from a magnet source: 6 m/s² for one step.
    auto* source = scene->add_new_child<Node3D>("Source");
    source->set_global_position(loose->global_position() + Vec3(0.6f, 0, 0));
    loose->magnet_pull(*source, ItemRules::magnet_strength(0.6f), STEP);
    // The strength acts as an acceleration: 6 * 1/60 gives 0.1 m/s. Divided by the mass of 3 it
    // would give a third of that.
    EXPECT_NEAR(loose->linear_velocity().x, 6.0f * STEP, 1e-4f);
    // Back to rest, so that the wind is measured without the speed left by the pull.
    loose->set_linear_velocity(Vec3(0.0f));
    loose->on_fan_blow(Vec3(0, 0, 1), STEP);
    EXPECT_NEAR(loose->linear_velocity().z, 4.0f * STEP, 1e-4f);
    loose->set_linear_velocity(Vec3(0.0f));
    loose->magnetic_response = 0.0f;
    EXPECT_FALSE(loose->magnet_query(*source));

    MagnetItem* magnet = held(place<MagnetItem>(MagnetItem::CLASS_ID, "magnet", Vec3(20, 0, 20)));
    // 1 m from the magnet: within its 4 m range but beyond the 0.6 m of contact, where the pull
    // drops to 0.
    MagneticItemTarget* anchor = box("Anchor", magnet->global_position() + wolf->item_facing() * 1.0f, true);
    const Vec3 anchor_at = anchor->global_position();
    const Vec3 start = wolf->global_position();
    steps(60);
    EXPECT_NEAR(glm::length(anchor->global_position() - anchor_at), 0.0f, 1e-4f);
    const Vec3 moved = wolf->global_position() - start;
    // Height is left out, so settling on the ground does not count. The dot product with the unit
    // direction measures the way made towards the piece: 0.05 m straight at it gives 0.05, and a
    // sideways slide gives 0.
    EXPECT_GT(glm::dot(Vec3(moved.x, 0, moved.z), glm::normalize(Vec3(anchor_at.x - start.x, 0, anchor_at.z - start.z))), 0.03f)
        << "the wolf slides towards the anchored piece";
}

}  // namespace
}  // namespace items_test
