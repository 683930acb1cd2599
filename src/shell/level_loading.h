#pragma once
// LevelLoading: the loading screen, the process-wide singleton "LevelLoading" (made through the
// singleton bridge), drawn on layer 300 and running while the game is paused. A level door enters a
// level scene through it:
//   - the scene loads in the background while the game is paused behind a full-screen picture with
//     a progress bar that rises to 95 % over 1.9 s;
//   - once loaded, the new scene becomes current behind the picture (it is built, but runs nothing
//     while paused), and after two frames and, on a display, one drawn frame it is prepared;
//   - never earlier than MINIMUM_DURATION after the start it is ready: E, Enter or Space (X too in the
//     classic style) or a tap continue, which starts the level's entry controller and unpauses.
// A load that fails shows "No se pudo cargar el nivel"; Escape then cancels and gives the wolf back
// in the scene that held the door. A level without a picture in the current style gets the same
// screen over plain black. With loading screens switched off, or when the load cannot start, the
// scene is changed directly and the entry starts at once.
//
// Pictures, from the scene's file name (LEV05 for "Level05", LEVStudio for "Studio"):
//   modern:  assets/ui/loading/modern/<stem>.jpg, else .png there, else remaster/pantallas_carga/<stem>.png
//   classic: assets/ui/loading/classic/<language>/<stem>_loading.png, and when ready <stem>_ready.png
#include <memory>
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/input/input.h"
#include "engine/render/image_texture.h"
#include "contracts/loading_screen.h"
#include "shell/scene_load_source.h"

namespace woolbane {

class LevelLoading : public engine::CanvasLayer, public LoadingScreen {
public:
    static constexpr const char* TYPE_NAME = "LevelLoading";
    static constexpr int LAYER = 300;
    static constexpr double MINIMUM_DURATION = 2.0;
    static constexpr float LOADING_FRACTION_CAP = 0.95f;
    static constexpr int SETTLE_FRAMES = 2;
    static constexpr const char* BAR_FRAME_PATH = "assets/ui/loading/bar_frame.png";
    static constexpr engine::Color BAR_COLOR{0.94f, 0.94f, 0.91f, 1.0f};
    static constexpr engine::Color TOUCH_BAND_COLOR{0.025f, 0.035f, 0.07f, 1.0f};
    static constexpr engine::Color TEXT_OUTLINE_COLOR{0.03f, 0.08f, 0.27f, 1.0f};
    static constexpr engine::Color TEXT_TINT{2.0f, 1.7f, 0.44f, 1.0f};
    static constexpr float TEXT_ADVANCE = 9.0f;
    static constexpr engine::Vec2 TEXT_CELL{9.0f, 13.0f};
    static constexpr const char* FAILURE_TEXT = "No se pudo cargar el nivel";
    static constexpr const char* LOADING_TEXT = "Cargando...";
    static constexpr const char* CONTINUE_TEXT = "Pulsa E para continuar";
    static constexpr const char* TOUCH_CONTINUE_TEXT = "Toca la pantalla para continuar";

    // The stem of a scene's pictures: "LEV" and the file name without its extension and without a
    // leading "Level".
    static std::string picture_stem(const std::string& scene_path);
    struct Pictures {
        std::string artwork;         // "" when the style has none
        std::string classic_ready;   // "" when it does not exist
    };
    static Pictures find_pictures(const std::string& scene_path, bool modern, const std::string& language);

    LevelLoading();
    ~LevelLoading() override;
    const char* type_name() const override { return TYPE_NAME; }

    // Where background loads come from (the engine's loader unless a test gives another).
    void set_load_source(std::unique_ptr<SceneLoadSource> source);

    // --- LoadingScreen ---
    bool enter_from_door(const std::string& scene_path) override;
    bool request_touch_continue() override;
    const std::string& target() const override { return target_; }

    // Continues into the prepared level (nothing unless an entry runs and it is ready).
    void finish();
    // Gives up after a failure: the player is back, unlocked, in the scene that held the door.
    void cancel();
    // The touch controls exist and are on.
    bool touch_enabled() const;

    // --- state, for the drawing and tests ---
    bool shown() const { return visible(); }
    bool modern() const { return modern_; }
    double elapsed() const { return elapsed_; }
    float fraction() const { return fraction_; }
    bool ready_to_enter() const { return ready_to_enter_; }
    const std::string& failure() const { return failure_; }
    bool preparing() const { return preparing_; }
    bool preparation_complete() const { return preparation_complete_; }
    // The picture drawn now (the ready picture once ready in the classic style).
    const std::shared_ptr<engine::ImageTexture>& shown_picture() const;

protected:
    void process(double delta) override;
    void on_input(engine::InputEvent& event) override;

private:
    // The two roads in, and the screen's steps.
    void enter_directly(const std::string& scene_path);
    void step_direct();
    void step_screen(double delta);
    void poll_load();
    void start_preparation();
    void step_preparation();
    void fail();
    void end_entry(bool paused);
    void restore_mouse();
    void release_wolf();
    void draw(engine::Canvas& canvas) const;
    void draw_text(engine::Canvas& canvas, const std::string& text, float y) const;

    std::unique_ptr<SceneLoadSource> source_;
    std::unique_ptr<SceneLoadSource::Job> job_;   // the running entry's own load
    std::string target_;
    engine::WeakRef<engine::Node> direct_scene_;  // the scene the direct road changes to
    engine::WeakRef<engine::Node> prepared_scene_;
    std::shared_ptr<engine::ImageTexture> artwork_;
    std::shared_ptr<engine::ImageTexture> classic_ready_;
    std::shared_ptr<engine::ImageTexture> bar_frame_;
    bool modern_ = false;
    double elapsed_ = 0.0;
    float fraction_ = 0.0f;
    bool ready_to_enter_ = false;
    std::string failure_;
    bool preparing_ = false;
    bool preparation_complete_ = false;
    int settle_frames_ = 0;
    uint64_t drawn_at_switch_ = 0;
    bool was_paused_ = false;
    engine::MouseMode old_mouse_ = engine::MouseMode::Visible;
};

}  // namespace woolbane
