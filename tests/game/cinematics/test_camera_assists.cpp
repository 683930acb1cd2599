// The camera assists with the real wolf: the zones' angle limits and path snapping, their blends in
// and out (a return interrupted by re-entry, a respawn, the assists switched off), a path-pinned eye;
// the launch shot's first second, its tracked body and its bad records, and the shot the real level
// environment opens on the wolf's seesaw flight; and the gate's switch shot opened by the real
// pressure button, interrupted by a launch shot.
#include <cmath>

#include "../mechanics/seesaw_fixture.h"
#include "cinematics/camera_shot_maker.h"
#include "cinematics/original_camera_zones.h"
#include "cinematics/original_launch_camera.h"
#include "cinematics/original_switch_camera.h"
#include "engine/core/log.h"
#include "engine/input/input_event_action.h"
#include "engine/render/render_scene.h"
#include "mechanics/original_level_environment.h"
#include "mechanics/original_pressure_button.h"
#include "text/game_localization.h"

namespace wolf_test {
namespace {

using woolbane::CameraShotFactory;
using woolbane::CameraShotMaker;
using woolbane::CameraShotRequest;
using woolbane::GameLocalization;
using woolbane::OriginalCameraZones;
using woolbane::OriginalLaunchCamera;
using woolbane::OriginalPressureButton;
using woolbane::OriginalSwitchCamera;

float deg(float radians) { return radians * 180.0f / engine::PI; }
float rad(float degrees) { return degrees * engine::PI / 180.0f; }

TEST(CameraZoneGeometry, AngleLimits) {
    struct Case { float lo, hi, value, expected; };
    const Case cases[] = {
        {-30, 30, 40, 30},   {-30, 30, 200, -30}, {-30, 30, 10, 10},  {0, 360, 200, 200},
        {0, 360, -170, -170}, {15, 15, 100, 15},  {15, 15, -40, 15},  {300, 60, 10, 10},
        {300, 60, 350, 350}, {300, 60, 90, 60},  {300, 60, 250, 300},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(deg(OriginalCameraZones::angle_limit(rad(c.value), c.lo, c.hi)), c.expected, 1e-3f)
            << "[" << c.lo << ", " << c.hi << "] on " << c.value;
}

TEST(CameraZoneGeometry, ClosestPathPointProjectsOrSnapsAlongAnAxis) {
    // Raw points (centimetres, y down, z mirrored): world (0, 2, 5) to (10, 2, 5), then to (10, 2, 15).
    const std::vector<Vec3> path = {raw_point(Vec3(0, 2, 5)), raw_point(Vec3(10, 2, 5)), raw_point(Vec3(10, 2, 15))};
    struct Case { const char* what; Vec3 eye; int axis; Vec3 expected; };
    const Case cases[] = {
        {"nearest point of the first leg", Vec3(4, 0, 3), 0, Vec3(4, 2, 5)},
        {"nearest point of the second leg", Vec3(12, 2, 11), 0, Vec3(10, 2, 11)},
        {"clamped to the end", Vec3(20, 2, 30), 0, Vec3(10, 2, 15)},
        // Along x the second leg has no extent and is projected; the first follows the eye's x.
        {"snapped along x", Vec3(3, 9, -4), 1, Vec3(3, 2, 5)},
        // Along z the first leg has no extent and is projected; the second follows the eye's z.
        {"snapped along z", Vec3(30, 2, 9), 2, Vec3(10, 2, 9)},
    };
    for (const Case& c : cases) {
        const Vec3 got = OriginalCameraZones::closest_path_point(c.eye, path, c.axis);
        EXPECT_NEAR(glm::length(got - c.expected), 0.0f, 1e-3f) << c.what;
    }
    const std::vector<Vec3> one = {raw_point(Vec3(1, 2, 3))};
    EXPECT_NEAR(glm::length(OriginalCameraZones::closest_path_point(Vec3(9), one, 1) - Vec3(1, 2, 3)), 0.0f, 1e-4f);
}

TEST(CameraZoneData, BadRangesDropTheirRuleAndAnEmptyPathIsNone) {
    const json good = {{"resource", 1}, {"follow", true}, {"boxes", json::array()},
                       {"pitch", {0, 40}}, {"yaw", {-30, 30}}, {"distance", {2, 5}}};
    json reversed = good, short_pitch = good, words = good, empty_path = good;
    reversed["distance"] = {5, 2};
    short_pitch["pitch"] = {10};
    words["yaw"] = {"a", "b"};
    empty_path["trajectory"] = json::array();
    LogCapture log;
    const auto rules = OriginalCameraZones::read_rules(
        {{"cameras", json::array({good, reversed, short_pitch, words, empty_path})}}, "zones.json");
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_TRUE(rules[1].trajectory.empty());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "zones.json: cameras[1].distance"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "zones.json: cameras[2].pitch"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "zones.json: cameras[3].yaw"));
}

class Assists : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        GameLocalization::camera_assists_enabled();   // the settings read first, then the assists on
        GameLocalization::camera_assists = true;
        add_floor();
        add_wolf();
        arm = static_cast<SpringArm*>(wolf->find_child("CameraPivot"));
        own = static_cast<Camera*>(arm->find_child("Camera"));
        own->make_current();
        steps(2);
    }
    void TearDown() override {
        CameraShotFactory::install(nullptr);
        GameLocalization::reset_for_tests();
    }
    Camera* current() const { return scene->world()->find_ext<engine::RenderScene>()->current_camera(); }
    // A rule around the origin: the pitch held to 10..20 degrees down, the yaw to 30..60, the arm to
    // 2..3 m, a 90-degree view.
    static json rule(int id, json extra = json::object()) {
        json r = {{"resource", id}, {"follow", true},
                  {"boxes", json::array({raw_box(Vec3(-5, -1, -5), Vec3(5, 3, 5))})},
                  {"pitch", {10, 20}}, {"yaw", {30, 60}}, {"distance", {2, 3}}, {"focal", 192}};
        r.update(extra);
        return r;
    }
    OriginalCameraZones* add_zones(std::vector<json> rules) {
        auto made = std::make_unique<OriginalCameraZones>();
        made->rules = OriginalCameraZones::read_rules({{"cameras", rules}}, "zones.json");
        return static_cast<OriginalCameraZones*>(scene->add_child(std::move(made)));
    }
    void leave() { wolf->set_global_position(Vec3(20, 0.01f, 0)); }
    void enter() { wolf->set_global_position(Vec3(0, 0.01f, 0)); }
    SpringArm* arm = nullptr;
    Camera* own = nullptr;
};

