// The telescope with the real wolf: where it is offered and which way it looks, turning within its
// limits, the press that closes it and the camera it gives back, unusable focal values and limits, and
// the lens mask's tiles on a recording canvas.
#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/render/camera.h"
#include "engine/render/image_texture.h"
#include "mechanics/original_telescope.h"
#include "prop_fixture.h"

namespace prop_test {
namespace {

using woolbane::OriginalTelescope;

constexpr float TURN = engine::TAU / 4096.0f;   // one 4096th of a turn

json props(float yaw_limit, float pitch_limit, float focal = 400.0f, float reverse_focal = 200.0f) {
    return {{"0x10", yaw_limit}, {"0x14", pitch_limit}, {"0x1c", focal}, {"0x24", reverse_focal}};
}

class Telescope : public PropWorld {
protected:
    // A telescope at (0, 0, 3) facing +z (yaw 0), the wolf 1.5 m in front of it.
    OriginalTelescope* add_telescope(json definition = {{"props", props(10, 20)}}) {
        add_staged_wolf(Vec3(0, 0.01f, 1.5f));
        wolf->follow_camera()->make_current();
        auto made = std::make_unique<OriginalTelescope>();
        made->apply_settings({{"definition", definition}});
        telescope = static_cast<OriginalTelescope*>(scene->add_child(std::move(made)));
        telescope->set_position(Vec3(0, 0, 3));
        steps(1);
        return telescope;
    }
    void hold(const char* action, int frames) {
        InputScript s;
        s.press(0, action).release(frames, action);
        play(s);
        steps(frames + 1);   // the release too
    }
    OriginalTelescope* telescope = nullptr;
};

TEST_F(Telescope, OfferedWithinTwoMetresWithoutBoxesAndTheReverseBoxLooksBack) {
    const json near_box = raw_box(Vec3(-1, -1, 0), Vec3(1, 2, 2));   // holds the wolf at z 1.5
    const json far_box = raw_box(Vec3(5, -1, 5), Vec3(6, 2, 6));
    struct Case {
        const char* name;
        json boxes;
        float wolf_z;
        bool offered;
        bool reverse;
    };
    const Case cases[] = {
        {"no boxes, 1.5 m away", json::object(), 1.5f, true, false},
        {"no boxes, 2.1 m away", json::object(), 0.9f, false, false},
        {"a normal box that holds the wolf", {{"normal_box", near_box}}, 1.5f, true, false},
        {"a normal box elsewhere, though near", {{"normal_box", far_box}}, 1.5f, false, false},
        {"the reverse box", {{"reverse_box", near_box}}, 1.5f, true, true},
        {"both boxes hold it: the reverse view wins", {{"normal_box", near_box}, {"reverse_box", near_box}}, 1.5f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        json definition = c.boxes;
        definition["props"] = props(10, 20);
        add_telescope(definition);
        wolf->set_global_position(Vec3(0, 0.01f, c.wolf_z));
        steps(2);
        EXPECT_EQ(telescope->can_interact(*wolf), c.offered);
        if (!c.offered) continue;
        ASSERT_TRUE(telescope->interact(*wolf));
        EXPECT_EQ(telescope->reverse(), c.reverse);
        // The normal view looks back over the telescope (its yaw plus half a turn); the reverse one along it.
        EXPECT_NEAR(telescope->heading(), c.reverse ? 0.0f : engine::PI, 1e-5f);
        const float focal = c.reverse ? 200.0f : 400.0f;
        EXPECT_NEAR(telescope->camera()->fov(), glm::degrees(2.0f * std::atan(384.0f / (2.0f * focal))), 1e-3f);
        EXPECT_TRUE(telescope->camera()->is_current());
        EXPECT_FALSE(wolf->visible());
        EXPECT_TRUE(wolf->cinematic_controls_locked());
        EXPECT_FALSE(telescope->can_interact(*wolf)) << "not offered again while viewing";
    }
}

TEST_F(Telescope, TurnsAtSixHundredUnitsASecondAndStopsAtItsLimits) {
    add_telescope();
    ASSERT_TRUE(telescope->interact(*wolf));
    const float base = engine::PI;
    hold("move_left", 6);   // a tenth of a second
    EXPECT_NEAR(telescope->heading() - base, 600.0f * TURN * 0.1f, 1e-4f);
    hold("move_left", 120);
    EXPECT_NEAR(telescope->heading() - base, 110.0f * TURN, 1e-5f);   // "0x10" 10: 110/4096 of a turn
    hold("move_right", 240);
    EXPECT_NEAR(telescope->heading() - base, -110.0f * TURN, 1e-5f);
    hold("move_forward", 240);
    EXPECT_NEAR(telescope->pitch(), 220.0f * TURN, 1e-5f);
    const engine::Vec3 euler = engine::math::basis_to_euler(telescope->camera()->global_transform().basis);
    EXPECT_NEAR(euler.x, 220.0f * TURN, 1e-4f);
}

// A focal value not above 0 keeps the view's angle; a negative limit counts by its size.
TEST_F(Telescope, UnusableFocalValuesAndNegativeLimits) {
    add_telescope({{"props", props(-10, -20, 0.0f, -5.0f)}});
    const float before = telescope->camera()->fov();
    ASSERT_TRUE(telescope->interact(*wolf));
    EXPECT_FLOAT_EQ(telescope->camera()->fov(), before);
    EXPECT_FALSE(std::isnan(telescope->heading()));
    EXPECT_NEAR(telescope->yaw_limit(), 110.0f * TURN, 1e-6f);
    hold("move_left", 240);
    EXPECT_NEAR(telescope->heading() - engine::PI, 110.0f * TURN, 1e-5f);
}

TEST_F(Telescope, AFreshActionPressClosesItAndTheEarlierCameraComesBack) {
    add_telescope();
    engine::Camera* own = wolf->follow_camera();
    ASSERT_TRUE(telescope->interact(*wolf));
    steps(2);
    ASSERT_TRUE(telescope->viewing());
    press_action();
    steps(2);
    EXPECT_FALSE(telescope->viewing());
    EXPECT_TRUE(own->is_current());
    EXPECT_TRUE(wolf->visible());
    EXPECT_FALSE(wolf->cinematic_controls_locked());
    EXPECT_FALSE(telescope->mask_layer()->visible());
}

// The earlier camera gone: the wolf's own camera takes the view back, not the telescope's.
TEST_F(Telescope, ClosingWithTheEarlierCameraGoneFallsBackToTheWolfsCamera) {
    add_telescope();
    auto* cinema = scene->add_new_child<engine::Camera>("Cinema");
    cinema->make_current();
    steps(1);
    ASSERT_TRUE(telescope->interact(*wolf));
    cinema->queue_free();
    steps(2);
    telescope->close();
    EXPECT_TRUE(wolf->follow_camera()->is_current());
    EXPECT_FALSE(telescope->camera()->is_current());
}

TEST(TelescopeMask, BlackAroundFourByTwoMirroredTilesAndNothingWithoutTheOuterPicture) {
    auto outer = engine::ImageTexture::create(engine::Image(16, 20));
    auto inner = engine::ImageTexture::create(engine::Image(16, 20));
    engine::Canvas canvas(engine::Vec2(1024, 480));   // the virtual screen at scale 2
    OriginalTelescope::draw_mask(canvas, outer, inner);
    std::vector<const engine::CanvasCommand*> tiles;
    int bands = 0;
    for (const engine::CanvasCommand& c : canvas.commands()) {
        if (c.kind == engine::CanvasCommand::Kind::Texture) tiles.push_back(&c);
        if (c.kind == engine::CanvasCommand::Kind::Rect) ++bands;
    }
    EXPECT_EQ(bands, 4);
    ASSERT_EQ(tiles.size(), 8u);
    // A tile is 24 x 30 virtual units; the area of 96 x 60 is centred on 512 x 240.
    const engine::Vec2 corner((512.0f - 96.0f) / 2.0f, (240.0f - 60.0f) / 2.0f);
    for (int i = 0; i < 8; ++i) {
        const int row = i / 4, column = i % 4;
        SCOPED_TRACE(i);
        const engine::CanvasCommand& c = *tiles[size_t(i)];
        EXPECT_EQ(c.texture, (column == 0 || column == 3) ? outer : inner);
        EXPECT_EQ(c.flip_h, column >= 2);
        EXPECT_EQ(c.flip_v, row == 1);
        EXPECT_NEAR(c.rect.position.x, corner.x + 24.0f * float(column), 1e-3f);
        EXPECT_NEAR(c.rect.position.y, corner.y + 30.0f * float(row), 1e-3f);
        EXPECT_NEAR(c.rect.size.x, 24.0f, 1e-3f);
    }
    engine::Canvas empty(engine::Vec2(1024, 480));
    OriginalTelescope::draw_mask(empty, nullptr, inner);
    EXPECT_TRUE(empty.commands().empty());
}

}  // namespace
}  // namespace prop_test
