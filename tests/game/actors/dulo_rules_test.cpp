// The guard's rules file and sound bank, checked field by field: a missing list reads as empty, a
// missing number as 0, a wrong kind as missing, each with one warning naming the file and the field;
// a bad file leaves a whole guard with nothing to watch.
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "guard_fixture.h"

namespace guard_test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

TEST(DuloRulesTest, EachBadFieldReadsAsEmptyWithItsOwnWarning) {
    const json good = {{"green", json::array({box(Vec3(0), Vec3(1))})}, {"orange", json::array()}, {"hiding", json::array()},
                       {"hit", json::array()}, {"authorized", json::array()}, {"routes", json::array()}, {"mode", 4096},
                       {"knockout_seconds", 3}, {"head_speed", 12}, {"max_angle", 40}, {"head_directory", "heads/dulo"}};
    struct Case {
        const char* field;
        json value;   // null: the field is left out
        bool warns;
    };
    const Case cases[] = {
        {"green", nullptr, true},         {"green", "boxes", true},      {"hiding", 3, true},
        {"mode", nullptr, true},          {"mode", 1.5, true},           {"mode", -1, true},
        {"knockout_seconds", "3", true},  {"head_speed", nullptr, true}, {"max_angle", true, true},
        {"head_directory", 7, true},      {"routes", json::object(), true},
        {"pursuit", nullptr, false},      {"catchable", nullptr, false}, {"pursuit", "all", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " = " << c.value.dump());
        json data = good;
        if (c.value.is_null()) data.erase(c.field);
        else data[c.field] = c.value;
        LogCapture log;
        const DuloRules rules = DuloRules::parse(data, "lvl/dulo.json");
        EXPECT_EQ(log.count(LogLevel::Warning), c.warns ? 1 : 0);
        if (c.warns) {
            EXPECT_TRUE(log.contains(LogLevel::Warning, std::string("lvl/dulo.json: field '") + c.field));
        }
        // The bad field reads as empty; the others are kept.
        const std::string f = c.field;
        EXPECT_EQ(rules.green.size(), f == "green" ? 0u : 1u);
        EXPECT_EQ(rules.mode, f == "mode" ? 0 : 4096);
        EXPECT_EQ(rules.head_speed, f == "head_speed" ? 0.0 : 12.0);
        EXPECT_EQ(rules.max_angle, f == "max_angle" ? 0.0 : 40.0);
        EXPECT_EQ(rules.head_directory, f == "head_directory" ? "" : "heads/dulo");
        EXPECT_TRUE(rules.pursuit.empty());
    }
}

TEST(DuloRulesTest, BadRecordsAreDroppedAndTheOthersKept) {
    json data = {{"green", json::array({box(Vec3(0), Vec3(1)), json{{"min", {0, 0}}}, 5, box(Vec3(2), Vec3(3))})},
                 {"routes", json::array({json::array({raw(Vec3(0)), raw(Vec3(1, 0, 0))}), json::array({"x"}),
                                         json::array({raw(Vec3(2, 0, 0))})})}};
    LogCapture log;
    const DuloRules rules = DuloRules::parse(data, "lvl/dulo.json");
    EXPECT_EQ(rules.green.size(), 2u);
    EXPECT_TRUE(log.contains("field 'green[1]'"));
    EXPECT_TRUE(log.contains("field 'green[2]'"));
    ASSERT_EQ(rules.routes.size(), 2u);
    EXPECT_TRUE(log.contains("field 'routes[1]'"));
    const auto sounds = DuloRules::parse_sounds(json{{"7", "a/b"}, {"8", 3}, {"9", "c"}}, "lvl/ai_audio.json");
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_TRUE(log.contains("lvl/ai_audio.json: field '8'"));
}

class GuardFiles : public GuardWorld {};

