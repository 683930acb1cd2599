// InventoryComponent: the keys, the wheel, equipping, using and the choice of the action key's target.
#include "player/inventory_component.h"

#include "engine/core/format_checked.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/node3d.h"
#include "engine/scene/node_cast.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "inventory/inventory_wheel_rules.h"
#include "inventory/original_inventory_wheel.h"
#include "contracts/pickup_contract.h"
#include "contracts/world_interactable_contract.h"
#include "contracts/game_item_contract.h"
#include "inventory/item_definitions.h"
#include "text/game_localization.h"
#include "player/original_item_actions.h"
#include "player/tovik_controller.h"
#include "contracts/wolf_motion_link.h"

namespace woolbane {

namespace {

WorldInteractableContract* interactable_of(engine::Node* node) { return engine::node_cast<WorldInteractableContract>(node); }

std::string label_or_unnamed(const std::string& label) {
    return label.empty() ? GameLocalization::ui(InventoryComponent::UNNAMED) : label;
}

}  // namespace

InventoryComponent::InventoryComponent(std::string name) : engine::Node(std::move(name)) {}

InventoryComponent::~InventoryComponent() {
    // The wheel is a child and outlives the store by a moment: it must not draw it any more.
    if (OriginalInventoryWheel* w = wheel_.get()) w->bind_state(nullptr);
}

OriginalInventoryWheel* InventoryComponent::wheel() const { return wheel_.get(); }
engine::Node* InventoryComponent::wheel_node() const { return wheel_.get(); }

TovikController* InventoryComponent::actor() const { return dynamic_cast<TovikController*>(parent()); }

engine::Node* InventoryComponent::pickup_node(const std::string& id) const {
    auto it = pickup_nodes_.find(id);
    return it == pickup_nodes_.end() ? nullptr : it->second.get();
}

// ------------------------------------------------------------------------------------------------
// Attachment

void InventoryComponent::on_ready() {
    make_wheel();
    state.changed.connect(this, [this] { on_store_changed(); });
    state.rolled_back.connect(this, [this](std::vector<InventoryRecord> items) { on_rolled_back(items); });
    equipped.connect(this, [this](std::optional<InventoryRecord> record) { equip_world_item(record); });
}

void InventoryComponent::make_wheel() {
    std::unique_ptr<engine::Node> made;
    if (engine::SceneLoader::resolve(WHEEL_SCENE)) made = engine::SceneLoader::load(WHEEL_SCENE);
    if (!dynamic_cast<OriginalInventoryWheel*>(made.get())) {
        engine::Log::warning(std::string(WHEEL_SCENE) + ": no inventory wheel scene; the wheel is built in code");
        made = std::make_unique<OriginalInventoryWheel>();
    }
    auto* wheel = static_cast<OriginalInventoryWheel*>(add_child(std::move(made)));
    wheel->bind_state(&state);
    wheel_ = wheel;
}

// ------------------------------------------------------------------------------------------------
// Raw input, before the wolf's own handling: every event handled here is consumed.

void InventoryComponent::on_input(engine::InputEvent& event) {
    // Touches belong to the touch controls, which turn them into key and action events.
    if (event.type() == engine::InputEventType::ScreenTouch || event.type() == engine::InputEventType::ScreenDrag) return;
    TovikController* wolf = actor();
    if (!wolf) return;
    if (wolf->active_bush && event.is_action_pressed("action") && !wolf->cinematic_controls_locked()) {
        if (WolfMotionLink* bush = TovikController::link_of(wolf->active_bush)) bush->leave(true, true);
        event.accept();
        return;
    }
    if (event.is_action_pressed("inventory")) {
        open_wheel();
        event.accept();
        return;
    }
    if (event.is_action_released("inventory")) {
        close_wheel();
        event.accept();
        return;
    }
    if (wheel_open_) {
        if (event.is_action_pressed("cancel")) close_wheel(true);
        // The view still turns with the mouse; the wolf's movement is stopped by its inventory lock.
        if (event.type() != engine::InputEventType::MouseMotion) event.accept();
        return;
    }
    if (event.is_action_pressed("action") && wolf->can_use_item()) {
        interact_or_use();
        event.accept();
        return;
    }
    if (event.is_action_pressed("use_item") && wolf->can_use_item()) {
        use_selected();
        event.accept();
    }
}

// ------------------------------------------------------------------------------------------------
// Every frame: the lock-out, a lost right to the wheel and the held direction.

void InventoryComponent::process(double delta) {
    turn_lockout_ = std::max(0.0, turn_lockout_ - delta);
    if (!wheel_open_) return;
    if (!can_open()) {
        close_wheel();
        return;
    }
    if (turn_lockout_ > 0.0 || !tree()) return;
    const engine::Input& input = tree()->service<engine::Input>();
    if (input.is_action_pressed("move_left")) turn(-1);
    else if (input.is_action_pressed("move_right")) turn(1);
}

// ------------------------------------------------------------------------------------------------
// The wheel

bool InventoryComponent::can_open() const {
    const TovikController* wolf = actor();
    if (!wolf || wolf->carried_object || wolf->carried_sheep) return false;
    return wolf->can_use_inventory();
}

bool InventoryComponent::open_wheel() {
    TovikController* wolf = actor();
    if (wolf && wolf->carried_object) return false;
    if (wheel_open_) return true;
    if (!can_open()) return false;
    state.clear_selection();
    wheel_open_ = true;
    turn_lockout_ = 0.0;
    wolf->set_inventory_controls_locked(true);
    if (OriginalInventoryWheel* w = wheel()) w->set_open(true);
    return true;
}

void InventoryComponent::close_wheel(bool cancelled) {
    if (!wheel_open_) return;
    // Closed first: the staged swap interrupts the wolf, which closes the wheel once more.
    wheel_open_ = false;
    if (TovikController* wolf = actor()) wolf->set_inventory_controls_locked(false);
    if (cancelled) {
        const InventoryRecord* held = equipped_id_.empty() ? nullptr : state.find(equipped_id_);
        if (held) state.select_class(held->class_id);
        else state.clear_selection();
    } else {
        const std::optional<InventoryRecord> chosen = state.get_selected_object();
        equipped_id_ = chosen ? chosen->id : std::string();
        announce(chosen, true);
    }
    if (OriginalInventoryWheel* w = wheel()) w->set_open(false);
}

bool InventoryComponent::turn(int direction) {
    if (!wheel_open_ || turn_lockout_ > 0.0) return false;
    if (direction < 0) state.select_prev();
    else state.select_next();
    turn_lockout_ = InventoryWheelRules::TURN_DURATION;
    if (OriginalInventoryWheel* w = wheel()) w->animate_turn(direction < 0 ? -1 : 1, InventoryWheelRules::TURN_DURATION);
    return true;
}

void InventoryComponent::set_wheel_open(bool open) {
    if (OriginalInventoryWheel* w = wheel()) w->set_open(open);
}

void InventoryComponent::show_message(const std::string& text) {
    if (OriginalInventoryWheel* w = wheel()) w->show_message(text);
}

// ------------------------------------------------------------------------------------------------
// Records and the world objects in hand

bool InventoryComponent::add_item(const InventoryRecord& record, engine::Node* pickup, bool equip_immediately) {
    if (!state.add(record)) return false;
    if (pickup) pickup_nodes_[record.id] = pickup;
    state.select_class(record.class_id);
    if (equip_immediately) {
        equipped_id_ = record.id;
        announce(state.get_selected_object(), false);
    }
    show_message(GameLocalization::ui(PICKED_UP) + label_or_unnamed(record.label));
    return true;
}

bool InventoryComponent::return_record(const InventoryRecord& record, engine::Node* pickup) {
    if (pickup) pickup_nodes_[record.id] = pickup;
    return state.has(record.id) || state.add(record);
}

void InventoryComponent::announce(const std::optional<InventoryRecord>& record, bool animated_choice) {
    animated_choice_ = animated_choice;
    equipped.emit(record);
    animated_choice_ = false;
}

void InventoryComponent::equip_world_item(const std::optional<InventoryRecord>& record) {
    TovikController* wolf = actor();
    engine::Node* next = record ? pickup_node(record->id) : nullptr;
    engine::Node* current = equipped_node_.get();
    auto* next_item = dynamic_cast<GameItemContract*>(next);
    auto* current_item = dynamic_cast<GameItemContract*>(current);

    // Staged: the wheel closed on another item, and both are items or nothing.
    if (animated_choice_ && next != current && (!next || next_item) && (!current || current_item) && wolf) {
        WolfActions* actions = wolf->companions().item_actions();
        if (actions && actions->equip(next_item, current_item)) {
            equipped_node_ = next;
            return;
        }
    }
    // At once: the item in hand is put away while this wolf still holds it and it is not set down.
    if (current_item && current != next && current_item->holder() == wolf && !current_item->deployed())
        current_item->store();
    equipped_node_ = next;
    if (next_item && wolf) next_item->equip_to(*wolf);
}

void InventoryComponent::put_away_held() {
    if (auto* item = dynamic_cast<GameItemContract*>(equipped_node_.get())) item->store();
    equipped_node_.reset();
    equipped_id_.clear();
}

void InventoryComponent::empty_hand() {
    state.clear_selection();
    equipped_id_.clear();
    equip_world_item(std::nullopt);
}

void InventoryComponent::on_store_changed() {
    // The record in hand is gone (used up, placed, rolled back): the selected one replaces it.
    if (equipped_id_.empty() || state.has(equipped_id_)) return;
    const std::optional<InventoryRecord> replacement = state.get_selected_object();
    equipped_id_ = replacement ? replacement->id : std::string();
    announce(replacement, false);
}

void InventoryComponent::on_rolled_back(const std::vector<InventoryRecord>& items) {
    for (const InventoryRecord& r : items)
        if (auto* pickup = dynamic_cast<PickupContract*>(pickup_node(r.id))) pickup->restore();
}

bool InventoryComponent::use_selected() {
    TovikController* wolf = actor();
    if (!wolf) return false;
    // A carried object is set down by the use key as by the action key.
    if (engine::Node* carried = wolf->carried_object.get()) {
        WorldInteractableContract* object = interactable_of(carried);
        return object && object->interact(*wolf);
    }
    if (wolf->climb_motion && wolf->climb_motion->is_active()) return false;
    if (wolf->carried_sheep) return false;
    const std::optional<InventoryRecord> selected = state.get_selected_object();
    if (!selected || wheel_open_ || !wolf->can_use_item()) return false;
    auto* item = dynamic_cast<GameItemContract*>(equipped_node_.get());
    if (!item) {
        show_message(engine::format_checked(GameLocalization::ui(USE_PENDING), label_or_unnamed(selected->label)));
        return false;
    }
    // The record in hand before the use: a use can change what is held (a rocket's flight ends and
    // takes its own record out, and the wheel moves on to the next item).
    const std::string used_id = equipped_id_;
    const ItemUseResult result = item->use_item(*wolf);
    if (!result.success) return false;
    // What was used up is the record in hand, which need not be the newest of its class; one already
    // taken out by the use stays out.
    if (result.consumed && !used_id.empty() && state.has(used_id)) state.remove(used_id);
    return true;
}

void InventoryComponent::reload_localization() {
    std::vector<std::pair<int, std::string>> labels;
    for (const auto& [class_id, definition] : ItemDefinitions::read())
        if (!definition.label.empty()) labels.emplace_back(class_id, GameLocalization::ui(definition.label));
    state.relabel(labels);
}

// ------------------------------------------------------------------------------------------------
// The action key

PickupContract* InventoryComponent::nearest_pickup(TovikController& wolf) const {
    if (!tree()) return nullptr;
    PickupContract* nearest = nullptr;
    float best = PICKUP_REACH;
    for (engine::Node* member : tree()->group_members(PickupContract::GROUP)) {
        auto* pickup = engine::node_cast<PickupContract>(member);
        if (!pickup || !pickup->available() || member->world() != wolf.world()) continue;
        if (auto* item = engine::node_cast<GameItemContract>(member); item && !item->can_pickup(wolf)) continue;
        const float distance = glm::length(pickup->item_node().global_position() - wolf.global_position());
        if (distance < best) {
            best = distance;
            nearest = pickup;
        }
    }
    return nearest;
}

engine::Node* InventoryComponent::interaction_target() const {
    TovikController* wolf = actor();
    if (!wolf || !wolf->can_use_item() || !tree()) return nullptr;
    if (engine::Node* carried = wolf->carried_object.get()) return carried;
    if (wolf->climb_motion && wolf->climb_motion->is_climbing())
        if (engine::Node* zone = wolf->climb_motion->zone()) return zone;
    PickupContract* pickup = nearest_pickup(*wolf);
    engine::Node* pickup_target = pickup ? &pickup->item_node() : nullptr;
    for (engine::Node* member : tree()->group_members(WorldInteractableContract::GROUP)) {
        if (member->world() != wolf->world() || !member->is_visible_in_tree()) continue;
        WorldInteractableContract* interactable = interactable_of(member);
        if (!interactable || !interactable->can_interact(*wolf)) continue;
        // A presenter gives way to a pickup in reach; any other interactable wins.
        if (interactable->is_presenter_conversation() && pickup_target) return pickup_target;
        return member;
    }
    return pickup_target;
}

void InventoryComponent::interact_or_use() {
    TovikController* wolf = actor();
    if (!wolf) return;
    if (wolf->active_rocket) {
        use_selected();
        return;
    }
    engine::Node* target = interaction_target();
    if (!target) {
        use_selected();
        return;
    }
    auto* pickup = dynamic_cast<PickupContract*>(target);
    if (target->is_in_group(WorldInteractableContract::GROUP) || !pickup) {
        if (WorldInteractableContract* interactable = interactable_of(target)) interactable->interact(*wolf);
        return;
    }
    pickup->collect(*this);
}

}  // namespace woolbane
