// The elastic band's rules that need no world: the tension rule in whole centimetres, and the store of
// saved tunings with its sections, native values and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/io/settings_file.h"
#include "engine/io/user_data.h"
#include "items/elastic_tuning_settings.h"
#include "items/original_elastic_controller.h"
#include "items/original_elastic_item.h"
#include "support/test_paths.h"

namespace {

using engine::Vec3;
using woolbane::ElasticTuningSettings;
using woolbane::OriginalElasticController;
using woolbane::OriginalElasticItem;
using woolbane::TuningRecord;

constexpr double DT = 1.0 / 60.0;

struct TensionCase {
    const char* name;
    bool one;
    Vec3 amount;
    Vec3 velocity;
    double threshold;
    Vec3 step;
    bool over;
    double tension;
};

// Lengths in metres; 11.5 m the limit, 5.75 m the start of the spring. With one anchor the tension
// is not capped.
const TensionCase TENSION_CASES[] = {
    // 8 m strung: (8 - 5.75) / 5.75 and a pull of 3 cm.
    {"strung_eight_metres", false, {8, 0, 0}, {0, 0, 0}, 1.0, {-0.03f, 0, 0}, false, 2.25 / 5.75},
    // 8.03 m is 802.999... cm in binary; counted as 803.
    {"whole_centimetres", false, {8.03f, 0, 0}, {0, 0, 0}, 1.0, {-0.03f, 0, 0}, false, 2.28 / 5.75},
    // At the limit the spring pulls (9 cm) but nothing recoils.
    {"one_at_the_limit", true, {11.5f, 0, 0}, {0, 0, 0}, 1.0, {-0.09f, 0, 0}, false, 1.0},
    // 1 cm beyond, walking on outward at 5 m/s: 11.5 × 0.2 / 5 back toward the anchor.
    {"one_just_beyond", true, {11.51f, 0, 0}, {5, 0, 0}, 1.0, {-0.46f, 0, 0}, true, 5.84 / 5.75},
    // Still, far beyond: back to the limit, not 11.5 × 0.2 / 0.01 = 230 m.
    {"one_still_far_beyond", true, {20, 0, 0}, {0, 0, 0}, 1.0, {-8.5f, 0, 0}, true, 14.25 / 5.75},
    // Strung over the limit: no horizontal step, the vertical one stays, full tension.
    {"strung_over", false, {12, 0, 0}, {3, -1.2f, 0}, 1.0, {0, -0.02f, 0}, true, 1.0},
    {"threshold_snaps", false, {11.04f, 0, 0}, {0, 0, 0}, 0.9, {-0.08f, 0, 0}, false, 1.0},
    {"below_threshold", false, {10.63f, 0, 0}, {0, 0, 0}, 0.9, {-0.07f, 0, 0}, false, 4.88 / 5.75},
    // Below 6 m/s the pull follows the stretch, from 6 m/s the speed.
    {"spring_below_six", false, {8, 0, 0}, {5.9f, 0, 0}, 1.0, {0.06f, 0, 0}, false, 2.34 / 5.75},
    {"spring_follows_speed", false, {8, 0, 0}, {7, 0, 0}, 1.0, {0.07f, 0, 0}, false, 2.36 / 5.75},
    // Slow axes: below 0.6 m/s an axis does not move in a 1/60 s step; 0.6 m/s moves 1 cm.
    {"slow_axes", true, {1, 0, 0}, {0.59f, 0, 0.6f}, 1.0, {0, 0, 0.01f}, false, 0.0},
};

TEST(TensionRule, ALimitOfZeroStaysFinite) {
    OriginalElasticController band;
    band.apply_tuning({{"max_length", 0.0}, {"two_anchor_max_length", 0.0}});
    for (bool one : {true, false}) {
        const auto r = band.apply_tension({2, 0, 0}, {1, 0, 0}, DT, one);
        EXPECT_TRUE(std::isfinite(r.step.x) && std::isfinite(r.step.y) && std::isfinite(r.step.z));
        EXPECT_TRUE(std::isfinite(band.tension));
        EXPECT_TRUE(r.over);
    }
}

class TensionRule : public ::testing::TestWithParam<TensionCase> {};

TEST_P(TensionRule, StepOverAndTension) {
    const TensionCase& c = GetParam();
    OriginalElasticController band;
    band.full_charge_threshold = c.threshold;
    const OriginalElasticController::TensionResult r = band.apply_tension(c.amount, c.velocity, DT, c.one);
    EXPECT_NEAR(r.step.x, c.step.x, 1e-5);
    EXPECT_NEAR(r.step.y, c.step.y, 1e-5);
    EXPECT_NEAR(r.step.z, c.step.z, 1e-5);
    EXPECT_EQ(r.over, c.over);
    EXPECT_NEAR(band.tension, c.tension, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, TensionRule, ::testing::ValuesIn(TENSION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// The tuning store

class TuningStore : public ::testing::Test {
protected:
    void SetUp() override { engine::UserData::set_root_for_tests(user_.path()); }
    void TearDown() override { engine::UserData::set_root_for_tests(""); }
    void write_file(const std::string& text) { std::ofstream(user_.path() + "/elastic_tuning.cfg") << text; }
    static double value_of(const TuningRecord& values, const std::string& key) {
        for (const auto& [k, v] : values)
            if (k == key) return v;
        return std::numeric_limits<double>::quiet_NaN();
    }
    testing_support::TempDir user_;
};

TEST_F(TuningStore, SavedSectionsRestoreWhatTheyHoldForTheirLevelOnly) {
    OriginalElasticItem item;
    item.source_level = "lvl_02";
    OriginalElasticController band;
    band.item = &item;
    OriginalElasticController lab;   // no item: the section "lvl_03"
    EXPECT_EQ(ElasticTuningSettings::identity(band), "lvl_02");
    EXPECT_EQ(ElasticTuningSettings::identity(lab), "lvl_03");

    TuningRecord all = band.tuning_values();
    for (auto& [key, value] : all) value = key == "full_charge_threshold" || key == "minimum_launch_charge" ? 0.5 : value + 1.0;
    ASSERT_EQ(ElasticTuningSettings::save_values(band, all), 0);
    ASSERT_EQ(ElasticTuningSettings::save_values(lab, {{"max_length", 7.0}}), 0);

    OriginalElasticController again;
    again.item = &item;
    again.tension = 0.5;
    ElasticTuningSettings::apply_saved(again);
    EXPECT_EQ(again.tuning_values(), all);
    EXPECT_EQ(again.tension, 0.0);

    OriginalElasticController lab_again;
    ElasticTuningSettings::apply_saved(lab_again);
    EXPECT_EQ(lab_again.max_length, 7.0);
    EXPECT_EQ(lab_again.two_anchor_max_length, OriginalElasticController::DEFAULT_MAX_LENGTH);
    EXPECT_EQ(lab_again.projection_distance, OriginalElasticController::DEFAULT_DISTANCE);
}

TEST_F(TuningStore, ASectionWithABadValueCountsAsMissing) {
    const char* bad[] = {"{\"max_length\": 0}", "{\"return_speed\": -1}", "{\"projection_speed\": 0}",
                         "{\"full_charge_threshold\": 1.5}", "{\"minimum_launch_charge\": -0.1}",
                         "{\"automatic_launch_hold\": -1}", "{\"projection_distance\": \"far\"}",
                         "{\"max_length\": 8, \"projection_height\": 1e999}"};
    for (const char* values : bad) {
        SCOPED_TRACE(values);
        write_file(std::string("[lvl_03]\nvalues=") + values + "\n");
        OriginalElasticController band;
        ElasticTuningSettings::apply_saved(band);
        EXPECT_EQ(band.tuning_values(), OriginalElasticController().tuning_values());
    }
}

TEST_F(TuningStore, AnUnreadableFileIsKeptAsideBeforeASave) {
    // Beyond the size a settings file may have: it cannot be read, and is not lost.
    write_file(std::string("[lvl_02]\nvalues={}\n") + std::string(2 * 1024 * 1024, '#'));
    OriginalElasticController band;
    ElasticTuningSettings::apply_saved(band);   // nothing applied
    EXPECT_EQ(band.tuning_values(), OriginalElasticController().tuning_values());
    ASSERT_EQ(ElasticTuningSettings::save_values(band, {{"max_length", 9.0}}), 0);
    EXPECT_TRUE(engine::UserData::exists("elastic_tuning.cfg.bak"));
    const engine::SettingsFile saved = engine::SettingsFile::load_user("elastic_tuning.cfg");
    EXPECT_EQ(saved.sections().size(), 1u);
    EXPECT_TRUE(saved.has("lvl_03", "values"));
}

TEST_F(TuningStore, NativeAndLevelValues) {
    OriginalElasticController plain;
    const TuningRecord native = ElasticTuningSettings::native_values(plain);
    EXPECT_DOUBLE_EQ(value_of(native, "max_length"), 11.5);
    EXPECT_DOUBLE_EQ(value_of(native, "two_anchor_max_length"), 11.5);
    EXPECT_DOUBLE_EQ(value_of(native, "projection_distance"), 50.0);
    EXPECT_DOUBLE_EQ(value_of(native, "projection_height"), 5.0);
    EXPECT_DOUBLE_EQ(value_of(native, "projection_speed"), 20.0);
    EXPECT_DOUBLE_EQ(value_of(native, "return_speed"), 6.14);

    OriginalElasticController level;
    level.definition = {{"props", {{"0x0", 4000}, {"0xc", 900}}}, {"distance", 30}, {"return_speed", 5}};
    const TuningRecord values = ElasticTuningSettings::level_values(level);
    EXPECT_DOUBLE_EQ(value_of(values, "projection_distance"), 30.0);
    EXPECT_DOUBLE_EQ(value_of(values, "max_length"), 9.0);
    EXPECT_DOUBLE_EQ(value_of(values, "return_speed"), 5.0);
}

TEST(ElasticBandName, UnderscoresAreBlanksAndEveryWordIsCapitalised) {
    EXPECT_EQ(OriginalElasticItem::band_title("GOMA_elastica"), "Goma Elastica");
    EXPECT_EQ(OriginalElasticItem::band_title("goma elástica"), "Goma Elástica");
    EXPECT_EQ(OriginalElasticItem::band_title("elasticBand"), "Elasticband");   // no split inside a word
    EXPECT_EQ(OriginalElasticItem::band_title(""), "");
}

TEST(ElasticTuning, ApplyingSetsOnlyTheKeysGiven) {
    OriginalElasticController band;
    band.hold_time = 0.4;
    band.apply_tuning({{"spring_strength", 2.0}, {"unknown", 9.0}});
    EXPECT_EQ(band.spring_strength, 2.0);
    EXPECT_EQ(band.max_length, OriginalElasticController::DEFAULT_MAX_LENGTH);
    EXPECT_EQ(band.hold_time, 0.0);
    const TuningRecord values = band.tuning_values();
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[5].first, "return_speed");
    EXPECT_EQ(values[9].first, "projection_speed");
}

}  // namespace
