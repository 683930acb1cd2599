// The secret clock with the real wolf and its staged actions: who may ring it, the points given as
// the action begins and the wheel's words for them, the ringing clips up to COLLECTED, a clock already
// taken, a busy wolf, and its collision from the level's solid records (never from a path that leaves
// the level folders).
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "mechanics/original_time_keeper.h"
#include "prop_fixture.h"
#include "save/original_progress.h"

namespace prop_test {
namespace {

using woolbane::OriginalProgress;
using woolbane::OriginalTimeKeeper;
using State = woolbane::OriginalTimeKeeper::State;

class TimeKeeper : public PropWorld {
protected:
    void SetUp() override {
        PropWorld::SetUp();
        wolf = nullptr;
        OriginalProgress::reset_for_tests();
    }
    void TearDown() override {
        OriginalProgress::reset_for_tests();
        engine::Log::set_sink({});
        PropWorld::TearDown();
    }
    // A clock at (0, 0, 0.8) with a box of no size (the fixture has no mesh), the wolf at the origin facing it.
    OriginalTimeKeeper* add_clock(const std::string& level, int64_t res = 5) {
        if (!wolf) add_staged_wolf();
        auto made = std::make_unique<OriginalTimeKeeper>();
        made->apply_settings({{"level_id", level},
                              {"asset_directory", "assets/models/clock"},
                              {"sound_bank_path", "assets/levels/none/ai_audio.json"}});
        made->set_meta("original_resource", res);
        auto* clock = static_cast<OriginalTimeKeeper*>(scene->add_child(std::move(made)));
        clock->set_position(Vec3(0, 0, 0.8f));
        steps(4);   // past the ground snap
        return clock;
    }
};

TEST_F(TimeKeeper, TheLastLevelsClockGivesTwoPointsAnyOtherOneAsTheActionBegins) {
    struct Case {
        const char* level;
        int points;
        const char* message;
    };
    const Case cases[] = {
        {"lvl_16", 2, "Reloj secreto · +2 puntos de bonificación"},
        {"lvl_03", 1, "Reloj secreto · +1 punto de bonificación"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        OriginalTimeKeeper* clock = add_clock(c.level);
        std::vector<std::string> heard;
        clock->collected.connect(clock, [&](const std::string& level) { heard.push_back(level); });
        ASSERT_EQ(clock->state(), State::AVAILABLE);
        ASSERT_TRUE(clock->can_interact(*wolf));
        ASSERT_TRUE(clock->interact(*wolf));
        // Given at once, before the wolf's clip has played.
        EXPECT_EQ(OriginalProgress::bonus_points, c.points);
        EXPECT_TRUE(OriginalProgress::has_clock(c.level));
        EXPECT_EQ(heard, std::vector<std::string>{c.level});
        EXPECT_EQ(clock->state(), State::RINGING);
        EXPECT_EQ(clock->clip(), OriginalTimeKeeper::RING_CLIP);
        EXPECT_EQ(OriginalTimeKeeper::message(c.points), c.message);
        EXPECT_FALSE(clock->can_interact(*wolf));
        // "clock2", "clock3" and "clock4" play out (1 s in all), then it stands taken on "clock1".
        steps(30);
        EXPECT_EQ(clock->phase(), 1);
        EXPECT_EQ(clock->clip(), OriginalTimeKeeper::LOOP_CLIP);
        steps(60);
        EXPECT_EQ(clock->state(), State::COLLECTED);
        EXPECT_EQ(clock->clip(), OriginalTimeKeeper::IDLE_CLIP);
        EXPECT_EQ(OriginalProgress::bonus_points, c.points);
    }
}

TEST_F(TimeKeeper, WhoMayRingIt) {
    struct Case {
        const char* name;
        Vec3 wolf;
        bool offered;
    };
    const Case cases[] = {
        {"0.8 m away", Vec3(0, 0.01f, 0.0f), true},
        {"0.9 m away (0.35 + 0.55)", Vec3(0, 0.01f, -0.1f), true},
        {"1.0 m away (0.35 + 0.65)", Vec3(0, 0.01f, -0.2f), false},
        {"0.9 m away sideways", Vec3(0.9f, 0.01f, 0.8f), true},
        {"on a step 0.6 m up", Vec3(0, 0.61f, 0.0f), false},
    };
    OriginalTimeKeeper* clock = add_clock("lvl_03");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wolf->set_global_position(c.wolf);
        steps(1);
        EXPECT_EQ(clock->can_interact(*wolf), c.offered);
    }
}

TEST_F(TimeKeeper, AClockTakenBeforeIsNeverOfferedAndABusyWolfGetsNothing) {
    OriginalProgress::award_clock("lvl_05");
    OriginalTimeKeeper* taken = add_clock("lvl_05");
    EXPECT_EQ(taken->state(), State::COLLECTED);
    EXPECT_FALSE(taken->can_interact(*wolf));
    EXPECT_FALSE(taken->interact(*wolf));
    scene->remove_child(taken);

    OriginalTimeKeeper* clock = add_clock("lvl_06");
    auto stages = std::make_shared<woolbane::ActionStages>();
    stages->push_back({});
    stages->back().duration = 5.0;
    ASSERT_TRUE(staged->actions->begin(stages));
    EXPECT_FALSE(clock->interact(*wolf));
    EXPECT_EQ(clock->state(), State::AVAILABLE);
    EXPECT_FALSE(OriginalProgress::has_clock("lvl_06"));
    EXPECT_EQ(OriginalProgress::bonus_points, 1);
}

// Only the "TimeKeeper" record of its own resource; a level id that is not a folder name builds none.
TEST_F(TimeKeeper, ItsCollisionComesFromItsOwnSolidRecordOfAPlainLevelFolder) {
    std::vector<std::string> warnings;
    engine::Log::set_sink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning && line.find("level_id") != std::string_view::npos) warnings.emplace_back(line);
    });
    OriginalTimeKeeper* clock = add_clock("lvl_t1", 5);
    ASSERT_NE(clock->collision_root(), nullptr);
    EXPECT_EQ(clock->collision_root()->name(), OriginalTimeKeeper::COLLISION_NAME);
    auto* root = dynamic_cast<engine::Node3D*>(clock->collision_root());
    EXPECT_NEAR(glm::distance(root->global_position(), clock->global_position()), 0.0f, 1e-5f);
    int boxes = 0;
    std::function<void(engine::Node&)> count = [&](engine::Node& n) {
        if (dynamic_cast<engine::StaticBody*>(&n)) ++boxes;
        for (const auto& child : n.children()) count(*child);
    };
    count(*root);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(warnings.empty());

    for (const char* level : {"../player/assets/levels/lvl_t1", "lvl_t1/../lvl_t1", ""}) {
        SCOPED_TRACE(level);
        warnings.clear();
        EXPECT_EQ(OriginalTimeKeeper::solid_boxes_path(level), "");
        OriginalTimeKeeper* odd = add_clock(level, 5);
        EXPECT_EQ(odd->collision_root(), nullptr);
        EXPECT_EQ(warnings.size(), 1u);
        scene->remove_child(odd);
    }
}

}  // namespace
}  // namespace prop_test
