#pragma once
// OriginalDeliveryBox: the box a mailbox drops at the place of each item it holds back. It falls
// straight down at 8 m/s until it lands on flat enough ground; there it opens at once, sets its item
// free 2 cm above itself and plays "open1" before it removes itself; or, when its mailbox is tied to
// a pushable rock, it stays sealed (a load on a seesaw board) until the rock's movie lets it fall
// again with begin_fall. While a movie moves it (movie_active) it keeps its state and stays put.
// A box that falls 100 m below the place it was dropped at has missed the ground: it sets its item
// free at that place and removes itself, so the item is never lost in the void.
//
// States: "fall" (entry: clock reset; step: the fall) -> "sealed" (held boxes) or "open" (entry: the
// item set free; step: "open1", then removed); "sealed" -> "fall" by begin_fall.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/rock_movie_actor.h"
#include "contracts/seesaw_rider.h"
#include "engine/physics/animatable_body.h"
#include "engine/scene/signal.h"
#include "mechanics/prop_sound_table.h"

namespace woolbane {

class OriginalCinematicActor;

class OriginalDeliveryBox : public engine::AnimatableBody, public SeesawRider, public RockMovieActor {
public:
    static constexpr const char* TYPE_NAME = "OriginalDeliveryBox";
    static constexpr const char* FALL = "fall";
    static constexpr const char* SEALED = "sealed";
    static constexpr const char* OPEN = "open";
    static constexpr const char* STAND_CLIP = "stand0";
    static constexpr const char* OPEN_CLIP = "open1";
    static constexpr const char* MODEL_NAME = "Model";
    static constexpr float FALL_SPEED = 8.0f;            // m/s
    static constexpr float MIN_LANDING_NORMAL_Y = 0.5f;  // steeper ground does not stop the fall
    static constexpr float ITEM_LIFT = 0.02f;            // the freed item lies this far above the box
    static constexpr float LOST_DEPTH = 100.0f;          // below the drop point: missed the ground
    static constexpr double FRESH_CUE_TIME = -0.001;
    static constexpr uint32_t WORLD_LAYER = 1;

    OriginalDeliveryBox();
    const char* type_name() const override { return TYPE_NAME; }

    // --- set before it enters the level ---
    engine::WeakRef<engine::Node> item;        // the GameItem it carries
    nlohmann::json definition = nlohmann::json::object();   // its delivery box record
    PropSoundTable::Table sounds;              // the mailbox's sound table
    bool held_for_rock = false;
    // The data file its record comes from, for warnings.
    std::string source;
    // Where it was dropped (the item's place); none: where it stands when it enters.
    std::optional<engine::Vec3> drop_point;

    // --- state ---
    const std::string& state() const { return state_; }
    // Writes a saved state as it stands (a snapshot restore): no item is set free by it.
    void set_state(const std::string& state);
    double elapsed() const { return elapsed_; }
    bool movie_active = false;
    // Back to falling, no longer held for the rock and off the world layer again.
    void begin_fall();
    // The world height of its base.
    float bottom() const;
    OriginalCinematicActor* model() const;
    // The collision box, in its own frame (none without a usable first box in its definition).
    const std::optional<std::pair<engine::Vec3, engine::Vec3>>& collision_box() const { return box_; }

    // Emitted with its item when it opens (or when it gives the item back from the void).
    engine::Signal<engine::Node*> released;

    // --- RockMovieActor: a rock movie carries it, then lets it fall ---
    bool movie_driven() const override { return movie_active; }
    void set_movie_driven(bool driven) override { movie_active = driven; }
    void rock_movie_released() override { begin_fall(); }

    // --- SeesawRider ---
    Kind seesaw_kind() const override { return Kind::BOX; }
    bool ignored_by_seesaws() const override { return !is_visible_in_tree() || state_ != SEALED; }
    engine::Vec3 seesaw_position() const override { return global_position(); }
    engine::Vec3 seesaw_velocity() const override { return engine::Vec3(0.0f); }
    bool seesaw_on_floor() const override { return state_ == SEALED; }
    float feet_height() const override { return bottom(); }
    void rest_on_seesaw(engine::Node& board) override;

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    void enter_open();
    void step_fall(double delta);
    void step_open(double delta);
    void set_item_free(const engine::Vec3& at);

    std::string state_ = FALL;
    double elapsed_ = 0.0;
    double previous_ = FRESH_CUE_TIME;
    std::optional<std::pair<engine::Vec3, engine::Vec3>> box_;
    engine::WeakRef<engine::Node> model_;
    bool entered_ = false;
};

}  // namespace woolbane
