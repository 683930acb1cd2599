// The level snapshot: what a checkpoint, a saved slot and the win's autosave keep of a level, and the
// restore that puts every listed object back.
#include "flow/imported_checkpoint_save.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "contracts/breakable_rocks_checkpoint.h"
#include "contracts/checkpoint_controller.h"
#include "contracts/falling_gate_checkpoint.h"
#include "contracts/game_item_contract.h"
#include "contracts/inventory_contract.h"
#include "contracts/item_checkpoint.h"
#include "contracts/level_director_contract.h"
#include "contracts/level_movie.h"
#include "contracts/level_root.h"
#include "contracts/mailbox_checkpoint.h"
#include "contracts/mobile_platform_checkpoint.h"
#include "contracts/pig_lessons_checkpoint.h"
#include "contracts/pushable_rock_checkpoint.h"
#include "contracts/raft_checkpoint.h"
#include "contracts/sheep_checkpoint.h"
#include "contracts/sheep_contract.h"
#include "contracts/time_keeper_checkpoint.h"
#include "contracts/weighted_platform_checkpoint.h"
#include "contracts/wolf_body.h"
#include "contracts/world_item_contract.h"
#include "data/json_checks.h"
#include "data/original_resource.h"
#include "engine/core/log.h"
#include "engine/core/variant.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "flow/original_checkpoint_manager.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "save/save_record_rules.h"