TEST_F(Assists, AZoneBlendsInOverNineTenthsAndOutOverOneSecondBySmootherstep) {
    leave();
    steps(1);
    const Vec3 start = arm->rotation();
    const float fov = own->fov(), length = arm->length();
    OriginalCameraZones* zones = add_zones({rule(7)});
    enter();
    steps(27);   // halfway through 0.9 s: the weight is 0.5
    EXPECT_TRUE(zones->blending());
    EXPECT_DOUBLE_EQ(zones->blend_length(), OriginalCameraZones::CAMERA_ENTER_SECONDS);
    EXPECT_NEAR(deg(arm->rotation().y), deg(start.y) + 0.5f * (30.0f - deg(start.y)), 0.05f);
    EXPECT_NEAR(own->fov(), fov + 0.5f * (90.0f - fov), 0.05f);
    EXPECT_NEAR(OriginalCameraZones::blend_amount(0.25), 0.103515625, 1e-9);
    steps(27);
    EXPECT_FALSE(zones->blending());
    EXPECT_EQ(zones->camera_rule, 7);
    EXPECT_NEAR(deg(arm->rotation().y), 30.0f, 0.05f);
    EXPECT_NEAR(deg(arm->rotation().x), -10.0f, 0.05f);
    EXPECT_NEAR(arm->length(), 3.0f, 1e-3f);
    EXPECT_NEAR(own->fov(), 90.0f, 1e-3f);

    leave();
    steps(30);   // halfway through 1.0 s
    EXPECT_TRUE(zones->camera_returning);
    EXPECT_DOUBLE_EQ(zones->blend_length(), OriginalCameraZones::CAMERA_EXIT_SECONDS);
    EXPECT_EQ(zones->camera_rule, -1);
    EXPECT_NEAR(deg(arm->rotation().y), 15.0f + 0.5f * deg(start.y), 0.05f);
    steps(30);
    EXPECT_FALSE(zones->saved_camera.has_value());
    EXPECT_FALSE(zones->camera_returning);
    EXPECT_NEAR(arm->rotation().y, start.y, 1e-4f);
    EXPECT_NEAR(own->fov(), fov, 1e-3f);
    EXPECT_NEAR(arm->length(), length, 1e-3f);
}

