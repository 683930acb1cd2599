// The triggered stone with the real wolf and a real button: a held button drops it once, a release
// mid-fall closes only its camera shot, the wolf's respawn hangs it back; its fall crushes the wolf
// and a sheep once and the guard on every step of the crush window.
#include <string>
#include <vector>

#include "contracts/camera_shot_factory.h"
#include "contracts/rock_crush_target.h"
#include "contracts/sheep_contract.h"
#include "engine/physics/character_body.h"
#include "mechanics/original_pressure_button.h"
#include "mechanics/original_triggered_stone.h"
#include "seesaw_fixture.h"

namespace wolf_test {
namespace {

using woolbane::CameraShotFactory;
using woolbane::CameraShotRequest;
using woolbane::OriginalPressureButton;
using woolbane::OriginalTriggeredStone;
using State = OriginalTriggeredStone::State;

const Vec3 STONE_BUTTON(0, 0, 0);
const Vec3 STONE(6, 3, 0);   // hanging over the crush zone x 5..7, z -1..1, 0..2 m up

// The guard until its reactions land: counts its knockouts.
class FakeGuard : public Node3D, public woolbane::RockCrushTarget {
public:
    FakeGuard() : Node3D("Dulo") { add_to_group("dulo_guards"); }
    bool on_rock_crush(engine::Node* rock) override {
        ++hits;
        last_rock = rock;
        return true;
    }
    int hits = 0;
    engine::Node* last_rock = nullptr;
};
class FakeLosingSheep : public engine::CharacterBody, public woolbane::SheepContract {
public:
    FakeLosingSheep() : engine::CharacterBody("Sheep") {
        add_shape(Shape::box(Vec3(0.1f)));
        add_to_group("sheep_targets");
    }
    void reset_to_home() override {}
    engine::Node* carried_by() const override { return nullptr; }
    bool dead() const override { return false; }
    Vec3 goal_position() const override { return global_position(); }
    void set_respawn_position(std::optional<Vec3>) override {}
    void stop_voice() override {}
    void lose(const std::string& cause) override { causes.push_back(cause); }
    std::vector<std::string> causes;
};
// The camera assists' shot until they land: a node that is there while the shot is open.
class FakeCameraShot : public Node3D, public woolbane::CameraShot {
public:
    FakeCameraShot() : Node3D("Shot") {}
    void update_view() override { ++updates; }
    int updates = 0;
};

class Stone : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
        requests.clear();
        CameraShotFactory::install([this](const CameraShotRequest& r) -> std::unique_ptr<engine::Node> {
            requests.push_back(r.kind);
            return std::make_unique<FakeCameraShot>();
        });
    }
    void TearDown() override {
        CameraShotFactory::install(nullptr);
        WolfWorld::TearDown();
    }
    // The stone falls 0.1 s after the press for 0.5 s, crushing in the second half; it shatters for 0.25 s.
    OriginalTriggeredStone* add_stone() {
        auto made = std::make_unique<OriginalTriggeredStone>();
        made->apply_settings({{"definition",
                               {{"res", 52},
                                {"directory", "assets/models/falling_stone"},
                                {"boxes", json::array({raw_box(Vec3(-0.5f), Vec3(0.5f)),
                                                       json{{"min", raw(Vec3(-1, 1, 1))}, {"max", raw(Vec3(1, -1, -1))}, {"flags", 1}}})},
                                {"trigger_delay_ms", 100},
                                {"crush_fraction", 0.5},
                                {"crush_zones", json::array({raw_box(Vec3(5, 0, -1), Vec3(7, 2, 1))})},
                                {"camera", {{"eye", {0, -300, 0}}, {"rotation", {0, 0, 0}}, {"focal", 384}}}}},
                              {"sounds", {{"68", "assets/audio/none.wav"}}}});
        made->set_meta("original_resource", int64_t(52));
        stone = static_cast<OriginalTriggeredStone*>(scene->add_child(std::move(made)));
        stone->set_global_position(STONE);
        return stone;
    }
    OriginalPressureButton* add_button() {
        auto made = std::make_unique<OriginalPressureButton>();
        made->apply_settings({{"definition",
                               {{"res", 24},
                                {"boxes", json::array({raw_box(Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0.4f, 0.5f))})},
                                {"targets", json::array({52})}}}});
        button = static_cast<OriginalPressureButton*>(scene->add_child(std::move(made)));
        button->set_global_position(STONE_BUTTON);
        steps(1);
        return button;
    }
    // Steps n times, counting the falls that start.
    int falls_over(int n) {
        int falls = 0;
        for (int i = 0; i < n; ++i) {
            const State before = stone->state;
            steps(1);
            if (before != State::FALL && stone->state == State::FALL) ++falls;
        }
        return falls;
    }
    OriginalTriggeredStone* stone = nullptr;
    OriginalPressureButton* button = nullptr;
    std::vector<CameraShotRequest::Kind> requests;
};

