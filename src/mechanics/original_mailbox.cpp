// The mailbox: who may strike it, the delivery of its boxes, the letter clip and camera, and what
// checkpoints, respawns and snapshots do with it.
#include "mechanics/original_mailbox.h"

#include <algorithm>
#include <cmath>

#include "contracts/game_item_contract.h"
#include "contracts/inventory_contract.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"
#include "data/game_space.h"
#include "data/original_resource.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/format_checked.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world3d.h"
#include "mechanics/original_delivery_box.h"
#include "mechanics/original_pushable_rock.h"
#include "models/clip_cue_tracker.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

using nlohmann::json;

namespace {

// Float slack of the reach test, so that a wolf exactly at the edge of the reach counts as in it.
constexpr float REACH_TOLERANCE = 1e-4f;

engine::Camera* current_camera(const engine::Node& node) {
    engine::World3D* world = node.world();
    auto* scene = world ? world->find_ext<engine::RenderScene>() : nullptr;
    return scene ? scene->current_camera() : nullptr;
}

engine::PhysicsWorld* physics_of(const engine::Node& node) {
    engine::World3D* world = node.world();
    return world ? world->find_ext<engine::PhysicsWorld>() : nullptr;
}

GameItemContract* game_item(const engine::WeakRef<engine::Node>& ref) { return dynamic_cast<GameItemContract*>(ref.get()); }

}  // namespace

OriginalMailbox::OriginalMailbox() { set_name("Mailbox"); }

OriginalCinematicActor* OriginalMailbox::model() const { return dynamic_cast<OriginalCinematicActor*>(model_.get()); }
engine::Node3D* OriginalMailbox::visual() const { return dynamic_cast<engine::Node3D*>(model_.get()); }

engine::Node* OriginalMailbox::wolf_node() const {
    if (engine::Node* root = parent())
        if (engine::Node* player = root->find_child(PLAYER_NODE)) return player;
    engine::SceneTree* t = tree();
    return t ? t->first_in_group("player") : nullptr;
}

std::optional<int64_t> OriginalMailbox::rock_resource() const {
    if (!definition.contains("rock_resource")) return std::nullopt;
    const auto id = engine::JsonAccess::as_int(definition["rock_resource"]);
    if (!id || *id < 0) return std::nullopt;
    return id;
}

std::vector<OriginalDeliveryBox*> OriginalMailbox::live_boxes() const {
    std::vector<OriginalDeliveryBox*> out;
    for (const auto& ref : boxes)
        if (auto* box = dynamic_cast<OriginalDeliveryBox*>(ref.get()); box && !box->is_queued_for_deletion()) out.push_back(box);
    return out;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] entering

void OriginalMailbox::on_enter_tree() {
    if (entered_) return;
    entered_ = true;
    // 1.
    add_to_group(WorldInteractableContract::GROUP);
    read_placed_boxes();
    if (definition.contains("directory") && definition["directory"].is_string()) {
        if (auto made = OriginalCinematicActor::instantiate_model(definition["directory"].get<std::string>() + "/worn")) {
            made->set_name(MODEL_NAME);
            model_ = engine::WeakRef<engine::Node>(add_child(std::move(made)));
        }
    }
    loop_stand();
    // 2. The items wait, hidden, where they were placed.
    for (const auto& ref : items) {
        auto* item = game_item(ref);
        auto* placed = dynamic_cast<engine::Node3D*>(ref.get());
        spawn_positions.push_back(placed ? placed->global_position() : global_position());
        if (!item) continue;
        item->set_available(false);
        item->item_node().set_visible(false);
    }
    // 3. and 4.
    snap_to_ground();
    build_collision();
    // 5.
    camera_ = engine::WeakRef<engine::Camera>(add_new_child<engine::Camera>(CAMERA_NAME));
}

