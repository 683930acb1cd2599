#pragma once
// OriginalAmbientBird: a bird that appears in one of its zones while the wolf is there, waits until
// it has been out of view, circles in quarter arcs and now and then flies up and away and back down,
// and leaves when an arc or a flight would start outside its zone, or when the wolf respawns. It
// never affects play. The early polish makes one per record of `birds`, named "Bird_%d".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/scene/node3d.h"
#include "data/game_space.h"

namespace engine { class VisibleOnScreenNotifier; }

namespace woolbane {

class OriginalCinematicActor;

class OriginalAmbientBird : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "OriginalAmbientBird";
    static constexpr const char* GROUP = "ambient_birds";
    static constexpr const char* LEAVE_CLIP = "fly2";
    static constexpr const char* CIRCLE_CLIP = "fly";
    static constexpr const char* TAKEOFF_CLIP = "speed";
    static constexpr const char* DESCENT_CLIP = "slow";
    static constexpr float UPRIGHT_PITCH = engine::PI / 2;    // the model lies along the node's y
    static constexpr float CENTRE_OFFSET = 4.0f;              // an arc's centre, along +x from the zone's centre
    static constexpr float ARC_SPEED = 550.0f * engine::TAU / 4096.0f;   // radians per second
    static constexpr float ARC_LENGTH = 1023.0f * engine::TAU / 4096.0f; // just under a quarter turn
    static constexpr float TAKEOFF_SPEED = 5.0f;
    static constexpr float TAKEOFF_RISE = 1.0f;
    static constexpr double TAKEOFF_SECONDS = 1.0;
    static constexpr float DESCENT_SPEED = 4.0f;
    static constexpr float DESCENT_SINK = 0.66f;
    static constexpr double DESCENT_SECONDS = 1.5;
    static constexpr int OFF_SCREEN_FRAMES = 2;
    static constexpr float VIEW_CUBE = 1.0f;                  // the box whose view is tested, metres

    enum class State { LEAVE, APPEAR_WAIT, CIRCLE, TAKEOFF, DESCEND };

    explicit OriginalAmbientBird(std::string name = TYPE_NAME);
    ~OriginalAmbientBird() override;
    const char* type_name() const override { return TYPE_NAME; }

    // A bird of a `birds` record ({res, directory, zones}); none, with one warning naming `source`
    // and the field, when the record is unusable.
    static std::unique_ptr<OriginalAmbientBird> create(const nlohmann::json& record, const std::string& source);

    // --- fields ---
    nlohmann::json definition = nlohmann::json::object();
    std::string directory;
    std::vector<GameSpace::WorldBox> zones;
    State state = State::LEAVE;
    double elapsed = 0.0;
    int offscreen_ticks = 0;
    int zone_index = 0;
    engine::Vec3 centre{0.0f};
    engine::Vec3 radius{0.0f};
    float angle = 0.0f;
    float direction = 1.0f;
    engine::Vec3 takeoff{0.0f};
    engine::Vec3 velocity{0.0f};
    engine::Rng rng;   // its own stream, seeded from the run and its resource id

    void set_player(engine::Node* wolf);
    engine::Node* player() const { return player_.get(); }
    OriginalCinematicActor* visual() const;
    engine::VisibleOnScreenNotifier* view_test() const;
    // The turn about the vertical, kept apart from the quarter turn that stands the model up (the
    // node's own angles cannot be read back at that pitch).
    float yaw() const { return yaw_; }
    void set_yaw(float radians);

    // --- its steps ---
    void leave();
    void appear(int index);
    void circle(bool reverse = false);
    void fly(bool up);
    // The point lies in the ground plan of its current zone.
    bool contains(const engine::Vec3& point) const;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    void pose(const std::string& clip, bool looping);
    void show_model(bool shown);
    bool chance();

    engine::WeakRef<engine::Node> player_;
    engine::WeakRef<OriginalCinematicActor> visual_;
    engine::WeakRef<engine::VisibleOnScreenNotifier> view_test_;
    float yaw_ = 0.0f;
    bool set_up_ = false;
};

}  // namespace woolbane
