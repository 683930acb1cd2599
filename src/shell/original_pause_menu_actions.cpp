// OriginalPauseMenu: what the rows do: slots, saving, reloading, leaving, and the options.
#include <nlohmann/json.hpp>

#include "contracts/texture_filtering.h"
#include "engine/audio/audio_player.h"
#include "engine/core/format_checked.h"
#include "engine/core/log.h"
#include "engine/render/render_service.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "save/checkpoint_snapshot_source.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "shell/first_run_help.h"
#include "shell/optional_statistics.h"
#include "shell/original_pause_menu.h"
#include "text/game_localization.h"

namespace woolbane {

using P = PauseMenuPages;
using nlohmann::json;

// Turns the action string of a row into its effect. Slot actions go through choose_slot(), whose
// meaning depends on the current page, and dangerous ones are parked in confirmation_ until the
// confirm page sends CONFIRMED. Loading, restarting and leaving all close the menu and then end in
// change_scene_now(), with the record to apply left in SaveFiles. Options act at once, and those
// kept in the settings rebuild the page to show the new value. slot_ and confirmation_ carry the
// choice from one page to the next, so they are set before the page changes.
void OriginalPauseMenu::run_action(const std::string& action) {
    // Slot 0 is a real slot, and -1 means the action names none.
    if (const int slot = P::slot_of(action); slot >= 0) return choose_slot(slot);
    if (action == P::AUTO_INFO) {
        // Only the message changes here, so page and selection stay as they are.
        message_ = GameLocalization::ui(AUTO_SLOT_MESSAGE);
    } else if (action == P::RESTART || action == P::EXIT_LEVEL || action == P::QUIT) {
        // Copied before show_page(): action may be an element of actions_, which show_page()
        // replaces. For the same reason no branch reads action after the page has changed.
        confirmation_ = action;
        show_page(P::CONFIRM);
    } else if (action == P::CONFIRMED) {
        confirmed();
    } else if (action == P::CONTINUE_SLOT) {
        // The slot is read again at this moment. If it now gives an empty record, reload_with()
        // does nothing and the menu stays open.
        reload_with(SaveFiles::read_slot(slot_));
    } else if (action == P::LOAD_STUDIO) {
        load_studio();
    } else if (action == P::LABORATORY) {
        close_menu();
        change_scene_now(ITEM_LAB_SCENE);
    } else if (action == P::PRIVACY) {
        open_privacy();
    } else if (action == P::RESUME) {
        close_menu();
    } else if (action == P::MUSIC) {
        toggle_music();
    } else if (action == P::FULLSCREEN) {
        toggle_fullscreen();
    } else if (action == P::TEXTURES) {
        toggle_textures();
    } else if (action == P::LOADING_ENABLED || action == P::LOADING_STYLE || action == P::CAMERA_ASSISTS) {
        change_setting(action);
    } else if (action == P::CONTROLS) {
        open_controls();
    } else if (P::known(action)) {
        show_page(action);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] slots

void OriginalPauseMenu::choose_slot(int slot) {
    // Remembered before any page is shown: the choice page's title, CONTINUE_SLOT, LOAD_STUDIO and
    // write_slot() all work on slot_.
    slot_ = slot;
    if (page_ == P::LOAD) {
        if (SaveFiles::read_slot(slot).empty()) message_ = GameLocalization::ui(EMPTY_SLOT_MESSAGE);
        else show_page(P::CHOICE);
    } else if (page_ == P::SAVE) {
        save_into_slot(slot);
    }
}

void OriginalPauseMenu::save_into_slot(int slot) {
    // The automatic slot is the game's own.
    if (slot == SaveFiles::AUTO_SLOT) {
        message_ = GameLocalization::ui(AUTO_SLOT_MESSAGE);
        return;
    }
    CheckpointSnapshotSource* source = checkpoint();
    // A level saves the snapshot of its last checkpoint; the studio's state is taken as it is written.
    if (!source || (!studio() && source->snapshot().empty())) {
        message_ = GameLocalization::ui(NO_CHECKPOINT_MESSAGE);
        return;
    }
    // An occupied slot is overwritten only after the confirm page. confirmed() then writes to
    // slot_, which choose_slot() has set to this same slot. A slot that reads as empty is written
    // without asking.
    if (!SaveFiles::read_slot(slot).empty()) {
        confirmation_ = SAVE_SLOT;
        show_page(P::CONFIRM);
        return;
    }
    write_slot();
}

void OriginalPauseMenu::write_slot() {
    CheckpointSnapshotSource* source = checkpoint();
    const bool in_studio = studio();
    // In the studio the state is captured now. In a level the existing snapshot is written, so
    // progress since the last checkpoint is not included.
    if (source && in_studio) source->capture_checkpoint();
    const SaveError result =
        source ? SaveFiles::write_slot(slot_, source->snapshot()) : SaveError::INVALID_DATA;
    // Shown before the message is set, because show_page() overwrites message_. Building the page
    // after the write also makes the slot's row describe the new record.
    show_page(P::SAVE);
    if (result == SaveError::OK) message_ = GameLocalization::ui(in_studio ? STUDIO_SAVED_MESSAGE : LEVEL_SAVED_MESSAGE);
    else message_ = engine::format_checked(GameLocalization::ui(SAVE_FAILED_MESSAGE), error_code(result));
}

// Carries out what confirmation_ holds. The value is not cleared afterwards, so whoever opens the
// confirm page must set it first.
void OriginalPauseMenu::confirmed() {
    if (confirmation_ == SAVE_SLOT) {
        if (slot_ == SaveFiles::AUTO_SLOT) message_ = GameLocalization::ui(AUTO_SLOT_MESSAGE);
        else write_slot();
    } else if (confirmation_ == P::QUIT) {
        if (tree()) tree()->quit(0);
    } else if (confirmation_ == P::EXIT_LEVEL) {
        exit_level();
    } else if (confirmation_ == P::RESTART) {
        reload_with(SaveFiles::restart_request());
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] leaving and reloading

void OriginalPauseMenu::change_scene_now(const std::string& path) {
    if (!tree() || path.empty()) return;
    // The callers have already closed the menu, so after a failed change the current scene simply
    // runs on, with a warning in the log.
    if (!tree()->change_scene(path)) engine::Log::warning("PauseMenu: cannot change to the scene " + path);
}

// Leaves the record in SaveFiles::pending and then changes to the scene of its level. An empty
// record returns before anything is touched, with the menu still open.
void OriginalPauseMenu::reload_with(const json& record) {
    if (record.empty()) return;
    SaveFiles::pending = record;
    close_menu();
    engine::SceneTree* t = tree();
    if (!t) return;
    const engine::Node* current = t->current_scene();
    const std::string current_path = current ? engine::SceneLoader::scene_path_of(*current) : std::string();
    std::string target;
    // Validity is tested first because at() throws when the key is missing.
    if (SaveFiles::valid(record)) target = SaveFiles::scene_for_level(record.at("level").get<std::string>());
    // A record whose level has no scene is handed to the current scene.
    if (target.empty()) target = current_path;
    if (target.empty()) {
        engine::Log::warning("PauseMenu: the current scene has no path to reload");
        return;
    }
    change_scene_now(target);
}

// Unlike reload_with(), this applies the progress here and changes to the studio whatever level
// the record names.
void OriginalPauseMenu::load_studio() {
    const json record = SaveFiles::read_slot(slot_);
    if (record.empty()) return;
    // A record without "progress" restores from an empty object, not from the progress of the
    // current run.
    OriginalProgress::restore(record.contains("progress") ? record.at("progress") : json::object());
    SaveFiles::remember_checkpoint(record);
    SaveFiles::studio_initialized = true;
    // Emptied so that no record from an earlier load is still waiting when the studio scene
    // starts.
    SaveFiles::pending = json::object();
    close_menu();
    change_scene_now(SaveFiles::STUDIO_SCENE);
}

void OriginalPauseMenu::exit_level() {
    // Has to come first, while the level being left is still the menu's parent.
    SaveFiles::remember_level_exit(level());
    close_menu();
    change_scene_now(SaveFiles::STUDIO_SCENE);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] options

void OriginalPauseMenu::toggle_music() {
    engine::Node* root = level();
    auto* music = root ? dynamic_cast<engine::AudioPlayer*>(root->find_child(MUSIC_PLAYER)) : nullptr;
    if (!music) return;
    if (music_stopped_) {
        music_stopped_ = false;
        music->play(music_position_);
    } else if (music->is_playing()) {
        music_stopped_ = true;
        music_position_ = music->playback_position();
        music->stop();
    }
}

void OriginalPauseMenu::toggle_fullscreen() {
    // Only a window that can change installs the switch: headless and offscreen runs keep theirs.
    engine::RenderService* render = tree() ? tree()->find_service<engine::RenderService>() : nullptr;
    if (!render || !render->window_can_change()) return;
    render->set_fullscreen(!render->fullscreen());
}

// The profile flips between two values: 1 - 0 gives 1 and 1 - 1 gives 0. A level root without
// TextureFiltering ignores the row.
void OriginalPauseMenu::toggle_textures() {
    if (auto* filtering = dynamic_cast<TextureFiltering*>(level()))
        filtering->set_texture_profile(1 - filtering->current_texture_profile());
}

// Whatever is not one of the two loading actions flips the camera assists, so a new setting needs
// its own branch as well as its place in run_action().
void OriginalPauseMenu::change_setting(const std::string& action) {
    GameLocalization::ensure();
    if (action == P::LOADING_ENABLED) {
        // Both loading values are saved together, so the one that is not changing is passed on as
        // it is.
        GameLocalization::save_loading(!GameLocalization::loading_enabled, GameLocalization::loading_style);
    } else if (action == P::LOADING_STYLE) {
        const bool classic = GameLocalization::loading_style == GameLocalization::STYLE_CLASSIC;
        GameLocalization::save_loading(GameLocalization::loading_enabled,
                                       classic ? GameLocalization::STYLE_MODERN : GameLocalization::STYLE_CLASSIC);
    } else {
        GameLocalization::save_camera_assists(!GameLocalization::camera_assists_enabled());
    }
    // show_page() resets the selection, so it is put back to let the same row be switched again.
    // The options page has rows in every case, which keeps the clamp's bounds valid.
    const int kept = selected_;
    show_page(P::OPTIONS);
    selected_ = std::clamp(kept, 0, int(rows_.size()) - 1);
}

void OriginalPauseMenu::open_controls() {
    // The menu has to give up its pause first: the help restores the pause state it found, and
    // opened over the menu it would find the game paused.
    close_menu();
    if (FirstRunHelp* controls = help()) controls->open_help();
}

// The menu stays open beneath. While the dialog shows, leaves_event_alone() keeps the menu from
// taking its events.
void OriginalPauseMenu::open_privacy() {
    if (OptionalStatistics* consent = statistics()) consent->open_preferences();
}

}  // namespace woolbane
