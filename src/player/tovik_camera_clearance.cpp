// TovikCameraClearance: the lifted camera and its placement.
#include "player/tovik_camera_clearance.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/render/camera.h"
#include "engine/render/spring_arm.h"
#include "player/tovik_controller.h"

namespace woolbane {

namespace {

// Each frame the spring arm places the camera first; a probe sphere is then cast along ever
// steeper angles when the eye would sit too close, and the chosen angle and distance are written
// to the arm's first child. The choice itself works on plain numbers and callbacks, while apply
// supplies the casts, the pivot's pitch and the capsule test. Nothing is carried over from one
// frame to the next, so the decision starts again from the arm's own angle each time.
constexpr float DEGREES = 3.14159265f / 180.0f;

// The arm's own space turned up by `lift` about its x axis: the eye rises, the camera keeps facing
// the pivot.
engine::Basis lifted(float lift) { return engine::math::basis_from_axis_angle(engine::Vec3(1, 0, 0), -lift); }

}  // namespace

float TovikCameraClearance::distance_to_capsule(const engine::Vec3& point, const engine::Vec3& feet, float radius,
                                                float height) {
    const float bottom = feet.y + radius;
    // The axis of the capsule runs between the centres of its two round ends: with radius 0.4 and
    // height 1.6, from 0.4 to 1.2 above the feet. The max keeps top from falling below bottom for
    // a squat capsule, since clamp needs its limits in order.
    const float top = feet.y + std::max(radius, height - radius);
    const engine::Vec3 nearest(feet.x, std::clamp(point.y, bottom, top), feet.z);
    return glm::length(point - nearest) - radius;
}

TovikCameraClearance::Placement TovikCameraClearance::choose(float length, float free_reach, float pivot_pitch,
                                                             const std::function<float(float)>& reach_at,
                                                             float overhead_reach,
                                                             const std::function<bool(const Placement&)>& clear_of_body) {
    // An arm shorter than MIN_EYE_DISTANCE could never reach it, so its full length is enough. At
    // length 1.0 a free reach of 1.0 passes and no lift is tried.
    const float wanted = std::min(length, MIN_EYE_DISTANCE);
    Placement own{0.0f, free_reach, false};
    if (free_reach >= wanted && clear_of_body(own)) return own;

    Placement best = own;
    // The pitch is negative when looking down, so the sum is what is left before the steepest
    // angle: at -20 degrees it is 65, and lifts of 10 to 60 are tried. The small tolerance in the
    // loop saves a last step that rounding pushes just past the limit.
    const float max_lift = pivot_pitch + MAX_DOWN_PITCH_DEGREES * DEGREES;
    for (float lift = LIFT_STEP_DEGREES * DEGREES; lift <= max_lift + 1e-4f; lift += LIFT_STEP_DEGREES * DEGREES) {
        const Placement candidate{lift, reach_at(lift), false};
        if (candidate.reach >= wanted && clear_of_body(candidate)) return candidate;
        // Strictly longer, so the smallest lift wins among equal reaches, and the arm's own angle
        // stays if no lift gains anything.
        if (candidate.reach > best.reach) best = candidate;
    }
    if (clear_of_body(best)) return best;
    // This lift brings the arm upright: a pitch of -20 gives 70, and the 20 degrees it already
    // rises make up the 90.
    return Placement{pivot_pitch + 90.0f * DEGREES, overhead_reach, true};
}

void TovikCameraClearance::apply(TovikController& wolf) {
    // Deaths, cinematics, launches and the fade of a respawn place the camera themselves. (The item
    // wheel locks the view too, but the wolf's camera stays its own.)
    if (wolf.launch_controls_locked() || wolf.cinematic_controls_locked() || wolf.restart_fade_remaining > 0.0f ||
        wolf.is_dying())
        return;
    engine::SpringArm* arm = wolf.camera_pivot();
    if (!arm || arm->child_count() == 0) return;
    auto* camera = dynamic_cast<engine::Node3D*>(arm->child(0));
    engine::World3D* world = arm->world();
    engine::PhysicsWorld* physics = world ? world->find_ext<engine::PhysicsWorld>() : nullptr;
    if (!camera || !physics) return;

    // Where the arm puts the eye now, the wolf's own body excluded as the arm excludes it.
    const engine::ExcludeList exclude{&wolf};
    // Must run before hit_length and the pivot's transform are read, and before the lifted
    // transform is written to the camera.
    arm->update_arm();

    const engine::Transform pivot = arm->global_transform();
    const auto probe = engine::Shape::sphere(arm->probe_radius());
    const auto reach_along = [&](const engine::Vec3& direction) {
        // Radius, mask, margin and exclusions match the arm's, so these reaches can be compared
        // with its hit_length.
        const engine::ShapeCastResult r = physics->cast_shape(*probe, engine::Transform(engine::Basis(1.0f), pivot.origin),
                                                              direction * arm->length(), arm->collision_mask(), exclude,
                                                              arm->margin());
        return arm->length() * (r.hit ? r.safe_fraction : 1.0f);
    };
    const auto direction_at = [&](float lift) {
        return engine::math::safe_normalized(pivot.basis * (lifted(lift) * engine::Vec3(0, 0, 1)), engine::Vec3(0, 0, 1));
    };
    const auto eye_of = [&](const Placement& p) { return pivot.origin + direction_at(p.lift) * p.reach; };
    const engine::Vec3 feet = wolf.global_position();
    const auto clear_of_body = [&](const Placement& p) {
        return distance_to_capsule(eye_of(p), feet, wolf.capsule_radius(), wolf.capsule_height()) >= BODY_CLEARANCE;
    };
    const float pitch = arm->rotation().x;
    const Placement placement =
        choose(arm->length(), arm->hit_length(), pitch, [&](float lift) { return reach_along(direction_at(lift)); },
               std::min(reach_along(engine::Vec3(0, 1, 0)), arm->length()), clear_of_body);

    engine::Transform local = camera->transform();
    local.basis = lifted(placement.lift);
    // The offset is turned by the same rotation as the camera, which keeps the pivot in the middle
    // of the view. A lift of 90 degrees and a reach of 2 give (0, 2, 0) in the arm's space.
    local.origin = local.basis * engine::Vec3(0, 0, placement.reach);
    camera->set_transform(local);
}

}  // namespace woolbane