TEST_F(GuardFiles, AGuardWithMissingOrBrokenFilesStartsWholeAndWatchesNothing) {
    for (const char* rules : {"assets/levels/none/dulo.json", "assets/models/guard/worn_data.json"}) {
        SCOPED_TRACE(rules);
        if (guard) guard->queue_free();
        if (wolf) wolf->queue_free();
        steps(1);
        add_wolf(Vec3(0, 0, 3));
        wolf->state = WolfState::WALK;
        wolf->velocity = Vec3(0, 0, 3);
        LogCapture log;
        auto made = std::make_unique<OriginalDulo>();
        made->visual_scene = RIG_SCENE;
        made->rules_path = rules;
        made->audio_path = "assets/levels/none/ai_audio.json";
        guard = static_cast<OriginalDulo*>(level->add_child(std::move(made)));
        steps(60);
        EXPECT_TRUE(log.contains(LogLevel::Warning, rules));
        EXPECT_TRUE(guard->initialized);
        EXPECT_EQ(guard->state, State::GUARD);
        EXPECT_EQ(guard->voice_count(), 1);
        EXPECT_TRUE(guard->sounds.empty());
        EXPECT_TRUE(guard->navigator().graph.empty());
    }
}

TEST_F(GuardFiles, TheFixtureFilesAreReadOnAttach) {
    add_wolf(Vec3(0, 0, 30));
    add_guard(Vec3(0, 0, 0), 0.0f, watching_rules());
    // add_guard replaced the rules; the sound bank is the file's.
    EXPECT_EQ(guard->sounds.size(), 3u);
    EXPECT_EQ(guard->sounds.at("9"), "assets/audio/guard_growl");
    EXPECT_TRUE(guard->is_in_group("dulo_guards"));
    EXPECT_TRUE(guard->is_in_group("grounded_npcs"));
    EXPECT_TRUE(guard->is_in_group("loud_noise_receivers"));
    EXPECT_EQ(guard->floor_snap_length, OriginalDulo::FLOOR_SNAP);
}

}  // namespace
}  // namespace guard_test

namespace guard_test {
namespace {

// A file of a million bad records printed a million lines: now a few per kind and one sum. Routes
// may give MAX_ROUTE_POINTS points in all; a route past that is dropped with the others kept.
TEST(DuloRulesTest, FloodsOfBadRecordsAndPointsAreCapped) {
    constexpr int BAD = 1000;
    json data = {{"green", json::array()}, {"orange", json::array()}, {"hiding", json::array()}, {"hit", json::array()},
                 {"authorized", json::array()}, {"routes", json::array()}, {"mode", 0}, {"knockout_seconds", 3},
                 {"head_speed", 12}, {"max_angle", 40}, {"head_directory", "heads/dulo"}};
    for (int i = 0; i < BAD; ++i) data["green"].push_back(5);
    for (int i = 0; i < BAD; ++i) data["routes"].push_back(json::array({"x"}));
    json bank = json::object();
    for (int i = 0; i < BAD; ++i) bank[std::to_string(i)] = i;
    {
        LogCapture log;
        DuloRules::parse(data, "lvl/dulo.json");
        DuloRules::parse_sounds(bank, "lvl/ai_audio.json");
        const int kinds = 3;   // zones, routes, sounds: a few lines each and a sum
        EXPECT_EQ(log.count(LogLevel::Warning), kinds * (engine::CappedWarnings::SHOWN_PER_KIND + 1));
        EXPECT_TRUE(log.contains(std::to_string(BAD - engine::CappedWarnings::SHOWN_PER_KIND) + " more warnings like \"Guard zone skipped\""));
        EXPECT_TRUE(log.contains("lvl/ai_audio.json: " + std::to_string(BAD - engine::CappedWarnings::SHOWN_PER_KIND) +
                                 " more warnings like \"Guard sound skipped\""));
    }
    const size_t half = DuloRules::MAX_ROUTE_POINTS / 2;
    json long_routes = json::array();
    for (const size_t points : {half, half - 1, size_t(2), size_t(1)}) {
        json route = json::array();
        for (size_t p = 0; p < points; ++p) route.push_back(raw(Vec3(float(p), 0, 0)));
        long_routes.push_back(route);
    }
    LogCapture log;
    const DuloRules rules = DuloRules::parse(json{{"routes", long_routes}}, "lvl/dulo.json");
    ASSERT_EQ(rules.routes.size(), 3u);   // the third would pass the cap; the last one fits
    EXPECT_EQ(rules.routes[2].size(), 1u);
    EXPECT_TRUE(log.contains("field 'routes[2]' takes the routes past " + std::to_string(DuloRules::MAX_ROUTE_POINTS) + " points in all"));
}

}  // namespace
}  // namespace guard_test
