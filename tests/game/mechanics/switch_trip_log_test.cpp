// One button driving a gate, a mobile platform and a falling stone, and a weighted platform with its
// door beside them, in the wolf's test world with the real wolf: the log of what happens while the
// wolf steps on, waits, steps off and comes back, and while a sheep stands on the slab.
#include <cstdio>
#include <string>
#include <vector>

#include "contracts/sheep_contract.h"
#include "engine/physics/character_body.h"
#include "mechanics/original_falling_gate.h"
#include "mechanics/original_mobile_platform.h"
#include "mechanics/original_pressure_button.h"
#include "mechanics/original_triggered_stone.h"
#include "mechanics/original_weighted_platform.h"
#include "seesaw_fixture.h"

namespace wolf_test {
namespace {

using woolbane::OriginalFallingGate;
using woolbane::OriginalMobilePlatform;
using woolbane::OriginalPressureButton;
using woolbane::OriginalTriggeredStone;
using woolbane::OriginalWeightedPlatform;

// The button's box reaches 0.5 m to each side of its centre, so OFF_BUTTON, 3 m away, is 2.5 m
// clear of its edge. SLAB is the height of the slab's top face, since its box runs from -0.9 up to
// 0.
const Vec3 BUTTON(0, 0, 0), OFF_BUTTON(-3, 0.01f, 0), SLAB(8, 0.3f, 0);

// A weight that stays where it is put: its own physics processing is off, and the group and
// contract make it count as a sheep.
class StandingSheep : public engine::CharacterBody, public woolbane::SheepContract {
public:
    StandingSheep() : engine::CharacterBody("Sheep") {
        add_to_group("sheep_targets");
        set_physics_process(false);
    }
    void reset_to_home() override {}
    engine::Node* carried_by() const override { return nullptr; }
    bool dead() const override { return false; }
    Vec3 goal_position() const override { return global_position(); }
    void set_respawn_position(std::optional<Vec3>) override {}
    void stop_voice() override {}
};

// Settings and the resource number are in place before the node enters the scene, the position
// only after. The scene owns the node; the returned pointer is just borrowed.
template <typename T>
T* add(Node3D* scene, int64_t res, const json& settings, const Vec3& at) {
    auto made = std::make_unique<T>();
    made->apply_settings(settings);
    made->set_meta("original_resource", res);
    auto* node = static_cast<T*>(scene->add_child(std::move(made)));
    node->set_position(at);
    return node;
}

class SwitchTrip : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
        add_wolf(OFF_BUTTON);
        door = scene->add_new_child<Node3D>("Door");
        // The number the slab names as its "door_resource".
        door->set_meta("original_resource", int64_t(41));
        // The targets are the resource numbers of the gate, platform and stone below. None of them
        // is in the scene yet when the button is added, so it can only find them later.
        button = add<OriginalPressureButton>(scene, 24,
                                             {{"definition",
                                               {{"res", 24},
                                                {"boxes", json::array({raw_box(Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0.4f, 0.5f))})},
                                                {"targets", json::array({26, 118, 52})}}}},
                                             BUTTON);
        gate = add<OriginalFallingGate>(scene, 26,
                                        {{"definition",
                                          {{"class_name", "FallingGate"}, {"res", 26}, {"position", {0, 0, 0}},
                                           {"boxes", json::array({raw_box(Vec3(-1, 0, -0.2f), Vec3(1, 2, 0.2f))})}}}},
                                        Vec3(0, 0, 6));
        // One straight leg of 3 m, from z 6 to z 9.
        platform = add<OriginalMobilePlatform>(scene, 118,
                                               {{"definition",
                                                 {{"res", 118},
                                                  {"boxes", json::array({raw_box(Vec3(-1, -0.2f, -1), Vec3(1, 0, 1))})},
                                                  {"trajectory", json::array({raw(Vec3(-6, 1, 6)), raw(Vec3(-6, 1, 9))})},
                                                  {"switch_speed", 2}, {"speed_ratio", 1}}}},
                                               Vec3(0));
        // The delay of 500 ms is 30 steps at 60 a second: pressed at t0 it falls at t30, pressed
        // at t200 at t230.
        stone = add<OriginalTriggeredStone>(scene, 52,
                                            {{"definition",
                                              {{"res", 52}, {"directory", "assets/models/falling_stone"},
                                               {"trigger_delay_ms", 500}, {"crush_fraction", 0.5},
                                               {"crush_zones", json::array({raw_box(Vec3(5, 0, 5), Vec3(6, 2, 6))})}}}},
                                            Vec3(5.5f, 3, 5.5f));
        slab = add<OriginalWeightedPlatform>(scene, 40,
                                             {{"definition",
                                               {{"res", 40}, {"pos", {SLAB.x, SLAB.y, -SLAB.z}},
                                                {"props", {{"0x10", 4294967246}, {"0x14", 1}}},
                                                {"boxes", json::array({raw_box(Vec3(-1, -0.9f, -1), Vec3(1, 0, 1))})},
                                                {"door_resource", 41}}}},
                                             SLAB);
        // These steps are neither noted nor counted, so t0 is the first step after the scene has
        // settled.
        steps(2);
    }
    // What changed this step, as log lines.
    void note(int step) {
        auto line = [&](const std::string& text) { log.push_back("t" + std::to_string(step) + " " + text); };
        // The assignment inside the call remembers the new clip, so each change is logged once.
        if (gate->clip != gate_clip) line("gate " + (gate_clip = gate->clip));
        const float at = platform->distance;
        // The sign of the movement since the last step; an unchanged distance gives 0.
        const int heading = at > last_distance ? 1 : at < last_distance ? -1 : 0;
        // Only a change of heading is logged, so a turn without a pause gives no "stops" line: at
        // t200 it goes straight from -1 to 1.
        if (heading != platform_heading) {
            char text[48];
            std::snprintf(text, sizeof text, "platform stops at %.1f m", at);
            line(heading > 0 ? "platform heads for the end" : heading < 0 ? "platform heads back" : text);
            platform_heading = heading;
        }
        last_distance = at;
        // Logs the entry into FALL only; the state is stored each step, so a later fall is logged
        // again.
        if (stone->state == OriginalTriggeredStone::State::FALL && stone_state != OriginalTriggeredStone::State::FALL) line("stone falls");
        stone_state = stone->state;
        const float y = door->position().y;
        if (y > door_y && !door_moving) line("door rises"), door_moving = true;
        // Compares with the height of the step before, so door_y may only be updated after both
        // checks. A sinking door logs nothing.
        if (y == door_y && door_moving) {
            char text[48];
            std::snprintf(text, sizeof text, "door stops %.2f m up", y);
            line(text);
            door_moving = false;
        }
        door_y = y;
    }
    // The end is exclusive and now_step carries over between calls, so whatever the test changes
    // after run_until(60) first shows as t60.
    void run_until(int end) {
        for (; now_step < end; ++now_step) {
            steps(1);
            note(now_step);
        }
    }
    OriginalPressureButton* button = nullptr;
    OriginalFallingGate* gate = nullptr;
    OriginalMobilePlatform* platform = nullptr;
    OriginalTriggeredStone* stone = nullptr;
    OriginalWeightedPlatform* slab = nullptr;
    Node3D* door = nullptr;
    std::vector<std::string> log;
    int now_step = 0;
    // From here on, what note() saw last. The starting values must match the settled scene, or t0
    // would log a change that never happened.
    std::string gate_clip = OriginalFallingGate::CLOSED;
    float last_distance = 0.0f, door_y = 0.0f;
    int platform_heading = 0;
    bool door_moving = false;
    OriginalTriggeredStone::State stone_state = OriginalTriggeredStone::State::REST;
};

