#pragma once
// OriginalIceThaw: a block of ice with someone frozen inside that the hair dryer melts (a member of
// "thaw_targets"). A second of heat melts it; the block shrinks from the top as it heats, its
// collision goes when it melts, and `thawed` is raised once. Heat stops and keeps its progress when
// the dryer looks away; several dryers in one step heat as one.
//
// States: frozen -> first heat -> heating (clip "fond1") -> 1 s of heat -> melted (clip "flac1" once
// "fond1" has played out). reset_frozen returns to frozen; restore_state to frozen or straight to
// melted without raising `thawed`.
#include <nlohmann/json.hpp>

#include "contracts/thaw_target.h"
#include "engine/core/math.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"

namespace engine { class CollisionObject; }

namespace woolbane {

class OriginalIceThaw : public engine::Node3D, public ThawTarget {
public:
    static constexpr const char* TYPE_NAME = "OriginalIceThaw";
    static constexpr const char* FROZEN_CLIP = "stand2";
    static constexpr const char* MELTING_CLIP = "fond1";
    static constexpr const char* MELTED_CLIP = "flac1";
    static constexpr double DEFAULT_DURATION = 4.5;
    static constexpr double MELT_SECONDS = 1.0;
    static constexpr float MIN_HEIGHT = 0.02f;

    OriginalIceThaw();
    const char* type_name() const override { return TYPE_NAME; }

    // The block's model actor and its static body, whose first shape is a box. A body without one
    // leaves the thaw inert, with a warning.
    void configure(engine::Node3D& actor, engine::CollisionObject& solid);
    void on_heat(double delta) override;
    void reset_frozen();
    nlohmann::json capture_state() const { return nlohmann::json{{"melted", melted}}; }
    void restore_state(const nlohmann::json& record);

    // The box's current height and centre height, in the body's frame.
    float shape_height() const { return height_; }
    float shape_centre_y() const { return centre_.y; }
    bool configured() const { return configured_; }

    double heat_time = 0.0;
    double animation_time = 0.0;
    double pending_heat = 0.0;
    bool melted = false;
    double duration = DEFAULT_DURATION;
    engine::Signal<> thawed;

protected:
    void physics_process(double delta) override;

private:
    void set_collision(bool on);
    void apply_size(float height);
    void pose(const char* clip, double time);

    engine::WeakRef<engine::Node> actor_;
    engine::WeakRef<engine::Node> solid_;
    engine::Vec3 initial_half_{0.5f};
    engine::Vec3 initial_centre_{0.0f};
    engine::Vec3 centre_{0.0f};
    float height_ = 1.0f;
    bool configured_ = false;
};

}  // namespace woolbane
