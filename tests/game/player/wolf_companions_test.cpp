// The wolf with its real companions (restart fade, dizzy stars, run dust) as the game makes them:
// what the wolf's own steps do to them.
#include "effects/original_dizzy_effect.h"
#include "effects/original_restart_fade.h"
#include "effects/tovik_run_dust.h"
#include "engine/render/image_texture.h"
#include "wolf_fixture.h"

namespace wolf_test {
namespace {

using woolbane::OriginalDizzyEffect;
using woolbane::OriginalRestartFade;
using woolbane::TovikRunDust;

class WolfCompanionsTest : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
        add_wolf(Vec3(0, 0.01f, 0), test_clips(), /*recorded=*/false);
        steps(5);
        fade = wolf->get_node_as<OriginalRestartFade>("RestartFade");
        dizzy = wolf->get_node_as<OriginalDizzyEffect>(OriginalDizzyEffect::NODE_NAME);
        dust = wolf->get_node_as<TovikRunDust>(TovikRunDust::NODE_NAME);
        // The player fixture has no dust frames of its own: one plain puff.
        if (dust) dust->frames = {engine::ImageTexture::create(engine::Image(4, 4, 0xffffffffu))};
    }
    int live_puffs() const {
        int n = 0;
        for (const auto& puff : dust->particles) n += puff.age < TovikRunDust::LIFE;
        return n;
    }
    OriginalRestartFade* fade = nullptr;
    OriginalDizzyEffect* dizzy = nullptr;
    TovikRunDust* dust = nullptr;
};

// The wolf's own fade-in counts down over the fade's duration, one physics step at a time, and the
// veil passes through all sixteen of its opacities on the way.
TEST_F(WolfCompanionsTest, ACountDownOverTheDurationShowsAllSixteenOpacities) {
    ASSERT_TRUE(fade);
    EXPECT_DOUBLE_EQ(OriginalRestartFade::DURATION, TovikController::RESTART_FADE_DURATION);
    wolf->restart_fade_remaining = TovikController::RESTART_FADE_DURATION;
    std::vector<float> shown;
    int counted = 0;
    while (wolf->restart_fade_remaining > 0.0f && counted < 120) {
        steps(1);
        ++counted;
        if (shown.empty() || fade->overlay_opacity() != shown.back()) shown.push_back(fade->overlay_opacity());
    }
    EXPECT_EQ(counted, 60);
    ASSERT_EQ(shown.size(), 16u);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_FLOAT_EQ(shown[i], float(15 - int(i)) / 15.0f) << i;
    EXPECT_FLOAT_EQ(fade->overlay_opacity(), 0.0f);
}

// A run crash starts the stars and any other state stops them; running raises dust on the floor and
// a respawn clears it.
TEST_F(WolfCompanionsTest, CrashStarsAndRunDustFollowTheWolfsStates) {
    ASSERT_TRUE(dizzy && dust);
    wolf->set_state(WolfState::RUN_CRASH);
    EXPECT_TRUE(dizzy->active());
    wolf->set_state(WolfState::IDLE);
    EXPECT_FALSE(dizzy->active());

    EXPECT_EQ(live_puffs(), 0);
    wolf->set_state(WolfState::RUN);
    for (int i = 0; i < 10; ++i) {
        wolf->velocity = Vec3(0, 0, -wolf->run_speed);
        steps(1);
    }
    EXPECT_GT(live_puffs(), 0);
    wolf->respawn_at_checkpoint();
    EXPECT_EQ(live_puffs(), 0);
}

}  // namespace
}  // namespace wolf_test
