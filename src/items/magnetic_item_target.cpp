// MagneticItemTarget: metal that answers the magnet and the fan.
#include "items/magnetic_item_target.h"

#include <cmath>

#include "engine/scene/settings_reader.h"

namespace woolbane {

// Both pushes are impulses scaled by mass, so the speed gained in a step does not depend on how
// heavy the object is, and both do nothing to an anchored one.
MagneticItemTarget::MagneticItemTarget(std::string name) : engine::RigidBody(std::move(name)) {}

void MagneticItemTarget::apply_settings(const nlohmann::json& settings) {
    engine::RigidBody::apply_settings(settings);
    engine::SettingsReader::read_bool(settings, "anchored", anchored, *this);
    float response = magnetic_response;
    // Zero and negative values are accepted here; magnet_query then refuses the magnet.
    if (engine::SettingsReader::read_float(settings, "magnetic_response", response, *this) && std::isfinite(response))
        magnetic_response = response;
}

void MagneticItemTarget::on_ready() {
    engine::RigidBody::on_ready();
    add_to_group(MagneticTarget::GROUP);
    add_to_group(FanTarget::GROUP);
    if (anchored) set_freeze(true);
}

void MagneticItemTarget::magnet_pull(const engine::Node& source, float force, double delta) {
    const auto* magnet = dynamic_cast<const engine::Node3D*>(&source);
    if (anchored || !magnet) return;
    const engine::Vec3 towards = engine::math::safe_normalized(magnet->global_position() - global_position());
    // A force of 6 over a step of 1/60 s at response 1 adds 0.1 m/s, whether the body weighs 1 kg
    // or 20 kg.
    apply_central_impulse(towards * force * float(delta) * mass() * magnetic_response);
}

void MagneticItemTarget::on_fan_blow(const engine::Vec3& direction, double delta) {
    if (anchored) return;
    // The direction is not normalised here, so its length scales the push.
    apply_central_impulse(direction * float(delta) * mass() * FAN_ACCELERATION);
}

}  // namespace woolbane