namespace woolbane {

using nlohmann::json;

namespace {

// A function-local static gives member() something that outlives the call to refer to. An empty
// object is no boolean, string, number or list, so the typed readers below fall back to their
// defaults on it.
const json& empty_map() {
    static const json empty = json::object();
    return empty;
}

const json& empty_list() {
    static const json empty = json::array();
    return empty;
}

// Returns a reference into `map`, or the shared empty object when `map` is no object or lacks the
// key. Lookups can therefore be chained without null checks, but `map` must outlive the result.
const json& member(const json& map, const char* key) {
    if (!map.is_object()) return empty_map();
    const auto it = map.find(key);
    return it == map.end() ? empty_map() : *it;
}

// A list member; absent or not a list: empty.
const json& list_member(const json& map, const char* key) {
    const json& value = member(map, key);
    return value.is_array() ? value : empty_list();
}

// A map member; absent or not a map: empty.
const json& map_member(const json& map, const char* key) {
    const json& value = member(map, key);
    return value.is_object() ? value : empty_map();
}

// Only a JSON true counts. A missing key, a null, the number 1 or the text "true" all read as
// false.
bool flag(const json& map, const char* key) {
    const json& value = member(map, key);
    return value.is_boolean() && value.get<bool>();
}

// The bounds are those of int32_t although the result is 64 bits wide. It is an optional so that
// callers can tell "no usable number" from a real value such as 0 or -1.
std::optional<int64_t> whole(const json& value) {
    return JsonChecks::whole_number(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// The child's `original_resource` metadata as a whole number.
json resource_value(std::optional<int64_t> resource) { return resource ? json(*resource) : json(-1); }

// Every entry of `list` whose `resource` equals `resource`.
template <typename Apply>
void each_entry_of(const json& list, std::optional<int64_t> resource, Apply&& apply) {
    // An empty optional equals another empty optional, so without this return a child with no
    // resource would match entries whose own resource is unreadable. It also keeps the -1 that
    // resource_value() writes for such a child from being applied to it.
    if (!resource) return;
    // The walk does not stop at the first match. With two entries for one resource both are
    // applied in list order, and the later one has the last word.
    for (const json& entry : list)
        if (entry.is_object() && whole(member(entry, "resource")) == resource) apply(entry);
}

engine::Vec3 vector_of(const json& map, const char* key) { return SaveFiles::to_vector(member(map, key)); }

json inventory_entry(const InventoryRecord& record) {
    // nlohmann builds an object from a brace list when all its elements are pairs that start with
    // a string. The keys must stay in step with those inventory_record() reads.
    return {{"id", record.id}, {"class_id", record.class_id}, {"label", record.label}, {"icon", record.icon},
            {"kept", record.kept}};
}

// The reverse of inventory_entry(). Fields of the wrong type do not reject the entry: the id
// becomes empty, while label and icon keep what a new InventoryRecord holds.
InventoryRecord inventory_record(const json& entry) {
    InventoryRecord record;
    record.id = member(entry, "id").is_string() ? member(entry, "id").get<std::string>() : std::string();
    // Accepts 0 up to and including NO_CLASS. Whatever the check refuses, such as -1 or a text,
    // becomes NO_CLASS.
    record.class_id = int(JsonChecks::whole_number(member(entry, "class_id"), 0, InventoryRecord::NO_CLASS)
                              .value_or(InventoryRecord::NO_CLASS));
    if (member(entry, "label").is_string()) record.label = member(entry, "label").get<std::string>();
    if (member(entry, "icon").is_string()) record.icon = member(entry, "icon").get<std::string>();
    record.kept = flag(entry, "kept");
    return record;
}

// Ends every playing movie of the director as skipped; a skip that starts the next movie of a chain
// is skipped in turn.
void skip_playing_movies(const LevelDirectorContract& director) {
    // If ending A starts B, and B stood before A in the map, this round has already passed B and
    // the next one catches it. The first round that finds nothing playing ends the work, and the
    // round limit stops movies that keep starting one another.
    for (int round = 0; round < ImportedCheckpointSave::MOVIE_SKIP_ROUNDS; ++round) {
        bool skipped = false;
        for (const auto& [id, node] : director.movies()) {
            auto* movie = dynamic_cast<LevelMovie*>(node);
            if (movie && movie->is_playing()) {
                movie->end_as_skipped();
                skipped = true;
            }
        }
        if (!skipped) return;
    }
}

}  // namespace

ImportedCheckpointSave::ImportedCheckpointSave() : engine::Node(NODE_NAME) {}

// ------------------------------------------------------------------------------------------------
// [SECTION] lifecycle

void ImportedCheckpointSave::on_ready() {
    engine::Node* root = parent();
    // Held as a weak reference. The helpers fetch it anew and test it for null, so they do nothing
    // once the level is gone.
    level_ = root;
    // With a parent that is no LevelRoot, or one with an empty id, `level_id` keeps the value it
    // had. It decides which records this level accepts, so it has to be settled before
    // initialize() runs.
    if (const auto* level = dynamic_cast<const LevelRoot*>(root); level && !level->level_id().empty())
        level_id = level->level_id();
    if (OriginalCheckpointManager* manager = checkpoints())
        manager->checkpoint_reached.connect(this, [this](int) {
            // A checkpoint signalled in the middle of a restore is ignored. A capture queued then
            // would later replace the snapshot that restore_checkpoint() sets from its record.
            if (!restoring_) queue_capture();
        });
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { initialize(); });
}

// Several requests before the deferred call runs end in one capture. Deferring also lets the
// physics step that signalled the checkpoint finish first, so the snapshot is not taken from
// inside the signal.
void ImportedCheckpointSave::queue_capture() {
    engine::SceneTree* t = tree();
    if (!t || capture_queued_) return;
    capture_queued_ = true;
    t->call_deferred(this, [this] {
        // Cleared before the capture, so that a request made while it runs queues a new one
        // instead of being dropped.
        capture_queued_ = false;
        capture_checkpoint();
    });
}

void ImportedCheckpointSave::initialize() {
    json& pending = SaveFiles::pending;
    // A restart request is used up here without a restore, and the level then gets a fresh start
    // snapshot below. A valid record of another level matches neither branch and stays in
    // `pending`.
    if (pending.is_object() && flag(pending, "restart")) {
        pending = json::object();
    } else if (SaveFiles::valid(pending) && pending.at("level") == level_id) {
        // The record is moved into a local and `pending` is emptied before the restore, so it is
        // applied at most once. Passing `pending` itself would hand restore_checkpoint() a
        // reference to a value that has just been cleared.
        const json record = std::move(pending);
        pending = json::object();
        // The result can be ignored: a successful restore fills `snapshot_`, and a refused one
        // leaves it empty, so the start capture below still takes place.
        restore_checkpoint(record);
    }
    // Every level has a snapshot of its start from its first frame on.
    if (snapshot_.empty()) capture_checkpoint();
}

// ------------------------------------------------------------------------------------------------
// [SECTION] capture

void ImportedCheckpointSave::capture_checkpoint() {
    const OriginalCheckpointManager* manager = checkpoints();
    const WolfBody* w = wolf();
    // The wolf's part is its saved checkpoint, not the spot where it stands at this moment.
    // Without a manager the index is -1, which restore_checkpoint() reads as "no checkpoint
    // entry"; without a wolf the vectors and the facing are zero.
    json checkpoint = {
        {"index", manager ? manager->current_index : -1},
        {"position", SaveFiles::vector(w ? w->saved_checkpoint_position() : engine::Vec3(0.0f))},
        {"facing", w ? double(w->saved_checkpoint_facing()) : 0.0},
        {"camera", SaveFiles::vector(w ? w->saved_checkpoint_camera() : engine::Vec3(0.0f))},
    };
    // The whole record is replaced, so nothing of an earlier snapshot is carried over. `level` and
    // the key names are what restore_checkpoint() later tests and reads.
    snapshot_ = {{"version", RECORD_VERSION},
                 {"level", level_id},
                 {"checkpoint", std::move(checkpoint)},
                 {"inventory", capture_inventory()},
                 {"world", capture_world()},
                 {"lessons", capture_lessons()}};
}

json ImportedCheckpointSave::capture_inventory() const {
    // Starts as an array so that a missing inventory is saved as an empty list and not as null.
    // Records that are not marked as kept are left out and so do not come back on a restore.
    json list = json::array();
    if (const InventoryContract* inv = inventory())
        for (const InventoryRecord& record : inv->records())
            if (record.kept) list.push_back(inventory_entry(record));
    return list;
}

// Walks the direct children of the level only; an object nested deeper is not listed.
// restore_world() makes the same walk with the same type and group tests, so a change to a test
// here needs its twin there.
json ImportedCheckpointSave::capture_world() const {
    json items = json::array(), sheep = json::array(), mailboxes = json::array(), rocks = json::array(),
         pushables = json::array(), weighted = json::array(), gates = json::array(), rafts = json::array(),
         platforms = json::array(), controllers = json::object();
    const engine::Node* level = level_.get();
    if (level) {
        for (const auto& owned : level->children()) {
            engine::Node* child = owned.get();
            const auto resource = OriginalResource::of(*child);
            const auto* body = dynamic_cast<const engine::Node3D*>(child);
            // 1. to 9.: each test on its own; one child may join several lists.
            if (const auto* p = dynamic_cast<const MobilePlatformCheckpoint*>(child);
                p && child->is_in_group(MobilePlatformCheckpoint::LIST_GROUP))
                platforms.push_back({{"resource", resource_value(resource)}, {"distance", p->distance_along_path()}});
            // A raft needs no group, but it must be a Node3D, since its position is all that is
            // saved of it.
            if (dynamic_cast<const RaftCheckpoint*>(child) && body)
                rafts.push_back({{"resource", resource_value(resource)}, {"position", SaveFiles::vector(body->global_position())}});
            if (const auto* g = dynamic_cast<const FallingGateCheckpoint*>(child);
                g && child->is_in_group(FallingGateCheckpoint::LIST_GROUP))
                gates.push_back({{"resource", resource_value(resource)}, {"opened", g->gate_opened()}, {"latched", g->gate_latched()}});
            if (auto* item = dynamic_cast<GameItemContract*>(child)) {
                // Both casts may give null. An item without ItemCheckpoint is saved as neither
                // active nor respawning, and one without WorldItemContract gets its present
                // position as its home.
                const auto* state = dynamic_cast<const ItemCheckpoint*>(child);
                const auto* placed = dynamic_cast<const WorldItemContract*>(child);
                json entry = {{"id", item->item_id()},
                              {"position", SaveFiles::vector(item->item_node().global_position())},
                              {"home", SaveFiles::vector(placed ? placed->home_position() : item->item_node().global_position())},
                              {"available", item->available()},
                              {"deployed", item->deployed()},
                              {"active", state && state->is_active()},
                              {"respawning", state && state->respawning()}};
                json band;
                // The "elastic" key is written only if the item reports a band state. For an entry
                // without it restore_bands() passes an empty object.
                if (state && state->band_state(band)) entry["elastic"] = std::move(band);
                items.push_back(std::move(entry));
            }
            if (const auto* rock = dynamic_cast<const PushableRockCheckpoint*>(child);
                rock && body && child->is_in_group(PushableRockCheckpoint::LIST_GROUP))
                pushables.push_back({{"resource", resource_value(resource)},
                                     {"position", SaveFiles::vector(body->global_position())},
                                     {"box_delivered", rock->delivered_box()}});
            if (const auto* w = dynamic_cast<const WeightedPlatformCheckpoint*>(child);
                w && child->is_in_group(WeightedPlatformCheckpoint::LIST_GROUP))
                weighted.push_back({{"resource", resource_value(resource)}, {"height", w->height()}});
            // Saves the place the sheep resets to, not where it is now. The restore sets this as
            // the respawn position and then sends the sheep home.
            if (const auto* s = dynamic_cast<const SheepCheckpoint*>(child))
                sheep.push_back({{"resource", resource_value(resource)}, {"position", SaveFiles::vector(s->reset_position())}});
            // Rocks and mailboxes are keyed by the resource of their definition, not by the
            // child's own metadata as the other resource lists are. restore_world() must look them
            // up by the same key.
            if (const auto* r = dynamic_cast<const BreakableRocksCheckpoint*>(child))
                rocks.push_back({{"resource", resource_value(r->definition_resource())}, {"broken", r->broken()}});
            if (const auto* m = dynamic_cast<const MailboxCheckpoint*>(child))
                mailboxes.push_back({{"resource", resource_value(m->definition_resource())},
                                     {"opened", m->mailbox_opened()},
                                     {"committed", m->mailbox_committed()},
                                     {"containers", m->saved_containers()}});
            // Controllers are stored in an object under their node name. Two with the same name
            // would share one key and the later child would overwrite the earlier, so names have
            // to be unique among them.
            if (const auto* c = dynamic_cast<const CheckpointController*>(child);
                c && child->is_in_group(CheckpointController::CONTROLLER_GROUP))
                controllers[child->name()] = c->capture_world_state();
        }
    }
    return {{"items", std::move(items)},         {"sheep", std::move(sheep)},
            {"mailboxes", std::move(mailboxes)}, {"rocks", std::move(rocks)},
            {"pushables", std::move(pushables)}, {"weighted_platforms", std::move(weighted)},
            {"gates", std::move(gates)},         {"rafts", std::move(rafts)},
            {"mobile_platforms", std::move(platforms)}, {"controllers", std::move(controllers)}};
}

// Missing directors and a missing pig are no error: their flags are saved as false, and the
// "quillo_state" and "cinematics" keys are left out. map_member() turns an absent key into an
// empty object on restore.
json ImportedCheckpointSave::capture_lessons() const {
    const LevelDirectorContract* quillo = director(QUILLO_NODE);
    const engine::Node* level = level_.get();
    const auto* pig = level ? dynamic_cast<const PigLessonsCheckpoint*>(level->find_child(PigLessonsCheckpoint::NODE_NAME))
                            : nullptr;
    json lessons = {{"quillo_finished", quillo && quillo->intro_finished()},
                    {"grumbo_without", pig && pig->without_sheep_played()},
                    {"grumbo_with", pig && pig->with_sheep_played()}};
    if (quillo) lessons["quillo_state"] = quillo->capture_progress();
    if (const LevelDirectorContract* cinematics = director(CINEMATICS_NODE))
        lessons["cinematics"] = cinematics->capture_progress();
    return lessons;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] restore

bool ImportedCheckpointSave::restore_checkpoint(const json& record) {
    // 1.
    if (!SaveFiles::valid(record) || record.at("level") != level_id || !level_.get()) return false;
    // A checkpoint the level's list does not hold restores as the level's start.
    json restored = record;
    // The const operator[] of nlohmann requires the key to exist, so these reads rest on the
    // SaveFiles::valid() test above. A number outside the accepted range becomes -1.
    int index = int(JsonChecks::whole_number(record["checkpoint"]["index"], -1, SaveRecordRules::MAX_CHECKPOINT_INDEX)
                        .value_or(-1));
    const OriginalCheckpointManager* manager = checkpoints();
    const int entry_count = manager ? int(manager->entries.size()) : 0;
    // With 3 entries the indexes 0 to 2 pass and 3 becomes -1. Without a manager the count is 0,
    // so even index 0 is refused. Step 12 indexes `entries` with this value and relies on the
    // limit.
    if (index >= entry_count) {
        engine::Log::warning("Checkpoint record of " + level_id + ": field checkpoint.index " + std::to_string(index) +
                             " is past the level's " + std::to_string(entry_count) +
                             " checkpoints; the level restores from its start");
        index = -1;
        restored["checkpoint"]["index"] = -1;
    }
    // 2.
    restoring_ = true;
    // 3.
    OriginalProgress::restore(member(restored, "progress"));
    // Receives the adjusted copy and not the caller's record, so an index past the list is not
    // remembered.
    SaveFiles::remember_checkpoint(restored);
    // `lessons`, like `world` below, refers into `restored`. That object must stay in place until
    // the last step, which is why step 15 copies it into `snapshot_` and does not move it.
    const json& lessons = map_member(restored, "lessons");
    // 4. and 5.
    restore_directors_before(lessons);
    // 6.
    restore_wolf(restored["checkpoint"], index);
    // 7.
    const json& world = restored["world"];
    // Comes before the inventory. This step calls restore() on listed items and sets their
    // availability, which would undo the storing of the carried ones if it ran afterwards.
    restore_world(world);
    // 8. and 9.
    restore_inventory(restored["inventory"]);
    // Runs after the world and the inventory steps, so the band state is applied to items that
    // have already been put back or stored.
    restore_bands(list_member(world, "items"));
    // 10. and 11.
    restore_pig_lessons(lessons);
    // Asks OriginalProgress which clocks are collected, so it depends on the progress restored in
    // step 3.
    restore_time_keepers();
    // 12. Earlier checkpoints cannot be taken again.
    if (OriginalCheckpointManager* checkpoint_list = checkpoints();
        checkpoint_list && index >= 0 && checkpoint_list->entries[size_t(index)].disable_earlier)
        checkpoint_list->disable_before(index);
    // 13.
    if (WolfBody* w = wolf()) w->set_cinematic_controls_locked(false);
    // 14.
    if (LevelDirectorContract* quillo = director(QUILLO_NODE)) quillo->restore_progress(map_member(lessons, "quillo_state"));
    // 15.
    snapshot_ = restored;
    // 16.
    restore_controllers(member(world, "controllers"));
    // 17.
    restoring_ = false;
    // No path leaves between the two writes of `restoring_`. An early return added there would
    // leave it true, and the handler in on_ready() would then ignore all later checkpoints.
    return true;
}

void ImportedCheckpointSave::restore_directors_before(const json& lessons) {
    // The lessons director is only silenced here: playing movies are ended, all are marked as
    // played and the intro counts as finished. Its saved progress follows in step 14, after the
    // wolf and the world are back.
    if (LevelDirectorContract* quillo = director(QUILLO_NODE)) {
        skip_playing_movies(*quillo);
        for (const auto& [id, node] : quillo->movies())
            if (auto* movie = dynamic_cast<LevelMovie*>(node)) movie->mark_played();
        quillo->clear_active_movie();
        quillo->set_intro_finished(true);
    }
    if (LevelDirectorContract* cinematics = director(CINEMATICS_NODE)) {
        // Playing movies are ended before the saved progress goes in, so that whatever a skip
        // changes in the director is overwritten by the record and not the other way round.
        skip_playing_movies(*cinematics);
        cinematics->restore_progress(map_member(lessons, "cinematics"));
    }
}

void ImportedCheckpointSave::restore_wolf(const json& checkpoint, int index) {
    WolfBody* w = wolf();
    if (w) {
        w->interrupt_actions();
        // Empties the inventory first, because restore_inventory() only adds. Without this the
        // saved records would join those the wolf still carries.
        if (InventoryContract* inv = inventory()) inv->clear_for_restore();
        // Must come before respawn_at_checkpoint(), which would otherwise use the checkpoint from
        // before the restore. A facing that is missing or not finite becomes 0.
        w->set_checkpoint(vector_of(checkpoint, "position"),
                          float(JsonChecks::finite_number(member(checkpoint, "facing")).value_or(0.0)),
                          vector_of(checkpoint, "camera"));
    }
    // Written directly, so checkpoint_reached is not emitted. If the wolf comes back inside entry
    // 2 with index 2 restored, the manager's comparison of the two finds no change and stays
    // silent.
    if (OriginalCheckpointManager* manager = checkpoints()) manager->current_index = index;
    if (!w) return;
    w->set_cinematic_controls_locked(false);
    w->respawn_at_checkpoint();
}

// Applies the saved lists child by child. An object without an entry is left as it is, and an
// entry without an object has no effect, so a record still restores when the two sets differ.
void ImportedCheckpointSave::restore_world(const json& world) {
    engine::Node* level = level_.get();
    if (!level) return;
    const json& platforms = list_member(world, "mobile_platforms");
    const json& rafts = list_member(world, "rafts");
    const json& gates = list_member(world, "gates");
    const json& weighted = list_member(world, "weighted_platforms");
    const json& pushables = list_member(world, "pushables");
    const json& items = list_member(world, "items");
    const json& sheep = list_member(world, "sheep");
    const json& rocks = list_member(world, "rocks");
    const json& mailboxes = list_member(world, "mailboxes");
    for (const auto& owned : level->children()) {
        engine::Node* child = owned.get();
        const auto resource = OriginalResource::of(*child);
        auto* body = dynamic_cast<engine::Node3D*>(child);
        // 1.
        if (auto* p = dynamic_cast<MobilePlatformCheckpoint*>(child); p && child->is_in_group(MobilePlatformCheckpoint::LIST_GROUP))
            each_entry_of(platforms, resource, [&](const json& e) {
                // A distance that is missing or not finite puts the platform at 0, the start
                // value, instead of passing a bad number on.
                p->set_distance(float(JsonChecks::finite_number(member(e, "distance")).value_or(0.0)));
            });
        // 2. An entry without a number resource or a valid position is skipped.
        if (auto* raft = dynamic_cast<RaftCheckpoint*>(child); raft && body)
            each_entry_of(rafts, resource, [&](const json& e) {
                if (!JsonChecks::finite_number(member(e, "resource")) || !SaveFiles::valid_vector(member(e, "position")))
                    return;
                body->set_global_position(vector_of(e, "position"));
                raft->reset_motion();
            });
        // 3.
        if (auto* g = dynamic_cast<FallingGateCheckpoint*>(child); g && child->is_in_group(FallingGateCheckpoint::LIST_GROUP))
            each_entry_of(gates, resource, [&](const json& e) { g->restore_state(flag(e, "opened"), flag(e, "latched")); });
        // 4.
        if (auto* w = dynamic_cast<WeightedPlatformCheckpoint*>(child); w && child->is_in_group(WeightedPlatformCheckpoint::LIST_GROUP))
            each_entry_of(weighted, resource, [&](const json& e) {
                w->set_height(float(JsonChecks::finite_number(member(e, "height")).value_or(0.0)));
            });
        // 5.
        if (auto* rock = dynamic_cast<PushableRockCheckpoint*>(child); rock && body && child->is_in_group(PushableRockCheckpoint::LIST_GROUP))
            each_entry_of(pushables, resource, [&](const json& e) {
                body->set_global_position(vector_of(e, "position"));
                rock->set_delivered_box(flag(e, "box_delivered"));
            });
        // 6. Items by their id.
        if (auto* item = dynamic_cast<GameItemContract*>(child)) {
            auto* state = dynamic_cast<ItemCheckpoint*>(child);
            auto* placed = dynamic_cast<WorldItemContract*>(child);
            engine::Node3D& node = item->item_node();
            // There is no break, so entries that share an id are all applied and the last one
            // decides.
            for (const json& e : items) {
                if (!e.is_object() || member(e, "id") != item->item_id()) continue;
                // The home goes in before restore() and the position after it. Whatever place
                // restore() gives the item, the saved position is the one that stands.
                if (placed) placed->set_home_position(vector_of(e, "home"));
                item->restore();
                node.set_global_position(vector_of(e, "position"));
                const bool available = flag(e, "available");
                item->set_available(available);
                node.set_visible(available);
                const bool deployed = flag(e, "deployed");
                if (state) {
                    state->set_deployed(deployed);
                    // Active needs deployed as well: an entry with "active" true and "deployed"
                    // false leaves the item inactive.
                    state->set_active(deployed && flag(e, "active"));
                }
                // An item saved in the middle of its respawn is brought to the end of it. With
                // "available" false and "respawning" true it was hidden just above, and here it is
                // set at its home, available and visible.
                if (flag(e, "respawning")) {
                    node.set_global_position(placed ? placed->home_position() : vector_of(e, "home"));
                    item->set_available(true);
                    node.set_visible(true);
                }
            }
        }
        // 7.
        if (auto* s = dynamic_cast<SheepContract*>(child); s && dynamic_cast<SheepCheckpoint*>(child))
            each_entry_of(sheep, resource, [&](const json& e) {
                // The respawn position is set first, so that reset_to_home() already finds the
                // saved place.
                s->set_respawn_position(vector_of(e, "position"));
                s->reset_to_home();
            });
        // 8. and 9. By the `res` of their definition.
        if (auto* r = dynamic_cast<BreakableRocksCheckpoint*>(child))
            each_entry_of(rocks, r->definition_resource(), [&](const json& e) { r->restore_saved_state(flag(e, "broken")); });
        if (auto* m = dynamic_cast<MailboxCheckpoint*>(child))
            each_entry_of(mailboxes, m->definition_resource(), [&](const json& e) {
                m->restore_saved_state(flag(e, "opened"), flag(e, "committed"), list_member(e, "containers"));
            });
    }
}

// Expects an inventory that restore_wolf() has cleared and items that restore_world() has put
// back. Entries are added in saved order.
void ImportedCheckpointSave::restore_inventory(const json& saved) {
    InventoryContract* inv = inventory();
    engine::Node* level = level_.get();
    if (!inv || !level || !saved.is_array()) return;
    for (const json& entry : saved) {
        const InventoryRecord record = inventory_record(entry);
        engine::Node* pickup = nullptr;
        // Looks for the first child item with the record's id, stores it and ties it to this
        // inventory. If there is none, `pickup` stays null and the record is still added.
        for (const auto& owned : level->children()) {
            auto* item = dynamic_cast<GameItemContract*>(owned.get());
            if (!item || item->item_id() != record.id) continue;
            item->store();
            item->set_owning_inventory(inv);
            pickup = owned.get();
            break;
        }
        inv->add_item(record, pickup, false);
    }
    inv->clear_selection();
}

void ImportedCheckpointSave::restore_bands(const json& items) {
    engine::Node* level = level_.get();
    if (!level) return;
    for (const auto& owned : level->children()) {
        auto* state = dynamic_cast<ItemCheckpoint*>(owned.get());
        auto* item = dynamic_cast<GameItemContract*>(owned.get());
        json ignored;
        // band_state() is called here only for its answer, to find the items that have a band; the
        // state it writes is thrown away.
        if (!state || !item || !state->band_state(ignored)) continue;
        for (const json& e : items)
            if (e.is_object() && member(e, "id") == item->item_id()) state->restore_band_state(map_member(e, "elastic"));
    }
}

void ImportedCheckpointSave::restore_pig_lessons(const json& lessons) {
    engine::Node* level = level_.get();
    auto* pig = level ? dynamic_cast<PigLessonsCheckpoint*>(level->find_child(PigLessonsCheckpoint::NODE_NAME)) : nullptr;
    if (!pig) return;
    pig->restore_lessons(flag(lessons, "grumbo_without"), flag(lessons, "grumbo_with"));
    // Asks the object again after restore_lessons() and does not look at the saved flag. The
    // salads are touched only if the lesson with sheep counts as played.
    if (!pig->with_sheep_played()) return;
    const InventoryContract* inv = inventory();
    for (int i = 0; i < pig->salad_count(); ++i) {
        // A salad already in the inventory is only marked as revealed, while the others are shown
        // in the level. With three salads and the second one carried, the first and third appear.
        // This is why the inventory has to be restored before.
        if (inv && inv->has_item(pig->salad_item_id(i))) pig->set_salad_revealed(i);
        else pig->show_salad(i);
    }
}

void ImportedCheckpointSave::restore_time_keepers() {
    engine::Node* level = level_.get();
    if (!level) return;
    for (const auto& owned : level->children())
        if (auto* clock = dynamic_cast<TimeKeeperCheckpoint*>(owned.get()))
            clock->set_collected(OriginalProgress::has_clock(clock->clock_level()));
}

// The defusable mines come last: the flute encounter's restore deploys its staged mines first.
void ImportedCheckpointSave::restore_controllers(const json& controllers) {
    engine::Node* level = level_.get();
    if (!level || !controllers.is_object()) return;
    // nlohmann keeps object keys sorted by default, so the first pass runs in the order of the
    // names and cannot express a dependency. Controllers that ask to be last wait here. The stored
    // pointers refer into `controllers`, which must not change before the second pass.
    std::vector<std::pair<CheckpointController*, const json*>> last;
    for (auto it = controllers.begin(); it != controllers.end(); ++it) {
        auto* controller = dynamic_cast<CheckpointController*>(level->find_child(it.key()));
        // A saved name that no longer leads to a controller is skipped, and the others are still
        // restored.
        if (!controller) continue;
        if (controller->restores_last()) last.emplace_back(controller, &it.value());
        else controller->restore_world_state(it.value());
    }
    for (const auto& [controller, saved] : last) controller->restore_world_state(*saved);
}

// ------------------------------------------------------------------------------------------------

WolfBody* ImportedCheckpointSave::wolf() const {
    // Looked up anew on each call, so no pointer to a removed wolf is kept. The player node named
    // by the level root comes first; the child called PLAYER_NODE is used when there is no such
    // root or its player is no WolfBody.
    const engine::Node* level = level_.get();
    if (!level) return nullptr;
    if (const auto* root = dynamic_cast<const LevelRoot*>(level))
        if (auto* w = dynamic_cast<WolfBody*>(root->player_node())) return w;
    return dynamic_cast<WolfBody*>(level->find_child(PLAYER_NODE));
}

// The inventory is reached through the wolf, so a level without a wolf has none and the callers
// must expect null.
InventoryContract* ImportedCheckpointSave::inventory() const {
    const WolfBody* w = wolf();
    return w ? w->companions().inventory() : nullptr;
}

OriginalCheckpointManager* ImportedCheckpointSave::checkpoints() const {
    const engine::Node* level = level_.get();
    return level ? dynamic_cast<OriginalCheckpointManager*>(level->find_child(OriginalCheckpointManager::NODE_NAME))
                 : nullptr;
}

// Gives null both for a missing node and for one of that name with another type, so callers need a
// single test.
LevelDirectorContract* ImportedCheckpointSave::director(const char* node_name) const {
    const engine::Node* level = level_.get();
    return level ? dynamic_cast<LevelDirectorContract*>(level->find_child(node_name)) : nullptr;
}

}  // namespace woolbane
