// A headless run driven by SDL's own finger events, as a touch screen sends them: the input module
// turns them into touches, the touch controls into the wolf's actions, and the wolf walks, jumps and
// turns its item wheel.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input_module.h"
#include "engine/platform/app_module.h"
#include "game/inventory/inventory_fixture.h"
#include "touch_fixture.h"

namespace touch_test {
namespace {

class SdlTouchWorld : public TouchControlsOver<inventory_test::InventoryWorld> {
protected:
    void SetUp() override {
        InventoryWorld::SetUp();
        add_controls();
        AppOptions options;
        options.headless = false;   // SDL events, no window
        module_ = make_input_module(options);
        ASSERT_TRUE(module_->init(tree, options));
    }
    void TearDown() override {
        if (module_) module_->shutdown();
        TouchControlsOver::TearDown();
    }

    // A finger event at a point of the 1280 x 720 drawing area, pushed onto SDL's queue.
    void finger(Uint32 type, SDL_FingerID id, Vec2 p, Vec2 relative = Vec2(0.0f)) {
        const ScreenRect screen = Platform::screen();
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = p.x / float(screen.width);
        e.tfinger.y = p.y / float(screen.height);
        e.tfinger.dx = relative.x / float(screen.width);
        e.tfinger.dy = relative.y / float(screen.height);
        e.tfinger.pressure = 1.0f;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Frames as the application runs them: the platform's events first.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            bool quit = false;
            module_->poll_events(tree, quit);
            steps(1);
        }
    }
    float travelled(Vec3 from) const {
        const Vec3 d = wolf->global_position() - from;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }

    std::unique_ptr<AppModule> module_;
};

TEST_F(SdlTouchWorld, FingersWalkTheWolfMakeItJumpAndTurnItsWheel) {
    const Vec3 start = wolf->global_position();
    // Finger ids are the platform's: large and arbitrary.
    finger(SDL_FINGERDOWN, 9001, stick());
    finger(SDL_FINGERMOTION, 9001, stick_at({0, -1}, 1.0f), Vec2(0, -TouchLayout::STICK_TRAVEL));
    frames(60);
    EXPECT_TRUE(input().is_action_pressed("move_forward"));
    EXPECT_GT(travelled(start), 1.0f);

    finger(SDL_FINGERDOWN, 42, at(TouchLayout::JUMP));
    float peak = wolf->global_position().y;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        peak = std::max(peak, wolf->global_position().y);
    }
    EXPECT_GT(peak, start.y + 0.5f);
    finger(SDL_FINGERUP, 42, at(TouchLayout::JUMP));
    finger(SDL_FINGERUP, 9001, stick_at({0, -1}, 1.0f));
    frames(1);
    EXPECT_FALSE(input().is_action_pressed("move_forward"));
    EXPECT_FALSE(key_down(Key::Space));
    EXPECT_EQ(log->presses(Key::Space), 1);
    EXPECT_EQ(log->releases(Key::Space), 1);

    give("d1", inventory_test::DYNAMITE);
    give("f1", inventory_test::FLUTE);
    frames(60);   // landed, the flute in hand
    finger(SDL_FINGERDOWN, 7, at(TouchLayout::INVENTORY));
    finger(SDL_FINGERUP, 7, at(TouchLayout::INVENTORY));
    frames(2);
    ASSERT_TRUE(inventory->wheel_open());
    const int shown = inventory->state.selected_class();
    finger(SDL_FINGERDOWN, 8, at(TouchLayout::INVENTORY_NEXT));
    frames(2);
    finger(SDL_FINGERUP, 8, at(TouchLayout::INVENTORY_NEXT));
    frames(1);
    EXPECT_NE(inventory->state.selected_class(), shown);
    EXPECT_EQ(log->presses(Key::Right), 1);
}

}  // namespace
}  // namespace touch_test
