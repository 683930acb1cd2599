#pragma once
// SaveDamageNotice: the process-wide singleton "SaveNotice" that tells the player, once, on screen and
// in the chosen language, that a saved game could not be read: either its backup copy was loaded in
// its place, or nothing could be recovered. It takes the notices the save service left and shows
// them for SHOW_SECONDS at the top of the screen, above every other screen.
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/core/math.h"

namespace woolbane {

class SaveDamageNotice : public engine::CanvasLayer {
public:
    static constexpr const char* NODE_NAME = "SaveNotice";
    static constexpr int LAYER = 320;
    static constexpr double SHOW_SECONDS = 8.0;
    static constexpr const char* RECOVERED_TEXT = "Una partida guardada estaba dañada:\nse cargó su copia de seguridad.";
    static constexpr const char* LOST_TEXT = "Una partida guardada estaba dañada\ny no se pudo recuperar.";
    static constexpr float FIRST_LINE_Y = 16.0f;     // retro units
    static constexpr float LINE_STEP = 15.0f;
    static constexpr float BAND_MARGIN = 4.0f;
    static constexpr engine::Color BAND_COLOR{0.02f, 0.03f, 0.08f, 0.85f};
    static constexpr engine::Vec2 CELL{9.0f, 13.0f};
    static constexpr float ADVANCE = 9.0f;

    SaveDamageNotice();
    const char* type_name() const override { return "SaveDamageNotice"; }

    // The Spanish source of the text shown now, "" when nothing is shown.
    const std::string& source_text() const { return source_; }
    // The text shown now, in the current language.
    std::string text() const;
    double remaining() const { return remaining_; }

protected:
    void process(double delta) override;

private:
    void draw(engine::Canvas& canvas) const;

    std::string source_;
    double remaining_ = 0.0;
};

}  // namespace woolbane
