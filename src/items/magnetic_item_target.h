#pragma once
// MagneticItemTarget: a loose metal object (a rigid body) that a held magnet pulls and a fan pushes: a
// magnet's pull of `force` m/s² towards it, times its `magnetic_response`; a fan's 4 m/s² along the
// wind. An anchored one is frozen in place: it never moves, and a magnet that catches it first pulls
// its holder towards it instead. A response of 0 or less makes it plain metal the magnet ignores.
#include "contracts/fan_target.h"
#include "contracts/magnetic_target.h"
#include "engine/physics/rigid_body.h"

namespace woolbane {

class MagneticItemTarget : public engine::RigidBody, public MagneticTarget, public FanTarget {
public:
    static constexpr const char* TYPE_NAME = "MagneticItemTarget";
    static constexpr float FAN_ACCELERATION = 4.0f;   // m/s²

    explicit MagneticItemTarget(std::string name = "MagneticTarget");
    const char* type_name() const override { return TYPE_NAME; }

    bool anchored = false;
    float magnetic_response = 1.0f;

    // --- MagneticTarget ---
    bool magnet_query(const engine::Node&) const override { return magnetic_response > 0.0f; }
    bool magnet_is_anchored() const override { return anchored; }
    void magnet_pull(const engine::Node& source, float force, double delta) override;

    // --- FanTarget ---
    void on_fan_blow(const engine::Vec3& direction, double delta) override;

    // "anchored", "magnetic_response" besides the body's settings.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;
};

}  // namespace woolbane
