#pragma once
// OriginalLevelEnvironment: the node "LevelEnvironment" under an imported level's root, made by the
// level build when the level has data/environment.json. It is the level's water (a member of
// "water_regions" answering water_at and over_water), the school of piranhas that swim in it and bite
// a wolf that stays under water where they live, the fixed camera of a death in the water, and the
// creator of the level's texture scroller. It is also the seesaw manager of the level: it builds the
// level's boards, steps them with the level's sheep, pushable rocks and delivery boxes, and flies the
// wolf when a board throws it.
//
// [SECTION] entering      the rules, the piranhas, the scroller, the wolf's death sounds
// [SECTION] water         water_at, over_water
// [SECTION] piranhas      the physics step, the attack and the bite, reset
// [SECTION] death camera  clear_death_camera
// [SECTION] seesaws       the boards, the wolf's flight, the launch camera
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/flight_arc.h"
#include "contracts/level_environment_contract.h"
#include "contracts/seesaw_manager.h"
#include "contracts/water_zone.h"
#include "engine/scene/node.h"
#include "mechanics/piranha_school.h"

namespace woolbane {

class LevelRoot;
class OriginalSeesaw;
class WolfBody;

class OriginalLevelEnvironment : public engine::Node,
                                 public LevelEnvironmentContract,
                                 public SeesawManager,
                                 public LaunchCameraStarter {
public:
    static constexpr const char* TYPE_NAME = "OriginalLevelEnvironment";
    static constexpr const char* DATA_FILE = "environment.json";
    static constexpr const char* SCROLL_FILE = "texture_scroll.json";
    static constexpr int PIRANHA_CLASS = 117;
    static constexpr const char* PIRANHA_PREFIX = "Piranhas_";
    static constexpr const char* BITE_CLIP = "pirana1";
    static constexpr const char* WOLF_DEATH_CLIP = "piranha_death";
    // --- the attack ---
    static constexpr double BITE_DELAY = 1.0;          // seconds in the water before the bite
    static constexpr float ATTACK_DEPTH = 0.5f;        // the wolf at least this far under the top
    static constexpr float CAMERA_TARGET_UP = 0.6f;    // the death camera looks this far above the wolf
    // --- the death camera ---
    static constexpr uint32_t CAMERA_RAY_LAYERS = 1u | 2u;
    static constexpr float CAMERA_DISTANCE = 4.0f;
    static constexpr float CAMERA_BACKOFF = 0.25f;     // from a hit, back toward the target
    static constexpr float CAMERA_PROBE_RADIUS = 0.2f;
    static constexpr float CAMERA_FALLBACK_UP = 0.5f;
    static constexpr const char* GROUNDED_GROUP = "grounded_npcs";
    static constexpr const char* SHARK_GROUP = "sharks";

    OriginalLevelEnvironment();
    ~OriginalLevelEnvironment() override;
    const char* type_name() const override { return TYPE_NAME; }

    // The resource ids of the level's piranha entities (class 117), in entity order; the level's
    // factory fills them before attaching.
    std::vector<int64_t> piranha_resources;

    // The good records of an environment.json's "water" list; a bad record is dropped with one warning
    // naming `source` and its index.
    static std::vector<WaterZone> read_water(const nlohmann::json& rules, const std::string& source);

    // [SECTION] water
    std::optional<WaterZone> water_at(const engine::Vec3& point) const override;
    bool over_water(const engine::Vec3& point) const override;

    // [SECTION] piranhas
    struct Attack {
        size_t fish = 0;          // the attacking piranha, an index into `school.fish`
        bool biting = false;
        double bite_time = 0.0;   // seconds since the bite began
    };
    // On the wolf's respawn: the attack ends, the wolf's flight ends, free-tilting boards lie level
    // again and every piranha takes a new path from where it is.
    void reset();

    // [SECTION] death camera
    std::optional<engine::Vec3> clear_death_camera(const engine::Vec3& target) const override;

    std::vector<WaterZone> water;
    std::string audio_folder;   // the level's "audio" folder, where the piranhas' sounds are
    PiranhaSchool school;
    std::optional<Attack> attack;

    // [SECTION] seesaws
    static constexpr const char* PORT_BALANCE_FILE = "port_balance.json";
    static constexpr const char* BOARD_NAME = "OriginalSeesaw";
    static constexpr const char* BUILT_BOARD_PREFIX = "seesaw_";   // the plain model the level build made
    static constexpr const char* SHEEP_GROUP = "sheep_targets";
    static constexpr const char* LAUNCH_CLIP = "jump";
    static constexpr double FLIGHT_TIME = 1.024;
    static constexpr double EARLY_CONTACT = 0.1;      // contacts this early in the flight do not end it
    static constexpr float CLEAR_OF_BOARD = 0.5f;     // the wolf meets its launch board again this high
    static constexpr float STEEP_NORMAL_Y = 0.5f;

    // Builds the boards of `rules` ("seesaws", else its single "seesaw"), each record merged with the
    // object of `port_balance` under "seesaws" and its res written as text, under `level_root`; a bad
    // record is not built, with one warning naming `source`.
    void build_seesaws(engine::Node& level_root, const nlohmann::json& rules, const nlohmann::json& port_balance,
                       const std::string& source);
    std::vector<OriginalSeesaw*> boards() const;
    // --- SeesawManager ---
    bool player_launching() const override { return arc.has_value(); }
    void launch(engine::Node& actor, const std::vector<engine::Vec3>& points) override;
    const nlohmann::json& seesaw_data() const override { return data; }
    void start_launch_camera(const nlohmann::json& camera, bool no_freeze, engine::Node& subject) override;
    // The wolf's flight ends: the wolf's own step takes over again, with the movement lock it had.
    void end_flight();


    nlohmann::json data = nlohmann::json::object();   // {"sounds": {"264": the tilt sound}}
    std::vector<engine::WeakRef<engine::Node>> seesaws;
    std::optional<FlightArc> arc;                      // the wolf's flight, time in seconds
    engine::WeakRef<engine::Node> launch_support;
    engine::WeakRef<engine::Node> launch_camera;

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    WolfBody* wolf() const;
    void enter_level(LevelRoot& level);
    void find_piranhas(LevelRoot& level);
    void attach_scroller(LevelRoot& level);
    // True while an attack exists (the step ends).
    bool step_attack(WolfBody& wolf, double delta);
    void begin_bite(WolfBody& wolf, OriginalCinematicActor* piranha);
    void start_attack(WolfBody& wolf);
    void step_flight(WolfBody& wolf, double delta);
    void step_seesaws(WolfBody* wolf, double delta);

    engine::WeakRef<engine::Node> player_;
    bool set_up_ = false;
    bool death_sounds_given_ = false;
    bool tutorial_lock_before_flight_ = false;
};

}  // namespace woolbane