TEST_F(Assists, ReEntryDuringTheReturnBlendsInAfreshAndKeepsTheFirstSavedCamera) {
    const Vec3 start = arm->rotation();
    OriginalCameraZones* zones = add_zones({rule(7)});
    steps(60);
    leave();
    steps(30);
    ASSERT_TRUE(zones->camera_returning);
    enter();
    steps(1);
    EXPECT_FALSE(zones->camera_returning);
    EXPECT_TRUE(zones->blending());
    EXPECT_DOUBLE_EQ(zones->blend_length(), OriginalCameraZones::CAMERA_ENTER_SECONDS);
    ASSERT_TRUE(zones->saved_camera.has_value());
    EXPECT_NEAR(zones->saved_camera->rotation.y, start.y, 1e-5f);
    // A second rule later in the file takes over where both apply, with a blend of its own.
    zones->rules.push_back(OriginalCameraZones::read_rules({{"cameras", {rule(8, {{"yaw", {-60, -30}}})}}}, "z")[0]);
    steps(60);
    EXPECT_EQ(zones->camera_rule, 8);
    EXPECT_NEAR(deg(arm->rotation().y), -30.0f, 0.05f);
    EXPECT_NEAR(zones->saved_camera->rotation.y, start.y, 1e-5f);
}

TEST_F(Assists, ARespawnRestoresAtOnceAndTheAssistsSwitchedOffHandTheViewBack) {
    const Vec3 start = arm->rotation();
    OriginalCameraZones* zones = add_zones({rule(7)});
    steps(60);
    ASSERT_NEAR(deg(arm->rotation().y), 30.0f, 0.05f);
    wolf->respawned().emit();
    EXPECT_NEAR(arm->rotation().y, start.y, 1e-5f);
    EXPECT_FALSE(zones->saved_camera.has_value());
    EXPECT_EQ(zones->camera_rule, -1);
    steps(1);   // still inside: saved again and blending in
    EXPECT_TRUE(zones->saved_camera.has_value());
    EXPECT_DOUBLE_EQ(zones->blend_length(), OriginalCameraZones::CAMERA_ENTER_SECONDS);
    steps(60);
    GameLocalization::camera_assists = false;
    steps(1);
    EXPECT_TRUE(zones->camera_returning);
    steps(60);
    EXPECT_FALSE(zones->saved_camera.has_value());
    EXPECT_NEAR(arm->rotation().y, start.y, 1e-4f);
}

TEST_F(Assists, APathPinsTheEye) {
    // A rail 2 m up along x, 6 m in front of the wolf in +z.
    const json rail = json::array({raw(Vec3(-10, 2, 6)), raw(Vec3(10, 2, 6))});
    add_zones({rule(3, {{"trajectory", rail}, {"yaw", {-180, 180}}, {"pitch", {-90, 90}}, {"distance", {1, 10}}})});
    steps(120);
    const Vec3 eye = arm->global_transform().xform(Vec3(0, 0, arm->length()));
    EXPECT_NEAR(eye.z, 6.0f, 0.05f);
    EXPECT_NEAR(eye.y, 2.0f, 0.05f);
}