// The record's placed boxes, each belonging to the item of its index; entries past the items have no
// item to carry and are left out.
void OriginalMailbox::read_placed_boxes() {
    placed_boxes_.clear();
    if (!definition.contains("placed_boxes") || !definition["placed_boxes"].is_array()) return;
    const json& list = definition["placed_boxes"];
    for (size_t i = 0; i < list.size() && i < items.size(); ++i) placed_boxes_.push_back(list[i]);
    if (list.size() > items.size())
        engine::Log::warning("Mailbox " + name() + ": " + (source.empty() ? std::string("its record") : source) +
                             ": bad field placed_boxes: " + std::to_string(list.size()) + " entries for " +
                             std::to_string(items.size()) + " items; the extra entries are ignored");
}

void OriginalMailbox::snap_to_ground() {
    engine::PhysicsWorld* physics = physics_of(*this);
    if (!physics) return;
    engine::ExcludeList exclude;
    if (engine::Node* wolf = wolf_node()) exclude.push_back(wolf);
    const engine::Vec3 p = global_position();
    if (auto hit = physics->intersect_ray(p + engine::Vec3(0, SNAP_ABOVE, 0), p - engine::Vec3(0, SNAP_BELOW, 0),
                                          engine::ALL_LAYERS, exclude))
        set_global_position({p.x, hit->point.y, p.z});
}

void OriginalMailbox::build_collision() {
    if (!definition.contains("boxes") || !definition["boxes"].is_array()) return;
    const json& list = definition["boxes"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const auto flags = entry.is_object() && entry.contains("flags") ? engine::JsonAccess::as_int(entry["flags"]) : int64_t(0);
        const auto box = GameSpace::original_box(entry);
        if (!flags || !box) {
            engine::Log::warning("Mailbox " + name() + ": " + (source.empty() ? std::string("its record") : source) +
                                 ": bad field boxes[" + std::to_string(i) + "]; that box is left out");
            continue;
        }
        if ((*flags & IGNORED_BOX_FLAG) != 0 || !box->has_volume()) continue;
        collision_boxes_.emplace_back(box->lower, box->upper);
        auto* body = add_new_child<engine::StaticBody>("MailboxCollision");
        body->add_shape(engine::Shape::box(box->size() * 0.5f));
        body->set_position((box->lower + box->upper) * 0.5f);
    }
}

void OriginalMailbox::loop_stand() {
    if (OriginalCinematicActor* m = model()) m->idle(STAND_CLIP);
}

// ------------------------------------------------------------------------------------------------
// [SECTION] the wolf

bool OriginalMailbox::has_pending_delivery(WolfBody& wolf) const {
    if (items.empty()) return true;
    InventoryContract* inventory = wolf.companions().inventory();
    for (const auto& ref : items) {
        const GameItemContract* item = game_item(ref);
        if (item && (!inventory || !inventory->has_item(item->item_id()))) return true;
    }
    return false;
}

bool OriginalMailbox::can_interact(WolfBody& wolf) {
    // 1. and 2.
    if (opened || !wolf.can_use_item() || !wolf.body().is_on_floor()) return false;
    if (!has_pending_delivery(wolf)) return false;
    // 3. Not with its back to the mailbox.
    const engine::Vec3 at = wolf.body().global_position();
    engine::Vec3 to = global_position() - at;
    to.y = 0.0f;
    if (glm::length(to) > MIN_APPROACH) {
        engine::Vec3 facing = wolf.item_facing();
        facing.y = 0.0f;
        if (glm::dot(glm::normalize(to), facing) < 0.0f) return false;
    }
    // 4. Beside one of its boxes.
    const engine::Vec3 p = global_transform().xform_inv(at);
    for (const auto& [lo, hi] : collision_boxes_) {
        const float x = std::max(std::max(lo.x - p.x, p.x - hi.x) - SIDE_MARGIN, 0.0f);
        const float z = std::max(std::max(lo.z - p.z, p.z - hi.z) - SIDE_MARGIN, 0.0f);
        if (std::sqrt(x * x + z * z) <= REACH + REACH_TOLERANCE && p.y <= hi.y && p.y + WOLF_HEIGHT >= lo.y) return true;
    }
    return false;
}

