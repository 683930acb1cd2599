// The real sheep and the real button: the plate lures a sheep close by, the sheep walks onto it and
// holds the gate open; a button that does not lure leaves the sheep where it grazes.
#include "../actors/sheep_fixture.h"
#include "../mechanics/seesaw_fixture.h"
#include "mechanics/original_falling_gate.h"
#include "mechanics/original_pressure_button.h"

namespace guard_test {
namespace {

using woolbane::OriginalFallingGate;
using woolbane::OriginalPressureButton;
using wolf_test::raw_box;

// Each builder applies the record before the node joins the level and sets the global position
// after it. The button's target 90 is the number that the gate carries as its original_resource
// meta, and that ties the two together.
class ButtonSheep : public SheepWorld {
protected:
    // `mode` is stored under the property key 0x8. The press box reaches 0.5 to each side of the
    // origin, so a button at x = 3 covers x from 2.5 to 3.5.
    OriginalPressureButton* add_button(Vec3 at, int64_t mode) {
        auto made = std::make_unique<OriginalPressureButton>();
        made->apply_settings({{"definition",
                               {{"res", 24},
                                {"boxes", json::array({raw_box(Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0.4f, 0.5f))})},
                                {"props", {{"0x8", mode}}},
                                {"targets", json::array({90})}}}});
        auto* button = static_cast<OriginalPressureButton*>(level->add_child(std::move(made)));
        button->set_global_position(at);
        return button;
    }
    OriginalFallingGate* add_gate(Vec3 at) {
        auto made = std::make_unique<OriginalFallingGate>();
        made->apply_settings({{"definition",
                               {{"class_name", "FallingGate"}, {"res", 90}, {"position", {0, 0, 0}},
                                {"boxes", json::array({raw_box(Vec3(-1, 0, -0.2f), Vec3(1, 2, 0.2f))})}}}});
        made->set_meta("original_resource", int64_t(90));
        auto* gate = static_cast<OriginalFallingGate*>(level->add_child(std::move(made)));
        gate->set_global_position(at);
        return gate;
    }
};

TEST_F(ButtonSheep, TheButtonLuresASheepOntoItsPlateAndTheSheepHoldsTheGateOpen) {
    OriginalPressureButton* button = add_button(Vec3(3, 0, 0), 0);
    OriginalFallingGate* gate = add_gate(Vec3(0, 0, -8));
    OriginalSheep* sheep = add_real_sheep(Vec3(0, 0.05f, 0));
    int waited = 0;
    // The limit of 1200 steps, 20 s, makes a sheep that never comes fail the assertion below
    // instead of looping forever.
    while (!button->pressed && waited < 1200) {
        steps(1);
        ++waited;
    }
    ASSERT_TRUE(button->pressed) << "the sheep never came; it is at " << sheep->global_position().x;
    // The sheep starts 2.5 m from the near edge of the plate, so a press within the first half
    // second could not come from walking.
    EXPECT_GT(waited, 30);   // it walked there
    ASSERT_FALSE(button->occupants.empty());
    EXPECT_EQ(button->occupants[0].get(), sheep);
    steps(120);
    EXPECT_TRUE(button->pressed);
    EXPECT_TRUE(gate->opened);
    EXPECT_TRUE(gate->collision_disabled());
}

TEST_F(ButtonSheep, AButtonThatDoesNotLureLeavesTheSheepWhereItIs) {
    OriginalPressureButton* button = add_button(Vec3(3, 0, 0), OriginalPressureButton::NO_LURE_MODE);
    OriginalSheep* sheep = add_real_sheep(Vec3(0, 0.05f, 0));
    steps(600);
    EXPECT_FALSE(button->pressed);
    EXPECT_LT(glm::length(sheep->global_position() - Vec3(3, 0, 0)), 10.0f);
    // The corners of the plate are about 0.71 m from its centre, so a distance above 1 puts the
    // sheep's origin off the plate, however it wandered in those 10 s.
    EXPECT_GT(glm::length(sheep->global_position() - Vec3(3, 0, 0)), 1.0f);
}

}  // namespace
}  // namespace guard_test
