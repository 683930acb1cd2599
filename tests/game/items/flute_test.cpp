// The flute: the uses it refuses, the guards its radius reaches and the prompt's report, the first
// note and noise pulse and their rhythm, the jump that stops the tune, the rules that fall back on
// their defaults, and the real bull woken by the real flute's pulses.
#include "actors/original_bull.h"
#include "engine/core/log.h"
#include "held_tools_fixture.h"

namespace items_test {
namespace {

// A noise hearer not built yet that records the step of every pulse.
class FakeHearer : public Node3D, public woolbane::LoudNoiseReceiver {
public:
    FakeHearer(std::string name, const std::function<uint64_t()>& clock) : Node3D(std::move(name)), clock_(clock) {
        add_to_group(woolbane::LoudNoiseReceiver::GROUP);
    }
    void on_loud_noise(const Vec3&, float r, int kind) override {
        pulses.push_back(clock_());
        radius = r;
        source = kind;
    }
    std::vector<uint64_t> pulses;
    float radius = 0.0f;
    int source = -1;

private:
    std::function<uint64_t()> clock_;
};

class Flute : public ToolWorld {
protected:
    // The flute in the wolf's hand, with the wolf standing still facing +z.
    FluteItem* held_flute(const nlohmann::json& fields = nlohmann::json::object()) { return held(flute(fields)); }
};

TEST_F(Flute, PlaysOnlyHeldByAWolfOnTheFloor) {
    FluteItem* lying = flute();
    steps(1);
    EXPECT_FALSE(lying->use_item(*wolf).success);   // not held
    FluteItem* item = held(lying);
    wolf->set_global_position(Vec3(0, 3, 0));
    steps(1);
    ASSERT_FALSE(wolf->is_on_floor());
    EXPECT_FALSE(item->use_item(*wolf).success);   // in the air
    EXPECT_FALSE(item->is_active());
    steps(90);
    ASSERT_TRUE(wolf->is_on_floor());
    const auto played = item->use_item(*wolf);
    EXPECT_TRUE(played.success);
    EXPECT_FALSE(played.consumed);
    EXPECT_TRUE(item->is_active());
    EXPECT_EQ(wolf->current_state(), WolfState::FLUTE_IDLE);
    EXPECT_TRUE(item->use_item(*wolf).success);   // again: the tune stops
    EXPECT_FALSE(item->is_active());
    EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
}

TEST_F(Flute, CharmsGuardsWithinItsRadiusAndReportsTheNearest) {
    FluteItem* item = held_flute();
    ASSERT_TRUE(item->use_item(*wolf).success);
    steps(1);
    const Vec3 at = item->global_position();
    struct Case {
        float distance;
        bool charmed;
        std::optional<int> value;
    };
    const std::vector<Case> cases = {
        {3.0f, true, 65535}, {3.01f, false, std::nullopt}, {2.7f, true, 58981}, {1.5f, true, 32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        FakeFluteGuard* guard = guard_at(at + Vec3(c.distance, 0, 0));
        item->attract_guards();
        EXPECT_EQ(guard->calls > 0, c.charmed);
        if (c.charmed) {
            EXPECT_EQ(guard->from, at);
            EXPECT_TRUE(guard->zones.is_array());
            EXPECT_TRUE(guard->hypnosis.is_object());
        }
        const auto report = item->detection_report();
        ASSERT_EQ(report.has_value(), c.value.has_value());
        if (report) {
            EXPECT_EQ(report->value, *c.value);
            EXPECT_EQ(report->class_id, woolbane::DetectionReport::GUARD_CLASS);
        }
        scene->remove_child(guard);
    }
    // Silent, it reports nothing even with a guard beside it.
    guard_at(at + Vec3(1.0f, 0, 0));
    item->deactivate();
    EXPECT_FALSE(item->detection_report().has_value());
}

TEST_F(Flute, SendsANoteAndAPulseInItsFirstStepThenKeepsItsRhythm) {
    FluteItem* item = held_flute();
    auto* hearer = scene->add_new_child<FakeHearer>("Bull", [this] { return now(); });
    hearer->set_global_position(Vec3(0, 0, 3));
    FakeFluteGuard* guard = guard_at(Vec3(10, 0, 0));   // beyond the spell, within 20 m: the notes drift to it
    ASSERT_TRUE(item->use_item(*wolf).success);
    const uint64_t start = now();
    std::vector<uint64_t> notes;
    size_t last = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        if (item->note_count() > last) notes.push_back(now() - start);
        last = item->note_count();
    }
    ASSERT_GE(hearer->pulses.size(), 2u);
    EXPECT_EQ(hearer->pulses[0], start);   // heard during the first step (its count is taken after it)
    for (size_t i = 1; i < hearer->pulses.size(); ++i) EXPECT_EQ(hearer->pulses[i] - hearer->pulses[i - 1], 6u);   // 0.1 s
    EXPECT_FLOAT_EQ(hearer->radius, 6.0f);
    EXPECT_EQ(hearer->source, 0);
    // 0.6665 s apart: the second note in the 40th step, the third in the 80th.
    EXPECT_EQ(notes, (std::vector<uint64_t>{1, 40, 80}));
    const Vec3 drift = item->last_note_drift();
    EXPECT_NEAR(drift.x, 1.0f, 0.05f);
    EXPECT_NEAR(drift.y, 0.0f, 1e-6f);
    EXPECT_EQ(guard->calls, 0);
}

TEST_F(Flute, WithNoGuardNearTheNotesDriftAlongTheWolfsFacing) {
    FluteItem* item = held_flute();
    ASSERT_TRUE(item->use_item(*wolf).success);
    steps(1);
    ASSERT_EQ(item->note_count(), 1u);
    Vec3 facing = wolf->item_facing();
    facing.y = 0.0f;
    const Vec3 drift = item->last_note_drift();
    EXPECT_NEAR(glm::dot(drift, glm::normalize(facing)), 1.0f, 1e-4f);
    // Notes last 4 s, then go.
    steps(int(4.0 * 60) + 2);
    EXPECT_LT(item->note_count(), 7u);
}

TEST_F(Flute, AJumpPressStopsTheTuneAndTheWolfJumps) {
    FluteItem* item = held_flute();
    ASSERT_TRUE(item->use_item(*wolf).success);
    steps(5);
    ASSERT_TRUE(item->is_active());
    press("jump");
    steps(1);
    EXPECT_FALSE(item->is_active());
    steps(3);
    EXPECT_GT(wolf->global_position().y, 0.05f);
    EXPECT_NE(wolf->current_state(), WolfState::FLUTE_IDLE);
}

TEST_F(Flute, PlayingTheWolfWalksSlowly) {
    FluteItem* item = held_flute();
    ASSERT_TRUE(item->use_item(*wolf).success);
    play(engine::InputScript().press(0, "move_forward"));
    const Vec3 from = wolf->global_position();
    steps(61);
    EXPECT_TRUE(item->is_active());
    EXPECT_EQ(wolf->current_state(), WolfState::FLUTE_WALK);
    Vec3 moved = wolf->global_position() - from;
    moved.y = 0.0f;
    EXPECT_NEAR(glm::length(moved), 2.0f, 0.1f);
}

TEST_F(Flute, RulesThatAreNotPositiveNumbersTakeTheirDefaults) {
    struct Case {
        const char* name;
        const char* level_rules;   // the level's flute.json, "" for none
        float radius;
        double interval;
        int warnings;
    };
    const std::vector<Case> cases = {
        {"the flute's own rules", "", 3.0f, 2730.0 / 4096.0, 0},
        {"the level's radius over them", R"({"dulo_radius": 2.5})", 2.5f, 2730.0 / 4096.0, 0},
        {"a radius of zero", R"({"dulo_radius": 0})", 3.0f, 2730.0 / 4096.0, 1},
        {"a radius in words", R"({"dulo_radius": "far"})", 3.0f, 2730.0 / 4096.0, 1},
        {"a negative interval", R"({"notes": {"interval_seconds": -1}})", 3.0f, 2730.0 / 4096.0, 1},
        {"an interval of its own", R"({"notes": {"interval_seconds": 0.5}})", 3.0f, 0.5, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string level = "lvl_t" + std::to_string(n++);
        if (*c.level_rules) {
            const std::string path = content_.path() + "/assets/levels/" + level + "/data/flute.json";
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path) << c.level_rules;
            ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        }
        engine::LogCapture log;
        FluteItem* item = tool<FluteItem>(FluteItem::CLASS_ID, "flute_" + level, Vec3(30, 0, 30), {{"source_level", level}});
        EXPECT_FLOAT_EQ(item->dulo_radius(), c.radius);
        EXPECT_DOUBLE_EQ(item->note_interval(), c.interval);
        int warnings = 0;
        for (const auto& line : log.lines())
            if (line.text.find("flute.json") != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, c.warnings);
    }
}

// The real bull asleep 5 m from the wolf wakes to the pulses of the real flute; a guard beside it
// answers the tune, not the noise.
TEST_F(Flute, TheRealBullWakesToTheFlutesPulses) {
    auto box = [](Vec3 lo, Vec3 hi) {
        return nlohmann::json{{"min", {lo.x * 100, -hi.y * 100, -hi.z * 100}}, {"max", {hi.x * 100, -lo.y * 100, -lo.z * 100}}};
    };
    const nlohmann::json record = {{"res", 7}, {"directory", "assets/models/bull"}, {"asleep", true},
                                   {"wake_speed_pct", 100}, {"close_wake_distance", 1.0},
                                   {"activation_boxes", nlohmann::json::array({box(Vec3(-40, -5, -40), Vec3(-30, 5, -30))})},
                                   {"movement_boxes", nlohmann::json::array({box(Vec3(-10, -5, -10), Vec3(10, 10, 10))})},
                                   {"no_return_boxes", nlohmann::json::array()},
                                   {"hit_distance", 1.5}, {"retarget_seconds", 1.0}, {"charge_speed", 6.0},
                                   {"hit_recovery_seconds", 2.0}};
    auto made = std::make_unique<woolbane::OriginalBull>();
    made->set_name("Bull_7");
    made->apply_settings({{"definition", record}});
    made->set_position(Vec3(0, 1, 5));
    auto* bull = static_cast<woolbane::OriginalBull*>(scene->add_child(std::move(made)));
    steps(30);
    ASSERT_EQ(bull->state, woolbane::OriginalBull::State::ASLEEP);
    FluteItem* item = held_flute();
    steps(30);
    ASSERT_EQ(bull->state, woolbane::OriginalBull::State::ASLEEP);   // a silent flute wakes nothing
    ASSERT_TRUE(item->use_item(*wolf).success);
    steps(2);
    EXPECT_EQ(bull->state, woolbane::OriginalBull::State::WAKING);
}

}  // namespace
}  // namespace items_test