bool OriginalMailbox::interact(WolfBody& wolf) {
    if (!can_interact(wolf)) return false;
    WolfActions* actions = wolf.companions().item_actions();
    if (!actions) return false;
    engine::WeakRef<engine::Node> self(this);
    engine::WeakRef<engine::Node> actor(dynamic_cast<engine::Node*>(&wolf));
    auto mailbox = [self] { return dynamic_cast<OriginalMailbox*>(self.get()); };
    auto stages = std::make_shared<ActionStages>();
    ActionStage hit;
    hit.clip = WOLF_HIT_CLIP;
    const engine::Vec3 here = global_position();
    hit.enter = [actions, here] { actions->face(here); };
    hit.exit = [mailbox, actor] {
        if (OriginalMailbox* m = mailbox()) m->deliver(dynamic_cast<WolfBody*>(actor.get()));
    };
    stages->push_back(std::move(hit));
    ActionStage end;
    end.clip = WOLF_END_CLIP;
    stages->push_back(std::move(end));
    ActionStage wait;
    wait.clip = WOLF_WAIT_CLIP;
    wait.duration = double(delivery_wait_seconds());
    wait.exit = [mailbox] {
        if (OriginalMailbox* m = mailbox()) m->release_camera();
    };
    stages->push_back(std::move(wait));
    return actions->begin(stages, [mailbox] {
        if (OriginalMailbox* m = mailbox()) m->release_camera();
    });
}

float OriginalMailbox::delivery_wait_seconds() const {
    float base = 0.0f;
    if (definition.contains("props") && definition["props"].is_object() && definition["props"].contains(WAIT_PROP) &&
        definition["props"][WAIT_PROP].is_number())
        base = definition["props"][WAIT_PROP].get<float>() * 0.001f;
    float wait = std::max(0.0f, base - WAIT_OFFSET);
    engine::PhysicsWorld* physics = physics_of(*this);
    if (!physics) return wait;
    engine::ExcludeList exclude;
    if (engine::Node* wolf = wolf_node()) exclude.push_back(wolf);
    for (const engine::Vec3& p : spawn_positions) {
        if (auto hit = physics->intersect_ray(p, p - engine::Vec3(0, WAIT_RAY, 0), WORLD_LAYER, exclude))
            wait = std::max(wait, (p.y - hit->point.y) / BOX_FALL_SPEED + FALL_ALLOWANCE);
    }
    return wait;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] delivery

void OriginalMailbox::deliver(WolfBody* wolf) {
    // 1.
    if (opened || (wolf && !has_pending_delivery(*wolf))) return;
    // 2.
    opened = true;
    if (OriginalCinematicActor* m = model()) m->idle_clip.clear();
    animation_time = 0.0;
    previous_time = FRESH_CUE_TIME;
    // 3.
    play_sound(DELIVERY_SOUND, DELIVERY_PITCH);
    // 4. The fixed shot of the drop.
    previous_camera_ = engine::WeakRef<engine::Camera>(current_camera(*this));
    if (definition.contains("camera") && definition["camera"].is_object()) {
        const json& shot = definition["camera"];
        const auto eye = shot.contains("eye") ? GameSpace::vector_from_json(shot["eye"]) : std::nullopt;
        const auto turn = shot.contains("rotation") ? GameSpace::vector_from_json(shot["rotation"]) : std::nullopt;
        const bool focal = shot.contains("focal") && shot["focal"].is_number() && shot["focal"].get<float>() > 0.0f;
        if (engine::Camera* c = camera_.get(); c && eye && turn && focal) {
            const engine::Vec3 euler(-GameSpace::angle_from_units(turn->x), GameSpace::angle_from_units(turn->y),
                                     -GameSpace::angle_from_units(turn->z));
            c->set_global_transform(engine::Transform(engine::math::basis_from_euler(euler), GameSpace::original_point(*eye)));
            c->set_fov(GameSpace::fov_from_focal(shot["focal"].get<float>()));
            c->make_current();
        }
    }
    // 5. A box for every item the wolf does not own.
    InventoryContract* inventory = wolf ? wolf->companions().inventory() : nullptr;
    engine::Node* wolf_body = wolf ? &wolf->body() : nullptr;
    const bool held = rock_resource().has_value();
    for (size_t i = 0; i < items.size(); ++i) {
        const GameItemContract* item = game_item(items[i]);
        if (!item || i >= spawn_positions.size() || (inventory && inventory->has_item(item->item_id()))) continue;
        const bool placed = i < placed_boxes_.size();
        std::optional<int64_t> resource;
        if (placed && placed_boxes_[i].is_object() && placed_boxes_[i].contains("res"))
            resource = engine::JsonAccess::as_int(placed_boxes_[i]["res"]);
        OriginalDeliveryBox* box = make_box(i, placed ? placed_boxes_[i] : box_definition, resource, held, spawn_positions[i]);
        if (box && wolf_body) box->add_collision_exception_with(wolf_body);
    }
    // 6.
    if (held) set_rock_delivered(true);
    // 7.
    delivered.emit();
}

