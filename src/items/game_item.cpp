// GameItem: the shared life of every item, from the world into the inventory, the hand and back.
#include "items/game_item.h"

#include <algorithm>
#include <cmath>

#include "contracts/inventory_contract.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"
#include "data/game_space.h"
#include "engine/scene/node_cast.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/format_checked.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/settings_reader.h"
#include "engine/scene/world3d.h"
#include "items/moving_support.h"
#include "text/game_localization.h"

namespace woolbane {

namespace {

// Linear search through one of the short class lists of the header; used for both the
// ground-following and the mesh-requiring classes.
template <size_t N>
bool listed(const std::array<int, N>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Turned so that +z points along `facing` (flattened), world up kept up.
engine::Basis facing_basis(engine::Vec3 facing) {
    // Dropping y first means a holder looking up or down still gives an upright pose. A facing
    // that is zero once flattened, such as straight up, falls back to +z, so the basis stays
    // valid.
    facing.y = 0.0f;
    facing = engine::math::safe_normalized(facing, engine::Vec3(0.0f, 0.0f, 1.0f));
    const engine::Vec3 up(0.0f, 1.0f, 0.0f);
    // Up and the flattened facing are perpendicular unit vectors, so their cross product needs no
    // normalizing. Facing +z gives the identity; facing +x gives the x axis (0, 0, -1). Swapping
    // the operands would mirror the item.
    return engine::Basis(glm::cross(up, facing), up, facing);
}

}  // namespace

GameItem::GameItem(std::string name) : InventoryPickup(std::move(name)) {}

void GameItem::apply_settings(const nlohmann::json& settings) {
    // These settings must arrive before on_ready, because read_definition uses the pivot flag
    // there to place the mesh.
    InventoryPickup::apply_settings(settings);
    engine::SettingsReader::read_bool(settings, "preserve_source_pivot", preserve_source_pivot, *this);
}

engine::MeshInstance* GameItem::visual() const { return visual_.get(); }
engine::Label3D* GameItem::hint() const { return hint_.get(); }
engine::AudioPlayer3D* GameItem::sound() const { return sound_.get(); }

// The owner is held as a weak node reference and cast back on each call, so callers must expect
// null when no inventory was set or its node is gone.
InventoryContract* GameItem::owning_inventory() const { return dynamic_cast<InventoryContract*>(owning_inventory_.get()); }

void GameItem::set_owning_inventory(InventoryContract* inventory) {
    owning_inventory_ = dynamic_cast<engine::Node*>(inventory);
}

// ------------------------------------------------------------------------------------------------
// Start

void GameItem::on_ready() {
    // The definition is read before the children are made because the hint's text is built from
    // the label it sets. The home is the position at attachment, and restore() returns the item
    // there unless set_home_position changed it.
    InventoryPickup::on_ready();
    read_definition();
    home_position_ = global_position();
    make_children();
    add_to_group(GROUP);
}

void GameItem::read_definition() {
    const auto definitions = ItemDefinitions::read();
    const auto it = definitions.find(class_id());
    if (it == definitions.end()) {
        // The item keeps the label and icon it has; a class that shows its definition's mesh has none.
        if (listed(MESH_REQUIRED_CLASSES, class_id())) {
            lacks_required_definition_ = true;
            engine::Log::warning(std::string(ItemDefinitions::PATH) + ": no entry for item class " +
                                 std::to_string(class_id()) + " (" + item_id() + "); the item shows no mesh");
        }
        return;
    }
    definition_ = it->second;
    definition_key_ = it->second.slug;
    if (!it->second.label.empty()) set_item_label(GameLocalization::ui(it->second.label));
    // The icon is chosen by class number when that file exists: class 41 looks for
    // assets/ui/inventory/icon_41.png. Otherwise the path built from the slug is used without
    // checking that it exists.
    const std::string class_icon = engine::format_checked(CLASS_ICON_PATTERN, class_id());
    set_icon_path(engine::ResourceFS::exists(class_icon) ? class_icon
                                                         : engine::format_checked(SLUG_ICON_PATTERN, it->second.slug));
    // A child already carrying the visual's name is reused, so a builder can supply the mesh node;
    // a new one is made only when none is found.
    auto* mesh = dynamic_cast<engine::MeshInstance*>(find_child(VISUAL_NAME));
    if (!mesh) mesh = add_new_child<engine::MeshInstance>(VISUAL_NAME);
    visual_ = mesh;
    if (!it->second.mesh.empty()) {
        if (auto loaded = engine::MeshCache::load(it->second.mesh)) mesh->set_mesh(std::move(loaded));
    }
    // mesh_bottom() reads visual_, so this must follow the assignment and the mesh load above. A
    // mesh whose lowest point is at -0.3 is raised by 0.3, which puts its base on the item's
    // origin.
    if (!preserve_source_pivot) mesh->set_position(engine::Vec3(0.0f, -mesh_bottom(), 0.0f));
}

void GameItem::make_children() {
    auto* label = add_new_child<engine::Label3D>(HINT_NAME);
    label->set_text(HINT_PREFIX + item_label());
    label->set_font_size(HINT_FONT_SIZE);
    label->set_pixel_size(HINT_PIXEL_SIZE);
    label->set_billboard(engine::BillboardMode::Enabled);
    label->set_position(engine::Vec3(0.0f, HINT_HEIGHT, 0.0f));
    label->set_visible(false);
    hint_ = label;
    auto* player = add_new_child<engine::AudioPlayer3D>(SOUND_NAME);
    player->set_volume_db(SOUND_VOLUME_DB);
    player->set_max_distance(SOUND_MAX_DISTANCE);
    sound_ = player;
}

float GameItem::mesh_bottom() const {
    const engine::MeshInstance* mesh = visual_.get();
    if (!mesh || !mesh->mesh()) return 0.0f;
    return mesh->mesh()->aabb().position.y;
}

void GameItem::reload_localization() {
    // Without a definition the item keeps its present label, and the hint is still rebuilt from
    // it.
    if (definition_ && !definition_->label.empty()) set_item_label(GameLocalization::ui(definition_->label));
    refresh_hint();
}

void GameItem::refresh_hint() {
    if (engine::Label3D* label = hint_.get()) label->set_text(HINT_PREFIX + item_label());
}

void GameItem::hide_hint() {
    if (engine::Label3D* label = hint_.get()) label->set_visible(false);
}

// ------------------------------------------------------------------------------------------------
// Into the inventory and back

bool GameItem::collect(InventoryContract& inventory) {
    if (!available()) return false;
    if (auto* wolf = dynamic_cast<WolfBody*>(inventory.actor_node())) {
        // The wolf's own actions take over the whole pick-up here, and their answer is returned as
        // it is; the direct path below serves the other cases.
        if (WolfActions* actions = wolf->companions().item_actions()) return actions->pickup(*this, inventory);
    }
    set_available(false);
    deployed_ = false;
    deactivate();
    // The item is already unavailable while the inventory decides; a refusal makes it available
    // again. The owner is recorded only after acceptance.
    if (!inventory.add_item(record(), this, true)) {
        set_available(true);
        return false;
    }
    set_owning_inventory(&inventory);
    return true;
}

bool GameItem::can_pickup(engine::Node& actor) const {
    auto* body = engine::node_cast<engine::CharacterBody>(&actor);
    if (!available() || !body || !body->is_on_floor()) return false;
    // Horizontal reach is compared squared, which avoids a root: offsets of 0.6 and 0.7 give 0.85
    // and are in reach, 0.8 and 0.8 give 1.28 and are not. Height has its own limit.
    const engine::Vec3 d = global_position() - body->global_position();
    return std::fabs(d.y) <= PICKUP_HEIGHT && d.x * d.x + d.z * d.z <= PICKUP_RADIUS * PICKUP_RADIUS;
}

void GameItem::equip_to(engine::Node& actor) {
    // The holder must be set before update_held_position(), which does nothing without one. That
    // call is virtual, so a class with its own hold rule is posed by it.
    holder_ = &actor;
    set_available(false);
    deployed_ = false;
    set_visible(true);
    hide_hint();
    update_held_position();
}

void GameItem::store() {
    // Runs while the holder is still set, so an override of deactivate() can still reach it.
    deactivate();
    holder_.reset();
    deployed_ = false;
    set_visible(false);
}

void GameItem::deactivate() {
    active_ = false;
    if (engine::AudioPlayer3D* player = sound_.get()) player->stop();
}

void GameItem::restore() {
    deactivate();
    holder_.reset();
    deployed_ = false;
    set_global_position(home_position_);
    InventoryPickup::restore();   // available and shown
    hide_hint();
}

void GameItem::remove_own_record() {
    if (InventoryContract* inventory = owning_inventory()) inventory->remove_item(item_id());
}

// ------------------------------------------------------------------------------------------------
// Setting down

bool GameItem::place_in_world(engine::Node& actor) {
    auto* wolf = dynamic_cast<WolfBody*>(&actor);
    if (wolf) {
        // Only an inventory that forbids placement refuses here; a wolf without one may go on.
        const InventoryContract* inventory = wolf->companions().inventory();
        if (inventory && !inventory->world_placement_allowed()) return false;
    }
    auto* node = dynamic_cast<engine::Node3D*>(&actor);
    engine::World3D* space = world();
    if (!node || !space) return false;
    const engine::Vec3 facing = wolf ? wolf->item_facing() : node->global_transform().basis[2];
    // Taking the flattened unit axis keeps the distance at 1.2 m whatever the pitch. An actor at
    // the origin facing +z gets the spot (0, 0, 1.2), probed from y = 2 down to y = -5.
    const engine::Vec3 spot = node->global_position() + facing_basis(facing)[2] * PLACE_DISTANCE;
    // Keeps the ray from hitting the actor itself.
    engine::ExcludeList exclude{node};
    const auto hit = space->ext<engine::PhysicsWorld>().intersect_ray(
        spot + engine::Vec3(0.0f, PLACE_RAY_ABOVE, 0.0f), spot - engine::Vec3(0.0f, PLACE_RAY_BELOW, 0.0f), GROUND_LAYER,
        exclude);
    // A normal with y of 0.5 is a slope of 60 degrees, the steepest accepted. This is the last
    // refusal: nothing about the item has changed yet, so on false it stays in hand.
    if (!hit || hit->normal.y < MIN_GROUND_NORMAL_Y) return false;
    deactivate();
    holder_.reset();
    engine::Vec3 at = hit->point;
    // With its own pivot kept, the mesh was not raised at the start, so the origin is lifted
    // instead: a bottom at -0.3 puts it 0.3 above the hit point.
    if (preserve_source_pivot && visual_.get() && visual_->mesh()) at.y -= mesh_bottom();
    set_global_transform(engine::Transform(engine::Basis(1.0f), at));
    set_available(true);
    deployed_ = true;
    set_visible(true);
    hide_hint();
    remove_own_record();
    return true;
}

// Only an item set down after use, not since taken and not held, follows the ground; one lying at
// its home does not.
bool GameItem::follows_ground_support() const { return deployed_ && available() && !holder_; }

// ------------------------------------------------------------------------------------------------
// In hand

std::optional<engine::Transform> GameItem::base_hold_transform(engine::Node& actor) const {
    auto* holder = dynamic_cast<WolfBody*>(&actor);
    if (!holder) return std::nullopt;
    return engine::Transform(facing_basis(holder->item_facing()), holder->item_hand_position());
}

std::optional<engine::Transform> GameItem::hand_transform(engine::Node& actor) const {
    if (auto* wolf = dynamic_cast<WolfBody*>(&actor)) {
        if (std::optional<engine::Transform> joint = wolf->joint_world_transform(WOLF_HAND_JOINT)) {
            // Multiplying on the right applies the axis change in the joint's own space, before
            // the joint's rotation; the position is left alone.
            joint->basis = joint->basis * GameSpace::EXPORT_TO_WORLD;
            return joint;
        }
    }
    return base_hold_transform(actor);
}

// Differs from update_held_position() only in using the hand joint when there is one.
void GameItem::hold_in_paw() {
    engine::Node* actor = holder_.get();
    if (!actor) return;
    if (std::optional<engine::Transform> held = hand_transform(*actor)) set_global_transform(*held);
}

void GameItem::update_held_position() {
    engine::Node* actor = holder_.get();
    if (!actor) return;
    if (std::optional<engine::Transform> held = base_hold_transform(*actor)) set_global_transform(*held);
}

// ------------------------------------------------------------------------------------------------
// Physics step and sounds

void GameItem::physics_process(double delta) {
    // The search by name keeps the follower to one: it is added on the first step that needs it,
    // and later steps find it.
    if (listed(GROUND_FOLLOWING_CLASSES, class_id()) && follows_ground_support() &&
        !find_child(MovingSupport::NODE_NAME)) {
        add_child(std::make_unique<MovingSupport>());
    }
    // The item is moved to the hand before its class's step, so item_step() works from this step's
    // position.
    if (holder_) update_held_position();
    item_step(delta);
}

void GameItem::play_item_sound(const std::string& path, bool loop) { start_item_sound(path, loop, false); }

void GameItem::play_item_sound_replacing(const std::string& path, bool loop) { start_item_sound(path, loop, true); }

void GameItem::start_item_sound(const std::string& path, bool loop, bool replacing) {
    engine::AudioPlayer3D* player = sound_.get();
    // Every check, including the load below, comes before the player is stopped, so a missing or
    // unreadable file leaves the current sound playing.
    if (!player || path.empty() || !engine::ResourceFS::exists(path)) return;
    if (player->is_playing() && !replacing) return;
    std::shared_ptr<engine::AudioStream> stream = engine::AudioStream::load(path);
    if (!stream) return;
    if (loop) {
        // A copy of its own that loops forward over the whole sound.
        stream = stream->duplicate();
        stream->set_loop(true);
    }
    player->stop();
    player->set_stream(std::move(stream));
    player->play();
}

}  // namespace woolbane
