#pragma once
// OriginalPressureButton: a floor plate (entity class 24). Anything heavy standing on it (the wolf, a
// live sheep nobody carries, an ice cube, a rock) presses it; on every physics step it tells each of
// its targets whether it is pressed. It also lures sheep, 6 m round, unless its record says not to.
// Props "0x8" 12 disables it: hidden, never pressed, luring nothing, still sending off every step.
// A button without a usable record or press box warns once, is never pressed and still sends off.
//
// Every step: occupants counted (at most 4) -> pressed changes pose "on"/"off" and play the click ->
// set_switch(self, pressed) to every target, in list order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/pressure_plate.h"
#include "contracts/sheep_attractor.h"
#include "data/game_space.h"
#include "engine/scene/node3d.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalPressureButton : public engine::Node3D, public SheepAttractor, public PressurePlate {
public:
    static constexpr const char* TYPE_NAME = "OriginalPressureButton";
    static constexpr const char* GROUP = "pressure_buttons";
    static constexpr const char* OFF = "off";
    static constexpr const char* ON = "on";
    static constexpr double POSE_TIME = 0.01;
    static constexpr const char* MODE_PROP = "0x8";
    static constexpr int64_t DISABLED_MODE = 12;
    static constexpr int64_t NO_LURE_MODE = 14;
    static constexpr float LURE_RADIUS = 6.0f;
    static constexpr size_t MAX_OCCUPANTS = 4;
    static constexpr int MAX_QUERY_RESULTS = 64;
    static constexpr float GROUND_RAY_ABOVE = 1.0f;
    static constexpr float GROUND_RAY_BELOW = 3.0f;
    static constexpr const char* ROCK_CLASS = "Rock";
    static constexpr const char* SMALL_ROCK_CLASS = "SmallRock";
    static constexpr const char* SWITCH_CAMERA_NAME = "OriginalSwitchCamera";

    OriginalPressureButton();
    const char* type_name() const override { return TYPE_NAME; }

    // --- settings ---
    nlohmann::json definition = nlohmann::json::object();
    std::string sound_path;

    // --- state ---
    bool enabled = true;    // fixed when it enters
    bool pressed = false;
    // What stands on the plate this step, in the order the physics query found them.
    std::vector<engine::WeakRef<engine::Node>> occupants;
    // PressurePlate
    bool plate_pressed() const override { return pressed; }
    bool plate_occupied_by(const engine::Node& body) const override;
    // The checked record: the press box relative to the button, the mode and the targets.
    std::optional<GameSpace::WorldBox> press_box;
    int64_t mode = 0;
    std::vector<int64_t> targets;

    // Whether `body` presses a plate: the wolf, a live free sheep, an ice cube, a rock.
    static bool presses(engine::Node& body);

    // --- SheepAttractor ---
    Kind attractor_kind() const override { return Kind::PRESSURE_BUTTON; }
    engine::Vec3 scent_position() const override { return global_position(); }
    std::optional<float> scent_strength() const override;

    // "definition" (the button record), "sound_path".
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void physics_process(double delta) override;

private:
    void read_record();
    void settle_on_ground();
    void count_occupants();
    void pose(const char* clip);
    void send_to_targets();
    void open_switch_camera();

    engine::WeakRef<engine::Node> model_;
    engine::AudioPlayer3D* sound_ = nullptr;
    engine::WeakRef<engine::Node> switch_camera_;   // the camera assists' shot, when they made one
    bool entered_ = false;
};

}  // namespace woolbane
