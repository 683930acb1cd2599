// The seesaw board with the real wolf and stand-in bodies: its record's faults, its axis, its arc and
// slide, the tilt controller's ticks, and which landings throw which bodies.
#include <cmath>

#include "engine/core/log.h"
#include "seesaw_fixture.h"

namespace wolf_test {
namespace {

using Kind = SeesawRider::Kind;

TEST(SeesawRecords, ABoardWithoutItsBoxIsNotBuiltAndShortOrBadEntriesCountAsNone) {
    json good = {{"res", 3}, {"pos", {0, 0, 0}}, {"boxes", json::array({raw_box(Vec3(-1), Vec3(1))})}};
    struct Case {
        const char* label;
        json change;   // merged over the good record
        bool built;
    };
    const Case cases[] = {
        {"good", json::object(), true},
        {"no boxes", {{"boxes", json::array()}}, false},
        {"bad box", {{"boxes", json::array({{{"min", {0, 0}}}})}}, false},
        {"flat box", {{"boxes", json::array({raw_box(Vec3(-1, 0, -1), Vec3(1, 0, 1))})}}, false},
        {"no pivot", {{"pos", nullptr}}, false},
        {"text res", {{"res", "3"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        CappedWarnings warnings("env.json");
        const auto record = SeesawRecord::read(SeesawRecord::merged(good, c.change), "env.json", warnings);
        EXPECT_EQ(record.has_value(), c.built);
        EXPECT_EQ(log.count(LogLevel::Warning), c.built ? 0 : 1);
    }
    // One-entry lists, a two-point trajectory and a camera that is not a record count as none; bad
    // or negative limits count as 0, and a zero positive limit copies the negative one.
    json odd = good;
    odd["ejection_boxes"] = json::array({raw_box(Vec3(-1), Vec3(1))});
    odd["trajectories"] = json::array({json::array({raw(Vec3(0)), raw(Vec3(1))}), json::array({raw(Vec3(0)), raw(Vec3(1)), raw(Vec3(2))})});
    odd["launch_cameras"] = json::array({5});
    odd["props"] = {{"0x24", -30}, {"0x28", "ten"}};
    LogCapture log;
    CappedWarnings warnings("env.json");
    const auto record = SeesawRecord::read(odd, "env.json", warnings);
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(record->ejection_boxes[0].has_value());
    EXPECT_FALSE(record->ejection_boxes[1].has_value());
    EXPECT_FALSE(record->trajectories[0].has_value());
    EXPECT_TRUE(record->trajectories[1].has_value());
    EXPECT_TRUE(record->launch_cameras[0].is_null() && record->launch_cameras[1].is_null());
    EXPECT_EQ(record->negative_limit_degrees, 0.0);
    EXPECT_EQ(record->positive_limit_degrees, 0.0);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "props.0x24"));
}

TEST(SeesawArcs, TheAxisFollowsTheYawAndTheArcPassesItsThreePoints) {
    struct Yaw {
        double degrees;
        bool along_z;
    };
    for (const Yaw y : {Yaw{0, false}, Yaw{90, true}, Yaw{270, true}, Yaw{-90, false}, Yaw{180, false}, Yaw{45, false},
                        Yaw{46, true}, Yaw{-270, false}}) {
        SCOPED_TRACE(y.degrees);
        EXPECT_EQ(OriginalSeesaw::runs_along_z(y.degrees), y.along_z);
    }
    const Vec3 a(0, 0, 0), m(2, 4, 1), e(4, -1, 2);
    struct Point {
        float t;
        Vec3 at;
    };
    for (const Point p : {Point{0.0f, a}, Point{0.5f, m}, Point{1.0f, e}}) {
        const Vec3 got = OriginalSeesaw::arc_point(a, m, e, p.t);
        EXPECT_NEAR(glm::length(got - p.at), 0.0f, 1e-5f) << p.t;
    }
    EXPECT_NEAR(glm::length(OriginalSeesaw::source_point(Vec3(100, -200, 300)) - Vec3(1, 2, -3)), 0.0f, 1e-6f);
}

class Board : public SeesawWorld {
protected:
    void SetUp() override {
        SeesawWorld::SetUp();
        add_box(Vec3(30, -0.5f, 0), Vec3(3, 0.5f, 3), "Ground");   // where the wolf waits
        add_wolf(Vec3(30, 0.01f, 0));
        add_board(board_record());
    }
    // Runs board steps until the tilt stops changing or `limit` steps.
    void settle(int limit = 600) {
        for (int i = 0; i < limit; ++i) board_step();
    }
};

TEST_F(Board, AnEmptyBoardReturnsByAnEighthOfALargeErrorAtMost62ATickAndSlidesOnlyBeyond56) {
    struct Tick {
        float from;
        float to;
    };
    // 205 and below: the smoothed error, with no earlier velocity a quarter of it, over 32.
    for (const Tick t : {Tick{300, 300 - 300 / 8.0f}, Tick{-400, -400 + 50}, Tick{1000, 1000 - 62}, Tick{100, 100 - 125 / 32.0f}}) {
        SCOPED_TRACE(t.from);
        board->max_negative = board->max_positive = 2000;
        board->tilt = t.from;
        board->tilt_velocity = 0;
        board->accumulator = 0;
        board_step(false, OriginalSeesaw::TICK);
        EXPECT_NEAR(board->tilt, t.to, 1e-3f);
    }
    // Three physics steps make one tick; the board comes back to level.
    board->tilt = 200;
    board->accumulator = 0;
    board_step(false);
    board_step(false);
    EXPECT_EQ(board->tilt, 200);
    board_step(false);
    EXPECT_LT(board->tilt, 200);
    for (int i = 0; i < 300; ++i) board_step(false);
    EXPECT_NEAR(board->tilt, 0.0f, 0.5f);
    // The slide of a sliding board.
    board->tilt = 56;
    EXPECT_EQ(board->slide_velocity(), Vec3(0.0f));
    board->tilt = -57;
    EXPECT_NEAR(board->slide_velocity().x, std::sin(-57 * 2 * 3.14159265f / 4096), 1e-6f);
    board->definition.flags = 0;
    EXPECT_EQ(board->slide_velocity(), Vec3(0.0f));
}

TEST_F(Board, AFreeTiltingBoardKeepsTurningAfterItsLastBodyLeaves) {
    board->definition.free_tilt = true;
    FakeRider* rock = add_rider(Kind::ROCK, Vec3(1.5f, 0.2f, 0));
    for (int i = 0; i < 6; ++i) board_step(false);
    const float tipped = board->tilt;
    EXPECT_GT(tipped, 0.0f);
    rock->ignored = true;   // gone
    for (int i = 0; i < 30; ++i) board_step(false);
    EXPECT_GT(board->tilt, tipped);
    for (int i = 0; i < 600; ++i) board_step(false);
    EXPECT_NEAR(board->tilt, board->max_positive, 1e-3f);
    board->level_out();
    EXPECT_EQ(board->tilt, 0.0f);
}

TEST_F(Board, LandingsThrowTheFarEndOnlyFromAnEjectionBoxOrARockAndNeverASealedBox) {
    struct Case {
        const char* label;
        float wolf_offset;       // where the wolf lands (x); 0 = it does not land
        double since_box;        // seconds since it stood in the ejection box (< 0: never)
        bool rock_lands;         // a rock comes down on the negative end
        Kind far;                // what stands on the positive end
        bool launched;
        bool rock_impact;
    };
    const Case cases[] = {
        {"from the box", -1.5f, 1.0, false, Kind::SHEEP, true, false},
        {"from the box, late", -1.5f, 4.1, false, Kind::SHEEP, false, false},
        {"never in the box", -1.5f, -1.0, false, Kind::SHEEP, false, false},
        {"near the pivot", -0.25f, 1.0, false, Kind::SHEEP, false, false},
        {"a rock", 0.0f, -1.0, true, Kind::SHEEP, true, true},
        {"a sealed box", -1.5f, 1.0, false, Kind::BOX, false, false},
        {"a rock on the far end", -1.5f, 1.0, false, Kind::ROCK, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (Node* r : riders) r->queue_free();
        riders.clear();
        manager.launched.clear();
        board->level_out();
        board->timers = {0.0, 0.0};
        steps(1);
        FakeRider* far = add_rider(c.far, Vec3(1.5f, 0.2f, 0));
        if (c.since_box >= 0.0) {
            wolf->set_global_position(Vec3(-5, 3, 0));
            board_step(true);
            wolf->set_global_position(Vec3(30, 0.01f, 0));
            board_step(true, c.since_box);
        }
        wolf->set_global_position(Vec3(30, 0.01f, 0));
        board_step(true);   // the far body stands there before the landing
        far->rests = 0;
        if (c.rock_lands) add_rider(Kind::ROCK, Vec3(-1.5f, 0.2f, 0))->landed = 6.0f;
        if (c.wolf_offset != 0.0f) {
            const Vec3 on(c.wolf_offset, 0.0f, 0.0f);
            wolf->set_global_position(Vec3(on.x, board->surface_height(on), 0.0f));
        }
        board_step(true);
        const bool thrown = !far->launches.empty() || !manager.launched.empty();
        EXPECT_EQ(thrown, c.launched);
        if (c.launched && c.far == Kind::SHEEP) {
            ASSERT_EQ(far->launches.size(), 1u);
            EXPECT_EQ(far->rock_impacts[0], c.rock_impact);
            EXPECT_NEAR(glm::length(OriginalSeesaw::source_point(far->launches[0][2]) - Vec3(6, 0, 0)), 0.0f, 1e-4f);
        }
        if (c.launched && c.far == Kind::ROCK) {
            EXPECT_EQ(manager.launched, std::vector<Node*>{far});
        }
        if (!c.launched) {
            EXPECT_GE(far->rests, 1);   // borne, not thrown
        }
        if (std::string(c.label) == "near the pivot") {
            EXPECT_GT(board->timers[0], 0.0);   // kept for a later landing
        }
        if (std::string(c.label) == "from the box") {
            EXPECT_EQ(board->timers[0], 0.0);
        }
    }
}

TEST_F(Board, ALandingIsForgottenAfterTwoStepsAndARisingBodyCountsOnlyOnTheFloor) {
    FakeRider* sheep = add_rider(Kind::SHEEP, Vec3(1.5f, 1.0f, 0));   // 0.8 m above the top
    board->register_landing(*sheep, 4.0f);
    board->register_landing(*add_rider(Kind::SHEEP, Vec3(30, 0, 0)), 0.4f);   // too slow to be kept
    EXPECT_EQ(board->pending_landings.size(), 1u);
    steps(3);   // three physics steps later
    board_step(false);
    EXPECT_TRUE(board->pending_landings.empty());
    EXPECT_FALSE(board->contact_ids.count(sheep));
    // Rising faster than 0.5 m/s: only on the floor, and the wolf not even then while jumping.
    sheep->set_global_position(Vec3(1.5f, 0.2f, 0));
    sheep->velocity = Vec3(0, 2, 0);
    sheep->on_floor = false;
    board_step(false);
    EXPECT_FALSE(board->contact_ids.count(sheep));
    sheep->on_floor = true;
    board_step(false);
    EXPECT_TRUE(board->contact_ids.count(sheep));
}

}  // namespace
}  // namespace wolf_test
