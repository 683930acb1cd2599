// SequenceCameraReturn: the blend's start and its frame.
#include "cinematics/sequence_camera_return.h"

#include <algorithm>

namespace woolbane {

using engine::Transform;

SequenceCameraReturn::SequenceCameraReturn(std::string name) : engine::Camera(std::move(name)) {}

// Clock and length become u, held in [0, 1], so an overrun clock still gives exactly 1. A length
// that is not above 0 counts as finished, which also avoids dividing by it. For example, 0.5 s of
// 2 s gives u = 0.25 and 0.0625 * 2.5 = 0.15625.
double SequenceCameraReturn::eased(double clock, double seconds) {
    const double u = seconds > 0.0 ? std::clamp(clock / seconds, 0.0, 1.0) : 1.0;
    return u * u * (3.0 - 2.0 * u);
}

SequenceCameraReturn* SequenceCameraReturn::start(engine::Node* level, engine::Camera* source,
                                                  engine::Camera* destination, double seconds) {
    if (!destination) return nullptr;
    // The negated test also catches a NaN length, which `seconds <= 0.0` would let through.
    if (!level || !source || !(seconds > 0.0)) {
        destination->make_current();
        return nullptr;
    }
    auto blend = std::make_unique<SequenceCameraReturn>();
    blend->destination_ = engine::WeakRef<engine::Camera>(destination);
    blend->from_ = source->global_transform();
    blend->from_fov_ = source->fov();
    blend->seconds_ = seconds;
    blend->set_fov(source->fov());
    blend->set_near(source->near());
    blend->set_far(source->far());
    // The level takes ownership here, so from now on the camera is reached through the raw
    // pointer. Its global transform is set only once it has a parent to be placed against.
    auto* camera = static_cast<SequenceCameraReturn*>(level->add_child(std::move(blend)));
    camera->set_global_transform(camera->from_);
    camera->make_current();
    return camera;
}

void SequenceCameraReturn::process(double delta) {
    engine::Camera* destination = destination_.get();
    if (!destination || !is_current()) {
        queue_free();
        return;
    }
    clock_ += delta;
    const float t = float(eased(clock_, seconds_));
    const Transform to = destination->global_transform();
    // Scale and skew are stripped first, because slerp needs unit quaternions.
    const engine::Quat a = engine::math::basis_to_quat(engine::math::orthonormalize(from_.basis));
    const engine::Quat b = engine::math::basis_to_quat(engine::math::orthonormalize(to.basis));
    set_global_transform(Transform(engine::math::quat_to_basis(glm::slerp(a, b, t)), glm::mix(from_.origin, to.origin, t)));
    set_fov(from_fov_ + (destination->fov() - from_fov_) * t);
    if (clock_ >= seconds_) {
        destination->make_current();
        queue_free();
    }
}

}  // namespace woolbane