TEST_F(SwitchTrip, TheLogOfTwoPressesAndASheepOnTheSlab) {
    wolf->set_global_position(BUTTON + Vec3(0, 0.01f, 0));
    run_until(60);
    // The sheep stays to the end, so the door gets no further lines after its stop.
    scene->add_new_child<StandingSheep>()->set_position(SLAB);
    run_until(150);
    // The platform runs back for 50 steps, about 1.67 m, and needs 50 more from t200 to regain it,
    // hence its stop at t250.
    wolf->set_global_position(OFF_BUTTON);
    run_until(200);
    wolf->set_global_position(BUTTON + Vec3(0, 0.01f, 0));
    // Runs 70 steps past the last expected line, so a late extra event fails the test too.
    run_until(320);
    // The gate here has no clips, so it is open (or closed) in the step it starts moving; the
    // platform covers its 3 m in 1.5 s; the slab sinks half way for the sheep, 0.4 m at 0.3 m/s.
    const std::vector<std::string> expected = {
        "t0 gate open",          "t0 platform heads for the end", "t30 stone falls",
        "t60 door rises",        "t91 platform stops at 3.0 m",   "t141 door stops 0.40 m up",
        "t150 gate closed",      "t150 platform heads back",      "t200 gate open",
        "t200 platform heads for the end", "t230 stone falls",    "t250 platform stops at 3.0 m",
    };
    // Compares order as well: within one step note() writes gate, platform, stone, then door.
    EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace wolf_test
