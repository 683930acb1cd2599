#pragma once
// PerfumeItem: a bottle the wolf sets down at its feet. Once down it gives off a scent that sheep smell
// only downwind and close by: 0.9 m without wind; while a fan blows on it the reach grows 4.5 m for
// every second of wind, up to about 20.9 m, and shrinks at the same rate once the wind stops. The
// scent is a strip 2 m to each side of the line the wind last blew along, on the side it blew
// towards (-z before any wind). A sheep that smells it reports itself; the fan blowing on the bottle
// passes the nearest such report on to the range prompt. A cloud of puffs (OriginalPerfumeScent)
// shows the scent. Picking the bottle up stores it, and storing forgets the wind.
//
// States: lying or held (inactive, no scent) -> set down -> active and deployed (scent, cloud) ->
// taken again or restored -> inactive.
#include <optional>
#include <string>

#include "contracts/detection_report.h"
#include "contracts/placement.h"
#include "contracts/fan_target.h"
#include "contracts/sheep_attractor.h"
#include "items/game_item.h"

namespace woolbane {

class OriginalCinematicActor;
class OriginalPerfumeScent;

class PerfumeItem : public GameItem, public FanTarget, public SheepAttractor, public DetectionSource {
public:
    static constexpr const char* TYPE_NAME = "PerfumeItem";
    static constexpr int CLASS_ID = 39;
    static constexpr const char* DEFAULT_SCENE = "assets/items/perfume/worn";
    static constexpr const char* BOTTLE_NAME = "Bottle";
    static constexpr const char* LYING_CLIP = "objet";
    static constexpr const char* HELD_CLIP = "link";
    static constexpr const char* FAN_SOURCES = "fan_sources";
    static constexpr float BASE_REACH = 0.9f;       // m, without wind
    static constexpr float STRIP_HALF_WIDTH = 2.0f;  // m to each side of the wind line
    static constexpr double REPORT_LIFE = 0.5;       // s a report lasts unless renewed
    static constexpr float MIN_REACH = 0.001f;       // the reach a report divides by at least
    static constexpr double TIME_EPSILON = 1e-6;     // step times that sum to half a second reach it

    explicit PerfumeItem(std::string name = "Perfume");
    const char* type_name() const override { return TYPE_NAME; }

    std::string original_scene = DEFAULT_SCENE;

    // --- what the bottle is now ---
    float blow_time() const { return blow_time_; }
    const engine::Vec3& blow_heading() const { return blow_heading_; }
    bool blown() const { return blown_; }
    bool wind_this_frame() const { return wind_this_frame_; }
    double report_age() const { return report_age_; }
    OriginalCinematicActor* actor_visual() const;
    OriginalPerfumeScent* scent() const;

    // --- the item's operations ---
    // The wolf sets it down at its feet; another actor in front of itself, which makes it active.
    ItemUseResult use_item(engine::Node& actor) override;
    void equip_to(engine::Node& actor) override;
    void update_held_position() override;
    std::optional<engine::Transform> attachment_transform(engine::Node& actor) const override;
    void deactivate() override;
    void item_step(double delta) override;
    // Lands at a spot the wolf's set-down found.
    void land(WolfBody& wolf, const Placement& spot);

    // --- FanTarget ---
    void on_fan_blow(const engine::Vec3& direction, double delta) override;

    // --- SheepAttractor ---
    Kind attractor_kind() const override { return Kind::PERFUME; }
    engine::Vec3 scent_position() const override { return global_position(); }
    std::optional<float> scent_strength() const override;
    bool can_smell_from(const engine::Vec3& point) const override;
    void report_sheep(engine::Node& sheep) override;

    // --- DetectionSource: the nearest smelling sheep, reported lately ---
    std::optional<DetectionReport> detection_report() const override;

    // "original_scene" besides the item's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;

private:
    void pose(const char* clip);
    bool working() const { return is_active() && deployed(); }

    float blow_time_ = 0.0f;
    engine::Vec3 blow_heading_{0.0f, 0.0f, -1.0f};
    bool blown_ = false;
    bool wind_this_frame_ = false;
    std::optional<DetectionReport> last_report_;
    double report_age_ = 1.0;
    engine::WeakRef<engine::Node> actor_visual_;
    engine::WeakRef<engine::Node> scent_;
};

}  // namespace woolbane
