#pragma once
// OriginalRestartFade: the full-screen black veil with an optional iris, shown when the wolf dies and
// respawns and when a level is entered. The veil shows 16 opacities (the amount is quantised the way
// the earlier release did); the iris shader receives the unquantised amount.
#include <memory>

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/render/shader_material.h"

namespace woolbane {

class OriginalRestartFade : public engine::CanvasLayer {
public:
    static constexpr const char* TYPE_NAME = "OriginalRestartFade";
    // Length in seconds of the respawn and level-entry fade-in and of the language menu's fades.
    static constexpr double DURATION = 1.0;
    static constexpr int DEFAULT_LAYER = 90;       // the wolf's instance; the language overlay uses 300
    static constexpr int FADE_LEVELS = 31;          // the amount becomes a level 0..31
    static constexpr int OPACITY_STEPS = 15;        // level / 2 over 15: 16 opacities from 0 to 1
    static constexpr const char* IRIS_SHADER = "shaders/restart_iris";
    static constexpr const char* OVERLAY_NAME = "Overlay";
    static constexpr const char* AMOUNT_PARAMETER = "amount";
    static constexpr const char* IRIS_PARAMETER = "iris_enabled";

    explicit OriginalRestartFade(std::string name = "RestartFade");
    const char* type_name() const override { return TYPE_NAME; }

    // The veil's opacity for an amount (clamped to [0, 1]): floor(floor(31 a) / 2) / 15.
    static float quantised_opacity(float amount);

    // 0 (clear) to 1 (black), clamped. Needs the fade attached (the overlay exists from then on);
    // before that it warns and does nothing.
    void set_amount(float amount);
    // May be called before attachment; applied once the material exists.
    void set_iris(bool enabled);

    float amount() const { return amount_; }
    bool iris_enabled() const { return iris_enabled_; }
    // The veil's current opacity (what the language overlay starts its fades from).
    float overlay_opacity() const { return opacity_; }
    // The black rectangle over the whole screen (null before attachment). It takes no input.
    engine::CanvasItem* overlay() const { return overlay_.get(); }
    // The iris material on the overlay (null before attachment).
    const std::shared_ptr<engine::ShaderMaterial>& material() const { return material_; }

    // "amount" (applied once attached) and "iris_enabled", besides the layer's "layer".
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;

private:
    void build_overlay();
    void draw_overlay(engine::Canvas& canvas) const;

    engine::WeakRef<engine::CanvasItem> overlay_;
    std::shared_ptr<engine::ShaderMaterial> material_;
    float amount_ = 0.0f;
    float opacity_ = 0.0f;
    bool iris_enabled_ = false;
};

}  // namespace woolbane
