#pragma once
// OriginalWoodenLift: a lift that rises while any of its buttons is pressed and sinks home otherwise
// (entity class 36). Its height is set directly every physics step, at most its speed times the step;
// a looping creak plays while it moves. Home is the record's height; raised is props "0xc" hundredths
// of a metre; the speed is props "0x10" times 0.3 m/s. A lift without a usable record warns once and
// stays where the builder put it.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/switch_receiver.h"
#include "engine/physics/animatable_body.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalWoodenLift : public engine::AnimatableBody, public SwitchReceiver {
public:
    static constexpr const char* TYPE_NAME = "OriginalWoodenLift";
    static constexpr const char* GROUP = "moving_platforms";
    static constexpr const char* RAISED_PROP = "0xc";
    static constexpr const char* SPEED_PROP = "0x10";
    static constexpr float RAISED_UNIT = 0.01f;   // metres per unit of the raised height
    static constexpr float SPEED_UNIT = 0.3f;     // metres per second per unit of the speed
    static constexpr float STILL = 1e-6f;         // a smaller change is no move

    OriginalWoodenLift();
    const char* type_name() const override { return TYPE_NAME; }

    // --- settings ---
    nlohmann::json definition = nlohmann::json::object();
    std::string sound_path;

    // --- state ---
    std::map<const engine::Node*, bool> inputs;
    float home_height = 0.0f;
    float raised_height = 0.0f;
    float speed = 0.0f;
    bool usable = false;
    bool moving = false;

    void set_switch(engine::Node& sender, bool on) override;
    bool sound_playing() const;

    // "definition" (the lift record), "sound_path".
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    bool read_record();
    void play_creak(bool on);

    engine::AudioPlayer3D* sound_ = nullptr;
    bool entered_ = false;
};

}  // namespace woolbane