TEST_F(Assists, BadShotRecordsMakeNoShot) {
    const json good = {{"eye", {0, -200, -500}}, {"rotation", {0, 0, 0}}, {"focal", 384}};
    struct Case { const char* what; json record; };
    std::vector<Case> cases = {{"focal 0", good}, {"focal below 0", good}, {"eye of two numbers", good},
                               {"rotation of words", good}, {"no focal", good}};
    cases[0].record["focal"] = 0;
    cases[1].record["focal"] = -5;
    cases[2].record["eye"] = {1, 2};
    cases[3].record["rotation"] = {"a", "b", "c"};
    cases[4].record.erase("focal");
    for (auto kind : {CameraShotRequest::Kind::LAUNCH, CameraShotRequest::Kind::SWITCH}) {
        CameraShotRequest request;
        request.kind = kind;
        request.player = wolf;
        request.button = scene;
        request.definition = &good;
        EXPECT_NE(CameraShotMaker::make(request), nullptr);
        for (const Case& c : cases) {
            request.definition = &c.record;
            EXPECT_EQ(CameraShotMaker::make(request), nullptr) << c.what;
        }
    }
}

class LaunchShots : public Assists {
protected:
    OriginalLaunchCamera* open(bool no_freeze = false) {
        CameraShotRequest request;
        request.kind = CameraShotRequest::Kind::LAUNCH;
        request.definition = &record;
        request.player = wolf;
        request.no_freeze = no_freeze;
        std::unique_ptr<engine::Node> made = CameraShotMaker::make(request);
        return static_cast<OriginalLaunchCamera*>(scene->add_child(std::move(made)));
    }
    void press(const char* action) {
        engine::InputEventAction event(action, true);
        tree.dispatch_input(event);
    }
    // 2 m up and 5 m behind the origin, a 90-degree view.
    const json record = {{"eye", {0, -200, -500}}, {"rotation", {0, 0, 0}}, {"focal", 384}};
};

class FlyingRider : public FakeRider {
public:
    FlyingRider() : FakeRider(SeesawRider::Kind::ROCK) {}
    bool in_seesaw_flight() const override { return flying; }
    bool flying = false;
};

TEST_F(LaunchShots, KeysCannotEndTheShotInItsFirstSecond) {
    OriginalLaunchCamera* shot = open();
    ASSERT_EQ(current(), shot->camera());
    EXPECT_NEAR(shot->camera()->fov(), 90.0f, 1e-3f);
    EXPECT_NEAR(glm::length(shot->camera()->global_position() - Vec3(0, 2, 5)), 0.0f, 1e-4f);
    EXPECT_TRUE(wolf->launch_controls_locked());
    steps(30);
    press("jump");
    EXPECT_FALSE(shot->closed());
    EXPECT_EQ(current(), shot->camera());
    steps(40);
    press("jump");
    EXPECT_TRUE(shot->closed());
    EXPECT_EQ(current(), own);
    EXPECT_FALSE(wolf->launch_controls_locked());
}

TEST_F(LaunchShots, ATrackedBodyEndsTheShotOnlyOnceItHasFlownAndLanded) {
    auto* rock = static_cast<FlyingRider*>(scene->add_child(std::make_unique<FlyingRider>()));
    OriginalLaunchCamera* shot = open(true);
    EXPECT_FALSE(wolf->launch_controls_locked());   // no_freeze leaves the wolf free
    shot->track_subject(*rock);
    const engine::WeakRef<engine::Node> first(shot);
    steps(120);   // never flew: the subject rule does not close it
    EXPECT_FALSE(shot->closed());
    rock->flying = true;
    steps(10);
    rock->flying = false;
    steps(1);
    EXPECT_EQ(first.get(), nullptr);   // closed and gone
    EXPECT_EQ(current(), own);
    // With the assists off a shot ends on its next frame.
    const engine::WeakRef<engine::Node> second(open());
    GameLocalization::camera_assists = false;
    steps(1);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(current(), own);
    EXPECT_FALSE(wolf->launch_controls_locked());
}

