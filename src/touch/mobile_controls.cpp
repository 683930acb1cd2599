// MobileControls: switching on, the per-frame context, touches, counted keys, the stick, the camera
// drag, the sneak latch and what is drawn.
#include "touch/mobile_controls.h"

#include <algorithm>

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/input/input.h"
#include "engine/input/input_map.h"
#include "engine/io/resource_fs.h"
#include "engine/platform/platform.h"
#include "engine/platform/user_args.h"
#include "engine/render/render_service.h"
#include "engine/scene/scene_tree.h"
#include "touch/touch_stick.h"
#include "contracts/faded_scene_change.h"
#include "contracts/inventory_contract.h"
#include "contracts/game_item_contract.h"
#include "contracts/level_loading_contract.h"
#include "contracts/wolf_body.h"
#include "engine/physics/character_body.h"

namespace woolbane {

using engine::InputEvent;
using engine::Key;
using engine::Vec2;

namespace {
constexpr const char* MOVE_LEFT = "move_left";
constexpr const char* MOVE_RIGHT = "move_right";
constexpr const char* MOVE_FORWARD = "move_forward";
constexpr const char* MOVE_BACKWARD = "move_backward";
constexpr const char* SNEAK_ACTION = "sneak";
// Synthetic keys come from the bindings' own device when one of these actions names one.
constexpr const char* DEVICE_BOUND_ACTIONS[] = {"inventory", "use_item"};
constexpr Key ARROWS[] = {Key::Left, Key::Right, Key::Up, Key::Down};

// A null wolf gives a null inventory, so callers need to test only the one pointer that comes
// back.
InventoryContract* inventory_of(const WolfBody* wolf) { return wolf ? wolf->companions().inventory() : nullptr; }

// Mouse events the platform makes up from touches.
bool emulated_from_touch(const InputEvent& event) {
    if (auto* button = dynamic_cast<const engine::InputEventMouseButton*>(&event)) return button->from_touch;
    if (auto* motion = dynamic_cast<const engine::InputEventMouseMotion*>(&event)) return motion->from_touch;
    return false;
}
}  // namespace

MobileControls::MobileControls() : engine::Node(NODE_NAME) { set_process_mode(engine::ProcessMode::Always); }

MobileControls::~MobileControls() {
    // Both callbacks capture this, so they are cut before the members they use are destroyed.
    focus_connection_.disconnect();
    pause_connection_.disconnect();
}

// ---------------------------------------------------------------- switching on

void MobileControls::on_ready() {
    auto* layer = add_new_child<engine::CanvasLayer>("Layer");
    layer->set_layer(LAYER);
    // The layer stays hidden until set_enabled shows it through layer_, which is why layer_ is
    // stored before that call at the end.
    layer->set_visible(false);
    auto* item = layer->add_new_child<engine::CanvasItem>("Controls");
    item->set_draw_callback([this](engine::Canvas& canvas) { draw(canvas); });
    layer_ = layer;

    engine::Input& input = tree()->service<engine::Input>();
    // Once the focus is gone the lift of a finger may never arrive, and its key would stay down;
    // letting go of everything here prevents that.
    focus_connection_ = input.focus_changed.connect(this, [this](bool focused) {
        if (!focused) release_everything();
    });
    pause_connection_ = input.app_paused.connect(this, [this](bool paused) {
        if (paused) release_everything();
    });
    set_enabled(engine::Platform::is_mobile() || engine::Platform::is_touch_screen() || engine::UserArgs::touch_controls());
}

void MobileControls::set_enabled(bool on) {
    // This runs only on a real change, so a repeated call with the same value leaves held keys and
    // fingers alone.
    if (on != enabled_) release_everything();
    enabled_ = on;
    if (engine::CanvasLayer* layer = layer_.get()) layer->set_visible(on);
    if (!tree()) return;
    engine::Input& input = tree()->service<engine::Input>();
    // Without a touch screen the mouse stands in for a finger.
    input.set_mouse_emulates_touch(on && !engine::Platform::is_touch_screen());
    // Switching off leaves the mouse mode as it is.
    if (on) input.set_mouse_mode(engine::MouseMode::Visible);
}

void MobileControls::release_all() { release_everything(); }

// ---------------------------------------------------------------- per frame

void MobileControls::process(double) {
    if (!enabled_) return;
    engine::SceneTree& t = *tree();
    engine::Node* scene = t.current_scene();
    // The handle tells a new scene made where a freed one was; the pointer tells a change to no scene.
    if (scene != last_scene_seen_ || last_scene_.get() != scene) {
        // Fingers, held keys and the sneak latch belong to the scene that went away. Clearing the
        // latch also keeps enter_context below from pressing sneak again in the new scene.
        release_everything();
        last_scene_ = scene;
        last_scene_seen_ = scene;
    }
    // The context comes before the layout, because rebuild_layout reads context_ to decide whether
    // the play buttons are present.
    const std::string next = decide_context();
    if (next != context_) enter_context(next);
    rebuild_layout();
}

std::string MobileControls::decide_context() const {
    const engine::SceneTree& t = *tree();
    const WolfBody* w = wolf();
    if (t.paused() || !w || LevelLoadingContract::loading(t)) return MENU;
    // The cast of an absent singleton gives null, so a missing overlay simply does not count as a
    // reason for MENU.
    if (auto* menu = dynamic_cast<const FadedSceneChange*>(t.singleton(FadedSceneChange::NODE_NAME)); menu && menu->transitioning())
        return MENU;
    if (w->inventory_controls_locked() || w->cinematic_controls_locked()) return MENU;
    return GAME;
}

void MobileControls::enter_context(const std::string& next) {
    release_movement();
    // The count is dropped whatever it was: with two fingers on Shift the 2 goes at once and a
    // single release is sent. The fingers stay recorded, but when they lift release_key finds no
    // entry and sends nothing.
    for (Key key : CONTEXT_KEYS) release_key_fully(key);
    // A sneak key bound elsewhere than the usual keys is let go too, so that the press on the way back
    // is its only hold.
    if (sneak_toggled_) release_key_fully(sneak_latched_key_);
    // The latch itself outlives the menu. Its key goes back to a count of 1 here, so the next tap
    // on sneak brings it to 0 and really releases it.
    if (next == GAME && sneak_toggled_) press_key(sneak_latched_key_);
    // A finger still resting on the stick or turning the camera loses its role; its further drags
    // are ignored until it lifts and lands again.
    forget_fingers(FingerKind::Stick);
    forget_fingers(FingerKind::Camera);
    context_ = next;
}

void MobileControls::rebuild_layout() {
    TouchLayout::Presence presence;
    presence.game = context_ == GAME;
    presence.holds_item = wolf_holds_item();
    presence.wheel_arrows = wheel_open() && !tree()->paused();
    presence.sneak_key = sneak_key();
    // The window size is read afresh on each rebuild, so a resized or turned screen moves the
    // buttons without any further signal.
    layout_.rebuild(Vec2(tree()->service<engine::RenderService>().window_size()), presence);
}

// ---------------------------------------------------------------- touches

void MobileControls::on_input(InputEvent& event) {
    auto* touch = dynamic_cast<engine::InputEventScreenTouch*>(&event);
    // The first press of a touch switches the controls on where the start-up test did not, and the
    // same press goes on to be handled below.
    if (touch && touch->pressed && !enabled_) set_enabled(true);
    if (!enabled_) return;
    engine::SceneTree& t = *tree();
    // While the group has a member, events are neither used nor accepted here and pass on to the
    // other nodes.
    if (!t.group_members(SUSPENDING_GROUP).empty()) return;

    if (touch) {
        // Events can come between two frames, so the layout is brought up to date before the press
        // is tested against it.
        rebuild_layout();
        if (touch->pressed) touch_down(touch->index, touch->position);
        else touch_up(touch->index);
    } else if (auto* d = dynamic_cast<engine::InputEventScreenDrag*>(&event)) {
        drag(*d);
    } else if (!emulated_from_touch(event)) {
        // Ordinary key and mouse events leave here untouched. Mouse events made from a touch fall
        // through and are consumed, or one touch would act a second time as a click.
        return;
    }
    event.accept();
    t.set_input_as_handled();
}

void MobileControls::touch_down(int index, Vec2 p) {
    engine::SceneTree& t = *tree();
    // While the loading screen has a target, a press only asks to continue. The finger is not
    // recorded, so its lift does nothing in touch_up.
    if (LevelLoadingContract* loading = LevelLoadingContract::find(t); loading && !loading->target().empty()) {
        loading->request_touch_continue();
        return;
    }
    // The first match wins: a button, then the stick, then the camera. A press that matches none
    // is not recorded.
    if (const TouchButton* b = layout_.hit(p)) {
        if (b->name == TouchLayout::INVENTORY) {
            toggle_wheel();
            // A Toggle finger carries no key, since its whole effect happens on the press; it is
            // recorded only so that it cannot count as a stick or camera finger.
            fingers_[index] = {FingerKind::Toggle, Key::None, b->name};
        } else if (b->name == TouchLayout::SNEAK) {
            sneak_toggled_ = !sneak_toggled_;
            if (sneak_toggled_) {
                // The key is remembered because the sneak binding may change before the next tap;
                // the release has to go to the key that was pressed.
                sneak_latched_key_ = b->key;
                press_key(b->key);
            } else {
                release_key(sneak_latched_key_);
            }
            fingers_[index] = {FingerKind::Toggle, Key::None, b->name};
        } else {
            // The key is kept with the finger, so touch_up lets go of the right one even if the
            // button has left the layout by then.
            fingers_[index] = {FingerKind::Button, b->key, b->name};
            press_key(b->key);
        }
        return;
    }
    // Only one finger works the stick. A second one in its reach can still become the camera
    // finger if it lies on the right half.
    if (layout_.in_stick_reach(p) && !has_finger(FingerKind::Stick)) {
        fingers_[index] = {FingerKind::Stick, Key::None, ""};
        // The origin is fixed when the finger lands, so a layout rebuilt during the drag does not
        // shift it. A press off the centre counts as a push at once.
        stick_origin_ = layout_.stick_centre();
        update_stick(p);
        return;
    }
    if (context_ == GAME && layout_.on_right_half(p) && !has_finger(FingerKind::Camera))
        fingers_[index] = {FingerKind::Camera, Key::None, ""};
}

void MobileControls::touch_up(int index) {
    const auto it = fingers_.find(index);
    if (it == fingers_.end()) return;
    // Copied, because the erase on the next line ends the life of the entry.
    const Finger finger = it->second;
    fingers_.erase(it);
    // Toggle and Camera fingers hold nothing down, so their lift only removes the entry.
    if (finger.kind == FingerKind::Button) release_key(finger.key);
    else if (finger.kind == FingerKind::Stick) release_movement();
}

void MobileControls::drag(const engine::InputEventScreenDrag& event) {
    const auto it = fingers_.find(event.index);
    if (it == fingers_.end()) return;
    if (it->second.kind == FingerKind::Stick) {
        update_stick(event.position);
    } else if (it->second.kind == FingerKind::Camera && context_ == GAME && !tree()->paused()) {
        // Dividing by the unit makes a drag turn the view equally on small and large screens: 30
        // pixels at a unit of 1.5 turn it by 20. The lower bound avoids a division by zero before
        // the layout has a size.
        if (WolfBody* w = wolf()) w->rotate_view(event.relative / std::max(layout_.unit(), MIN_DRAG_UNIT));
    }
}

void MobileControls::update_stick(Vec2 p) {
    const float travel = TouchLayout::STICK_TRAVEL * layout_.unit();
    const Vec2 v = TouchStick::deflection(stick_origin_, p, travel);
    // The knob follows the computed deflection rather than the finger itself.
    stick_position_ = stick_origin_ + v * travel;
    if (context_ == MENU) {
        const Key arrow = TouchStick::menu_arrow(v);
        // Nothing is sent while the direction stays the same, so one push is one key press. From
        // Right to Up, Right is released before Up is pressed, and the stick holds one arrow at
        // most.
        if (arrow == stick_arrow_) return;
        if (stick_arrow_ != Key::None) release_key(stick_arrow_);
        stick_arrow_ = arrow;
        if (arrow != Key::None) press_key(arrow);
        return;
    }
    move_vector_ = TouchStick::game_output(v);
    const TouchStick::Strengths s = TouchStick::strengths(move_vector_);
    engine::Input& input = tree()->service<engine::Input>();
    const std::pair<const char*, float> pushes[] = {
        {MOVE_LEFT, s.move_left}, {MOVE_RIGHT, s.move_right}, {MOVE_FORWARD, s.move_forward}, {MOVE_BACKWARD, s.move_backward}};
    // All four actions are set on every move. Swinging from left to right therefore releases
    // move_left, whose strength has fallen to zero, instead of leaving both pressed.
    for (const auto& [action, strength] : pushes) {
        if (strength > 0.0f) input.action_press(action, strength);
        else input.action_release(action);
    }
}

bool MobileControls::has_finger(FingerKind kind) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [kind](const auto& f) { return f.second.kind == kind; });
}

