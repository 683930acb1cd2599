// The run dust: spawn rate against speed, the pool at top speed, a top speed of zero or less, puff
// placement, drift, growth and brightness, and puffs that ignore the runner's transform.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "effects/tovik_run_dust.h"
#include "effects_test_support.h"
#include "engine/core/rng.h"

namespace woolbane::effects_test {
namespace {

using engine::Vec3;

// The tests feed `update_dust` by hand with fixed time steps, so puff counts follow from
// arithmetic rather than from a running clock. Time gathers in `spawn_timer` while emitting, and a
// puff is made whenever a full interval has passed; the interval is `BASE_INTERVAL` at top speed
// and lengthens as the runner slows. Puffs live in a fixed pool and are told apart by age alone:
// below `LIFE` is live, and exactly 0 means made in the latest update.
constexpr double FRAME = 1.0 / 60.0;
constexpr float TOP_SPEED = 6.0f;

class RunDustTest : public EffectsTest {
protected:
    // Settings are applied before the node joins the tree. The number in the name comes from the
    // root's child count even when `under` is given, so two calls on an empty root give "RunDust0"
    // and "RunDust1".
    TovikRunDust* attach(int capacity = TovikRunDust::DEFAULT_CAPACITY, engine::Node* under = nullptr) {
        auto dust = std::make_unique<TovikRunDust>("RunDust" + std::to_string(root->child_count()));
        dust->apply_settings(nlohmann::json{{"capacity", capacity}});
        return static_cast<TovikRunDust*>((under ? under : root)->add_child(std::move(dust)));
    }
    // Slots that have never been used must hold an age of at least `LIFE`, or a fresh pool would
    // count as live.
    static int live(const TovikRunDust& d) {
        int n = 0;
        for (const auto& p : d.particles) n += p.age < TovikRunDust::LIFE ? 1 : 0;
        return n;
    }
    // Runs `frames` updates and answers how many puffs were made.
    static int drive(TovikRunDust& d, int frames, bool emitting, float speed, float maximum, int* most_live = nullptr) {
        int made = 0;
        for (int f = 0; f < frames; ++f) {
            // Ages are copied before the update because a slot can be reused: an old puff turning
            // to 0 is a new one, while a puff made last frame has moved on to `FRAME` and is not
            // counted twice. The exact comparison with 0 works because a new puff is not aged in
            // the update that makes it.
            std::vector<double> before;
            for (const auto& p : d.particles) before.push_back(p.age);
            d.update_dust(FRAME, emitting, Vec3(0), Vec3(0, 0, 1), speed, maximum);
            for (size_t i = 0; i < d.particles.size(); ++i) {
                // A puff aged this frame by FRAME, unless it was made anew (age 0).
                if (d.particles[i].age == 0.0 && before[i] != 0.0) ++made;
            }
            if (most_live) *most_live = std::max(*most_live, live(d));
        }
        return made;
    }
};

TEST_F(RunDustTest, LoadsItsFramesAndBuildsItsPoolOfOwnDustMaterials) {
    TovikRunDust* dust = attach();
    EXPECT_EQ(dust->frames.size(), 2u);
    ASSERT_EQ(dust->particles.size(), 32u);
    // Brightness is written to the material according to each puff's age, so a shared material
    // would make all puffs fade together.
    EXPECT_NE(dust->particles[0].material, dust->particles[1].material);
    EXPECT_EQ(dust->particles[0].sprite->material_override(), dust->particles[0].material);
    EXPECT_FALSE(dust->particles[0].sprite->visible());
    EXPECT_EQ(attach(16)->particles.size(), 16u);   // the bird's dust
}

TEST_F(RunDustTest, TopSpeedRaisesAboutTwentyFivePuffsASecondAndThePoolNeverRunsDry) {
    TovikRunDust* dust = attach();
    int most = 0;
    const int made = drive(*dust, 60, true, TOP_SPEED, TOP_SPEED, &most);
    // This count also shows that leftover time is carried over. An interval is about 0.0398 s, so
    // starting from zero after each puff would take three frames (0.05 s) every time and give only
    // 20.
    EXPECT_EQ(made, 25);   // 4096 / 163 = 25.1 a second
    EXPECT_LT(most, 32);
    EXPECT_GT(most, 14);
}

TEST_F(RunDustTest, SlowerRunnersRaiseFewerPuffsAndStandingStillCountsAsHalfAMetrePerSecond) {
    struct Case { float speed; float maximum; int frames; int puffs; };
    // The interval is 163/4096 * maximum / speed, with speed raised to at least 0.5. 28 frames are
    // 0.467 s and 29 are 0.483 s, either side of 0.4775 s. In the last row an unraised 0.2 m/s
    // would need about 1.19 s and make no puff.
    const Case cases[] = {
        {3.0f, TOP_SPEED, 60, 12},    // interval 0.0796 s
        {0.0f, TOP_SPEED, 28, 0},     // interval 163/4096 * 6 / 0.5 = 0.4775 s
        {0.0f, TOP_SPEED, 29, 1},
        {0.2f, TOP_SPEED, 29, 1},
    };
    for (const Case& c : cases) {
        // A new tree per row drops the previous dust, so no gathered time or live puffs leak into
        // the next count.
        fresh_tree();
        TovikRunDust* dust = attach();
        EXPECT_EQ(drive(*dust, c.frames, true, c.speed, c.maximum), c.puffs) << c.speed << " m/s, " << c.frames;
    }
}

TEST_F(RunDustTest, NeverSpinsOrSpawnsWithoutAPositiveTopSpeed) {
    // The interval scales with the top speed, so these values would make it zero, negative, NaN or
    // endless. The timer must stay at 0 as well, so that no time builds up for a later valid
    // speed.
    for (float maximum : {0.0f, -3.0f, std::nanf(""), INFINITY}) {
        fresh_tree();
        TovikRunDust* dust = attach();
        EXPECT_EQ(drive(*dust, 30, true, TOP_SPEED, maximum), 0) << maximum;
        EXPECT_EQ(dust->spawn_timer, 0.0);
    }
}

TEST_F(RunDustTest, StoppingResetsTheGatheredTime) {
    TovikRunDust* dust = attach();
    // 0.03 s is just short of the 0.0398 s interval, so the time is gathered but no puff is made
    // yet.
    dust->update_dust(0.03, true, Vec3(0), Vec3(0, 0, 1), TOP_SPEED, TOP_SPEED);
    EXPECT_DOUBLE_EQ(dust->spawn_timer, 0.03);
    dust->update_dust(0.01, false, Vec3(0), Vec3(0, 0, 1), TOP_SPEED, TOP_SPEED);
    EXPECT_EQ(dust->spawn_timer, 0.0);
    dust->update_dust(0.03, true, Vec3(0), Vec3(0, 0, 1), TOP_SPEED, TOP_SPEED);
    EXPECT_EQ(live(*dust), 0);   // 0.06 s of running, but not in one stretch
}

TEST_F(RunDustTest, PuffsStartAboveTheFeetDriftBackRiseGrowAndFade) {
    auto* runner = root->add_new_child<engine::Node3D>("Runner");
    runner->set_position(Vec3(50, 0, 0));
    TovikRunDust* dust = attach(32, runner);
    const Vec3 feet(1, 0, 2);
    // At top speed a step of exactly one base interval makes exactly one puff, in slot 0. The
    // heading has length 2 on purpose: the puff's direction must come out reversed and of unit
    // length.
    dust->update_dust(TovikRunDust::BASE_INTERVAL, true, feet, Vec3(0, 0, 2), TOP_SPEED, TOP_SPEED);
    ASSERT_EQ(live(*dust), 1);
    const auto& puff = dust->particles[0];
    EXPECT_TRUE(puff.sprite->visible());
    EXPECT_NEAR(glm::distance(puff.sprite->global_position(), Vec3(1, 0.2f, 2)), 0.0f, 1e-5f);   // world space: the runner's place is ignored
    EXPECT_EQ(puff.direction, Vec3(0, 0, -1));
    // The fallback of -1 tells a brightness that was set to 0 from one that was never set.
    EXPECT_FLOAT_EQ(puff.material->get_float("grey", -1.0f), 0.0f);
    EXPECT_NE(puff.material->get_texture("dust_texture"), nullptr);
    // Each frame is drawn less one texel in width and height.
    const auto& texture = puff.sprite->texture();
    EXPECT_EQ(puff.sprite->frame_size(), engine::Vec2(texture->width() - 1, texture->height() - 1));
    EXPECT_NEAR(puff.sprite->world_size().x, 0.4f, 1e-5f);

    runner->set_position(Vec3(-20, 5, 0));   // moving the runner leaves the puff where it is
    EXPECT_NEAR(glm::distance(puff.sprite->global_position(), Vec3(1, 0.2f, 2)), 0.0f, 1e-5f);

    struct Step { double delta; float f; float grey; };
    const double quarter = TovikRunDust::LIFE / 4.0;
    // Brightness climbs to 1 over the first quarter of life, then falls evenly to 0: at 0.75 it is
    // (1 - 0.75) / 0.75 = 1/3. Width goes from 0.4 towards 1.2, so the three steps give 0.5, 0.6
    // and 1.0.
    const Step steps[] = {{quarter / 2, 0.125f, 0.5f}, {quarter / 2, 0.25f, 1.0f}, {quarter * 2, 0.75f, 1.0f / 3.0f}};
    Vec3 expected(1, 0.2f, 2);
    double age = 0.0;
    for (const Step& s : steps) {
        // Emission is off, so no second puff appears, yet live puffs must go on ageing and moving.
        dust->update_dust(s.delta, false, feet, Vec3(0, 0, 2), TOP_SPEED, TOP_SPEED);
        age += s.delta;
        expected += Vec3(0, 0.2f, -1) * float(s.delta);
        EXPECT_NEAR(puff.age, age, 1e-9);
        EXPECT_NEAR(glm::distance(puff.sprite->global_position(), expected), 0.0f, 1e-5f) << s.f;
        EXPECT_NEAR(puff.sprite->world_size().x, 0.4f + 0.8f * s.f, 1e-4f) << s.f;
        EXPECT_NEAR(puff.material->get_float("grey"), s.grey, 1e-4f) << s.f;
    }
    // The steps so far add up to three quarters, so this one brings the age to `LIFE`, which
    // already counts as dead.
    dust->update_dust(quarter, false, feet, Vec3(0, 0, 2), TOP_SPEED, TOP_SPEED);   // life over
    EXPECT_EQ(live(*dust), 0);
    dust->update_dust(FRAME, false, feet, Vec3(0, 0, 2), TOP_SPEED, TOP_SPEED);
    EXPECT_FALSE(puff.sprite->visible());
}

TEST_F(RunDustTest, ClearHidesEveryPuffAndForgetsTheGatheredTime) {
    TovikRunDust* dust = attach();
    drive(*dust, 20, true, TOP_SPEED, TOP_SPEED);
    // After 20 frames, about 0.333 s, eight puffs are out and roughly 0.015 s is left over. The
    // extra 0.01 s stays below the interval, so `clear` has a timer above zero to reset.
    dust->update_dust(0.01, true, Vec3(0), Vec3(0, 0, 1), TOP_SPEED, TOP_SPEED);
    ASSERT_GT(live(*dust), 0);
    dust->clear();
    EXPECT_EQ(live(*dust), 0);
    EXPECT_EQ(dust->spawn_timer, 0.0);
    for (const auto& p : dust->particles) EXPECT_FALSE(p.sprite->visible());
}

}  // namespace
}  // namespace woolbane::effects_test