OriginalDeliveryBox* OriginalMailbox::make_box(size_t item, const json& box_record, std::optional<int64_t> resource, bool held,
                                               const engine::Vec3& at) {
    engine::Node* root = parent();
    if (!root || item >= items.size()) return nullptr;
    auto made = std::make_unique<OriginalDeliveryBox>();
    made->item = items[item];
    made->definition = box_record;
    made->sounds = sounds;
    made->source = source;
    made->held_for_rock = held;
    made->drop_point = item < spawn_positions.size() ? spawn_positions[item] : at;
    if (resource) {
        made->set_meta("original_resource", *resource);
        made->set_name(engine::format_checked(BOX_NAME_PATTERN, *resource));
    }
    auto* box = static_cast<OriginalDeliveryBox*>(root->add_child(std::move(made)));
    box->set_global_position(at);
    boxes.emplace_back(box);
    return box;
}

void OriginalMailbox::remove_boxes() {
    // A removed box gives up its name at once, so that boxes made again this frame keep theirs.
    static int removed = 0;
    for (OriginalDeliveryBox* box : live_boxes()) {
        box->set_name(REMOVED_BOX_NAME + std::to_string(++removed));
        box->queue_free();
    }
    boxes.clear();
}

void OriginalMailbox::release_camera() {
    engine::Camera* mine = camera_.get();
    if (mine && mine->is_current()) {
        engine::Camera* back = previous_camera_.get();
        // The camera of before has gone: the wolf's own rather than a view stuck on the drop.
        if (!back)
            if (auto* wolf = dynamic_cast<WolfBody*>(wolf_node())) back = wolf->follow_camera();
        if (back) back->make_current();
    }
    previous_camera_ = {};
}

void OriginalMailbox::set_rock_delivered(bool delivered_state) {
    engine::SceneTree* t = tree();
    if (!t) return;
    const int64_t wanted = rock_resource().value_or(-1);
    for (engine::Node* member : t->group_members(SeesawRider::ROCKS_GROUP)) {
        auto* rock = dynamic_cast<OriginalPushableRock*>(member);
        if (rock && OriginalResource::of(*member) == wanted) rock->box_delivered = delivered_state;
    }
}

void OriginalMailbox::play_sound(int id, float pitch) {
    const std::string path = PropSoundTable::find(sounds, id);
    if (path.empty() || !engine::ResourceFS::exists(path)) return;   // no sound for it
    static int played = 0;   // each player a name of its own while several sound at once
    auto* player = add_new_child<engine::AudioPlayer3D>("MailboxSound" + std::to_string(++played));
    player->set_max_distance(SOUND_MAX_DISTANCE);
    player->set_pitch_scale(pitch);
    player->set_stream_path(path);
    player->finished.connect(player, [player] { player->queue_free(); });
    player->play();
}

void OriginalMailbox::process(double delta) {
    if (!opened) return;
    animation_time += delta;
    OriginalCinematicActor* m = model();
    if (m) m->sample_animation(LETTER_CLIP, animation_time, false);
    if (const RigClip* clip = m ? m->rig().clip(LETTER_CLIP) : nullptr)
        for (int id : ClipCueTracker::fired(clip->sound_cues, previous_time, animation_time, clip->duration, false))
            play_sound(id, 1.0f);
    previous_time = animation_time;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] checkpoints

void OriginalMailbox::commit() {
    if (opened) committed = true;
}

