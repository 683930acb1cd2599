#pragma once
// OriginalButterfly: a butterfly that shows itself in one of its zones once the wolf has been there a
// while, flutters in quarter arcs round shifting centres, drifting up and down, and leaves when a new
// arc would start outside its zone. It never affects play. Its installer makes one per record of a
// level's data/butterflies.json, named "Butterfly_%d".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/scene/node3d.h"
#include "data/game_space.h"

namespace engine {
class CappedWarnings;
}

namespace woolbane {

class LevelRoot;
class OriginalCinematicActor;

class OriginalButterfly : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "OriginalButterfly";
    static constexpr const char* GROUP = "ambient_butterflies";
    static constexpr const char* NAME_PREFIX = "Butterfly_";
    static constexpr float NEAR_TARGET_HEIGHT = 0.2f;   // metres: then a new height is drawn
    static constexpr int VARIANTS = 3;

    enum class State { LEAVE, FLUTTER };

    // The whole file's settings, shared by its butterflies.
    struct Configuration {
        double radius_m = 0.0;            // an arc's centre, along +x from the zone's centre
        int64_t appearance_frames = 0;    // frames with the wolf in a zone before it shows itself
        double angular_speed = 0.0;       // radians per second
        double quarter_turn_units = 0.0;  // an arc's length, 4096ths of a turn
        double vertical_range_m = 0.0;    // how far above the zone's centre it drifts
        double vertical_speed = 0.0;      // m/s
    };

    explicit OriginalButterfly(std::string name = TYPE_NAME);
    ~OriginalButterfly() override;
    const char* type_name() const override { return TYPE_NAME; }

    // Nothing when the file at `path` does not exist; otherwise one butterfly per usable record of
    // `butterflies`, attached under the level with the level's wolf. A file whose settings are
    // unusable makes none; a bad record is left out; each with a warning.
    static void install(LevelRoot& level, const std::string& path);
    // The settings of a butterflies file; none, with one warning, when a field is unusable.
    static std::optional<Configuration> read_configuration(const nlohmann::json& file, const std::string& source);
    // A butterfly of a record ({res, directory, variant, zones}); none, with one warning naming
    // `source` and the field, when the record is unusable (through `warnings` when given, so that a
    // file's flood of bad records prints a few lines and a count).
    static std::unique_ptr<OriginalButterfly> create(const nlohmann::json& record, const Configuration& configuration,
                                                     const std::string& source, engine::CappedWarnings* warnings = nullptr);
    // The variant's leave and flutter clips.
    static const char* leave_clip_of(int variant);
    static const char* flutter_clip_of(int variant);

    // --- fields ---
    nlohmann::json definition = nlohmann::json::object();
    std::string directory;
    int variant = 0;
    std::vector<GameSpace::WorldBox> zones;
    Configuration configuration;
    State state = State::LEAVE;
    double elapsed = 0.0;
    std::string clip;
    int64_t appear_delay = 0;
    int zone_index = -1;
    engine::Vec3 appear_position{0.0f};
    engine::Vec3 orbit_centre{0.0f};
    engine::Vec3 orbit_radius{0.0f};
    float orbit_angle = 0.0f;
    float orbit_direction = 1.0f;
    float target_height = 0.0f;
    engine::Rng rng;   // its own stream, seeded from the run and its resource id

    void set_player(engine::Node* wolf);
    engine::Node* player() const { return player_.get(); }
    OriginalCinematicActor* visual() const;
    float yaw() const { return rotation().y; }
    void set_yaw(float radians);

    // --- its steps ---
    void leave();
    void start_arc(bool reverse = false);
    // The point lies in the ground plan of zone `zone`.
    bool contains(const engine::Vec3& point, int zone) const;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    void step_leave(const engine::Vec3& wolf);
    void step_flutter(double delta);
    std::string flutter_clip() const;
    void show_model(bool shown);

    engine::WeakRef<engine::Node> player_;
    engine::WeakRef<OriginalCinematicActor> visual_;
    bool set_up_ = false;
};

}  // namespace woolbane
