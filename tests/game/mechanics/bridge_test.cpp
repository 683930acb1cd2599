// The rope bridge with the real wolf and real sheep: who makes it creak, the count of creak cycles,
// stepping off, the hold with its side view, the collapse and the respawn that makes it whole.
#include <algorithm>

#include "engine/render/camera.h"
#include "mechanics/original_bridge.h"
#include "prop_fixture.h"

namespace prop_test {
namespace {

using woolbane::OriginalBridge;
using woolbane::OriginalSheep;

constexpr float CREAK_SECONDS = 0.2f;   // twelve steps: the fixture's "pose2" lasts 0.19 s
const Vec3 ON_BRIDGE(6, 0.01f, 0);
const Vec3 OFF_BRIDGE(0, 0.01f, 0);

class Bridge : public PropWorld {
protected:
    // Two halves over the zone x 3..9 m; the first runs the bridge.
    void add_bridge() {
        const json zone = json::array({raw_box(Vec3(3, -1, -2), Vec3(9, 3, 2))});
        for (int i = 0; i < 2; ++i) {
            auto made = std::make_unique<OriginalBridge>();
            made->set_name("Bridge_" + std::to_string(i));
            made->apply_settings({{"asset_directory", "assets/models/bridge"},
                                  {"audio_bank_path", "assets/levels/none/ai_audio.json"},
                                  {"definition", {{"res", 40 + i}, {"master", i == 0}, {"fall_zone", zone}}}});
            (i == 0 ? master : peer) = static_cast<OriginalBridge*>(scene->add_child(std::move(made)));
        }
        steps(1);
    }
    // The wolf carrying a sheep, both standing on the bridge.
    OriginalSheep* carry_onto_bridge() {
        OriginalSheep* sheep = add_sheep(Vec3(0, 0, 1.0f));
        lift(*sheep);
        wolf->set_global_position(ON_BRIDGE);
        return sheep;
    }
    // Runs whole creak cycles.
    void cycles(int n) { steps(int(n * CREAK_SECONDS * 60.0f + 0.5f)); }
    OriginalBridge* master = nullptr;
    OriginalBridge* peer = nullptr;
};

TEST_F(Bridge, TheWolfOrASheepAloneNeverMakesItCreakTheWolfCarryingOneDoes) {
    struct Case {
        const char* name;
        bool wolf_on;
        bool sheep_on;
        bool carried;
        bool creaks;
    };
    const Case cases[] = {
        {"the wolf alone", true, false, false, false},
        {"a sheep alone", false, true, false, false},
        {"the wolf and a sheep beside it", true, true, false, true},
        {"the wolf carrying a sheep", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        add_staged_wolf();
        add_bridge();
        ASSERT_EQ(master->peer(), peer);
        if (c.carried) {
            carry_onto_bridge();
        } else {
            if (c.sheep_on) add_sheep(Vec3(7, 0, 1));
            if (c.wolf_on) wolf->set_global_position(ON_BRIDGE);
        }
        steps(3);
        EXPECT_EQ(master->state() == OriginalBridge::CREAK, c.creaks);
        EXPECT_EQ(int(master->occupants().size()), int(c.wolf_on) + int(c.sheep_on));
    }
}

TEST_F(Bridge, SteppingOffSetsItBackToRestAndTheCountStartsAgain) {
    add_staged_wolf();
    add_bridge();
    carry_onto_bridge();
    cycles(5);
    ASSERT_EQ(master->state(), OriginalBridge::CREAK);
    EXPECT_GE(master->loops(), 4);
    wolf->set_global_position(OFF_BRIDGE);
    steps(1);
    EXPECT_EQ(master->state(), OriginalBridge::IDLE);
    EXPECT_EQ(master->loops(), 0);
    // Back on: six more cycles are not yet the seventh.
    wolf->set_global_position(ON_BRIDGE);
    cycles(6);
    EXPECT_EQ(master->state(), OriginalBridge::CREAK);
    EXPECT_FALSE(master->frozen());
    EXPECT_FALSE(wolf->tutorial_movement_locked());
}

// The count goes on past the hold: held after the 7th cycle, down after the 13th, not held for good.
TEST_F(Bridge, StayingOnHoldsTheWolfAfterSevenCyclesAndCollapsesAfterThirteen) {
    add_staged_wolf();
    add_bridge();
    OriginalSheep* sheep = carry_onto_bridge();
    steps(1);
    ASSERT_EQ(master->state(), OriginalBridge::CREAK);
    cycles(6);
    EXPECT_FALSE(master->frozen());
    cycles(1);
    EXPECT_TRUE(master->frozen());
    EXPECT_TRUE(wolf->tutorial_movement_locked());
    EXPECT_EQ(master->loops(), 7);
    cycles(5);
    EXPECT_EQ(master->state(), OriginalBridge::CREAK);
    cycles(1);
    EXPECT_EQ(master->state(), OriginalBridge::BREAKING);
    EXPECT_EQ(peer->state(), OriginalBridge::BREAKING);
    steps(1);
    EXPECT_TRUE(master->body()->is_shape_disabled(0));
    EXPECT_TRUE(sheep->dead());
    EXPECT_EQ(wolf->current_state(), WolfState::PIT_FALL);
    EXPECT_FALSE(wolf->tutorial_movement_locked());
    steps(40);
    EXPECT_EQ(master->state(), OriginalBridge::BROKEN);
    EXPECT_EQ(peer->state(), OriginalBridge::BROKEN);

    // The respawn makes both halves whole and at rest.
    wolf->respawned().emit();
    steps(1);
    for (OriginalBridge* half : {master, peer}) {
        EXPECT_EQ(half->state(), OriginalBridge::IDLE);
        EXPECT_EQ(half->loops(), 0);
        ASSERT_GT(half->body()->shape_count(), 0);
        EXPECT_FALSE(half->body()->is_shape_disabled(0));
    }
}

TEST_F(Bridge, TheSideViewOfThePairOnlyWhenTheSheepIsMoreThanThreeMetresAway) {
    struct Case {
        const char* name;
        Vec3 sheep;
        bool moved;
    };
    const Case cases[] = {
        {"2.5 m away", ON_BRIDGE + Vec3(2.5f, 0, 0), false},
        {"3.1 m away", ON_BRIDGE + Vec3(-2.5f, 0, 1.9f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        add_staged_wolf();
        add_bridge();
        add_sheep(c.sheep);
        wolf->set_global_position(ON_BRIDGE);
        engine::Camera* camera = wolf->follow_camera();
        ASSERT_NE(camera, nullptr);
        engine::Node* arm = camera->parent();
        cycles(8);
        ASSERT_TRUE(master->frozen());
        EXPECT_EQ(master->borrowed_camera() != nullptr, c.moved);
        EXPECT_EQ(camera->parent() != arm, c.moved);
        if (c.moved) {
            // Out to the side (the bridge's x axis) at least 6 m, 1 m up, looking at the pair.
            const Vec3 at = camera->global_position();
            EXPECT_GT(at.x - ON_BRIDGE.x, 4.0f);
            EXPECT_GT(at.y, 0.9f);
        }
        // Stepping off gives the camera back to its arm.
        wolf->set_global_position(OFF_BRIDGE);
        steps(1);
        EXPECT_EQ(camera->parent(), arm);
        EXPECT_FALSE(wolf->tutorial_movement_locked());
    }
}

}  // namespace
}  // namespace prop_test
