#pragma once
// OriginalMobilePlatform: a solid platform a pressure button drives along a path of points (entity
// class 118): while any of its switches is on it travels to the end of the path, otherwise back to the
// start, at switch_speed × speed_ratio metres per second. It waits where it stands until its first
// switch call, after its start and after every respawn. Bodies on it ride as on any moving floor.
// A platform without a usable record, or with fewer than two points, warns once and does not move.
//
// created -> placed at the first point (deferred) -> idle until a switch calls -> toward the end
// while on, toward the start while off; respawn: inputs emptied, back at the first point.
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/item_support_surface.h"
#include "contracts/mobile_platform_checkpoint.h"
#include "contracts/switch_receiver.h"
#include "engine/physics/animatable_body.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalMobilePlatform : public engine::AnimatableBody,
                               public SwitchReceiver,
                               public ItemSupportSurface,
                               public MobilePlatformCheckpoint {
public:
    static constexpr const char* TYPE_NAME = "OriginalMobilePlatform";
    static constexpr const char* SUPPORTS_GROUP = "moving_supports";
    static constexpr const char* GROUP = "mobile_platforms";
    static constexpr const char* SOUND_FILE = "audio/94.wav";
    static constexpr int PHYSICS_PRIORITY = 50;   // after the buttons of the same step
    static constexpr uint32_t LAYERS = 1u | 2u;   // the world and the camera's collision
    static constexpr int NO_COLLISION_FLAG = 1;
    static constexpr float MIN_SEGMENT = 0.001f;
    static constexpr float STILL = 1e-6f;

    OriginalMobilePlatform();
    const char* type_name() const override { return TYPE_NAME; }

    // --- settings ---
    nlohmann::json definition = nlohmann::json::object();

    // --- state ---
    std::map<const engine::Node*, bool> inputs;
    std::vector<engine::Vec3> points;
    float length = 0.0f;
    float distance = 0.0f;
    float speed = 0.0f;
    float top = 0.0f;          // the first box's top above the platform's origin
    bool initialized = false;
    bool moving = false;

    void set_switch(engine::Node& sender, bool on) override;
    void set_distance(float d) override;
    float distance_along_path() const override { return distance; }
    float surface_height(const engine::Vec3& point) const override;
    void reset_to_home();

    // "definition" (the platform record).
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void physics_process(double delta) override;

private:
    void read_record();
    void initialize();

    engine::AudioPlayer3D* sound_ = nullptr;
    engine::WeakRef<engine::Node> model_;
    bool entered_ = false;
};

}  // namespace woolbane
