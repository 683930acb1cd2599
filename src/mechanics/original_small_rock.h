#pragma once
// OriginalSmallRock: a rock the wolf lifts and carries like a sheep (entity class 65) and puts down in
// front of it; the catapult's ammunition. Thrown onto something it shatters, knocks out a guard near
// the point of impact, and after its break clip is whole again at home. It goes home too when lost in
// water, in a fall zone once it has been moved, 20 m below home, or when its carrier respawns or dies.
// A record without a usable first box is not built (the plain model stands in, with a warning).
//
// States (one at a time):
//   RESTING    entry: return_home or drop_at or a landing without impact; step: its own fall and the
//              loss checks (physics_process)
//   CARRIED    entry: take_up (end of "sheep_lift"); step: follow_hand (process) and move_carrier;
//              exit: drop_at
//   FLOWN      entry: set_catapult_owner; step: none (the catapult moves it); exit: catapult_landed
//   SHATTERED  entry: shatter; step: step_break (process); exit: return_home at the clip's end
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/carry_walk.h"
#include "contracts/carried_object.h"
#include "contracts/catapult_passenger.h"
#include "contracts/placement.h"
#include "contracts/wolf_motion_link.h"
#include "contracts/world_interactable_contract.h"
#include "engine/physics/character_body.h"
#include "mechanics/prop_sound_table.h"

namespace engine { class AudioPlayer3D; class Shape; }

namespace woolbane {

class OriginalCinematicActor;
class WolfBody;

class OriginalSmallRock : public engine::CharacterBody,
                          public WolfMotionLink,
                          public WorldInteractableContract,
                          public CatapultPassenger,
                          public CarriedObject {
public:
    static constexpr const char* TYPE_NAME = "OriginalSmallRock";
    static constexpr const char* CLASS_NAME = "SmallRock";
    static constexpr const char* GROUNDED_GROUP = "grounded_npcs";
    static constexpr const char* GUARDS_GROUP = "dulo_guards";
    static constexpr const char* BREAK_EFFECT = "assets/effects/small_rock_break";
    static constexpr const char* STAND_CLIP = "stand";
    static constexpr const char* BREAK_CLIP = "break";
    static constexpr const char* LIFT_CLIP = "sheep_lift";
    static constexpr const char* LIFT_END_CLIP = "sheep_lift_end";
    static constexpr const char* DROP_CLIP = "sheep_drop";
    static constexpr const char* DROP_END_CLIP = "sheep_drop_end";
    static constexpr const char* REFUSED_CLIP = "placement_refused";
    static constexpr const char* LABEL_BANK = "lvl_01";
    static constexpr int LABEL_LIST = 0;
    static constexpr int LIFT_TEXT = 41;
    static constexpr int PUT_DOWN_TEXT = 54;
    static constexpr uint32_t WORLD_LAYER = 1;
    static constexpr int PHYSICS_PRIORITY = 100;
    static constexpr int FRAME_PRIORITY = 110;
    static constexpr int HAND_JOINT = 18;
    static constexpr int ROOT_JOINT = 0;
    static constexpr float LIFT_REACH = 1.25f;       // x/z
    static constexpr float LIFT_HEIGHT = 0.9f;       // above or below
    static constexpr float PLACE_UP = 0.7f;
    static constexpr float PLACE_FORWARD = 0.92f;
    static constexpr float PLACE_SIDE = 0.1f;
    static constexpr float PLACE_RAY = 30.0f;
    static constexpr float PLACE_MARGIN = 0.001f;
    static constexpr int PLACE_PROBES = 8;
    static constexpr float HAND_OFFSET = 0.1f;        // along the hand's x
    static constexpr float GRAVITY = 15.0f;           // m/s²
    static constexpr float MAX_FALL_SPEED = 10.0f;
    static constexpr float LOST_DEPTH = 20.0f;        // below home
    static constexpr float WATER_PROBE_UP = 0.8f;
    static constexpr float HOME_RAY_UP = 1.0f;
    static constexpr float HOME_RAY_DOWN = 5.0f;
    static constexpr float HOME_LIFT = 0.005f;
    static constexpr float CRUSH_REACH = 2.0f;        // x/z from the rock
    static constexpr float CRUSH_HEIGHT = 1.0f;       // above or below
    static constexpr int CONE_POINTS = 16;

    enum class State { RESTING, CARRIED, FLOWN, SHATTERED };

    OriginalSmallRock();
    const char* type_name() const override { return TYPE_NAME; }

    // --- set before it enters the level ---
    nlohmann::json definition = nlohmann::json::object();
    PropSoundTable::Table sounds;
    // "definition" (the small rock record) and "sounds" (the level's sound table).
    void apply_settings(const nlohmann::json& settings) override;

    // --- state ---
    State state() const;
    engine::Node* carried_by() const override { return carrier_.get(); }
    bool shattered() const { return shattered_; }
    bool thrown() const { return thrown_; }
    const engine::Vec3& home() const { return home_; }
    double shatter_time() const { return shatter_time_; }
    float vertical_speed() const { return vertical_speed_; }
    OriginalCinematicActor* visual() const;
    OriginalCinematicActor* broken_visual() const;
    // Its main collision shape, the cone of its first box (none without one).
    const std::shared_ptr<engine::Shape>& floor_shape() const { return cone_; }
    bool floor_shape_enabled() const;

    // --- WorldInteractableContract ---
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    std::optional<std::string> action_label(WolfBody& wolf) override;

    // --- WolfMotionLink ---
    void move_carrier(double delta) override;
    void return_home() override;

    // --- CatapultPassenger ---
    bool catapult_may_throw() const override { return !carrier_.get() && !shattered_; }
    void set_catapult_owner(engine::Node* catapult) override;
    engine::Node* catapult_owner() const override { return catapult_owner_.get(); }
    void catapult_landed(bool impact) override { landed(impact); }

    // The catapult's report at the end of a flight; with an impact it shatters.
    void landed(bool impact);
    // Where the wolf would put it down: the point in front of it and the body under it, or none.
    std::optional<Placement> placement_from(WolfBody& wolf);
    void drop_at(const engine::Vec3& point);

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void physics_process(double delta) override;
    void process(double delta) override;

private:
    WolfBody* carrier_body() const;
    void find_home();
    void take_up(WolfBody& wolf);
    void follow_hand();
    void shatter();
    void step_break(double delta);
    void knock_out_guards();
    bool lost_in_water() const;
    bool lost_in_fall_zone() const;
    void set_floor_shape(bool on);

    engine::WeakRef<engine::Node> carrier_;
    engine::WeakRef<engine::Node> catapult_owner_;
    engine::WeakRef<engine::Node> visual_;
    engine::WeakRef<engine::Node> broken_;
    engine::AudioPlayer3D* sound_ = nullptr;
    std::unique_ptr<CarryWalk> carry_controller_;
    std::shared_ptr<engine::Shape> cone_;
    engine::Vec3 cone_offset_{0.0f};
    engine::Vec3 home_{0.0f};
    float carry_heading_ = 0.0f;
    float vertical_speed_ = 0.0f;
    double shatter_time_ = 0.0;
    bool shattered_ = false;
    bool thrown_ = false;
    bool entered_ = false;
};

}  // namespace woolbane
