// The items' shared formulas and the catalogue of item classes.
#include <gtest/gtest.h>

#include "items/dynamite_item.h"
#include "items/game_item.h"
#include "items/item_catalog.h"
#include "items/item_rules.h"

namespace {

using engine::Vec3;
using woolbane::ItemCatalog;
using woolbane::ItemRules;

// The pull is zero inside 0.6 m, strongest at 0.6 m and gone from 4 m on. The middle value fits a
// squared fall-off: 6 * ((4 - 2) / 3.4)^2 = 2.076.
TEST(ItemRules, MagnetPullsOnlyBetweenItsInnerAndOuterReach) {
    struct Case {
        float distance, strength;
    };
    for (const Case c : {Case{0.5f, 0.0f}, Case{0.6f, 6.0f}, Case{2.0f, 2.076f}, Case{4.0f, 0.0f}, Case{4.1f, 0.0f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(ItemRules::magnet_strength(c.distance), c.strength, 1e-3f);
    }
}

// The radius is horizontal: 3.9 m ahead and 2.9 m up is 4.86 m in a straight line, yet inside. The
// angles 0.61 and 0.65 rad, about 35 and 37 degrees, bracket the cone's edge. Straight above or at
// the fan there is no sideways direction to compare, so the forward vector does not matter, even
// when it is zero.
TEST(ItemRules, FanConeReachesUpAheadButNotBelowOrBesideOrPastItsRadius) {
    const Vec3 origin(1, 0, 1), ahead(0, 0, 1);
    struct Case {
        const char* name;
        Vec3 offset;
        Vec3 forward;
        bool inside;
    };
    for (const Case& c : {Case{"3.9 m ahead, 2.9 m up", {0, 2.9f, 3.9f}, ahead, true},
                          Case{"1.1 m below", {0, -1.1f, 2.0f}, ahead, false},
                          Case{"3.1 m up", {0, 3.1f, 2.0f}, ahead, false},
                          Case{"4.1 m ahead", {0, 0, 4.1f}, ahead, false},
                          Case{"at the fan, pointing nowhere", {0, 0.5f, 0}, Vec3(0), true},
                          Case{"at the fan, pointing back", {0, 0, 0}, -ahead, true},
                          Case{"35 degrees aside", {std::sin(0.61f) * 2, 0, std::cos(0.61f) * 2}, ahead, true},
                          Case{"37 degrees aside", {std::sin(0.65f) * 2, 0, std::cos(0.65f) * 2}, ahead, false},
                          Case{"behind", {0, 0, -2}, ahead, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ItemRules::in_fan_cone(origin, c.forward, origin + c.offset), c.inside);
    }
}

// Launch speed halves at half its time, and is exactly zero by 1.0. Blowing adds one per second,
// so 1.0 becomes 1.5 in half a second, and the result is held between zero and its maximum. Fuel
// drains in both modes, at two per second with the flag set and one without, and stops at zero.
TEST(ItemRules, LaunchPerfumeAndFuelFollowTheirTimes) {
    EXPECT_NEAR(ItemRules::rocket_launch_velocity(0.0f), 24.404f, 1e-3f);
    EXPECT_NEAR(ItemRules::rocket_launch_velocity(ItemRules::ROCKET_LAUNCH_TIME * 0.5f), 12.202f, 1e-3f);
    EXPECT_EQ(ItemRules::rocket_launch_velocity(1.0f), 0.0f);
    EXPECT_NEAR(ItemRules::perfume_blow_step(1.0f, true, 0.5), 1.5f, 1e-6f);
    EXPECT_EQ(ItemRules::perfume_blow_step(0.2f, false, 0.5), 0.0f);
    EXPECT_EQ(ItemRules::perfume_blow_step(4.4f, true, 1.0), ItemRules::PERFUME_BLOW_MAX);
    EXPECT_NEAR(ItemRules::perfume_distance(10.0f), 19.9995f, 1e-3f);
    EXPECT_NEAR(ItemRules::rocket_fuel_step(1.0f, true, 0.25), 0.5f, 1e-6f);
    EXPECT_NEAR(ItemRules::rocket_fuel_step(1.0f, false, 0.25), 0.75f, 1e-6f);
    EXPECT_EQ(ItemRules::rocket_fuel_step(0.1f, true, 1.0), 0.0f);
}

// A class missing from the table gives null, so callers must check before use. A created item has
// no parent and belongs to the caller until it is added to a scene; its id is empty unless one is
// passed.
TEST(ItemCatalog, CreatesUnattachedItemsOfTheTabledClassesOnly) {
    EXPECT_EQ(ItemCatalog::create_item(5), nullptr);
    EXPECT_EQ(ItemCatalog::create_item(58), nullptr);   // the hair dryer is made by the level build itself
    const auto flute = ItemCatalog::create_item(41, "lvl_02:7");
    ASSERT_NE(flute, nullptr);
    EXPECT_EQ(flute->class_id(), 41);
    EXPECT_EQ(flute->item_id(), "lvl_02:7");
    EXPECT_EQ(flute->parent(), nullptr);
    const auto stick = ItemCatalog::create_item(2);
    EXPECT_NE(dynamic_cast<woolbane::DynamiteItem*>(stick.get()), nullptr);
    EXPECT_EQ(stick->class_id(), 2);
    EXPECT_EQ(stick->item_id(), "");
    for (const auto& entry : ItemCatalog::CLASSES) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(ItemCatalog::create_item(entry.class_id)->class_id(), entry.class_id);
    }
}

}  // namespace
