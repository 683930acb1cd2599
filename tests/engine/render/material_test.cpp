// Shader materials: the 32-matrix palette parameter, typed reads and independent copies.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/shader_material.h"

using namespace engine;

// Sets parameters on a ShaderMaterial and reads them back, either as the raw variant through
// std::get, which throws on a wrong type, or through typed getters that convert or fall back. Each
// parameter write goes to one material object, so a copy made with duplicate() starts with the
// same values and then goes its own way.
TEST(ShaderMaterialTest, PaletteIsAlwaysThirtyTwoMatrices) {
    auto m = ShaderMaterial::create("shaders/retro_opaque");
    std::vector<Mat4> twenty;
    // Matrix i moves by i along x, which lands in column 3, so p[19][3].x == 19 shows that order
    // survived the padding.
    for (int i = 0; i < 20; ++i) twenty.push_back(glm::translate(Mat4(1.0f), Vec3(float(i), 0, 0)));
    m->set_shader_parameter("legacy_joint_palette", twenty);
    const auto& p = std::get<std::vector<Mat4>>(*m->shader_parameter("legacy_joint_palette"));
    ASSERT_EQ(p.size(), 32u);
    EXPECT_EQ(p[19][3].x, 19.0f);
    for (size_t i = 20; i < 32; ++i) EXPECT_EQ(p[i], Mat4(1.0f)) << i;

    LogCapture log;
    // Forty matrices are more than the palette holds: the stored value still has 32, and the
    // warning names the parameter.
    m->set_shader_parameter("legacy_joint_palette", std::vector<Mat4>(40, Mat4(2.0f)));
    EXPECT_EQ(std::get<std::vector<Mat4>>(*m->shader_parameter("legacy_joint_palette")).size(), 32u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "legacy_joint_palette"));
}

TEST(ShaderMaterialTest, DuplicatesAreIndependentAndReadsConvert) {
    auto shared = ShaderMaterial::create("shaders/retro_opaque");
    shared->set_shader_parameter("original_tint_amount", 0.0f);
    shared->set_shader_parameter("use_legacy_skin", true);
    shared->set_render_priority(1);
    // Copied after the priority and parameters are set, so the checks on b cover inherited state.
    auto a = shared->duplicate(), b = shared->duplicate();
    a->set_shader_parameter("original_tint_amount", 1.0f);
    EXPECT_FLOAT_EQ(b->get_float("original_tint_amount"), 0.0f);
    EXPECT_FLOAT_EQ(shared->get_float("original_tint_amount"), 0.0f);
    EXPECT_EQ(a->shader(), shared->shader());
    EXPECT_EQ(b->render_priority(), 1);
    EXPECT_TRUE(b->get_bool("use_legacy_skin"));

    shared->set_shader_parameter("count", 3);
    EXPECT_FLOAT_EQ(shared->get_float("count"), 3.0f);
    EXPECT_TRUE(shared->get_bool("count"));
    EXPECT_FALSE(shared->get_bool("missing"));
    // A stored bool asked for as a texture gives a null reference, not a conversion.
    EXPECT_FALSE(shared->get_texture("use_legacy_skin"));
    shared->set_shader_parameter("tint", Vec3(0.5f, 0.25f, 0));
    EXPECT_EQ(shared->get_color("tint"), Color(0.5f, 0.25f, 0, 1));
    uint64_t v = shared->version();
    shared->remove_shader_parameter("tint");
    EXPECT_GT(shared->version(), v);
    EXPECT_FALSE(shared->has_shader_parameter("tint"));
}