TEST_F(Stone, AHeldButtonDropsItOnceAndAReleaseMidFallOnlyClosesItsShot) {
    add_wolf(Vec3(-3, 0.01f, 0));
    add_stone();
    add_button();
    steps(2);
    ASSERT_TRUE(stone->usable);
    EXPECT_EQ(stone->state, State::REST);
    EXPECT_FALSE(stone->collision_disabled());
    EXPECT_EQ(stone->shape_count(), 1);   // the box flagged 1 makes no collision

    // The wolf steps on and stays: one fall, with its shot, then it hangs at rest.
    wolf->set_global_position(STONE_BUTTON + Vec3(0, 0.01f, 0));
    steps(2);
    ASSERT_TRUE(button->pressed);
    EXPECT_EQ(stone->state, State::ARMED);
    ASSERT_NE(stone->camera_shot(), nullptr);
    EXPECT_EQ(requests, std::vector<CameraShotRequest::Kind>{CameraShotRequest::Kind::LAUNCH});
    EXPECT_EQ(falls_over(8), 1);
    EXPECT_TRUE(stone->collision_disabled());
    EXPECT_EQ(falls_over(120), 0);
    EXPECT_EQ(stone->state, State::REST);
    EXPECT_FALSE(stone->collision_disabled());
    EXPECT_EQ(stone->camera_shot(), nullptr) << "closed as it came to rest";

    // Off and on again: a second fall; stepping off mid-fall closes the shot and the fall goes on.
    wolf->set_global_position(Vec3(-3, 0.01f, 0));
    steps(2);
    wolf->set_global_position(STONE_BUTTON + Vec3(0, 0.01f, 0));
    EXPECT_EQ(falls_over(10), 1);
    ASSERT_NE(stone->camera_shot(), nullptr);
    wolf->set_global_position(Vec3(-3, 0.01f, 0));
    steps(2);
    EXPECT_EQ(stone->camera_shot(), nullptr);
    EXPECT_EQ(stone->state, State::FALL);
    steps(60);
    EXPECT_EQ(stone->state, State::REST);

    // The wolf's respawn hangs an armed stone back at rest.
    wolf->set_global_position(STONE_BUTTON + Vec3(0, 0.01f, 0));
    steps(2);
    ASSERT_EQ(stone->state, State::ARMED);
    wolf->respawned().emit();
    EXPECT_EQ(stone->state, State::REST);
    EXPECT_FALSE(stone->triggered);
    // Its trigger is cleared too, so a button still held arms it afresh.
    EXPECT_EQ(falls_over(30), 1);
}

