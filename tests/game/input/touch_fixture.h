#pragma once
// The touch controls over a world of the wolf's tests: the controls as the tree's singleton, switched
// on, and helpers that put fingers on the screen the way the input module hands them over. A key log
// in the scene notes every key event the controls send. TouchWorld is the wolf's small flat world
// with the real wolf on a floor; the inventory's world (with the wolf's real inventory and wheel)
// takes the same helpers.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_service.h"
#include "game/player/wolf_fixture.h"
#include "touch/mobile_controls.h"
#include "contracts/level_loading_contract.h"

namespace touch_test {

using namespace engine;
using woolbane::MobileControls;
using woolbane::TouchLayout;

// Every key event that reaches the scene, in order.
class KeyLog : public Node {
public:
    KeyLog() : Node("KeyLog") { set_process_mode(ProcessMode::Always); }
    struct Entry {
        Key key;
        bool pressed;
        int device;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;
    int presses(Key key) const {
        int n = 0;
        for (const Entry& e : entries) n += e.key == key && e.pressed;
        return n;
    }
    int releases(Key key) const {
        int n = 0;
        for (const Entry& e : entries) n += e.key == key && !e.pressed;
        return n;
    }

protected:
    void on_input(InputEvent& event) override {
        if (auto* k = dynamic_cast<InputEventKey*>(&event)) entries.push_back({k->physical, k->pressed, k->device});
    }
};

// A loading screen that waits for the player.
class FakeLoading : public Node, public woolbane::LevelLoadingContract {
public:
    FakeLoading() : Node(NODE_NAME) {}
    const std::string& target() const override { return target_path; }
    bool request_touch_continue() override {
        ++continues;
        return !target_path.empty();
    }
    std::string target_path;
    int continues = 0;
};

template <class World>
class TouchControlsOver : public World {
protected:
    void add_controls() {
        log = this->scene->template add_new_child<KeyLog>();
        controls = static_cast<MobileControls*>(this->tree.add_singleton(std::make_unique<MobileControls>()));
        controls->set_enabled(true);
        this->steps(1);
    }
    void TearDown() override {
        Platform::clear_overrides_for_tests();
        World::TearDown();
    }

    Vec2 at(const char* button) const {
        const woolbane::TouchButton* b = controls->layout().button(button);
        EXPECT_NE(b, nullptr) << button;
        return b ? b->at : Vec2(-1000.0f);
    }
    float u() const { return controls->layout().unit(); }
    Vec2 stick() const { return controls->layout().stick_centre(); }
    // A point pushed `share` of the stick's travel in `direction` from its centre.
    Vec2 stick_at(Vec2 direction, float share) const { return stick() + direction * share * TouchLayout::STICK_TRAVEL * u(); }

    // Returns whether something took the event.
    bool touch(int finger, Vec2 p, bool pressed = true) {
        InputEventScreenTouch e(finger, pressed, p);
        this->input().push_platform_event(e);
        return e.is_handled();
    }
    bool lift(int finger) { return touch(finger, Vec2(0.0f), false); }
    void tap_button(const char* button, int finger = 5) {
        touch(finger, at(button));
        lift(finger);
    }
    bool drag(int finger, Vec2 to, Vec2 relative = Vec2(0.0f)) {
        InputEventScreenDrag e(finger, to, relative);
        this->input().push_platform_event(e);
        return e.is_handled();
    }
    // The wolf's keyboard state as the game reads it.
    bool key_down(Key key) { return this->input().is_physical_key_pressed(key); }

    KeyLog* log = nullptr;
    MobileControls* controls = nullptr;
};

class TouchWorld : public TouchControlsOver<wolf_test::WolfWorld> {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
        add_wolf();
        add_controls();
    }
};

}  // namespace touch_test
