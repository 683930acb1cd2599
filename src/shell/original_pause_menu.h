#pragma once
// OriginalPauseMenu: the pause menu of every level and of the studio, the level root's child
// "PauseMenu", drawn on layer 120 and running while the game is paused. Escape opens it on the root
// page ("Continuar" selected), pauses the game and shows the pointer; it offers continuing, saving the
// last checkpoint (in the studio the studio state) into slot 1, 2 or 3, loading any slot, restarting
// or leaving the level, quitting, the options and, in the studio, the item lab. The page table is
// PauseMenuPages, the picture PauseMenuPainter, the sounds PauseMenuSounds.
//
// At the end of the frame it was attached in, it makes the start offer once per run: when the level
// has a "CheckpointSave" and no start offer was made yet, it opens on the load page if any slot holds
// a valid record.
//
// Events are tested in this order: the statistics consent's open dialog and the open controls help
// take them; touch and drag
// are left to the touch controls; while the menu is closed, the wolf's open item wheel takes them; the
// studio's open bonus menu ("Bonuses") takes them; while a launch
// camera shot exists, "cancel" only ends the shot after its first second and is consumed; while the
// loading screen holds a target they are left alone; "cancel" pressed opens the menu, closes it from
// the root page or goes back to the root page from any other; while open, Up/W and Down/S move the
// selection round the rows, Enter, Space or E run the selected row's action, and every event is
// consumed.
//
// The music switch and the texture filtering last until the next scene change, full screen (which a
// window that cannot change, headless or offscreen, ignores) until the program ends; loading screens,
// their style and the camera assists are kept in language.cfg.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/localization_contract.h"
#include "contracts/pause_menu_contract.h"
#include "engine/canvas/canvas_layer.h"
#include "shell/pause_menu_pages.h"
#include "shell/pause_menu_painter.h"
#include "shell/pause_menu_sounds.h"

namespace engine {
class InputEvent;
class AudioPlayer;
}

namespace woolbane {

class CheckpointSnapshotSource;
class FirstRunHelp;
class OptionalStatistics;
class WolfBody;

class OriginalPauseMenu : public engine::CanvasLayer, public PauseMenuContract, public LocalizationContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalPauseMenu";
    static constexpr int LAYER = 120;
    static constexpr const char* CHECKPOINT_NODE = "CheckpointSave";
    static constexpr const char* PLAYER_NODE = "Player";
    static constexpr const char* ACTION_PROMPT = "ActionPrompt";
    static constexpr const char* MUSIC_PLAYER = "BGMPlayer";
    static constexpr const char* ITEM_LAB_SCENE = "scenes/testing/ItemLab";
    static constexpr const char* CANCEL_ACTION = "cancel";
    // A launch shot is ended by Escape only after it has run this long.
    static constexpr double LAUNCH_SHOT_MIN_SECONDS = 1.0;

    // Feedback lines.
    static constexpr const char* EMPTY_SLOT_MESSAGE = "Ranura vacía o archivo no válido";
    static constexpr const char* NO_CHECKPOINT_MESSAGE = "Primero debes alcanzar un checkpoint";
    static constexpr const char* AUTO_SLOT_MESSAGE = "Guardado automático al completar un nivel";
    static constexpr const char* LEVEL_SAVED_MESSAGE = "Checkpoint guardado";
    static constexpr const char* STUDIO_SAVED_MESSAGE = "Partida guardada";
    static constexpr const char* SAVE_FAILED_MESSAGE = "No se pudo guardar (%d)";
    // What the confirm page confirms.
    static constexpr const char* SAVE_SLOT = "save_slot";

    OriginalPauseMenu();
    ~OriginalPauseMenu() override;
    const char* type_name() const override { return TYPE_NAME; }

    // --- PauseMenuContract ---
    bool opened() const override { return opened_; }
    void open_menu() override;
    void close_menu() override;
    void show_page(const std::string& page) override;
    void play_ui_sound(const std::string& kind) override;
    const std::string& message() const override { return message_; }
    void set_message(const std::string& text) override { message_ = text; }

    // --- LocalizationContract: the current page again, the selection kept within its rows ---
    void reload_localization() override;

    // Runs a row's action, as Enter does on the selected row.
    void run_action(const std::string& action);

    // --- state, for the drawing and tests ---
    const std::string& page() const { return page_; }
    int selected() const { return selected_; }
    const std::string& title() const { return title_; }
    const std::vector<std::string>& rows() const { return rows_; }
    const std::vector<std::string>& actions() const { return actions_; }
    int slot() const { return slot_; }
    const std::string& confirmation() const { return confirmation_; }
    double clock() const { return clock_; }
    // The menu belongs to the studio: its level root is the studio scene.
    bool studio() const;
    // The level root (the parent), or nullptr.
    engine::Node* level() const { return parent(); }
    const PauseMenuSounds& sounds() const { return sounds_; }
    const PauseMenuPainter& painter() const { return painter_; }
    // The row's text as drawn now (the choice page's title is read again from its slot).
    PauseMenuPainter::View view() const;

protected:
    void on_enter_tree() override;
    void process(double delta) override;
    void on_input(engine::InputEvent& event) override;

private:
    // --- events, in the order they are tested ---
    bool leaves_event_alone(const engine::InputEvent& event) const;
    bool takes_launch_shot_cancel(engine::InputEvent& event);
    void cancel_pressed();
    void key_pressed(engine::InputEvent& event);
    void move_selection(int step);
    void consume(engine::InputEvent& event);

    void offer_start();

    // --- what the level holds ---
    CheckpointSnapshotSource* checkpoint() const;
    engine::Node* wolf_node() const;
    WolfBody* wolf() const;
    OptionalStatistics* statistics() const;
    FirstRunHelp* help() const;
    PauseMenuPages::Setting page_setting() const;

    // --- actions (original_pause_menu_actions.cpp) ---
    void choose_slot(int slot);
    void save_into_slot(int slot);
    void confirmed();
    void write_slot();
    void reload_with(const nlohmann::json& record);
    void load_studio();
    void exit_level();
    void change_scene_now(const std::string& path);
    void toggle_music();
    void toggle_fullscreen();
    void toggle_textures();
    void change_setting(const std::string& action);
    void open_controls();
    void open_privacy();

    PauseMenuSounds sounds_;
    PauseMenuPainter painter_;
    bool opened_ = false;
    std::string page_ = PauseMenuPages::ROOT;
    int selected_ = 0;
    std::string title_;
    std::vector<std::string> rows_;
    std::vector<std::string> actions_;
    std::string message_;
    int slot_ = 1;
    std::string confirmation_;
    double clock_ = 0.0;
    bool prior_mouse_ = false;
    bool prompt_was_visible_ = false;
    // The music switch: the position the level's music was stopped at.
    bool music_stopped_ = false;
    double music_position_ = 0.0;
};

}  // namespace woolbane
