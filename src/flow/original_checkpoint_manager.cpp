/*
 * Decides when the wolf or the sheep outside has reached a checkpoint, and sets where they
 * respawn. entries_from() turns level records into entries of trigger boxes and destination boxes.
 * While the level is calm, each physics step finds the entries that hold the two, updates their
 * respawn positions and commits pickups and mailboxes. checkpoint_reached is emitted only when the
 * wolf's entry changes, after all this is done, so that a listener can take a snapshot. A restore
 * writes current_index and calls disable_before() itself, so an entry's place in the list must
 * stay fixed.
 */
#include "flow/original_checkpoint_manager.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "contracts/flock_contract.h"
#include "contracts/sheep_contract.h"
#include "engine/scene/node3d.h"
#include "engine/scene/node_cast.h"
#include "contracts/mailbox_contract.h"
#include "contracts/wolf_contract.h"
#include "contracts/wolf_level_flow.h"

namespace woolbane {

using nlohmann::json;

namespace {

std::optional<OriginalCheckpointManager::RawBox> first_raw_box(const json& record, const char* key) {
    // The conditional yields a value, not a reference into the record. Binding it to a const
    // reference keeps that copy alive until the function ends.
    const json& list = record.contains(key) ? record[key] : json();
    // Only the first box of the list is used. A missing or empty list, or a box without two
    // readable corners, gives no destination, and entry_at() then passes over the entry for that
    // role.
    if (!list.is_array() || list.empty() || !list[0].is_object()) return std::nullopt;
    const auto min = GameSpace::vector_from_json(list[0].value("min", json()));
    const auto max = GameSpace::vector_from_json(list[0].value("max", json()));
    if (!min || !max) return std::nullopt;
    return OriginalCheckpointManager::RawBox{*min, *max};
}

bool flag_on(const json& record, const char* key) {
    const json& value = record.contains(key) ? record[key] : json();
    return value.is_boolean() && value.get<bool>();
}

}  // namespace

// Adds one entry per record, even for a record with nothing usable in it, so index i stays the
// i-th record. Saved checkpoint indexes depend on this. Only trigger boxes that cannot be read are
// dropped.
std::vector<OriginalCheckpointManager::Entry> OriginalCheckpointManager::entries_from(const json& records) {
    std::vector<Entry> list;
    if (!records.is_array()) return list;
    list.reserve(records.size());
    for (const json& record : records) {
        Entry entry;
        if (record.contains("triggers") && record["triggers"].is_array())
            for (const json& box : record["triggers"])
                if (auto world = GameSpace::original_box(box)) entry.triggers.push_back(*world);
        // The destination boxes stay in raw coordinates, unlike the triggers, and are converted by
        // destination_point() when taken.
        entry.wolf = first_raw_box(record, "wolf");
        entry.sheep = first_raw_box(record, "sheep");
        entry.joint = flag_on(record, "joint");
        entry.disable_earlier = flag_on(record, "disable_earlier");
        const json& yaw = record.contains("yaw") ? record["yaw"] : json();
        entry.yaw = yaw.is_number() ? yaw.get<double>() : 0.0;
        list.push_back(std::move(entry));
    }
    return list;
}

OriginalCheckpointManager::OriginalCheckpointManager() : engine::Node(NODE_NAME) { set_physics_process(true); }

// The wolf as it stands when the level starts is the first checkpoint.
void OriginalCheckpointManager::on_ready() {
    engine::Node* root = parent();
    if (!root) return;
    // Player and flock are looked up once, so both must already be children of the parent when
    // this node becomes ready.
    player_ = root->find_child(PLAYER_NODE);
    flock_ = root->find_child(FlockContract::NODE_NAME);
    WolfContract* contract = wolf();
    WolfLevelFlow* flow = wolf_flow();
    const auto* body = dynamic_cast<const engine::Node3D*>(player_.get());
    if (!contract || !flow || !body) return;
    flow->set_checkpoint(body->global_position(), contract->skeleton_yaw(), flow->camera_pivot_rotation());
    // After a respawn the wolf has to wait the full quiet time again before it can take a
    // checkpoint.
    contract->respawned().connect(this, [this] { quiet_time = 0.0; });
}

WolfContract* OriginalCheckpointManager::wolf() const { return engine::node_cast<WolfContract>(player_.get()); }
WolfLevelFlow* OriginalCheckpointManager::wolf_flow() const { return engine::node_cast<WolfLevelFlow>(player_.get()); }
FlockContract* OriginalCheckpointManager::flock() const { return dynamic_cast<FlockContract*>(flock_.get()); }

// A level without a flock, or a flock without a guard, is never in a chase.
bool OriginalCheckpointManager::guard_chasing() const {
    const FlockContract* f = flock();
    return f && f->guard_chasing();
}

engine::Node* OriginalCheckpointManager::outside_sheep() const {
    const FlockContract* f = flock();
    return f ? f->outside_sheep_node() : nullptr;
}

bool OriginalCheckpointManager::wolf_busy(const WolfContract& w) const {
    return w.cinematic_controls_locked() || is_death_state(w.current_state()) || w.fade_remaining() > 0.0f;
}

// The first match in list order wins. For a point inside entries 1 and 3, where entry 1 has only a
// sheep box, the wolf gets 3 and the sheep 1. Any index returned has the destination box asked
// for, so callers may dereference it.
int OriginalCheckpointManager::entry_at(const engine::Vec3& point, Destination destination) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (!(destination == Destination::WOLF ? entry.wolf : entry.sheep)) continue;
        for (const GameSpace::WorldBox& box : entry.triggers)
            if (box.holds(point)) return int(i);
    }
    return -1;
}