TEST_F(Stone, AFallCrushesTheWolfAndASheepOnceAndTheGuardOnEveryStepOfItsWindow) {
    add_wolf(STONE + Vec3(-0.5f, -2.99f, 0));
    add_stone();
    auto* guard = scene->add_new_child<FakeGuard>();
    guard->set_position(STONE + Vec3(0.5f, -3, 0.5f));
    auto* sheep = scene->add_new_child<FakeLosingSheep>();
    sheep->set_position(STONE + Vec3(0, -2.9f, -0.5f));
    auto* outside = scene->add_new_child<FakeGuard>();
    outside->set_position(STONE + Vec3(2, -3, 0));
    add_button();
    auto* weight = scene->add_new_child<FakeLosingSheep>();   // holds the plate; not in the zone
    weight->set_position(STONE_BUTTON + Vec3(0, 0.2f, 0));
    steps(2);
    ASSERT_EQ(stone->state, State::ARMED);
    EXPECT_EQ(stone->camera_shot(), nullptr) << "no shot when the wolf did not press";
    steps(90);
    ASSERT_EQ(stone->state, State::REST);
    // The crush runs from 0.25 s into the 0.5 s fall to its end: 15 or 16 steps.
    EXPECT_GE(guard->hits, 15);
    EXPECT_LE(guard->hits, 16);
    EXPECT_EQ(guard->last_rock, stone);
    EXPECT_EQ(outside->hits, 0);
    EXPECT_EQ(sheep->causes, std::vector<std::string>{"crush"});
    EXPECT_TRUE(weight->causes.empty());
    EXPECT_EQ(wolf->current_state(), woolbane::WolfState::DULO_DEATH);
    EXPECT_EQ(wolf->crushing_rock.get(), stone);
    EXPECT_LE(wolf->global_position().y, stone->bottom() + 1e-4f);
    EXPECT_FLOAT_EQ(stone->bottom(), 0.0f);
}

TEST_F(Stone, AButtonWithACameraRecordKeepsTheAssistsShotAndUpdatesItEveryStepEvenDisabled) {
    for (int64_t mode : {int64_t(0), OriginalPressureButton::DISABLED_MODE}) {
        SCOPED_TRACE(mode);
        TearDown();
        SetUp();
        auto made = std::make_unique<OriginalPressureButton>();
        made->apply_settings({{"definition",
                               {{"res", 24},
                                {"boxes", json::array({raw_box(Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0.4f, 0.5f))})},
                                {"props", {{"0x8", mode}}},
                                {"camera", {{"eye", {0, -300, 0}}, {"rotation", {0, 0, 0}}, {"focal", 384}}}}}});
        button = static_cast<OriginalPressureButton*>(scene->add_child(std::move(made)));
        steps(5);
        auto* shot = dynamic_cast<FakeCameraShot*>(button->find_child(OriginalPressureButton::SWITCH_CAMERA_NAME));
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(requests, std::vector<CameraShotRequest::Kind>{CameraShotRequest::Kind::SWITCH});
        EXPECT_EQ(shot->updates, 5);
    }
    // Without the camera assists there is no shot at all.
    CameraShotFactory::install(nullptr);
    button = static_cast<OriginalPressureButton*>(scene->add_child(std::make_unique<OriginalPressureButton>()));
    button->definition = {{"res", 24}, {"camera", {{"focal", 384}}}};
    steps(1);
    EXPECT_EQ(button->find_child(OriginalPressureButton::SWITCH_CAMERA_NAME), nullptr);
}

TEST_F(Stone, AStoneWithoutAUsableRecordNeverArms) {
    for (const json& record : {json::object(), json{{"res", 52}, {"trigger_delay_ms", 100}, {"crush_fraction", 0.5},
                                                    {"crush_zones", json::array({json{{"min", {0, 0}}}})}}}) {
        SCOPED_TRACE(record.dump());
        TearDown();
        SetUp();
        auto made = std::make_unique<OriginalTriggeredStone>();
        made->apply_settings({{"definition", record}});
        stone = static_cast<OriginalTriggeredStone*>(scene->add_child(std::move(made)));
        Node3D sender("Button");
        stone->set_switch(sender, true);
        steps(30);
        EXPECT_FALSE(stone->usable);
        EXPECT_EQ(stone->state, State::REST);
    }
}

}  // namespace
}  // namespace wolf_test
