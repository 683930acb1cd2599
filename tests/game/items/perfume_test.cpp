// The perfume: its reach and strip with and without a fan's wind, the report of the nearest smelling
// sheep, the fan passing that report on, and the cloud of puffs.
#include "engine/core/log.h"
#include "engine/render/sprite3d.h"
#include "lures_fixture.h"

namespace items_test {
namespace {

// Puts a perfume bottle down through the wolf's own use of it, blows on it with a held fan, and
// reads back the bottle's reach, heading, sheep report and puffs. The tests that need both call
// set_down first and switched_on_fan second, so the wolf already stands 2 m behind the bottle,
// facing it, when the wind starts. Time is counted in steps of a sixtieth of a second, so the
// waits are written as seconds times 60 or as plain step counts.
class Perfume : public LureWorld {
protected:
    // A bottle the wolf has set down at its feet, the wolf then stepping 2 m back from it.
    PerfumeItem* set_down() {
        PerfumeItem* bottle = held(place<PerfumeItem>(PerfumeItem::CLASS_ID, "perfume", Vec3(20, 0, 20)));
        EXPECT_TRUE(bottle->use_item(*wolf).success);
        // Using the bottle only starts the setting down; a second and a half of steps lets it
        // finish, after which the bottle is deployed, active and out of the inventory.
        steps(90);
        EXPECT_TRUE(bottle->deployed());
        EXPECT_TRUE(bottle->is_active());
        EXPECT_FALSE(inventory->has_item("perfume"));
        // Stepping back against the facing leaves the bottle 2 m straight ahead, where a fan held
        // by the wolf blows on it.
        wolf->set_global_position(bottle->global_position() - facing() * 2.0f + Vec3(0, 0.01f, 0));
        steps(2);
        return bottle;
    }
    FanItem* switched_on_fan() {
        FanItem* fan = held(place<FanItem>(FanItem::CLASS_ID, "fan", Vec3(-20, 0, 20), {{"original_scene", ""}}));
        EXPECT_TRUE(fan->use_item(*wolf).success);
        return fan;
    }
    Vec3 facing() const {
        Vec3 f = wolf->item_facing();
        // Flattened before normalizing, so that the result is a horizontal unit vector and
        // products with it read as metres downwind. A facing straight up or down would leave
        // nothing to normalize.
        f.y = 0.0f;
        return glm::normalize(f);
    }
    // Something a sheep-like distance from the bottle that reports itself.
    Node3D* smeller(PerfumeItem* bottle, float distance) {
        auto* node = scene->add_new_child<Node3D>("Smeller");
        // Placed on the -Z side, the one an unblown bottle reaches.
        node->set_global_position(bottle->global_position() + Vec3(0, 0, -distance));
        return node;
    }
    // The distance whose proximity is `value` for a reach.
    static float distance_for(int value, float reach) { return (float(value) + 0.5f) * reach / 65535.0f; }
};

TEST_F(Perfume, UnblownItReachesNineTenthsOfAMetreTowardsMinusZ) {
    PerfumeItem* bottle = place<PerfumeItem>(PerfumeItem::CLASS_ID, "lying", Vec3(5, 0, 5));
    steps(1);
    EXPECT_FALSE(bottle->can_smell_from(bottle->global_position() + Vec3(0, 0, -0.5f))) << "not set down";
    // An empty optional does not equal 0.0f, so this also requires that a strength is present.
    EXPECT_EQ(bottle->scent_strength(), 0.0f);
    bottle = set_down();
    const Vec3 at = bottle->global_position();
    EXPECT_FLOAT_EQ(*bottle->scent_strength(), 0.9f);
    EXPECT_TRUE(bottle->can_smell_from(at + Vec3(0, 0, -0.89f)));
    EXPECT_FALSE(bottle->can_smell_from(at + Vec3(0, 0, -0.91f)));
    EXPECT_FALSE(bottle->can_smell_from(at + Vec3(0, 0, 0.5f))) << "upwind";
    EXPECT_TRUE(bottle->is_in_group(woolbane::FanTarget::GROUP));
}

TEST_F(Perfume, AFansWindStretchesTheReachToAboutTwentyOneMetresAndItShrinksAgainAfter) {
    PerfumeItem* bottle = set_down();
    FanItem* fan = switched_on_fan();
    // 267 steps plus 30 make 297. From 0.9 m to 20.9 m in 4.4443 s is 4.5 m for each second of
    // wind; without a cap, 297 steps would reach about 23.2 m.
    steps(int(std::ceil(4.4443 * 60)) + 30);   // longer than the most wind counts
    EXPECT_NEAR(*bottle->scent_strength(), 20.9f, 0.01f);
    EXPECT_NEAR(glm::length(bottle->blow_heading() - facing()), 0.0f, 1e-3f);
    EXPECT_TRUE(bottle->wind_this_frame());
    ASSERT_TRUE(fan->use_item(*wolf).success);   // off
    steps(120);
    // Two seconds without wind take back 9 m at the same 4.5 m a second. One step is worth 0.075
    // m, so the tolerance notices a single step too many or too few.
    EXPECT_NEAR(*bottle->scent_strength(), 11.9f, 0.02f);
    EXPECT_FALSE(bottle->wind_this_frame());
    EXPECT_NEAR(glm::length(bottle->blow_heading() - facing()), 0.0f, 1e-3f) << "the heading stays";
    // Taken back, it forgets the wind.
    bottle->store();
    EXPECT_FLOAT_EQ(bottle->blow_time(), 0.0f);
    // Zero and not the unblown 0.9 m, because a stored bottle is no longer set down.
    EXPECT_EQ(bottle->scent_strength(), 0.0f);
}

TEST_F(Perfume, AFullyBlownBottleIsSmelledInAStripTwoMetresEachSideDownwind) {
    PerfumeItem* bottle = set_down();
    switched_on_fan();
    steps(300);
    // r is h turned a quarter turn in the ground plane, also of unit length: for h = (0, 0, 1) it
    // is (-1, 0, 0), so the first point lies 1.9 m to -x and 10 m to +z of the bottle.
    const Vec3 at = bottle->global_position(), h = facing(), r(-h.z, 0.0f, h.x);
    struct Case {
        const char* name;
        Vec3 point;
        bool smells;
    };
    const std::vector<Case> cases = {
        {"10 m downwind, 1.9 m off", at + h * 10.0f + r * 1.9f, true},
        {"10 m downwind, 1.9 m off the other side", at + h * 10.0f - r * 1.9f, true},
        {"10 m downwind, 2.1 m off", at + h * 10.0f + r * 2.1f, false},
        {"0.1 m upwind", at - h * 0.1f, false},
        {"20.8 m downwind", at + h * 20.8f, true},
        {"21 m downwind", at + h * 21.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(bottle->can_smell_from(c.point), c.smells) << c.name;
}

TEST_F(Perfume, TheReportKeepsTheNearestSmellingSheepAndForgetsOneAfterHalfASecond) {
    PerfumeItem* bottle = set_down();
    const float reach = *bottle->scent_strength();
    // With the 0.9 m reach these stand about 0.41, 0.27 and 0.55 m away, all within it. Creating
    // them reports nothing; each report is made by hand below.
    Node3D* at30 = smeller(bottle, distance_for(30000, reach));
    Node3D* at20 = smeller(bottle, distance_for(20000, reach));
    Node3D* at40 = smeller(bottle, distance_for(40000, reach));
    EXPECT_FALSE(bottle->detection_report().has_value());
    bottle->report_sheep(*at30);
    ASSERT_TRUE(bottle->detection_report().has_value());
    EXPECT_EQ(bottle->detection_report()->value, 30000);
    EXPECT_TRUE(bottle->detection_report()->sheep);
    bottle->report_sheep(*at40);
    EXPECT_EQ(bottle->detection_report()->value, 30000) << "a farther sheep waits";
    bottle->report_sheep(*at20);
    EXPECT_EQ(bottle->detection_report()->value, 20000) << "a nearer one at once";
    steps(29);
    // Refused, as the 20000 is only 29 steps old. The refusal must not renew that age, or the same
    // call one step later would be refused too.
    bottle->report_sheep(*at40);
    EXPECT_EQ(bottle->detection_report()->value, 20000);
    steps(1);
    bottle->report_sheep(*at40);
    EXPECT_EQ(bottle->detection_report()->value, 40000) << "half a second old";
    // The count runs from the 40000 just accepted; 31 steps take it past the half second with no
    // new report.
    steps(31);
    EXPECT_FALSE(bottle->detection_report().has_value()) << "not renewed";
}

TEST_F(Perfume, TheFanPassesOnTheReportOfAPerfumeInItsCone) {
    PerfumeItem* bottle = set_down();
    FanItem* fan = switched_on_fan();
    steps(2);
    Node3D* sheep = smeller(bottle, distance_for(12345, 0.9f));
    bottle->report_sheep(*sheep);
    // Read from the bottle and not written as 12345: the fan has been blowing, so the reach need
    // not be 0.9 m any more.
    const int expected = bottle->detection_report()->value;
    ASSERT_TRUE(fan->detection_report().has_value());
    EXPECT_EQ(fan->detection_report()->value, expected);
    wolf->set_skeleton_yaw(wolf->skeleton_yaw() + 3.14159f);   // turned away
    steps(1);
    // Reported afresh after the turn, so the bottle has a current report and the fan's empty one
    // comes from the turning away, not from age.
    bottle->report_sheep(*sheep);
    EXPECT_FALSE(fan->detection_report().has_value());
}

TEST_F(Perfume, ThirtyTwoPuffsRiseAndOnlyThoseHighEnoughDriftWithTheWind) {
    PerfumeItem* bottle = set_down();
    OriginalPerfumeScent* cloud = bottle->scent();
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->frames().size(), 2u);
    switched_on_fan();
    cloud->clear();   // from the moment the wind blows
    const Vec3 at = bottle->global_position();
    auto first_puff = [&]() -> engine::Sprite3D* { return cloud->puffs()[0].sprite; };
    steps(int(std::ceil(OriginalPerfumeScent::PERIOD * 60)) + 1);
    ASSERT_EQ(cloud->live_count(), 1);
    // Still below the wind for its first two thirds of a second.
    steps(30);
    Vec3 d = first_puff()->global_position() - at;
    // Only the horizontal offset counts, since the puff is rising. The factor 1.5 is just above
    // the square root of 2, so a puff born a full spread off on both x and z still passes.
    EXPECT_LE(std::hypot(d.x, d.z), OriginalPerfumeScent::BIRTH_SPREAD * 1.5f);
    // Risen into the wind, it drifts off downwind.
    steps(300);
    d = first_puff()->global_position() - at;
    EXPECT_GT(glm::dot(Vec3(d.x, 0, d.z), facing()), 3.0f);
    int most = 0;
    for (int i = 0; i < 400; ++i) {
        steps(1);
        // The peak is taken over every step, so even one step with more puffs than the limit would
        // show.
        most = std::max(most, cloud->live_count());
    }
    EXPECT_EQ(most, OriginalPerfumeScent::PUFFS);
    bottle->store();
    steps(1);
    EXPECT_EQ(cloud->live_count(), 0);
    // The sprite can still be asked after the count drops to zero: puffs are hidden, not
    // destroyed.
    EXPECT_FALSE(first_puff()->visible());
}

TEST_F(Perfume, AnEmptyOrMissingPuffListShowsNoPuffsAndWarnsOnce) {
    for (const char* source : {R"({"frames": []})", R"({"pictures": ["assets/effects/perfume/puff_0.png"]})"}) {
        SCOPED_TRACE(source);
        // The unnamed stream closes at the end of this statement, so the file is fully written
        // before init runs on the next line.
        std::ofstream(content_.path() + "/" + OriginalPerfumeScent::SOURCE_FILE) << source;
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        // A new capture in each pass, begun before the bottle is made, counts the warnings of this
        // source alone, including any given at creation.
        engine::LogCapture log;
        PerfumeItem* bottle = place<PerfumeItem>(PerfumeItem::CLASS_ID, "empty", Vec3(5, 0, 5));
        steps(1);
        bottle->set_active(true);
        bottle->set_deployed(true);
        // Two seconds of an active bottle, so a warning repeated with each step or puff would push
        // the count above one.
        steps(120);
        EXPECT_EQ(bottle->scent()->live_count(), 0);
        int warnings = 0;
        for (const auto& line : log.lines())
            if (line.text.find(OriginalPerfumeScent::SOURCE_FILE) != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, 1);
        bottle->queue_free();
        steps(1);
    }
}

}  // namespace
}  // namespace items_test
