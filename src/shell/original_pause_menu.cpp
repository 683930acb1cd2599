// OriginalPauseMenu: opening and closing, pages, the start offer, events and drawing.
#include "shell/original_pause_menu.h"

#include <algorithm>

#include "contracts/bonus_menu_contract.h"
#include "contracts/inventory_contract.h"
#include "contracts/launch_camera_control.h"
#include "contracts/level_loading_contract.h"
#include "contracts/studio_pedestal_contract.h"
#include "contracts/wolf_body.h"
#include "engine/canvas/canvas_item.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "save/checkpoint_snapshot_source.h"
#include "save/save_files.h"
#include "shell/first_run_help.h"
#include "shell/optional_statistics.h"

namespace woolbane {

using P = PauseMenuPages;

// Runs the pause menu as a small state machine over one current page. open_menu() stops the game
// and notes what it changes, and close_menu() puts that back. show_page() is where title, rows,
// actions, selection and message are replaced together, from what PauseMenuPages builds. Input
// passes a chain of tests in on_input() before it reaches the menu, and a chosen row ends in
// run_action(), which leads back to show_page() or close_menu(). Drawing only reads this state,
// through view().
OriginalPauseMenu::OriginalPauseMenu() : engine::CanvasLayer(PauseMenuContract::NODE_NAME) {
    set_layer(LAYER);
    // open_menu() pauses the tree the menu itself lives in, so the menu has to keep getting frames
    // and input while paused, or nothing could close it again.
    set_process_mode(engine::ProcessMode::Always);
    set_visible(false);
    auto* screen = add_new_child<engine::CanvasItem>("Screen");
    screen->set_draw_callback([this](engine::Canvas& canvas) {
        if (opened_) painter_.draw(canvas, view());
    });
}

OriginalPauseMenu::~OriginalPauseMenu() = default;

void OriginalPauseMenu::on_enter_tree() {
    engine::CanvasLayer::on_enter_tree();
    sounds_.attach(*this);
    // After the rest of the level has been attached.
    tree()->call_deferred(this, [this] { offer_start(); });
}

// The flag is set before the slots are looked at, so a run without saves uses up its offer too. A
// level without the checkpoint node returns earlier and leaves the offer to a later level.
void OriginalPauseMenu::offer_start() {
    engine::Node* root = level();
    if (!root || !root->find_child(CHECKPOINT_NODE) || SaveFiles::startup_offered) return;
    SaveFiles::startup_offered = true;
    for (int slot = SaveFiles::AUTO_SLOT; slot <= SaveFiles::LAST_SLOT; ++slot) {
        if (SaveFiles::read_slot(slot).empty()) continue;
        open_menu();
        // Must follow open_menu(), which ends on the root page.
        show_page(P::LOAD);
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] what the level holds

bool OriginalPauseMenu::studio() const {
    const engine::Node* root = level();
    return root && engine::SceneLoader::scene_path_of(*root) == SaveFiles::STUDIO_SCENE;
}

// Gives nullptr both when the node is missing and when it is there but is not a snapshot source.
CheckpointSnapshotSource* OriginalPauseMenu::checkpoint() const {
    engine::Node* root = level();
    return root ? dynamic_cast<CheckpointSnapshotSource*>(root->find_child(CHECKPOINT_NODE)) : nullptr;
}

// Kept apart from wolf(): the action prompt is looked up under the plain node, even if that node
// is not a WolfBody.
engine::Node* OriginalPauseMenu::wolf_node() const {
    engine::Node* root = level();
    return root ? root->find_child(PLAYER_NODE) : nullptr;
}

WolfBody* OriginalPauseMenu::wolf() const { return dynamic_cast<WolfBody*>(wolf_node()); }

OptionalStatistics* OriginalPauseMenu::statistics() const {
    return tree() ? dynamic_cast<OptionalStatistics*>(tree()->first_in_group(OptionalStatistics::GROUP)) : nullptr;
}

FirstRunHelp* OriginalPauseMenu::help() const {
    return tree() ? dynamic_cast<FirstRunHelp*>(tree()->first_in_group(FirstRunHelp::GROUP)) : nullptr;
}

// privacy stays empty without a statistics node, and build() then leaves its row out.
PauseMenuPages::Setting OriginalPauseMenu::page_setting() const {
    P::Setting setting;
    setting.studio = studio();
    setting.slot = slot_;
    if (statistics()) setting.privacy = OptionalStatistics::words().privacy;
    return setting;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] opening, closing and pages

void OriginalPauseMenu::open_menu() {
    // A second opening must not run the rest: it would find the prompt already hidden, store
    // false, and closing would then leave the prompt hidden.
    if (opened_ || !tree()) return;
    opened_ = true;
    clock_ = 0.0;
    WolfBody* body = wolf();
    // Without a wolf this is false. close_menu() hands the value back to the wolf.
    prior_mouse_ = body && body->mouse_capture_wanted();
    tree()->service<engine::Input>().set_mouse_mode(engine::MouseMode::Visible);
    tree()->set_paused(true);
    set_visible(true);
    show_page(P::ROOT);
    // Cleared first, so that an opening that finds no prompt does not keep the answer of an
    // earlier one.
    prompt_was_visible_ = false;
    if (engine::Node* player = wolf_node())
        if (engine::Node* prompt = player->find_child(ACTION_PROMPT)) {
            prompt_was_visible_ = prompt->visible();
            prompt->set_visible(false);
        }
}

// The menu's own state is cleared before the tree is asked for, so it ends closed even outside a
// tree. The pause belongs to the tree and not to the level, which is why the actions that change
// the scene close the menu first.
void OriginalPauseMenu::close_menu() {
    opened_ = false;
    set_visible(false);
    engine::SceneTree* t = tree();
    if (!t) return;
    t->set_paused(false);
    // The key that closed the menu (Enter on "Continuar", Escape) was the menu's: the wolf must not
    // jump or act on it as the game runs again, nor in the level a reload brings.
    if (auto* input = t->find_service<engine::Input>()) input->forget_pending_presses();
    for (engine::Node* member : t->group_members(StudioPedestalContract::GROUP))
        if (auto* pedestal = dynamic_cast<StudioPedestalContract*>(member)) pedestal->release_camera();
    if (WolfBody* body = wolf()) body->capture_mouse(prior_mouse_);
    if (engine::Node* player = wolf_node())
        if (engine::Node* prompt = player->find_child(ACTION_PROMPT)) prompt->set_visible(prompt_was_visible_);
}

// An unknown name falls back to the root page. Selection and message are overwritten as well, so a
// caller that wants to keep a row or show feedback has to set it after this call.
void OriginalPauseMenu::show_page(const std::string& page) {
    // The name is copied here, before actions_ is replaced below: page may refer to an element of
    // actions_, or to page_ itself.
    page_ = P::known(page) ? page : std::string(P::ROOT);
    PauseMenuPage built = P::build(page_, page_setting());
    title_ = std::move(built.title);
    rows_ = std::move(built.rows);
    actions_ = std::move(built.actions);
    selected_ = built.selected;
    message_ = std::move(built.message);
}

void OriginalPauseMenu::reload_localization() {
    const int kept = selected_;
    show_page(page_);
    // A kept selection of 6 on a page that now has 6 rows becomes 5. The empty case is handled
    // apart because std::clamp needs an upper bound that is not below the lower one.
    selected_ = rows_.empty() ? 0 : std::clamp(kept, 0, int(rows_.size()) - 1);
}

void OriginalPauseMenu::play_ui_sound(const std::string& kind) { sounds_.play(kind); }

// ---------------------------------------------------------------------------------------------
// [SECTION] events

bool OriginalPauseMenu::leaves_event_alone(const engine::InputEvent& event) const {
    if (const OptionalStatistics* consent = statistics(); consent && consent->dialog()) return true;
    // The controls help holds the game too; opening the menu under it would have the game run on
    // once the help gives back the pause it found.
    if (const FirstRunHelp* controls = help(); controls && controls->is_open()) return true;
    if (event.type() == engine::InputEventType::ScreenTouch || event.type() == engine::InputEventType::ScreenDrag)
        return true;
    // The wolf's open item wheel takes Escape itself (it closes keeping the held item); pausing
    // over it would leave it open with its key let go unseen.
    if (!opened_)
        if (const WolfBody* body = wolf())
            if (const InventoryContract* inventory = body->companions().inventory(); inventory && inventory->wheel_open())
                return true;
    if (const engine::Node* root = level())
        if (const auto* bonuses = dynamic_cast<const BonusMenuContract*>(root->find_child(BonusMenuContract::NODE_NAME));
            bonuses && bonuses->is_open())
            return true;
    return false;
}

// Needs a tree, which on_input() has checked. With a shot present, a cancel press at 0.4 seconds
// is consumed without effect and one at 1.0 closes the shot. Releases are consumed too, since
// is_action() is tested before the press.
bool OriginalPauseMenu::takes_launch_shot_cancel(engine::InputEvent& event) {
    auto* shot = dynamic_cast<LaunchCameraControl*>(tree()->first_in_group(LaunchCameraControl::GROUP));
    if (!shot || !event.is_action(CANCEL_ACTION)) return false;
    if (event.is_action_pressed(CANCEL_ACTION) && shot->shot_elapsed() >= LAUNCH_SHOT_MIN_SECONDS) shot->close();
    consume(event);
    return true;
}

void OriginalPauseMenu::on_input(engine::InputEvent& event) {
    if (!tree() || leaves_event_alone(event)) return;
    if (takes_launch_shot_cancel(event)) return;
    // Comes after the launch shot, so cancel can still end a shot during loading. The event is not
    // consumed.
    if (LevelLoadingContract::loading(*tree())) return;
    if (event.is_action_pressed(CANCEL_ACTION)) {
        cancel_pressed();
        consume(event);
        return;
    }
    // A closed menu lets other events through to the game. An open one consumes them all,
    // including releases and keys it has no use for.
    if (!opened_) return;
    key_pressed(event);
    consume(event);
}

void OriginalPauseMenu::cancel_pressed() {
    // Chosen before the state changes below, as opened_ still tells whether this press opens or
    // goes back.
    play_ui_sound(opened_ ? "cancel" : "confirm");
    if (!opened_) open_menu();
    else if (page_ == P::ROOT) close_menu();
    else show_page(P::ROOT);
}

void OriginalPauseMenu::key_pressed(engine::InputEvent& event) {
    const auto* key = dynamic_cast<const engine::InputEventKey*>(&event);
    // Echoes are dropped, so a held key moves one row or runs one action per press.
    if (!key || !key->pressed || key->echo) return;
    switch (key->key_or_physical()) {
        case engine::Key::Up:
        case engine::Key::W:
            move_selection(-1);
            break;
        case engine::Key::Down:
        case engine::Key::S:
            move_selection(1);
            break;
        case engine::Key::Enter:
        case engine::Key::Space:
        case engine::Key::E:
            play_ui_sound("confirm");
            if (selected_ >= 0 && selected_ < int(actions_.size())) run_action(actions_[size_t(selected_)]);
            break;
        default:
            break;
    }
}

void OriginalPauseMenu::move_selection(int step) {
    if (rows_.empty()) return;
    const int count = int(rows_.size());
    // The remainder of a negative number is negative in C++, hence the added count. With 6 rows,
    // going up from 0 gives -1, then 5; going down from 5 gives 6, then 0.
    selected_ = ((selected_ + step) % count + count) % count;
    play_ui_sound("move");
}

void OriginalPauseMenu::consume(engine::InputEvent& event) {
    event.accept();
    tree()->set_input_as_handled();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] frames and drawing

void OriginalPauseMenu::process(double delta) {
    if (opened_) clock_ += delta;
}

PauseMenuPainter::View OriginalPauseMenu::view() const {
    PauseMenuPainter::View v;
    v.title = page_ == P::CHOICE ? P::slot_title(slot_) : title_;
    // A pointer to the member and not a copy: the view must not outlive the menu, and a later
    // show_page() changes the rows it sees.
    v.rows = &rows_;
    v.selected = selected_;
    v.message = message_;
    v.clock = clock_;
    return v;
}

}  // namespace woolbane