engine::Vec3 OriginalCheckpointManager::destination_point(const RawBox& box) const {
    // Adds in double and rounds down, also below zero: -5 and 2 give -1.5 and so -2, where a plain
    // cast would give -1.
    const auto centre = [](float a, float b) { return float(std::floor((double(a) + double(b)) / 2.0)); };
    const engine::Vec3 raw(centre(box.min.x, box.max.x), centre(box.min.y, box.max.y), centre(box.min.z, box.max.z));
    const engine::Vec3 point = GameSpace::original_point(raw);
    const WolfLevelFlow* flow = wolf_flow();
    return flow ? flow->respawn_ground_position(point) : point;
}

void OriginalCheckpointManager::disable_before(int index) {
    // Clears the triggers but keeps the entries, so the indexes stay valid. Index 2 disables 0 and
    // 1 and leaves 2 itself active; 0 or -1 disables nothing.
    for (int i = 0; i < index && i < int(entries.size()); ++i) entries[size_t(i)].triggers.clear();
}

void OriginalCheckpointManager::physics_process(double delta) {
    // 1. and 2. The level's calm: no chase or catch by the guard.
    if (guard_chasing()) {
        // A chase resets the time and does not merely pause it, so the whole quiet time has to
        // pass after it ends.
        quiet_time = 0.0;
        return;
    }
    // Time also counts while the wolf is busy, so a checkpoint can be taken in the first step in
    // which it is free again.
    quiet_time += delta;
    // 3.
    WolfContract* w = wolf();
    const auto* body = dynamic_cast<const engine::Node3D*>(player_.get());
    if (quiet_time < QUIET_SECONDS || !w || !body || wolf_busy(*w)) return;
    // 4.
    const int wolf_entry = entry_at(body->global_position(), Destination::WOLF);
    engine::Node* sheep_node = outside_sheep();
    auto* sheep = dynamic_cast<SheepContract*>(sheep_node);
    // Tests the sheep's goal position and not its node's. Without a sheep outside the result is
    // -1.
    const int sheep_entry = sheep ? entry_at(sheep->goal_position(), Destination::SHEEP) : -1;
    // 5. and 6. A joint entry holds the wolf and the sheep together.
    const bool wolf_takes =
        wolf_entry >= 0 && (wolf_entry == sheep_entry || !entries[size_t(wolf_entry)].joint);
    // With the wolf in joint entry 2 and the sheep in none, neither takes it; with both in 2, both
    // do. An entry that is not joint serves either one alone.
    const bool sheep_takes =
        sheep_entry >= 0 && (sheep_entry == wolf_entry || !entries[size_t(sheep_entry)].joint);
    if (wolf_takes) take_wolf_entry(wolf_entry);
    // Taking the wolf's entry may just have cleared the triggers of this one, but its sheep box is
    // untouched, so the index found earlier still holds.
    if (sheep_takes) sheep->set_respawn_position(destination_point(*entries[size_t(sheep_entry)].sheep));
    // 7.
    if (wolf_takes && wolf_entry != current_index) {
        // Set before the signal, so that listeners read the new index. Going back from entry 3 to
        // an entry 1 that is still enabled also counts as a change.
        current_index = wolf_entry;
        checkpoint_reached.emit(wolf_entry);
    }
}

// Taken on every step in which the wolf stands in the entry: the pickups and the mailboxes commit
// each time.
void OriginalCheckpointManager::take_wolf_entry(int index) {
    const Entry& entry = entries[size_t(index)];
    WolfLevelFlow* flow = wolf_flow();
    const float facing = GameSpace::yaw_from_units(entry.yaw);
    if (flow) {
        // The camera's yaw is half a turn from the wolf's: a facing of 0 gives PI.
        flow->set_checkpoint(destination_point(*entry.wolf), facing, engine::Vec3(0.0f, facing + engine::PI, 0.0f));
        flow->commit_inventory_at_checkpoint();
    }
    // Does not depend on `flow`: mailboxes among the parent's direct children commit even if the
    // wolf's level flow is missing.
    if (engine::Node* root = parent())
        for (const auto& child : root->children())
            if (auto* mailbox = engine::node_cast<MailboxContract>(child.get())) mailbox->commit();
    if (entry.disable_earlier) disable_before(index);
}

}  // namespace woolbane
