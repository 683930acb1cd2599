#pragma once
// OriginalRock: the first level's puzzle rock, whose whole motion exists for seesaw puzzles. It has no
// physics step of its own: the tutorial puzzle steps it (a flight along a board's arc, or a fall that
// never slides it sideways) before it steps the boards, throws it and resets it on the wolf's respawn.
// A character body with a sphere around its box's centre.
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/flight_arc.h"
#include "contracts/seesaw_rider.h"
#include "engine/physics/character_body.h"

namespace woolbane {

class OriginalRock : public engine::CharacterBody, public SeesawRider {
public:
    static constexpr const char* TYPE_NAME = "OriginalRock";
    static constexpr const char* CLASS_NAME = "Rock";
    static constexpr double FLIGHT_TIME = 1.024;
    static constexpr float FALL_RATE = 40.0f;
    static constexpr float MIN_FALL = 2.0f, MAX_FALL = 30.0f;
    static constexpr float HORIZONTAL_DECAY = 20.0f;
    static constexpr float DEFAULT_HALF_SIZE = 0.5f;

    OriginalRock();
    const char* type_name() const override { return TYPE_NAME; }
    // "definition": `res`, `directory`, `boxes` (the last one is the rock's) and `props`.
    void apply_settings(const nlohmann::json& settings) override;

    void step(double delta);
    void launch(const std::vector<engine::Vec3>& points) override;
    void reset_rock();
    float bottom() const { return global_position().y + local_center.y - half_size.y; }

    // --- what a board reads of it ---
    SeesawRider::Kind seesaw_kind() const override { return SeesawRider::Kind::ROCK; }
    bool ignored_by_seesaws() const override { return arc.has_value(); }
    bool in_seesaw_flight() const override { return arc.has_value(); }
    engine::Vec3 seesaw_position() const override { return global_position(); }
    engine::Vec3 seesaw_velocity() const override { return velocity; }
    bool seesaw_on_floor() const override { return is_on_floor(); }
    float feet_height() const override { return bottom(); }
    float landed_speed() const override { return landed_speed_value; }
    void clear_landed_speed() override { landed_speed_value = 0.0f; }
    // Set with its lowest point on the board's top, not moving up or down.
    void rest_on_seesaw(engine::Node& board) override;

    nlohmann::json definition = nlohmann::json::object();
    engine::Vec3 half_size{DEFAULT_HALF_SIZE};
    engine::Vec3 local_center{0.0f};
    engine::Vec3 initial_position{0.0f};
    bool reset_on_death = false;
    float landed_speed_value = 0.0f;
    std::optional<FlightArc> arc;   // time as the fraction flown, 0..1
    double fall_timer = 0.0;

protected:
    void on_enter_tree() override;

private:
    bool built_ = false;
};

}  // namespace woolbane
