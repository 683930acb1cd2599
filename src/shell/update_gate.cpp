// UpdateGate: its word table, the screen, the check and download answers, and the entry into the game.
#include "shell/update_gate.h"

#include <array>

#include "engine/core/format_checked.h"
#include "engine/input/input.h"
#include "engine/io/settings_file.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "contracts/touch_controls.h"
#include "text/game_localization.h"
#include "text/language_settings.h"
#include "shell/language_menu.h"
#include "contracts/startup_wheel.h"
#include "shell/plain_screen.h"
#include "updates/update_service.h"

namespace woolbane {

namespace {

// Runs the launch screen as a chain of callbacks around the updater node. on_ready() either queues
// the entry into the game or builds the screen and starts a check; checked() then enters the game
// or shows the answer, activate() starts the download, and downloaded() turns the primary button
// into the restart. What that button does is not stored here: activate() reads it from the
// service's state. Widgets and the updater are held by weak references, and entering_ lets Play
// and the automatic entry share enter_game() without loading the scene twice.
struct Word {
    std::string_view key;
    std::string_view es;
    std::string_view en;
};

// show_status() looks the updater's state string up here directly, so a state without a row would
// appear on the screen as its raw name.
constexpr std::array WORDS = {
    Word{"title", "WOOLBANE", "WOOLBANE"},
    Word{"checking", "Buscando actualizaciones…", "Checking for updates…"},
    Word{"available", "Actualización disponible", "Update available"},
    Word{"downloading", "Descargando…", "Downloading…"},
    Word{"verifying", "Verificando archivos…", "Verifying files…"},
    Word{"restart_required", "Actualización instalada. Reinicia para aplicarla.", "Update installed. Restart to apply."},
    Word{"unavailable", "No se pudo consultar o verificar la actualización. Puedes jugar con tu versión actual.",
         "Update unavailable or invalid. You can play your current version."},
    Word{"incompatible", "Esta actualización necesita una nueva versión base del juego.",
         "This update requires a newer game installation."},
    Word{"play", "Jugar", "Play"},
    Word{"download", "Descargar actualización", "Download update"},
    Word{"restart", "Reiniciar juego", "Restart game"},
    Word{"close", "Cerrar y volver a abrir", "Close and reopen"},
    Word{"rollback", "Se recuperó la versión anterior.", "Previous version restored."},
};

// The saved language, read from language.cfg itself (the text service may not have started yet).
std::string saved_language() {
    // The saved code is not compared with any list of languages: a saved "fr" stays in language_
    // as "fr" and simply reads the Spanish column.
    const engine::SettingsFile& settings = LanguageSettings::read(GameLocalization::config_path);
    const nlohmann::json* locale = settings.get(GameLocalization::SECTION_LANGUAGE, GameLocalization::KEY_LOCALE);
    return locale && locale->is_string() ? locale->get<std::string>() : std::string(UpdateGate::DEFAULT_LANGUAGE);
}

}  // namespace

std::string UpdateGate::word_in(std::string_view language, std::string_view key) {
    for (const Word& w : WORDS)
        if (w.key == key) return std::string(language == "en" ? w.en : w.es);
    return std::string(key);
}

// Null when there is no such node or it is of another type, so callers ask again each time and
// test the result before relying on it.
UpdateService* UpdateGate::updater() const { return dynamic_cast<UpdateService*>(updater_node_.get()); }

// ---------------------------------------------------------------------------------------------
// [SECTION] start

void UpdateGate::on_ready() {
    add_to_group(TouchControls::SUSPENDING_GROUP);
    updater_node_ = tree()->singleton(UpdateService::NODE_NAME);
    language_ = saved_language();
    UpdateService* service = updater();
    if (!service || !service->supported()) {
        // Deferred because enter_game() replaces the current scene, which should not happen while
        // this node is still inside its own on_ready().
        tree()->call_deferred(this, [this] { enter_game(); });
        return;
    }
    build_screen();
    // The screen is built before this because the signal and the check's answer both write to its
    // widgets. Connecting before check_update() lets a state sent during that call reach the
    // status line.
    service->status_changed.connect(this, [this](const std::string& state) { show_status(state); });
    show_status(UpdateState::CHECKING);
    service->check_update(this, [this](const UpdateResult& answer) { checked(answer); });
}

void UpdateGate::build_screen() {
    const PlainScreen::Parts parts = PlainScreen::build(*this, "GateScreen", LAYER, BACKGROUND, SPACING);
    engine::ColumnBox* column = parts.column;
    column->margin = MARGIN;
    column->min_width = COLUMN_MIN_WIDTH;   // and as wide as the window allows beyond that

    auto* title = column->add_new_child<engine::WrappedLabel>("Title", word("title"));
    title->set_font_size(TITLE_SIZE);
    auto* status = column->add_new_child<engine::WrappedLabel>("Status");
    status->set_font_size(STATUS_SIZE);
    status->set_wraps(true);
    auto* details = column->add_new_child<engine::WrappedLabel>("Details");
    details->set_font_size(DETAILS_SIZE);
    auto* progress = column->add_new_child<engine::ProgressBar>("Progress");
    progress->set_min_size(engine::Vec2(0.0f, PROGRESS_HEIGHT));
    progress->set_visible(false);
    const auto add_button = [&](const char* name, const std::string& text) {
        auto* button = column->add_new_child<engine::Button>(name, text);
        button->set_font_size(BUTTON_TEXT_SIZE);
        button->set_min_size(engine::Vec2(0.0f, BUTTON_HEIGHT));
        button->set_fills_width(true);
        return button;
    };
    engine::Button* primary = add_button("Primary", "");
    primary->set_visible(false);
    primary->pressed.connect(this, [this] { activate(); });
    engine::Button* play = add_button("Play", word("play"));
    play->pressed.connect(this, [this] { enter_game(); });
    play->grab_focus();

    // show_status() takes a set status_ as the sign that the whole screen exists, so these
    // references are filled together once the widgets are made.
    status_ = status;
    details_ = details;
    progress_ = progress;
    primary_ = primary;
    play_ = play;
    tree()->service<engine::Input>().set_mouse_mode(engine::MouseMode::Visible);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the updater's answers

void UpdateGate::show_status(const std::string& value) {
    if (!status_) return;
    set_status_text(word(value));
    progress_->set_visible(value == UpdateState::DOWNLOADING || value == UpdateState::VERIFYING);
}

void UpdateGate::set_status_text(const std::string& text) {
    if (engine::WrappedLabel* status = status_.get()) status->set_text(text);
}

void UpdateGate::checked(const UpdateResult& answer) {
    // An answer may come once the gate has left the tree or the game is being entered; it must not
    // put an offer on a screen that is being left.
    if (!is_inside_tree() || entering_) return;
    result_ = answer;
    // These two states leave nothing to offer, so the game starts without a press; any other state
    // keeps the screen up until the player chooses.
    if (answer.state == UpdateState::DISABLED || answer.state == UpdateState::CURRENT) {
        enter_game();
        return;
    }
    show_status(answer.state);
    if (answer.state == UpdateState::AVAILABLE) {
        // An offer of version "1.2" with 3145728 bytes reads "1.2 · 3.0 MB", as 3145728 / 1048576
        // is 3. An answer without a size shows 0.0 MB.
        const double megabytes = double(answer.bytes.value_or(0)) / BYTES_PER_MB;
        details_->set_text(engine::format_checked(OFFER_FORMAT, answer.version, megabytes));
        primary_->set_text(word("download"));
        primary_->set_visible(true);
    } else if (!updater()->recovery_message().empty()) {
        details_->set_text(word("rollback"));
    }
}

void UpdateGate::activate() {
    UpdateService* service = updater();
    if (!service) return;
    if (service->state() == UpdateState::RESTART_REQUIRED) {
        service->restart();
        return;
    }
    // Until downloaded() runs, neither button can be used, so no second download and no entry into
    // the game can be started from them while the pack is fetched and installed.
    primary_->set_visible(false);
    play_->set_disabled(true);
    service->download_update(this, [this](const UpdateResult& answer) { downloaded(answer); });
}

void UpdateGate::downloaded(const UpdateResult& answer) {
    result_ = answer;
    // Play comes back whatever the outcome, so a failed download still leaves the way into the
    // installed version open.
    play_->set_disabled(false);
    show_status(answer.state);
    if (answer.state != UpdateState::RESTART_REQUIRED) return;
    // Only Windows starts the game again; elsewhere the player reopens it.
    primary_->set_text(word(engine::Platform::os_name() == "Windows" ? "restart" : "close"));
    primary_->set_visible(true);
    // With an update waiting for its restart, Play is taken away and the focus moves to the one
    // button left.
    play_->set_visible(false);
    primary_->grab_focus();
}

void UpdateGate::process(double) {
    if (engine::ProgressBar* bar = progress_.get())
        if (UpdateService* service = updater()) bar->set_value(service->progress());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] entering the game

void UpdateGate::enter_game() {
    if (entering_ || !tree()) return;
    // Set before the load so that a further call returns at once. It is cleared only when the load
    // fails, which lets Play try again.
    entering_ = true;
    UpdateService* service = updater();
    // Play during the check: the check is called off and its answer never comes.
    if (service && service->request_node() && service->request_node()->running() &&
        service->state() == UpdateState::CHECKING)
        service->request_node()->cancel();

    const std::string path = service ? service->config().game_scene : UpdateSettings::DEFAULT_GAME_SCENE;
    std::unique_ptr<engine::Node> loaded = engine::SceneLoader::load(path);
    // The tree takes ownership and gives back a plain pointer, so null here covers both a scene
    // that did not load and one that was not adopted.
    engine::Node* scene = loaded ? tree()->adopt_current_scene(std::move(loaded)) : nullptr;
    if (!scene) {
        entering_ = false;
        set_status_text(LAUNCH_FAILED);
        return;
    }
    // The gate stays until the end of the frame; from here on it only hands over.
    if (auto* wheel = dynamic_cast<StartupWheel*>(scene)) {
        // The boot is confirmed here only when the wheel is going to ask for a language; with a
        // wheel that does not ask, this function confirms nothing.
        if (wheel->asks_for_language() && service) service->confirm_boot();
    } else if (auto* menu = dynamic_cast<LanguageMenu*>(tree()->singleton(LanguageMenu::NODE_NAME))) {
        menu->startup_entered();
    }
}

}  // namespace woolbane
