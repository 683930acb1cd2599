#pragma once
// OriginalDuloFluteEncounter ("DuloFluteEncounter"): the level object of a level whose guard is marked
// for the flute movie. The first time the flute reaches that guard, the encounter takes the flute
// away, plays the level's flute movie and then sets the guard on a patrol and lays out the staged
// mines; that outcome holds over respawns (every respawn takes the flute away again) and over
// checkpoints (its record {"phase_two": bool}).
//
// Its record (dulo_flute_encounter.json) is checked field by field: `guard` and `cine_id` whole
// numbers, `patrol` raw points, `patrol_speed` a number above 0, `staged_mines` records of `resource`
// and a raw `position`. A record that fails, a level without the guard or without the movie, or
// without a director, leaves the encounter off, with one warning saying what is missing.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "contracts/checkpoint_controller.h"
#include "engine/scene/node.h"

namespace woolbane {

class FluteEncounterGuard;
class LevelDirectorContract;
class WolfContract;

class OriginalDuloFluteEncounter : public engine::Node, public CheckpointController {
public:
    static constexpr const char* TYPE_NAME = "OriginalDuloFluteEncounter";
    static constexpr const char* NODE_NAME = "DuloFluteEncounter";
    static constexpr const char* CONTROLLER_GROUP = "checkpoint_controllers";
    static constexpr const char* DIRECTOR_NAME = "LevelCinematics";
    static constexpr const char* PLAYER_NAME = "Player";
    static constexpr const char* INVENTORY_NAME = "Inventory";
    static constexpr const char* STATE_KEY = "phase_two";
    static constexpr int FLUTE_CLASS = 41;

    struct StagedMine {
        int64_t resource = 0;
        engine::Vec3 position{0.0f};   // world metres
    };
    // The checked record; none when it fails (with its warning).
    struct Definition {
        int64_t guard = 0;
        int cine_id = 0;
        std::vector<engine::Vec3> patrol;   // world metres
        float patrol_speed = 0.0f;
        std::vector<StagedMine> staged_mines;
    };
    static std::optional<Definition> parse(const nlohmann::json& record, const std::string& source);

    explicit OriginalDuloFluteEncounter(nlohmann::json definition = nlohmann::json::object());
    const char* type_name() const override { return TYPE_NAME; }

    // Bound to its guard, movie and director (else it does nothing).
    bool bound() const { return bound_; }
    void consume_flute();
    void finished(bool skipped);
    void apply_phase();
    nlohmann::json capture_world_state() const override;
    void restore_world_state(const nlohmann::json& record) override;

    nlohmann::json definition;
    bool phase_two = false;
    bool pending = false;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    void bind();
    WolfContract* wolf() const;
    LevelDirectorContract* director() const;

    std::optional<Definition> checked_;
    engine::WeakRef<engine::Node> level_;
    engine::WeakRef<engine::Node> director_;
    engine::WeakRef<engine::Node> guard_;
    engine::WeakRef<engine::Node> wolf_;
    bool bound_ = false;
    bool tried_ = false;
};

}  // namespace woolbane