void MobileControls::forget_fingers(FingerKind kind) {
    std::erase_if(fingers_, [kind](const auto& f) { return f.second.kind == kind; });
}

// ---------------------------------------------------------------- keys

int MobileControls::held_count(Key key) const {
    const auto it = held_keys_.find(key);
    return it == held_keys_.end() ? 0 : it->second;
}

void MobileControls::press_key(Key key) {
    if (key == Key::None) return;
    // A key not yet in the map starts at 0. The first finger takes it to 1 and sends the press; a
    // second takes it to 2 silently.
    if (held_keys_[key]++ == 0) send_key(key, true);
}

void MobileControls::release_key(Key key) {
    const auto it = held_keys_.find(key);
    // A key without an entry was already let go, by a change of context or by release_everything,
    // while the finger was still down.
    if (it == held_keys_.end()) return;
    if (--it->second > 0) return;
    // An entry goes as soon as it reaches zero, so being in held_keys_ means being held;
    // release_key_fully relies on that.
    held_keys_.erase(it);
    send_key(key, false);
}

void MobileControls::release_key_fully(Key key) {
    if (held_keys_.erase(key)) send_key(key, false);
}

void MobileControls::send_key(Key key, bool pressed) {
    if (!tree()) return;
    engine::InputEventKey event(key, pressed);
    event.device = InputEvent::DEVICE_SYNTHETIC;
    const engine::InputMap& map = engine::InputMap::get();
    // A binding tied to one device would not match the synthetic device, so the event borrows the
    // device that binding names. If several bindings fit, the last one counts.
    for (const char* action : DEVICE_BOUND_ACTIONS)
        for (const auto& binding : map.action_events(action))
            if (auto* k = dynamic_cast<const engine::InputEventKey*>(binding.get()); k && k->physical == key && k->device >= 0)
                event.device = k->device;
    tree()->service<engine::Input>().parse_input_event(event);
}