void OriginalMailbox::rollback() {
    // 1. and 2.
    if (!opened || committed) return;
    for (OriginalDeliveryBox* box : live_boxes())
        if (box->movie_active) return;
    // 3. to 5.
    release_camera();
    remove_boxes();
    set_rock_delivered(false);
    // 6. The items wait hidden again (one the wolf still holds is left to it).
    for (const auto& ref : items) {
        GameItemContract* item = game_item(ref);
        if (!item) continue;
        if (InventoryContract* owner = item->owning_inventory(); owner && owner->has_item(item->item_id())) continue;
        item->store();
        item->set_available(false);
    }
    // 7.
    opened = false;
    animation_time = 0.0;
    previous_time = FRESH_CUE_TIME;
    loop_stand();
}

void OriginalMailbox::restore_containers(const std::vector<MailboxContainer>& records) {
    remove_boxes();
    bool unindexed = false;
    for (const MailboxContainer& record : records) {
        std::vector<OriginalDeliveryBox*> made;
        if (record.resource == MailboxContainer::SHARED_RESOURCE) {
            // A box of the shared definition comes back by the index of its item.
            if (!record.item_index || size_t(*record.item_index) >= items.size()) {
                unindexed = true;
                continue;
            }
            made.push_back(make_box(size_t(*record.item_index), box_definition, std::nullopt, record.held, record.position));
        } else {
            for (size_t i = 0; i < placed_boxes_.size(); ++i) {
                const json& placed = placed_boxes_[i];
                if (placed.is_object() && placed.contains("res") && engine::JsonAccess::as_int(placed["res"]) == record.resource)
                    made.push_back(make_box(i, placed, record.resource, record.held, record.position));
            }
        }
        for (OriginalDeliveryBox* box : made)
            if (box) box->set_state(record.state);
    }
    if (unindexed)
        engine::Log::warning("Mailbox " + name() +
                             ": a saved box of the shared box definition has no valid item_index; it is not rebuilt");
}

std::vector<MailboxContainer> OriginalMailbox::containers() const {
    std::vector<MailboxContainer> out;
    for (OriginalDeliveryBox* box : live_boxes()) {
        MailboxContainer record;
        record.resource = OriginalResource::of(*box).value_or(MailboxContainer::SHARED_RESOURCE);
        record.position = box->global_position();
        record.state = box->state();
        record.held = box->held_for_rock;
        if (record.resource == MailboxContainer::SHARED_RESOURCE) {
            const auto it = std::find(items.begin(), items.end(), box->item);
            if (it != items.end()) record.item_index = int(it - items.begin());
        }
        out.push_back(std::move(record));
    }
    return out;
}

std::optional<int64_t> OriginalMailbox::definition_resource() const {
    return definition.contains("res") ? engine::JsonAccess::as_int(definition["res"]) : std::nullopt;
}

json OriginalMailbox::saved_containers() const {
    json list = json::array();
    for (const MailboxContainer& record : containers()) list.push_back(record.to_json());
    return list;
}

// A snapshot's mailbox: its flags, its boxes, and an opened one posed with the letter fully out.
void OriginalMailbox::restore_saved_state(bool was_opened, bool was_committed, const json& records) {
    opened = was_opened;
    committed = was_committed;
    std::vector<MailboxContainer> boxes_saved;
    if (records.is_array())
        for (const json& record : records)
            if (auto box = MailboxContainer::from_json(record)) boxes_saved.push_back(std::move(*box));
    restore_containers(boxes_saved);
    OriginalCinematicActor* m = model();
    if (!opened) {
        // Closed again (an earlier save after a delivery): back on its standing loop.
        animation_time = 0.0;
        previous_time = FRESH_CUE_TIME;
        loop_stand();
        return;
    }
    const RigClip* clip = m ? m->rig().clip(LETTER_CLIP) : nullptr;
    animation_time = clip ? clip->duration : 0.0;
    previous_time = animation_time;
    if (m) {
        m->idle_clip.clear();
        m->sample_animation(LETTER_CLIP, animation_time, false);
    }
}

}  // namespace woolbane
