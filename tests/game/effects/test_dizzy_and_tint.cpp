// The dizzy stars on the wolf's body joint, and the burnt tint on a model's own material copies.
#include <gtest/gtest.h>

#include "models/original_cinematic_actor.h"
#include "effects/original_burnt_tint.h"
#include "effects/original_dizzy_effect.h"
#include "effects_test_support.h"
#include "engine/core/log.h"
#include "models/legacy_skin_renderer.h"

namespace woolbane::effects_test {
namespace {

using engine::Vec3;

class DizzyEffectTest : public EffectsTest {};

TEST_F(DizzyEffectTest, FollowsTheBodyJointOnlyWhileActive) {
    engine::LogCapture quiet;   // the fixture has no star model: the effect still places itself
    auto* wolf = root->add_new_child<engine::Node3D>("Wolf");
    wolf->set_position(Vec3(2, 0, 3));
    SkinnedModel model(std::make_shared<engine::ShaderMaterial>());
    LegacySkinRenderer skin;
    ASSERT_TRUE(skin.setup(model.skeleton.get(), model.instance));
    wolf->add_child(std::move(model.skeleton));
    skin.update_pose();

    auto* stars = wolf->add_new_child<OriginalDizzyEffect>();
    EXPECT_EQ(stars->name(), "DizzyEffect");
    EXPECT_EQ(stars->actor(), wolf);
    EXPECT_FALSE(stars->active());
    EXPECT_FALSE(stars->visible());

    stars->set_skin(&skin);
    stars->update_attachment();   // inactive: stays hidden and unplaced
    EXPECT_FALSE(stars->visible());
    EXPECT_EQ(stars->global_position(), Vec3(2, 0, 3));

    stars->start();
    EXPECT_TRUE(stars->visible());
    // The star model turns in its clip from the start while active, and stops turning when stopped.
    ASSERT_NE(stars->visual(), nullptr);
    EXPECT_EQ(stars->visual()->parent(), stars);
    EXPECT_EQ(stars->visual()->idle_clip, "turn1");
    EXPECT_DOUBLE_EQ(stars->visual()->idle_time, 0.0);
    // Joint 0 sits 1 m above the skeleton; the stars 1.5 m above that.
    EXPECT_NEAR(glm::distance(stars->global_position(), Vec3(2, 2.5f, 3)), 0.0f, 1e-5f);
    wolf->set_position(Vec3(-1, 4, 0));
    stars->update_attachment();
    EXPECT_NEAR(glm::distance(stars->global_position(), Vec3(-1, 6.5f, 0)), 0.0f, 1e-5f);

    stars->stop();
    EXPECT_FALSE(stars->visible());
    EXPECT_TRUE(stars->visual()->idle_clip.empty());
    wolf->set_position(Vec3(9, 9, 9));
    stars->update_attachment();
    EXPECT_FALSE(stars->visible());
    EXPECT_NEAR(glm::distance(stars->global_position(), Vec3(9, 11.5f, 9)), 0.0f, 1e-5f);   // carried, not re-placed
}

TEST_F(DizzyEffectTest, WithoutASkinItStaysPut) {
    engine::LogCapture quiet;
    auto* stars = root->add_new_child<OriginalDizzyEffect>();
    stars->start();
    EXPECT_TRUE(stars->active());
    EXPECT_EQ(stars->global_position(), Vec3(0));
}

TEST(BurntTint, BlackensAndClearsEveryMaterialOfOneModelOnly) {
    auto shared = std::make_shared<engine::ShaderMaterial>();
    SkinnedModel first(shared), second(shared);
    LegacySkinRenderer a, b;
    ASSERT_TRUE(a.setup(first.skeleton.get(), first.instance));
    ASSERT_TRUE(b.setup(second.skeleton.get(), second.instance));

    OriginalBurntTint::apply(&a, true);
    ASSERT_FALSE(a.materials.empty());
    for (const auto& m : a.materials) {
        const auto* color = m->shader_parameter("original_tint_color");
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(std::get<Vec3>(*color), Vec3(0.0f));
        EXPECT_FLOAT_EQ(m->get_float("original_tint_amount"), 1.0f);
    }
    for (const auto& m : b.materials) EXPECT_FALSE(m->has_shader_parameter("original_tint_amount"));
    EXPECT_FALSE(shared->has_shader_parameter("original_tint_amount"));

    OriginalBurntTint::apply(&a, false);
    for (const auto& m : a.materials) EXPECT_FLOAT_EQ(m->get_float("original_tint_amount", -1.0f), 0.0f);
    OriginalBurntTint::apply(nullptr, true);   // a static model: nothing happens
}

}  // namespace
}  // namespace woolbane::effects_test