void MobileControls::release_movement() {
    if (tree()) {
        engine::Input& input = tree()->service<engine::Input>();
        for (const char* action : {MOVE_LEFT, MOVE_RIGHT, MOVE_FORWARD, MOVE_BACKWARD}) input.action_release(action);
    }
    // The stick may have been pushing actions or holding an arrow, depending on the context, so
    // both are cleared. An arrow that is not held sends nothing.
    for (Key arrow : ARROWS) release_key_fully(arrow);
    stick_arrow_ = Key::None;
    move_vector_ = Vec2(0.0f);
}

void MobileControls::release_everything() {
    if (wheel_open()) close_wheel_cancelled();
    std::map<Key, int> held;
    // The map is emptied before the releases go out, so code that reacts to them and changes
    // held_keys_ cannot disturb the loop. Each key gets one release whatever its count.
    held.swap(held_keys_);
    for (const auto& [key, count] : held) send_key(key, false);
    fingers_.clear();
    release_movement();
    // The latched key was among those released above, so only the flag and the remembered key
    // remain to be reset.
    sneak_toggled_ = false;
    sneak_latched_key_ = Key::None;
}

// ---------------------------------------------------------------- the wolf and its inventory

WolfBody* MobileControls::wolf() const {
    return tree() ? dynamic_cast<WolfBody*>(tree()->first_in_group(WolfContract::GROUP)) : nullptr;
}

