#pragma once
// UpdateGate: the root of the first scene, "scenes/startup/UpdateGate". Where content updates are
// supported it shows a small screen that checks the update server, offers a newer content pack,
// downloads and installs it and asks for a restart, while Play always lets the player go on with the
// installed version. Where they are not it builds nothing and enters the game at once. Entering the
// game loads the scene named by the update settings' `game_scene`, makes it current and removes the
// gate at the end of the frame.
//
// The gate speaks its own two languages (its word table: "en" for a saved English, Spanish for
// every other language and when nothing is saved), read straight from language.cfg. While it exists
// it is a member of "update_launcher", so the touch controls leave its buttons plain touches.
#include <optional>
#include <string>
#include <string_view>

#include "engine/canvas/button.h"
#include "engine/canvas/progress_bar.h"
#include "engine/canvas/wrapped_label.h"
#include "engine/scene/node.h"
#include "updates/update_result.h"

namespace woolbane {

class UpdateService;

class UpdateGate : public engine::Node {
public:
    static constexpr const char* TYPE_NAME = "UpdateGate";
    static constexpr const char* SCENE_PATH = "scenes/startup/UpdateGate";
    static constexpr const char* DEFAULT_LANGUAGE = "es";
    // Shown when the game scene does not load, in Spanish whatever the language.
    static constexpr const char* LAUNCH_FAILED =
        "No se pudo iniciar. Cierra y vuelve a abrir para recuperar la versión anterior.";
    static constexpr const char* OFFER_FORMAT = "%s · %.1f MB";
    static constexpr double BYTES_PER_MB = 1048576.0;

    // The screen.
    static constexpr int LAYER = 10;
    static constexpr engine::Color BACKGROUND{0.025f, 0.035f, 0.07f, 1.0f};
    static constexpr float MARGIN = 36.0f;
    static constexpr float COLUMN_MIN_WIDTH = 600.0f;
    static constexpr float SPACING = 22.0f;
    static constexpr float TITLE_SIZE = 42.0f;
    static constexpr float STATUS_SIZE = 24.0f;
    static constexpr float DETAILS_SIZE = 20.0f;
    static constexpr float BUTTON_TEXT_SIZE = 24.0f;
    static constexpr float PROGRESS_HEIGHT = 24.0f;
    static constexpr float BUTTON_HEIGHT = 64.0f;

    UpdateGate() : engine::Node(TYPE_NAME) {}
    const char* type_name() const override { return TYPE_NAME; }

    // The text of a word in a language: the "en" column for "en", the Spanish one for any other;
    // the key itself when the table has no such word.
    static std::string word_in(std::string_view language, std::string_view key);
    std::string word(std::string_view key) const { return word_in(language_, key); }
    // Shows the state on the status line; the progress bar only while downloading or verifying.
    // Nothing before the screen exists.
    void show_status(const std::string& value);
    // The primary button: restart after an install, else download the offered pack.
    void activate();
    // The play button and the automatic entry: runs once (again only after a failed load).
    void enter_game();

    const std::string& language() const { return language_; }
    bool entering() const { return entering_; }
    const std::optional<UpdateResult>& result() const { return result_; }
    UpdateService* updater() const;
    // The screen's widgets; nullptr while no screen exists.
    engine::WrappedLabel* status_line() const { return status_.get(); }
    engine::WrappedLabel* details_line() const { return details_.get(); }
    engine::ProgressBar* progress_bar() const { return progress_.get(); }
    engine::Button* primary_button() const { return primary_.get(); }
    engine::Button* play_button() const { return play_.get(); }

protected:
    void on_ready() override;
    void process(double delta) override;

private:
    void build_screen();
    void checked(const UpdateResult& result);
    void downloaded(const UpdateResult& result);
    void set_status_text(const std::string& text);

    engine::WeakRef<engine::Node> updater_node_;
    std::string language_ = DEFAULT_LANGUAGE;
    std::optional<UpdateResult> result_;
    bool entering_ = false;
    engine::WeakRef<engine::WrappedLabel> status_;
    engine::WeakRef<engine::WrappedLabel> details_;
    engine::WeakRef<engine::ProgressBar> progress_;
    engine::WeakRef<engine::Button> primary_;
    engine::WeakRef<engine::Button> play_;
};

}  // namespace woolbane
