// The sprite emitter: emission timing, growth and rise over a sprite's life, the fixed pool, and
// world-space sprites that stay behind.
#include <gtest/gtest.h>

#include "effects/original_sprite_emitter.h"
#include "effects_test_support.h"

namespace woolbane::effects_test {
namespace {

using engine::Vec3;

// The tests set an emitter's public fields, give it frames and a pool size, and let the tree's
// frames drive it. In each update sprites age first and those at the end of their life are freed;
// only then can an emission take a free slot. Time towards the next emission gathers only while
// `emitting` is set. Most steps are binary fractions such as 0.25 and 0.125, so their sums land
// exactly on a period or a life.
class SpriteEmitterTest : public EffectsTest {
protected:
    OriginalSpriteEmitter* make(int capacity, double life, double period, bool with_frames = true) {
        auto* e = root->add_new_child<OriginalSpriteEmitter>("Emitter" + std::to_string(root->child_count()));
        e->life = life;
        e->period = period;
        std::vector<std::shared_ptr<engine::Texture>> frames;
        if (with_frames) frames = {solid_texture(8, 8), solid_texture(4, 4)};
        e->configure_textures(frames, capacity);
        return e;
    }
    // Counts what is shown rather than what the emitter reports through `live_count`, so a freed
    // sprite left on screen would be noticed.
    static int visible_count(const OriginalSpriteEmitter& e) {
        int n = 0;
        for (const auto& p : e.particles) n += p.sprite->visible() ? 1 : 0;
        return n;
    }
};

TEST_F(SpriteEmitterTest, EmitsOncePerPeriodAndGrowsAndRisesOverItsLife) {
    OriginalSpriteEmitter* e = make(3, 0.5, 0.5);
    e->frame_index = 3;   // wraps into the two frames: frame 1
    e->emitting = true;
    run(1, 0.25);
    EXPECT_EQ(e->live_count(), 0);
    run(1, 0.25);
    ASSERT_EQ(e->live_count(), 1);
    const auto& p = e->particles[0];
    EXPECT_TRUE(p.sprite->visible());
    EXPECT_EQ(p.sprite->texture(), e->frames()[1]);
    EXPECT_EQ(p.sprite->position(), Vec3(0.0f));
    EXPECT_FLOAT_EQ(p.sprite->world_size().x, 0.16f);
    EXPECT_EQ(p.sprite->billboard(), engine::BillboardMode::Enabled);
    EXPECT_EQ(p.sprite->texture_filter(), engine::TextureFilter::Nearest);

    // Emission stops here because the next period ends in the same update as this sprite's life; a
    // new sprite would take its place and hide the expiry.
    e->emitting = false;
    run(1, 0.25);
    EXPECT_NEAR(p.sprite->position().y, 0.5f, 1e-5f);         // 2 m/s for a quarter second
    EXPECT_NEAR(p.sprite->world_size().x, 0.4f, 1e-5f);        // halfway from 0.16 to 0.64
    run(1, 0.25);
    EXPECT_EQ(e->live_count(), 0);
    EXPECT_FALSE(p.sprite->visible());
}

TEST_F(SpriteEmitterTest, SprayTimingKeepsAboutEightAliveSoSixteenNeverRunOut) {
    OriginalSpriteEmitter* e = make(16, 0.6, 0.08);
    e->spread = 0.6f;
    e->emitting = true;
    int most = 0;
    // Three seconds cover many lifetimes, so slots are reused. About 0.6 / 0.08 = 7.5 sprites
    // overlap, which is why the peak must be 7 or 8.
    for (int f = 0; f < 180; ++f) {
        tree->advance(1.0 / 60.0);
        most = std::max(most, e->live_count());
    }
    EXPECT_GE(most, 7);
    EXPECT_LE(most, 8);
    for (const auto& p : e->particles) {
        EXPECT_LE(std::abs(p.velocity.x), 0.6f);
        EXPECT_LE(std::abs(p.velocity.z), 0.6f);
    }
}

TEST_F(SpriteEmitterTest, AFullPoolLosesEmissionsAndFreesSpritesAfterTheirLife) {
    OriginalSpriteEmitter* e = make(1, 1.0, 0.25);
    e->emitting = true;
    run(4, 0.25);   // emits at 0.25; the emissions at 0.5, 0.75 and 1.0 find no free sprite
    EXPECT_EQ(e->live_count(), 1);
    // The sprite has age 0 in the update that emits it, then gains 0.25 in each of the three that
    // follow. The lost emissions neither restart it nor replace it.
    EXPECT_DOUBLE_EQ(e->particles[0].age, 0.75);
    run(1, 0.25);   // the sprite ends its life, and the same update's emission reuses it
    EXPECT_EQ(e->live_count(), 1);
    // Emitting before ageing would find the only slot still taken, and the pool would end this
    // update empty.
    EXPECT_DOUBLE_EQ(e->particles[0].age, 0.0);
}

TEST_F(SpriteEmitterTest, NoFramesNeverEmitAndPausingResetsTheGatheredTime) {
    OriginalSpriteEmitter* bare = make(3, 0.5, 0.1, false);
    bare->emitting = true;
    // 2.5 s is many periods of 0.1 s, so it is the lack of frames, not of time, that keeps the
    // sprites hidden.
    run(10, 0.25);
    EXPECT_EQ(visible_count(*bare), 0);

    OriginalSpriteEmitter* e = make(3, 0.5, 0.5);
    e->emitting = true;
    run(1, 0.375);
    e->emitting = false;
    run(1, 0.125);
    e->emitting = true;
    run(1, 0.375);   // 0.75 s of emitting in all, but the pause started the count over
    EXPECT_EQ(e->live_count(), 0);
    // This brings the stretch since the pause to exactly 0.5 s, so reaching the period is enough
    // to emit.
    run(1, 0.125);
    EXPECT_EQ(e->live_count(), 1);

    // `clear` also switches emission off, so a caller that wants more sprites has to set
    // `emitting` again.
    e->clear();
    EXPECT_FALSE(e->emitting);
    EXPECT_EQ(e->live_count(), 0);
    EXPECT_EQ(visible_count(*e), 0);
}

TEST_F(SpriteEmitterTest, WorldSpaceSpritesStayWhereTheyWereEmitted) {
    for (bool world : {true, false}) {
        fresh_tree();
        auto* e = root->add_new_child<OriginalSpriteEmitter>("Emitter");
        e->world_space = world;
        // Without rise the sprite has no upward movement of its own, so its position can be
        // compared exactly.
        e->rise_speed = 0.0f;
        e->configure_textures({solid_texture(4, 4)}, 2);
        e->set_position(Vec3(1, 2, 3));
        e->emitting = true;
        run(1, 0.5);
        const auto& p = e->particles[0];
        ASSERT_TRUE(p.sprite->visible());
        // Moving the emitter after the emission separates the modes: a local sprite is carried
        // along to x = 10, a world-space one keeps x = 1.
        e->set_position(Vec3(10, 2, 3));
        run(1, 0.125);
        EXPECT_EQ(p.sprite->global_position(), world ? Vec3(1, 2, 3) : Vec3(10, 2, 3)) << "world space " << world;
    }
}

}  // namespace
}  // namespace woolbane::effects_test
