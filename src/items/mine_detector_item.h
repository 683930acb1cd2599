#pragma once
// MineDetectorItem: raised with the use key, the detector is swept slowly in front of the wolf (at up
// to 2.0 m/s) and lowered again with a second use. While it sweeps, a looped beep plays and the gauge
// on screen fills from green to red as a buried mine or a defusable mine comes within 2 m in front of
// the wolf. Leaving the floor, a cinematic lock or a death puts it down at once.
#include <limits>
#include <string>

#include "items/imported_preview_item.h"

namespace woolbane {

class OriginalDetectorGauge;

class MineDetectorItem : public ImportedPreviewItem {
public:
    static constexpr const char* TYPE_NAME = "MineDetectorItem";
    static constexpr int CLASS_ID = 61;
    static constexpr const char* GAUGE_NAME = "Gauge";
    // Phases.
    static constexpr const char* IDLE = "idle";
    static constexpr const char* RAISING = "raising";
    static constexpr const char* SCANNING = "scanning";
    static constexpr const char* LOWERING = "lowering";
    // Clips: the wolf's, and the model's beside "objet" and "link".
    static constexpr const char* WOLF_START = "detector_start";
    static constexpr const char* WOLF_IDLE = "detector_idle";
    static constexpr const char* WOLF_WALK = "detector_walk";
    static constexpr const char* WOLF_END = "detector_end";
    static constexpr const char* MODEL_START = "detec3";
    static constexpr const char* MODEL_IDLE = "detec1";
    static constexpr const char* MODEL_WALK = "detec2";
    static constexpr const char* MODEL_END = "detec4";
    static constexpr const char* BEEP_PATTERN = "assets/levels/%s/audio/258.wav";
    static constexpr const char* RULES_PATTERN = "assets/levels/%s/data/snow.json";
    // Sweeping.
    static constexpr float SWEEP_SPEED = 2.0f;
    static constexpr float GROUND_PRESS = -1.0f;
    static constexpr float RANGE = 2.0f;
    static constexpr float MINE_HEIGHT = 1.0f;
    static constexpr float HALF_ANGLE_COS = 0.5f;   // 60°
    static constexpr float NOTHING = std::numeric_limits<float>::infinity();

    explicit MineDetectorItem(std::string name = "MineDetector");
    const char* type_name() const override { return TYPE_NAME; }

    std::string phase() const override { return phase_; }
    double elapsed() const { return elapsed_; }
    float reading() const { return reading_; }
    const nlohmann::json& rules() const { return rules_; }
    OriginalDetectorGauge* gauge() const;

    ItemUseResult use_item(engine::Node& actor) override;
    bool step_player(WolfBody& wolf, double delta) override;
    void deactivate() override;
    // The distance to the nearest hazard ahead within 2 m, infinity when none.
    float scan(const engine::Vec3& origin, const engine::Vec3& facing) const;
    bool follows_ground_support() const override;
    void item_step(double delta) override;

protected:
    void on_ready() override;

private:
    void sample_model(const char* clip, bool looped);

    std::string phase_ = IDLE;
    double elapsed_ = 0.0;
    float reading_ = NOTHING;
    nlohmann::json rules_ = nlohmann::json::object();
    engine::WeakRef<engine::Node> gauge_;
};

}  // namespace woolbane
