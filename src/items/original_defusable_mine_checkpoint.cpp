// OriginalDefusableMine: the wolf's respawn and the checkpoint record.
#include <cmath>

#include "contracts/inventory_contract.h"
#include "contracts/wolf_body.h"
#include "engine/core/capped_warnings.h"
#include "engine/io/json_access.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/scene_tree.h"
#include "items/original_defusable_mine.h"
#include "models/original_cinematic_actor.h"
#include "save/save_files.h"

namespace woolbane {

namespace {

// Turns the mine's state into a JSON record and back, and settles what a wolf respawn does to it.
// Restoring checks the whole record first, then resets the mine and lays the saved fields over
// that reset. A record that comes before the world is ready waits in pending_world_state_ until
// apply_pending_state replays it. On respawn and restore alike the wolf's inventory outranks the
// mine's own state: a mine held there becomes SAFE and is stored.
constexpr const char* RECORD = "mine_state";

// A missing key gives nullptr, while a key holding JSON null gives a real pointer and so fails the
// type checks. The pointer leads into the record and lasts only as long as it.
const nlohmann::json* field(const nlohmann::json& record, const char* key) {
    const auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

// One static counter shared by every mine, so the cap applies to their warnings together.
engine::CappedWarnings& record_warnings() {
    static engine::CappedWarnings warnings("checkpoint mine_state");
    return warnings;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Respawn

void OriginalDefusableMine::on_wolf_respawned() {
    // After the frame's work, so that a checkpoint load that respawned the wolf is over by then.
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { respawn_reset(); });
}

void OriginalDefusableMine::respawn_reset() {
    // Ending the defuse first gives the wolf its controls back if a session was still running.
    if (wolf_holds_record()) {
        end_defuse();
        set_phase(State::SAFE);
        store_in_inventory();
        return;
    }
    reset_mine();
}

// Matches by item id, not by this object. Without a wolf or an inventory the answer is false, so a
// respawn resets the mine.
bool OriginalDefusableMine::wolf_holds_record() {
    WolfBody* w = wolf();
    const InventoryContract* inventory = w ? w->companions().inventory() : nullptr;
    return inventory && inventory->has_item(item_id());
}

void OriginalDefusableMine::store_in_inventory() { store(); }

// ------------------------------------------------------------------------------------------------
// The checkpoint record

nlohmann::json OriginalDefusableMine::capture_world_state() const {
    // The phase is stored as the enum's number, so reordering State would change the meaning of
    // existing records.
    return {{"enabled", enabled_},
            {"position", SaveFiles::vector(global_position())},
            {"reset_position", SaveFiles::vector(reset_position_)},
            {"safe", state_ == State::SAFE},
            {"phase", int(state_)},
            {"elapsed", elapsed_}};
}

// Returns the key of the first bad field, or an empty string. Absent fields pass because restoring
// has a fallback for each.
std::string OriginalDefusableMine::world_state_fault(const nlohmann::json& record) {
    if (!record.is_object()) return "record";
    for (const char* key : {"enabled", "safe"})
        if (const nlohmann::json* v = field(record, key); v && !v->is_boolean()) return key;
    for (const char* key : {"position", "reset_position"})
        if (const nlohmann::json* v = field(record, key); v && !SaveFiles::valid_vector(*v)) return key;
    if (const nlohmann::json* v = field(record, "phase"); v && !engine::JsonAccess::as_int(*v, 0, int(State::REARMING)))
        return "phase";
    if (const nlohmann::json* v = field(record, "elapsed")) {
        const auto seconds = engine::JsonAccess::as_number(*v);
        if (!seconds || !std::isfinite(*seconds) || *seconds < 0.0) return "elapsed";
    }
    return "";
}

void OriginalDefusableMine::restore_world_state(const nlohmann::json& record) {
    if (!ready_world_) {
        // A later record replaces one still waiting.
        pending_world_state_ = record;
        return;
    }
    const std::string fault = world_state_fault(record);
    if (!fault.empty()) {
        // Never applied in part: the mine is as the level left it.
        record_warnings().warn_line("Bad record", std::string(RECORD) + " of " + name() + ": field '" + fault +
                                                      "' is bad; the record is ignored and the mine resets to where the level put it");
        enabled_ = !staged_;
        reset_position_ = level_position_;
        reset_mine();
    } else {
        const nlohmann::json* enabled = field(record, "enabled");
        enabled_ = enabled ? enabled->get<bool>() : !staged_;
        // Set before the reset so that the reset works from the saved place; the current position
        // follows after it, so the reset cannot overwrite it.
        if (const nlohmann::json* v = field(record, "reset_position")) reset_position_ = SaveFiles::to_vector(*v);
        reset_mine();
        if (const nlohmann::json* v = field(record, "position")) set_global_position(SaveFiles::to_vector(*v));
        const nlohmann::json* phase = field(record, "phase");
        const nlohmann::json* safe = field(record, "safe");
        // The phase wins over the flag. Without a phase, safe = true gives SAFE, and false or no
        // flag gives ARMED.
        const State saved = phase ? State(*engine::JsonAccess::as_int(*phase))
                                  : (safe && safe->get<bool>() ? State::SAFE : State::ARMED);
        const nlohmann::json* seconds = field(record, "elapsed");
        const double saved_elapsed = seconds ? *engine::JsonAccess::as_number(*seconds) : 0.0;
        switch (saved) {
            case State::EXPLODED:
            case State::EXPLODING:
                set_phase(State::EXPLODED);
                // A blast caught midway comes back as already over: EXPLODING at 0.4 becomes
                // EXPLODED at 0, while EXPLODED at 2.5 keeps 2.5.
                elapsed_ = saved == State::EXPLODED ? saved_elapsed : 0.0;
                set_available(false);
                if (OriginalCinematicActor* model = original_visual()) model->set_visible(false);
                if (OriginalCinematicActor* boom = explosion()) boom->set_visible(false);
                if (engine::MeshInstance* mesh = ring()) mesh->set_visible(false);
                break;
            case State::REARMING:
                set_phase(State::REARMING);
                elapsed_ = saved_elapsed;
                break;
            case State::SAFE: set_phase(State::SAFE); break;
            // PLAYBACK and INPUT land here too, so a half-done defuse is not resumed and the reset
            // above stands.
            default: break;   // armed
        }
    }
    if (wolf_holds_record()) {
        set_phase(State::SAFE);
        store_in_inventory();
    }
}

void OriginalDefusableMine::apply_pending_state() {
    if (pending_world_state_.is_null()) return;
    const nlohmann::json record = std::move(pending_world_state_);
    // Cleared before the call, because restore_world_state may put the record back if the world is
    // still not ready.
    pending_world_state_ = nullptr;
    restore_world_state(record);
}

}  // namespace woolbane
