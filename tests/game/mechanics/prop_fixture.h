#pragma once
// The props' world: the wolf's flat test world with a real staged-action sequencer, real sheep and
// raw boxes for the props' records.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/original_sheep.h"
#include "game/player/wolf_fixture.h"
#include "player/original_item_actions.h"

namespace prop_test {

using namespace wolf_test;
using nlohmann::json;

inline std::vector<std::pair<std::string, float>> prop_clips() {
    return {{"sheep_lift", 0.5f},       {"sheep_lift_end", 0.3f},   {"sheep_drop", 0.5f},      {"sheep_drop_end", 0.3f},
            {"sheep_carry_idle", 1.0f}, {"sheep_carry_walk", 0.8f}, {"sheep_carry_tired", 1.5f}, {"timekeeper_use", 0.5f}};
}

class PropWorld : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
    }
    // The wolf at `at` facing +z, with a real sequencer, settled on the floor.
    void add_staged_wolf(Vec3 at = Vec3(0, 0.01f, 0)) {
        auto made = std::make_unique<StagedCompanions>();
        staged = made.get();
        add_wolf(at, test_clips(0.3f, prop_clips()));
        wolf->set_companions(std::move(made));
        companions = staged;
        staged->actions = wolf->add_new_child<woolbane::OriginalItemActions>();
        staged->on_cancel = [this] { staged->actions->cancel(); };
        steps(30);
        wolf->set_skeleton_yaw(0.0f);
    }
    woolbane::OriginalSheep* add_sheep(const Vec3& at) {
        auto made = std::make_unique<woolbane::OriginalSheep>();
        made->visual_scene = "assets/models/none/worn";
        auto* sheep = static_cast<woolbane::OriginalSheep*>(scene->add_child(std::move(made)));
        sheep->set_position(at);
        steps(2);
        return sheep;
    }
    // The wolf lifts `sheep` (which stands just in front of it) through the staged actions.
    void lift(woolbane::OriginalSheep& sheep) {
        ASSERT_TRUE(sheep.interact(*wolf));
        steps(60);
        ASSERT_EQ(sheep.carried_by(), wolf);
    }
    void press_action() {
        InputScript s;
        s.press(0, "action").release(1, "action");
        play(s);
    }
    StagedCompanions* staged = nullptr;
};

}  // namespace prop_test
