// The level environment as the seesaw manager, with the real wolf and real boards: the boards it
// builds from the data (the port's balance over each record, their names, the plain model they
// replace, a bad record left out), the launch camera shots it makes only through its factory and
// only with the camera assists on, and the respawn that levels free-tilting boards.
#include "../player/water_fixture.h"
#include "contracts/camera_shot_factory.h"
#include "engine/core/log.h"
#include "seesaw_fixture.h"
#include "text/game_localization.h"

namespace wolf_test {
namespace {

using woolbane::GameLocalization;

// A launch camera shot that records what it was told.
class FakeShot : public Node, public woolbane::LaunchCameraShot {
public:
    FakeShot() : Node("LaunchCamera") {}
    bool closed() const override { return is_closed; }
    void track_subject(Node& subject) override { subjects.push_back(&subject); }
    void set_following_player_launch(bool on) override { following = on; }
    bool is_closed = false;
    bool following = false;
    std::vector<Node*> subjects;
};

class Manager : public SeesawWorld {
protected:
    void SetUp() override {
        SeesawWorld::SetUp();
        add_floor();
        add_wolf(Vec3(20, 0.01f, 0));
        environment = static_cast<OriginalLevelEnvironment*>(scene->add_child(std::make_unique<OriginalLevelEnvironment>()));
        steps(3);
    }
    void TearDown() override {
        woolbane::CameraShotFactory::install(nullptr);
        GameLocalization::reset_for_tests();
    }
    OriginalLevelEnvironment* environment = nullptr;
};

TEST_F(Manager, BoardsTakeThePortsBalanceTheirNamesAndThePlaceOfTheBuildsPlainModel) {
    scene->add_new_child<Node3D>("seesaw_7");   // what the level build made for the board's entity
    json second = board_record(Vec3(10, 0, 0));
    second["res"] = 8;
    json broken = board_record();
    broken["boxes"] = json::array();
    const json rules = {{"seesaws", json::array({board_record(Vec3(0, 0.5f, 0)), broken, second})},
                        {"seesaw", board_record(Vec3(-10, 0, 0))}};   // ignored: the list has boards
    const json balance = {{"seesaws", {{"7", {{"free_tilt", true}, {"props", {{"0x24", 10}}}}}}}};
    LogCapture log;
    environment->build_seesaws(*scene, rules, balance, "env.json");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "env.json: seesaws[1]"));
    const auto boards = environment->boards();
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0]->name(), "OriginalSeesaw");
    EXPECT_EQ(boards[1]->name(), "OriginalSeesaw_8");
    EXPECT_TRUE(boards[0]->definition.free_tilt);
    EXPECT_EQ(boards[0]->definition.negative_limit_degrees, 10.0);
    EXPECT_EQ(boards[0]->definition.flags, 0);   // the balance's props replace the record's whole
    EXPECT_FALSE(boards[1]->definition.free_tilt);
    EXPECT_NEAR(glm::length(boards[0]->global_position() - Vec3(0, 0.5f, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(boards[0]->top_offset, 0.2f, 1e-5f);
    steps(1);
    EXPECT_EQ(scene->find_child("seesaw_7"), nullptr);
    // The respawn levels the free board and leaves the other as it is.
    boards[0]->tilt = boards[1]->tilt = 40.0f;
    wolf->respawn_at_checkpoint();
    EXPECT_EQ(boards[0]->tilt, 0.0f);
    EXPECT_EQ(boards[1]->tilt, 40.0f);
}

TEST_F(Manager, LaunchCameraShotsComeFromTheFactoryOnlyWithTheAssistsOnAndFollowTheWolfsFlight) {
    FakeShot* made = nullptr;
    int calls = 0;
    woolbane::CameraShotFactory::install([&](const woolbane::CameraShotRequest& request) {
        EXPECT_EQ(request.kind, woolbane::CameraShotRequest::Kind::LAUNCH);
        EXPECT_EQ(request.player, wolf);
        ++calls;
        auto shot = std::make_unique<FakeShot>();
        made = shot.get();
        return std::unique_ptr<Node>(std::move(shot));
    });
    const json camera = {{"eye", {0, 0, 0}}};
    GameLocalization::camera_assists = false;
    environment->start_launch_camera(camera, false, *wolf);
    EXPECT_EQ(calls, 0);
    GameLocalization::camera_assists = true;
    environment->start_launch_camera(camera, false, *wolf);
    ASSERT_EQ(calls, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->subjects, std::vector<Node*>{wolf});
    // An open shot takes the next subject; the wolf's flight makes it follow the wolf.
    environment->start_launch_camera(camera, false, *scene);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(made->subjects.back(), scene);
    environment->launch(*wolf, {raw_point(Vec3(0)), raw_point(Vec3(21, 3, 0)), raw_point(Vec3(22, 0, 0))});
    EXPECT_TRUE(made->following);
    made->is_closed = true;
    environment->start_launch_camera(camera, true, *wolf);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace wolf_test