// The level environment opens the shot of a wolf thrown from a seesaw through the installed maker;
// the shot ends once the wolf has landed and stands, a second after it opened at the earliest.
TEST_F(LaunchShots, TheLevelEnvironmentsShotFollowsTheWolfsFlightUntilItStandsAgain) {
    CameraShotFactory::install(&CameraShotMaker::make);
    auto* environment = static_cast<woolbane::OriginalLevelEnvironment*>(
        scene->add_child(std::make_unique<woolbane::OriginalLevelEnvironment>()));
    steps(2);
    environment->start_launch_camera(record, false, *wolf);
    auto* shot = dynamic_cast<OriginalLaunchCamera*>(tree.first_in_group(OriginalLaunchCamera::GROUP));
    ASSERT_NE(shot, nullptr);
    const engine::WeakRef<engine::Node> alive(shot);
    EXPECT_EQ(current(), shot->camera());
    EXPECT_TRUE(wolf->launch_controls_locked());
    environment->launch(*wolf, {raw_point(Vec3(0)), raw_point(Vec3(1.5f, 2, 0)), raw_point(Vec3(3, 0, 0))});
    EXPECT_TRUE(shot->following_player_launch);
    int frames = 0;
    while (alive.get() && frames < 300) {
        steps(1);
        ++frames;
    }
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_GE(frames, 60);
    EXPECT_FALSE(wolf->seesaw_launching);
    EXPECT_TRUE(wolf->is_on_floor());
    EXPECT_EQ(current(), own);
    EXPECT_FALSE(wolf->launch_controls_locked());
}

// The real pressure button asks the factory for its gate camera, as the game installs it.
class GateShots : public LaunchShots {
protected:
    OriginalPressureButton* add_button() {
        CameraShotFactory::install(&CameraShotMaker::make);
        json definition = {{"res", 24},
                           {"boxes", json::array({raw_box(Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0.4f, 0.5f))})},
                           {"props", {{"0x8", 0}}},
                           {"targets", json::array({90})},
                           {"camera", {{"eye", {300, -300, 600}}, {"rotation", {-300, 500, 0}}, {"focal", 500}}}};
        auto made = std::make_unique<OriginalPressureButton>();
        made->apply_settings({{"definition", definition}});
        auto* button = static_cast<OriginalPressureButton*>(scene->add_child(std::move(made)));
        button->set_global_position(Vec3(0));
        steps(1);
        return button;
    }
    Camera* gate_camera(OriginalPressureButton* button) {
        auto* shot = dynamic_cast<OriginalSwitchCamera*>(button->find_child(OriginalSwitchCamera::NODE_NAME));
        return shot ? shot->camera() : nullptr;
    }
};

TEST_F(GateShots, TheWolfOnTheButtonGetsTheGateCameraUntilItStepsOff) {
    leave();
    steps(2);
    OriginalPressureButton* button = add_button();
    Camera* gate = gate_camera(button);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->name(), "GateCamera");
    EXPECT_EQ(current(), own);
    const Vec3 view = arm->rotation();
    enter();
    steps(2);
    ASSERT_TRUE(button->pressed);
    EXPECT_EQ(current(), gate);
    EXPECT_NEAR(glm::length(gate->global_position() - Vec3(3, 3, -6)), 0.0f, 1e-4f);
    arm->set_rotation(view + Vec3(0, 1, 0));   // the view turned while the shot held
    leave();
    steps(2);
    EXPECT_EQ(current(), own);
    EXPECT_NEAR(glm::length(arm->rotation() - view), 0.0f, 1e-5f);
}

TEST_F(GateShots, AnInterruptedGateShotStaysOffWhileTheWolfStaysOnTheButton) {
    leave();
    steps(2);
    OriginalPressureButton* button = add_button();
    Camera* gate = gate_camera(button);
    enter();
    steps(2);
    ASSERT_EQ(current(), gate);
    OriginalLaunchCamera* launch = open(true);   // a launch shot takes the view
    steps(2);
    auto* shot = static_cast<OriginalSwitchCamera*>(button->find_child(OriginalSwitchCamera::NODE_NAME));
    EXPECT_FALSE(shot->active());
    EXPECT_TRUE(shot->interrupted());
    launch->close();
    steps(5);
    EXPECT_EQ(current(), own);   // the launch gave the view back to the wolf, not to the gate
    EXPECT_FALSE(shot->active());
    leave();
    steps(2);
    enter();
    steps(2);
    EXPECT_EQ(current(), gate);
}

}  // namespace
}  // namespace wolf_test
