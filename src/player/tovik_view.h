#pragma once
// TovikView: the player's view of the wolf: turning the camera pivot with the mouse (or a finger), the
// mouse capture rules, and the camera-relative basis in which every movement input is read.
#include "engine/core/math.h"

namespace engine { class InputEvent; }

namespace woolbane {

class TovikController;

class TovikView {
public:
    TovikView() = delete;

    static constexpr float PITCH_MIN_DEGREES = -75.0f;
    static constexpr float PITCH_MAX_DEGREES = 65.0f;
    static constexpr float FLAT_AXIS_MIN_SQUARED = 0.001f;

    // Whether the view ignores turning and mouse toggles now.
    static bool refused(const TovikController& wolf);
    static void rotate_view(TovikController& wolf, const engine::Vec2& relative);
    static void capture_mouse(TovikController& wolf, bool capture, bool from_input);
    static engine::Basis movement_camera_basis(const TovikController& wolf);
    // Input events the interface did not consume.
    static void handle_input(TovikController& wolf, engine::InputEvent& event);
};

}  // namespace woolbane
