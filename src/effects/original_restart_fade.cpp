// The restart fade: the quantised black veil and its iris material.
#include "effects/original_restart_fade.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/settings_reader.h"

namespace woolbane {

// Draws a black rectangle over the whole canvas through a shader material. An amount from the
// settings or from set_amount() is clamped and kept twice: raw for the shader, quantised for the
// rectangle's alpha. Entering the tree builds the overlay and its material once; values set
// through the settings before that wait in the fields and are handed over then.
OriginalRestartFade::OriginalRestartFade(std::string name) : engine::CanvasLayer(std::move(name)) {
    set_layer(DEFAULT_LAYER);
}

float OriginalRestartFade::quantised_opacity(float amount) {
    const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    // Pairs of levels share an opacity: 0.5 gives level 15, then 7 / 15, about 0.47. Levels 0 and
    // 1 both give 0, so the veil stays clear below an amount of 2 / 31.
    const int level = std::min(int(std::floor(float(FADE_LEVELS) * a)), FADE_LEVELS);
    return float(level / 2) / float(OPACITY_STEPS);
}

void OriginalRestartFade::apply_settings(const nlohmann::json& settings) {
    engine::CanvasLayer::apply_settings(settings);
    float amount = 0.0f;
    if (engine::SettingsReader::read_float(settings, "amount", amount, *this)) {
        amount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
        opacity_ = quantised_opacity(amount_);
        if (material_) material_->set_shader_parameter(AMOUNT_PARAMETER, amount_);
    }
    bool iris = false;
    if (engine::SettingsReader::read_bool(settings, "iris_enabled", iris, *this)) set_iris(iris);
}

void OriginalRestartFade::on_enter_tree() {
    engine::CanvasLayer::on_enter_tree();
    if (!overlay_) build_overlay();
}

void OriginalRestartFade::build_overlay() {
    material_ = engine::ShaderMaterial::create(IRIS_SHADER);
    // An empty material stands in when create() returns none, because set_amount() uses the
    // pointer without a check.
    if (!material_) material_ = std::make_shared<engine::ShaderMaterial>();
    material_->set_shader_parameter(AMOUNT_PARAMETER, amount_);
    material_->set_shader_parameter(IRIS_PARAMETER, iris_enabled_);
    auto item = std::make_unique<engine::CanvasItem>(OVERLAY_NAME);
    item->set_draw_callback([this](engine::Canvas& canvas) { draw_overlay(canvas); });
    overlay_ = static_cast<engine::CanvasItem*>(add_child(std::move(item)));
}

// Reads the fields at draw time, so the setters need not touch the overlay. An amount of 0.05 has
// opacity 0 and is drawn only with the iris on.
void OriginalRestartFade::draw_overlay(engine::Canvas& canvas) const {
    // Drawn even when clear: with the iris on, the shader blackens outside the circle at any opacity.
    if (opacity_ <= 0.0f && !(iris_enabled_ && amount_ > 0.0f)) return;
    canvas.draw_material_rect(engine::Rect2(engine::Vec2(0.0f), canvas.size()), engine::Color(0, 0, 0, opacity_),
                              material_);
}

void OriginalRestartFade::set_amount(float amount) {
    if (!overlay_) {
        engine::Log::warning("OriginalRestartFade: set_amount before the fade is attached");
        return;
    }
    amount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    opacity_ = quantised_opacity(amount_);
    material_->set_shader_parameter(AMOUNT_PARAMETER, amount_);
}

void OriginalRestartFade::set_iris(bool enabled) {
    iris_enabled_ = enabled;
    if (material_) material_->set_shader_parameter(IRIS_PARAMETER, enabled);
}

}  // namespace woolbane
