#pragma once
// FanItem: the fan the wolf switches on and off with the use key while holding it. Switched on it
// spins up ("standv1b"), then spins ("standv1", or "walkv1" while the wolf turns), plays its start
// sound once and then its loop, and every physics step blows on every fan target in its cone: 4 m
// around the wolf, from 1 m below to 3 m above it and within 35.947° of where it faces; a target that
// says it receives the fan from the holder (a raft the wolf stands on) is blown wherever it lies.
// While on it reports the nearest sheep smelling a perfume in its cone to the range prompt. A fan
// that is put away or dropped stops; one lying in the world is never on.
#include <optional>
#include <string>

#include "contracts/detection_report.h"
#include "items/game_item.h"

namespace woolbane {

class OriginalCinematicActor;

class FanItem : public GameItem, public DetectionSource {
public:
    static constexpr const char* TYPE_NAME = "FanItem";
    static constexpr int CLASS_ID = 7;
    static constexpr const char* GROUP_SOURCES = "fan_sources";
    static constexpr const char* DEFAULT_SCENE = "assets/items/fan/worn";
    static constexpr const char* MODEL_NAME = "FanModel";
    static constexpr const char* LYING_CLIP = "objet";
    static constexpr const char* HELD_CLIP = "link";
    static constexpr const char* START_CLIP = "standv1b";
    static constexpr const char* SPIN_CLIP = "standv1";
    static constexpr const char* TURN_SPIN_CLIP = "walkv1";
    static constexpr const char* WOLF_TURN_CLIP = "fan_blow_turn";
    static constexpr const char* START_SOUND = "assets/items/audio/fan_start.wav";
    static constexpr const char* LOOP_SOUND = "assets/items/audio/fan_loop.wav";

    explicit FanItem(std::string name = "Fan");
    const char* type_name() const override { return TYPE_NAME; }

    std::string original_scene = DEFAULT_SCENE;

    double spin_time() const { return spin_time_; }
    bool start_played() const { return start_played_; }
    OriginalCinematicActor* actor_visual() const;

    // Switches the held fan on or off; refused when not held.
    ItemUseResult use_item(engine::Node& actor) override;
    void equip_to(engine::Node& actor) override;
    void prepare_held_visual() override;
    void update_held_position() override;
    std::optional<engine::Transform> attachment_transform(engine::Node& actor) const override;
    void deactivate() override;
    void item_step(double delta) override;

    // --- DetectionSource ---
    std::optional<DetectionReport> detection_report() const override;

    // "original_scene" besides the item's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;

private:
    void pose(const char* clip);
    void step_model();
    void step_sound();
    void blow(double delta);

    double spin_time_ = 0.0;
    bool start_played_ = false;
    engine::WeakRef<engine::Node> actor_visual_;
};

}  // namespace woolbane