bool MobileControls::wheel_open() const {
    const InventoryContract* inventory = inventory_of(wolf());
    return inventory && inventory->wheel_open();
}

void MobileControls::toggle_wheel() {
    InventoryContract* inventory = inventory_of(wolf());
    if (!inventory) return;
    // Closing by touch chooses, as letting go of the inventory key does.
    if (inventory->wheel_open()) inventory->close_wheel(false);
    else if (!tree()->paused()) inventory->open_wheel();
}

void MobileControls::close_wheel_cancelled() {
    if (InventoryContract* inventory = inventory_of(wolf())) inventory->close_wheel(true);
}

// The item in hand: the inventory's equipped object while the wolf holds it.
const GameItemContract* MobileControls::held_item() const {
    const WolfBody* w = wolf();
    const InventoryContract* inventory = inventory_of(w);
    auto* item = inventory ? dynamic_cast<const GameItemContract*>(inventory->equipped_node()) : nullptr;
    // An equipped object with another holder, or none, counts as no item. Reading w needs no test
    // of its own, since an item can only come from an inventory and that only from a wolf.
    return item && item->holder() == &w->body() ? item : nullptr;
}

bool MobileControls::wolf_holds_item() const { return held_item() != nullptr; }

std::string MobileControls::use_icon_path() const {
    const GameItemContract* item = held_item();
    if (!item) return "";
    // The inventory cannot be null here, because held_item has just found an item in it. The
    // record's icon is used only if its file exists; otherwise the item gives its own.
    if (const std::optional<InventoryRecord> selected = inventory_of(wolf())->selected_record();
        selected && !selected->icon.empty() && engine::ResourceFS::exists(selected->icon))
        return selected->icon;
    return item->icon_path();
}

