// LanguageMenu: faded scene changes, the start reveal, the language overlay, the help key and the
// hand-over from the start gate.
#include "shell/language_menu.h"

#include <algorithm>
#include <utility>

#include "effects/original_restart_fade.h"
#include "engine/canvas/screen_view.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/input/input_event_key.h"
#include "engine/render/sub_view.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "text/game_localization.h"
#include "contracts/localization_contract.h"
#include "shell/original_language_wheel.h"
#include "contracts/wolf_body.h"
#include "contracts/wolf_contract.h"
#include "shell/first_run_help.h"
#include "contracts/loading_screen.h"
#include "shell/optional_statistics.h"
#include "updates/update_service.h"

namespace woolbane {

namespace {
// Drives faded scene changes, the start reveal and the language overlay with one phase value: a
// request enters the first phase, and process steps on until Idle or Open is reached. The phases
// share one fade node and its start, target and elapsed time, so change_scene and open_for refuse
// to begin during a transition. Switching the scene, building the wheel and taking the overlay
// down happen once the fade has reached black. The pause state, mouse mode and held input are
// saved in open_for and put back in finish_closing.
void refresh_texts(engine::Node& node) {
    if (auto* refresh = dynamic_cast<LocalizationContract*>(&node)) refresh->reload_localization();
    // A copy of the handles: a refresh may add or remove children.
    std::vector<engine::WeakRef<engine::Node>> children;
    for (const auto& child : node.children()) children.emplace_back(child.get());
    for (const auto& child : children)
        if (engine::Node* c = child.get()) refresh_texts(*c);
}
}  // namespace

// open_for pauses the tree, and the fades and overlay keys must go on working meanwhile.
LanguageMenu::LanguageMenu() : engine::Node(NODE_NAME) { set_process_mode(engine::ProcessMode::Always); }

OptionalStatistics* LanguageMenu::statistics() const { return statistics_.get(); }
FirstRunHelp* LanguageMenu::help() const { return help_.get(); }
engine::Node* LanguageMenu::overlay() const { return overlay_.get(); }
OriginalLanguageWheel* LanguageMenu::wheel() const { return wheel_.get(); }
OriginalRestartFade* LanguageMenu::transition_fade() const { return fade_.get(); }

void LanguageMenu::on_ready() {
    statistics_ = add_new_child<OptionalStatistics>();
    help_ = add_new_child<FirstRunHelp>();
}

// confirm_startup calls this only after the scene was really entered. A missing UpdateService node
// is passed over, and the consent question still follows.
void LanguageMenu::startup_entered() {
    if (auto* updates = dynamic_cast<UpdateService*>(tree()->singleton(UpdateService::NODE_NAME))) updates->confirm_boot();
    if (OptionalStatistics* consent = statistics()) consent->open_if_needed();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the fade

OriginalRestartFade& LanguageMenu::fade() {
    // Made on first use, then shared by the later fades.
    if (!fade_) {
        auto made = std::make_unique<OriginalRestartFade>(FADE_NAME);
        made->set_layer(FADE_LAYER);
        fade_ = static_cast<OriginalRestartFade*>(add_child(std::move(made)));
    }
    return *fade_.get();
}

void LanguageMenu::fade_to(float target) {
    // Starts from the present amount instead of a fixed 0 or 1, so a new fade goes on from the
    // shade on screen without a jump.
    fade_from_ = fade().amount();
    fade_target_ = target;
    fade_elapsed_ = 0.0;
}

bool LanguageMenu::step_fade(double delta) {
    fade_elapsed_ += delta;
    // Linear and clamped: halfway through DURATION a fade from 1 to 0 stands at 0.5, and an
    // overlong frame lands on the target instead of past it.
    const double t = std::min(1.0, fade_elapsed_ / OriginalRestartFade::DURATION);
    fade().set_amount(float(fade_from_ + (fade_target_ - fade_from_) * t));
    return t >= 1.0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] phases

void LanguageMenu::enter_phase(Phase phase) {
    // Each phase must be entered through here to get a fresh fade or frame count. Setting phase_
    // alone would keep the elapsed time of the finished fade, and the next one would end in its
    // first step.
    phase_ = phase;
    switch (phase) {
        case Phase::ChangeToBlack:
        case Phase::OpeningToBlack:
        case Phase::ClosingToBlack: fade_to(1.0f); break;
        case Phase::ChangeToClear:
        case Phase::Revealing:
        case Phase::OpeningToClear:
        case Phase::ClosingToClear: fade_to(0.0f); break;
        case Phase::ChangeSettling: settle_frames_ = SETTLE_FRAMES; break;
        case Phase::Idle:
        case Phase::Open: break;
    }
}

void LanguageMenu::process(double delta) { step_phase(delta); }

void LanguageMenu::step_phase(double delta) {
    switch (phase_) {
        case Phase::Idle:
        case Phase::Open: return;
        case Phase::ChangeToBlack:
            if (step_fade(delta)) switch_scene();
            return;
        case Phase::ChangeSettling:
            // The scene changes at the end of the frame that asked; the frames after it count.
            if (--settle_frames_ <= 0) enter_phase(Phase::ChangeToClear);
            return;
        case Phase::ChangeToClear:
            if (step_fade(delta)) finish_change();
            return;
        case Phase::Revealing:
            if (step_fade(delta)) {
                enter_phase(Phase::Idle);
                // The phase is already Idle and the callback already moved out of its member, so
                // it may itself start a scene change or another reveal.
                if (auto cleared = std::exchange(reveal_cleared_, nullptr)) cleared();
            }
            return;
        case Phase::OpeningToBlack:
            if (step_fade(delta)) {
                // Even when no wheel can be made, the phases go on to Open, where Escape can still
                // close the overlay.
                make_wheel();
                enter_phase(Phase::OpeningToClear);
            }
            return;
        case Phase::OpeningToClear:
            if (step_fade(delta)) enter_phase(Phase::Open);
            return;
        case Phase::ClosingToBlack:
            if (step_fade(delta)) {
                take_down_overlay();
                enter_phase(Phase::ClosingToClear);
            }
            return;
        case Phase::ClosingToClear:
            if (step_fade(delta)) finish_closing();
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] faded scene changes and the start

bool LanguageMenu::change_scene(const std::string& path, std::function<void(bool)> finished) {
    // A refused request returns false and does not call `finished`. An accepted one reports
    // through it after the fade back to clear.
    if (transitioning()) {
        engine::Log::warning("LanguageMenu: change to '" + path + "' dropped: another transition is running");
        return false;
    }
    change_path_ = path;
    change_finished_ = std::move(finished);
    change_entered_ = false;
    changed_scene_.reset();
    enter_phase(Phase::ChangeToBlack);
    return true;
}

void LanguageMenu::switch_scene() {
    std::unique_ptr<engine::Node> scene = engine::SceneLoader::load(change_path_);
    if (!scene) {
        engine::Log::warning("LanguageMenu: the scene '" + change_path_ + "' could not be loaded; the current scene stays");
        // change_entered_ is still false here, so finish_change will report the change as not
        // entered.
        enter_phase(Phase::ChangeToClear);
        return;
    }
    // Noted before the move below leaves `scene` empty; finish_change compares it with the current
    // scene.
    changed_scene_ = scene.get();
    change_entered_ = true;
    tree()->change_scene_to(std::move(scene));   // the old scene is freed at the end of the frame
    enter_phase(Phase::ChangeSettling);
}

void LanguageMenu::finish_change() {
    // True only if the scene was loaded, still exists and is still the current one. It is worked
    // out before changed_scene_ is reset.
    const bool entered = change_entered_ && changed_scene_ && tree()->current_scene() == changed_scene_.get();
    enter_phase(Phase::Idle);
    changed_scene_.reset();
    if (auto finished = std::exchange(change_finished_, nullptr)) finished(entered);
}

bool LanguageMenu::enter_saved_startup(const std::string& path) {
    return change_scene(path, [this](bool entered) { confirm_startup(entered); });
}

void LanguageMenu::confirm_startup(bool entered) {
    // A startup that was not entered is neither confirmed to UpdateService nor followed by the
    // consent question.
    if (!entered) return;
    startup_entered();
}

void LanguageMenu::reveal_startup(std::function<void()> cleared) {
    reveal_cleared_ = std::move(cleared);
    // Must come before enter_phase, which takes the present amount as the start of the fade: this
    // way it runs from 1 to 0.
    fade().set_amount(1.0f);
    enter_phase(Phase::Revealing);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the language overlay

bool LanguageMenu::open_for(engine::Node& player) {
    if (overlay_ || transitioning() || !tree()) return false;
    engine::SceneTree& t = *tree();
    engine::Input& input = t.service<engine::Input>();
    GameLocalization::ensure();
    actor_ = &player;
    opened_locale_ = GameLocalization::locale;
    // Read before set_paused below; otherwise finish_closing would restore the overlay's own pause
    // and the game would stay stopped.
    was_paused_ = t.paused();
    mouse_mode_ = input.mouse_mode();
    mouse_was_captured_ = mouse_mode_ == engine::MouseMode::Captured;
    if (engine::Node* scene = t.current_scene()) input_states_.hold(*scene);
    t.set_paused(true);
    auto view = std::make_unique<engine::ScreenView>(OVERLAY_NAME);
    view->set_layer(OVERLAY_LAYER);
    // Added while still empty, so overlay() already reports it during the fade; make_wheel fills
    // it once the screen is black.
    overlay_ = static_cast<engine::ScreenView*>(add_child(std::move(view)));
    enter_phase(Phase::OpeningToBlack);
    return true;
}

void LanguageMenu::make_wheel() {
    engine::ScreenView* view = overlay_.get();
    if (!view) return;
    std::unique_ptr<engine::Node> scene = engine::SceneLoader::load(OriginalLanguageWheel::SCENE_PATH);
    auto* wheel = dynamic_cast<OriginalLanguageWheel*>(scene.get());
    if (!wheel) {
        engine::Log::warning(std::string("LanguageMenu: no language wheel in '") + OriginalLanguageWheel::SCENE_PATH +
                             "'; Escape closes the overlay");
        return;
    }
    wheel->modal = true;
    wheel_ = wheel;
    // Ownership passes to the view here, while `wheel` still points to the same node.
    view->view()->add_child(std::move(scene));
    // Deferred so that close runs after the wheel has finished emitting its signal.
    wheel->closed.connect(this, [this] { tree()->call_deferred(this, [this] { close(); }); });
}

void LanguageMenu::close() {
    // Escape and the wheel's signal may both queue a close; the second finds a transition running
    // and does nothing.
    if (!overlay_ || transitioning()) return;
    enter_phase(Phase::ClosingToBlack);
}

void LanguageMenu::take_down_overlay() {
    GameLocalization::ensure();
    // The walk through the whole scene is made only if the language differs from the one at
    // opening.
    if (GameLocalization::locale != opened_locale_)
        if (engine::Node* scene = tree()->current_scene()) refresh_texts(*scene);
    if (engine::Node* view = overlay_.get()) {
        // queue_free does not remove the view at once, so it is hidden first.
        view->set_visible(false);
        view->queue_free();
    }
    overlay_.reset();
    wheel_.reset();
}

void LanguageMenu::finish_closing() {
    input_states_.release();
    enter_phase(Phase::Idle);
    engine::SceneTree& t = *tree();
    t.set_paused(was_paused_);
    // capture_mouse takes only captured or not. An actor that is gone or is no WolfBody gets the
    // exact mode saved at opening instead.
    if (auto* wolf = dynamic_cast<WolfBody*>(actor_.get()))
        wolf->capture_mouse(mouse_was_captured_);
    else
        t.service<engine::Input>().set_mouse_mode(mouse_mode_);
    actor_.reset();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] events

engine::Node* LanguageMenu::wolf() const {
    // Group members of another type are skipped, so the first WolfContract is returned even if it
    // is not the first member.
    for (engine::Node* member : tree()->group_members(PLAYER_GROUP))
        if (dynamic_cast<WolfContract*>(member)) return member;
    return nullptr;
}

bool LanguageMenu::handle_overlay_key(engine::Key key) {
    using engine::Key;
    // Tested before the wheel is looked up, so an overlay without a wheel can still be closed.
    if (key == Key::Escape || key == Key::F5) {
        tree()->call_deferred(this, [this] { close(); });
        return true;
    }
    OriginalLanguageWheel* w = wheel();
    if (!w) return true;
    if (key == Key::Left || key == Key::A) w->turn(-1);
    else if (key == Key::Right || key == Key::D) w->turn(1);
    else if (key == Key::Enter || key == Key::E || key == Key::Space) w->confirm();
    return true;
}

void LanguageMenu::on_input(engine::InputEvent& event) {
    // Nothing is consumed here, so the keys stay available while the consent dialog is open.
    if (OptionalStatistics* consent = statistics(); consent && consent->dialog()) return;
    const auto* key = dynamic_cast<const engine::InputEventKey*>(&event);
    // Repeats of a held key are left out; otherwise holding H would open and close the help again
    // and again.
    const bool press = key && key->pressed && !key->echo;
    auto consume = [&] {
        event.accept();
        tree()->set_input_as_handled();
    };
    // Comes before the loading and transition tests, so H works during both.
    if (press && key->key_or_physical() == engine::Key::H) {
        if (FirstRunHelp* first_run = help()) first_run->toggle();
        consume();
        return;
    }
    if (LoadingScreen::busy_in(*tree())) return;
    if (!press) return;
    // While a fade runs, any other press is consumed without effect, so F5 cannot ask for the
    // overlay in the middle of a scene change.
    if (transitioning()) {
        consume();
        return;
    }
    const engine::Key pressed = key->key_or_physical();
    if (overlay_) {
        handle_overlay_key(pressed);
        // Keys that mean nothing to the wheel are consumed as well while the overlay exists.
        consume();
        return;
    }
    if (pressed != engine::Key::F5) return;
    if (engine::Node* player = wolf()) {
        open_for(*player);
        // Without a wolf, F5 is left unconsumed.
        consume();
    }
}

}  // namespace woolbane
