// The wolf's view: mouse look, mouse capture and the movement basis.
#include "player/tovik_view.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_scene.h"
#include "contracts/touch_controls.h"
#include "player/tovik_controller.h"

namespace woolbane {

// rotate_view() and handle_input() both ask this. capture_mouse() does not, so a direct call can
// still take or release the pointer while the controls are locked.
bool TovikView::refused(const TovikController& wolf) {
    return wolf.inventory_controls_locked() || wolf.launch_controls_locked() || wolf.cinematic_controls_locked() ||
           wolf.restart_fade_remaining > 0.0f || wolf.is_dying();
}

void TovikView::rotate_view(TovikController& wolf, const engine::Vec2& relative) {
    engine::SpringArm* pivot = wolf.camera_pivot();
    if (refused(wolf) || !pivot) return;
    engine::Vec3 r = pivot->rotation();
    // Both axes are subtracted, so a motion to the right lowers the yaw. Yaw has no bounds, but
    // pitch stops at its limits: at 60 degrees, a motion worth 10 degrees upward ends at 65.
    r.y -= relative.x * wolf.mouse_sensitivity;
    r.x = std::clamp(r.x - relative.y * wolf.mouse_sensitivity, engine::math::deg_to_rad(PITCH_MIN_DEGREES),
                     engine::math::deg_to_rad(PITCH_MAX_DEGREES));
    pivot->set_rotation(r);
}

void TovikView::capture_mouse(TovikController& wolf, bool capture, bool from_input) {
    // The wish is stored before anything can return early, so mouse_captured may be true while the
    // pointer is still visible. handle_input() therefore checks the real mode as well.
    wolf.mouse_captured = capture;
    engine::SceneTree* tree = wolf.tree();
    if (!tree) return;
    engine::Input& input = tree->service<engine::Input>();
    if (TouchControls::enabled_in(*tree)) {
        input.set_mouse_mode(engine::MouseMode::Visible);
        return;
    }
    // Browsers capture the pointer only in answer to a user action.
    if (capture && !from_input && engine::Platform::os_name() == "Web") return;
    input.set_mouse_mode(capture ? engine::MouseMode::Captured : engine::MouseMode::Visible);
}

// The rendered camera comes first, then the pivot, then an identity basis, so movement follows
// what is on screen even when another camera than the wolf's is current.
engine::Basis TovikView::movement_camera_basis(const TovikController& wolf) {
    engine::Basis source(1.0f);
    const engine::Camera* current = nullptr;
    if (engine::World3D* world = wolf.world())
        if (auto* scene = world->find_ext<engine::RenderScene>()) current = scene->current_camera();
    const engine::SpringArm* pivot = wolf.camera_pivot();
    if (current) source = current->global_transform().basis;
    else if (pivot) source = pivot->global_transform().basis;

    // The basis is built from the right axis because that one stays level when the camera pitches,
    // even looking straight down.
    engine::Vec3 right = source[0];
    right.y = 0.0f;
    // A right axis that points almost straight up has too little left after flattening to give a
    // direction, so the pivot's is used instead.
    if (glm::dot(right, right) < FLAT_AXIS_MIN_SQUARED) {
        right = pivot ? pivot->global_transform().basis[0] : engine::Vec3(1, 0, 0);
        right.y = 0.0f;
    }
    right = engine::math::safe_normalized(right, engine::Vec3(1, 0, 0));
    const engine::Vec3 up(0.0f, 1.0f, 0.0f);
    return engine::Basis(right, up, glm::cross(right, up));
}

void TovikView::handle_input(TovikController& wolf, engine::InputEvent& event) {
    if (refused(wolf)) return;
    engine::SceneTree* tree = wolf.tree();
    if (!tree) return;
    if (event.is_action_pressed("cancel")) {
        // The toggle passes from_input as false, so in a browser this key can release the pointer
        // but not capture it; a left click does that.
        capture_mouse(wolf, !wolf.mouse_captured, false);
        return;
    }
    engine::Input& input = tree->service<engine::Input>();
    const bool pointer_captured = input.mouse_mode() == engine::MouseMode::Captured;
    if (auto* button = dynamic_cast<engine::InputEventMouseButton*>(&event)) {
        if (button->pressed && button->button == engine::MouseButton::Left && !pointer_captured) {
            capture_mouse(wolf, true, true);
            // The click that takes the pointer is used up here, so it does not also act in the
            // game.
            event.accept();
            tree->set_input_as_handled();
        }
        return;
    }
    if (auto* motion = dynamic_cast<engine::InputEventMouseMotion*>(&event)) {
        if (wolf.mouse_captured && pointer_captured) rotate_view(wolf, motion->relative);
    }
}

}  // namespace woolbane