Key MobileControls::sneak_key() const {
    // The first key binding that names a key wins; bindings of other kinds are passed over, and
    // Ctrl stands in when none is left.
    for (const auto& binding : engine::InputMap::get().action_events(SNEAK_ACTION))
        if (auto* k = dynamic_cast<const engine::InputEventKey*>(binding.get())) {
            const Key key = k->key_or_physical();
            if (key != Key::None) return key;
        }
    return Key::Ctrl;
}

// ---------------------------------------------------------------- drawing

void MobileControls::draw(engine::Canvas& canvas) {
    engine::SceneTree& t = *tree();
    if (!enabled_ || !t.group_members(SUSPENDING_GROUP).empty() || LevelLoadingContract::loading(t)) return;
    TouchControlsPicture picture;
    picture.layout = &layout_;
    picture.menu = context_ == MENU;
    // Without a stick finger stick_position_ still holds the last push, so the knob is put back at
    // the centre.
    picture.knob = has_finger(FingerKind::Stick) ? stick_position_ : layout_.stick_centre();
    picture.use_icon = use_icon_path();
    // Sneak lights up by its latch and the inventory button by the open wheel, because neither
    // finger holds a counted key. The picture only borrows layout_ and this, for the length of the
    // draw call below.
    picture.pressed = [this](const TouchButton& b) {
        if (b.name == TouchLayout::SNEAK) return sneak_toggled_;
        if (b.name == TouchLayout::INVENTORY) return wheel_open();
        return held_count(b.key) > 0;
    };
    painter_.draw(canvas, picture);
}

}  // namespace woolbane
