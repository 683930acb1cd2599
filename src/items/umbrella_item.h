#pragma once
// UmbrellaItem: opened and closed with the use key, on the ground or in the air. Open, it drives the
// wolf completely: a slow walk, a slow fall (gravity 7.25 m/s², at most 5 m/s), and a floating jump
// that can be repeated in the air: from the ground a crouch and a rise of 2.0 m, in the air a rise of
// 1.0 m. Each motion has a number N: the wolf plays "umbrella_N" and the model "umbrelN".
#include <string>

#include "items/imported_preview_item.h"

namespace woolbane {

class UmbrellaItem : public ImportedPreviewItem {
public:
    static constexpr const char* TYPE_NAME = "UmbrellaItem";
    static constexpr int CLASS_ID = 62;
    // Phases.
    static constexpr const char* CLOSED = "closed";
    static constexpr const char* OPENING = "opening";
    static constexpr const char* OPEN = "open";
    static constexpr const char* CLOSING = "closing";
    static constexpr const char* JUMP_START = "jump_start";
    static constexpr const char* RISE = "rise";
    // Clip numbers.
    static constexpr int OPEN_GROUND = 2, OPEN_AIR = 6, CLOSE_GROUND = 4, CLOSE_AIR = 7;
    static constexpr int STAND = 3, WALK = 9, GLIDE = 5, CROUCH = 10, GROUND_RISE = 11, AIR_RISE = 8;
    static constexpr const char* WOLF_CLIP_PREFIX = "umbrella_";
    static constexpr const char* MODEL_CLIP_PREFIX = "umbrel";
    // Motion.
    static constexpr float WALK_SPEED = 2.5f;
    static constexpr float GRAVITY = 7.25f;
    static constexpr float MAX_FALL_SPEED = 5.0f;
    static constexpr float FLOOR_PRESS = -0.2f;
    static constexpr float TURN_WEIGHT_RATE = 10.0f;
    static constexpr float MIN_DIRECTION_SQUARED = 0.001f;
    static constexpr float WALK_INPUT_MIN = 0.05f;
    static constexpr float GROUND_RISE_HEIGHT = 2.0f;
    static constexpr double GROUND_RISE_TIME = 1277.0 / 4096.0;
    static constexpr float AIR_RISE_HEIGHT = 1.0f;
    static constexpr double AIR_RISE_TIME = 1433.0 / 4096.0;
    static constexpr double DEFAULT_RISE_TIME = 1.0;
    static constexpr double MIN_RISE_DELTA = 0.0001;

    explicit UmbrellaItem(std::string name = "Umbrella");
    const char* type_name() const override { return TYPE_NAME; }

    std::string phase() const override { return phase_; }
    double phase_time() const { return phase_time_; }
    float rise_origin() const { return rise_origin_; }
    float rise_height() const { return rise_height_; }
    double rise_duration() const { return rise_duration_; }

    static std::string wolf_clip(int number);
    static std::string model_clip(int number);

    ItemUseResult use_item(engine::Node& actor) override;
    void equip_to(engine::Node& actor) override;
    void change(const std::string& next, int clip);
    void start_rise(float height, double duration, int clip);
    bool step_umbrella(WolfBody& wolf, double delta) override;
    void deactivate() override;

private:
    void pose_model(const char* clip);
    void sample_model(const WolfBody& wolf);

    std::string phase_ = CLOSED;
    double phase_time_ = 0.0;
    float rise_origin_ = 0.0f;
    float rise_height_ = 0.0f;
    double rise_duration_ = DEFAULT_RISE_TIME;
};

}  // namespace woolbane
