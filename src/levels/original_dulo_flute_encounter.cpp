/*
 * Runs a level's flute encounter, in which a guard's request leads to a movie and the movie's end
 * to a second phase. On first entering the tree the node parses its record and binds the director,
 * the movie, the guard and, if there is one, the wolf; without the first three it stays off. The
 * guard's request only sets a flag, and process later takes the flute from the wolf and starts the
 * movie. When the movie ends, the guard gets a new patrol and the staged mines are deployed. The
 * phase is all that is saved, and restoring the second one applies its effects without the movie.
 */
#include "levels/original_dulo_flute_encounter.h"

#include <cmath>

#include "contracts/deployable_mine.h"
#include "contracts/flute_encounter_guard.h"
#include "contracts/inventory_contract.h"
#include "contracts/level_director_contract.h"
#include "contracts/level_movie.h"
#include "contracts/pickup_contract.h"
#include "contracts/wolf_contract.h"
#include "data/game_space.h"
#include "data/original_resource.h"
#include "engine/core/log.h"
#include "engine/core/variant.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"

namespace woolbane {

using nlohmann::json;

namespace {

constexpr const char* SOURCE = "dulo_flute_encounter.json";

// Takes 12 and also 12.0, but not 12.5. The limit of 9.0e15 lies just below 2^53, up to which a
// double holds every whole number exactly, so the cast changes nothing.
std::optional<int64_t> whole_number(const json& value) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) return int64_t(d);
    }
    return std::nullopt;
}

// Patrol points and mine positions both pass through here, so they end up in the same space.
std::optional<engine::Vec3> raw_point(const json& value) {
    if (!value.is_array() || value.size() != 3) return std::nullopt;
    engine::Vec3 p(0.0f);
    for (int i = 0; i < 3; ++i) {
        if (!value[size_t(i)].is_number()) return std::nullopt;
        const double d = value[size_t(i)].get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        p[i] = float(d);
    }
    return GameSpace::original_point(p);
}

void warn(const std::string& source, const std::string& what) {
    engine::Log::warning(source + ": the flute encounter stays off: " + what);
}

}  // namespace

// The first fault is warned about and rejects the whole record. Only `staged_mines` may be left
// out; the other fields are required.
std::optional<OriginalDuloFluteEncounter::Definition> OriginalDuloFluteEncounter::parse(const json& record,
                                                                                         const std::string& source) {
    if (!record.is_object()) {
        warn(source, "the record is not an object");
        return std::nullopt;
    }
    Definition out;
    const auto guard = record.contains("guard") ? whole_number(record["guard"]) : std::nullopt;
    const auto cine = record.contains("cine_id") ? whole_number(record["cine_id"]) : std::nullopt;
    if (!guard) return warn(source, "field \"guard\" is not a whole number"), std::nullopt;
    // The range test makes the later cast to int free of loss; a number outside it gets the same
    // message as a missing one.
    if (!cine || *cine < INT32_MIN || *cine > INT32_MAX) return warn(source, "field \"cine_id\" is not a whole number"), std::nullopt;
    out.guard = *guard;
    out.cine_id = int(*cine);
    // A missing key reads as null and so fails the list test, while an empty list passes.
    const json& patrol = record.contains("patrol") ? record["patrol"] : json();
    if (!patrol.is_array()) return warn(source, "field \"patrol\" is not a list of points"), std::nullopt;
    for (const json& p : patrol) {
        const auto point = raw_point(p);
        if (!point) return warn(source, "field \"patrol\" holds a point that is not [x, y, z]"), std::nullopt;
        out.patrol.push_back(*point);
    }
    const json& speed = record.contains("patrol_speed") ? record["patrol_speed"] : json();
    // The finite test is needed beside the comparison, because NaN <= 0.0 is false and would slip
    // through.
    if (!speed.is_number() || !std::isfinite(speed.get<double>()) || speed.get<double>() <= 0.0)
        return warn(source, "field \"patrol_speed\" is not a speed above 0"), std::nullopt;
    out.patrol_speed = speed.get<float>();
    const json& mines = record.contains("staged_mines") ? record["staged_mines"] : json::array();
    if (!mines.is_array()) return warn(source, "field \"staged_mines\" is not a list"), std::nullopt;
    for (const json& m : mines) {
        const auto resource = m.is_object() && m.contains("resource") ? whole_number(m["resource"]) : std::nullopt;
        const auto position = m.is_object() && m.contains("position") ? raw_point(m["position"]) : std::nullopt;
        if (!resource || !position)
            return warn(source, "field \"staged_mines\" holds a record without a whole \"resource\" and a \"position\""),
                   std::nullopt;
        out.staged_mines.push_back({*resource, *position});
    }
    return out;
}

OriginalDuloFluteEncounter::OriginalDuloFluteEncounter(json record) : engine::Node(NODE_NAME), definition(std::move(record)) {}

WolfContract* OriginalDuloFluteEncounter::wolf() const { return dynamic_cast<WolfContract*>(wolf_.get()); }

LevelDirectorContract* OriginalDuloFluteEncounter::director() const {
    return dynamic_cast<LevelDirectorContract*>(director_.get());
}

void OriginalDuloFluteEncounter::on_enter_tree() {
    engine::Node::on_enter_tree();
    // The encounter binds once, even if the node leaves the tree and comes back; a second bind
    // would connect every handler twice. A failed attempt is not repeated either.
    if (tried_) return;
    tried_ = true;
    add_to_group(CONTROLLER_GROUP);
    bind();
}

void OriginalDuloFluteEncounter::bind() {
    engine::Node* level = parent();
    checked_ = parse(definition, SOURCE);
    // No message here: parse has already named the fault.
    if (!level || !checked_) return;
    level_ = level;
    engine::Node* found_director = level->find_child(DIRECTOR_NAME);
    auto* cinematics = dynamic_cast<LevelDirectorContract*>(found_director);
    if (!cinematics) return warn(SOURCE, "the level has no \"LevelCinematics\"");
    // Held in a local so that find and end below work on the same container.
    const auto movies = cinematics->movies();
    const auto movie = movies.find(checked_->cine_id);
    auto* film = movie == movies.end() ? nullptr : dynamic_cast<LevelMovie*>(movie->second);
    if (!film) return warn(SOURCE, "\"LevelCinematics\" has no movie " + std::to_string(checked_->cine_id));
    FluteEncounterGuard* guard = nullptr;
    for (const auto& child : level->children()) {
        auto* candidate = dynamic_cast<FluteEncounterGuard*>(child.get());
        // The guard must be a direct child of the level and match in both type and resource id;
        // the first such child is taken.
        if (candidate && OriginalResource::of(*child) == std::optional<int64_t>(checked_->guard)) {
            guard = candidate;
            guard_ = child.get();
            break;
        }
    }
    if (!guard) return warn(SOURCE, "the level has no guard with resource " + std::to_string(checked_->guard));
    director_ = found_director;
    // The wolf may be missing: the encounter still binds, but then no respawn handler is
    // connected.
    wolf_ = level->find_child(PLAYER_NAME);
    bound_ = true;
    // Only notes the request, since the movie may have to wait; process starts it when the
    // director and the wolf are free.
    guard->flute_cinematic_requested().connect(this, [this] { pending = true; });
    film->movie_finished().connect(this, [this](bool skipped) { finished(skipped); });
    if (WolfContract* w = wolf()) {
        w->respawned().connect(this, [this] {
            if (!phase_two || !tree()) return;
            // In the second phase a respawn takes the flute away again. Deferring it puts the
            // removal after the respawn signal instead of in the middle of it.
            tree()->call_deferred(this, [this] { consume_flute(); });
        });
    }
}

void OriginalDuloFluteEncounter::process(double) {
    if (!bound_ || !pending || phase_two) return;
    const WolfContract* w = wolf();
    LevelDirectorContract* d = director();
    // The request stays pending while the director is gone or busy or the wolf's controls are
    // locked. A missing wolf does not hold the movie back.
    if (!d || (w && w->cinematic_controls_locked()) || d->has_active_movie()) return;
    consume_flute();
    // If the director refuses the start, `pending` stays set and the next frame tries again,
    // including the call above.
    if (d->start_movie(std::to_string(checked_->cine_id))) pending = false;
}

// Removes every record of the flute class, not just the first. Without a wolf or an inventory it
// does nothing.
void OriginalDuloFluteEncounter::consume_flute() {
    engine::Node* wolf_node = wolf_.get();
    auto* inventory = wolf_node ? dynamic_cast<InventoryContract*>(wolf_node->find_child(INVENTORY_NAME)) : nullptr;
    if (!inventory) return;
    // A copy: removing records must not disturb the walk over them.
    const std::vector<InventoryRecord> records = inventory->records();
    for (const InventoryRecord& record : records) {
        if (record.class_id != FLUTE_CLASS) continue;
        if (engine::Node* pickup = inventory->pickup_node(record.id)) {
            // A held flute is put away before its node is hidden and its record removed, so that
            // the wolf does not go on holding an item it no longer owns.
            if (inventory->equipped_node() == pickup) inventory->put_away_held();
            if (auto* item = dynamic_cast<PickupContract*>(pickup)) {
                // The pickup's node is not freed here, only made unavailable and invisible.
                item->set_available(false);
                item->item_node().set_visible(false);
            }
        }
        inventory->remove_item(record.id);
    }
}

// Ignores whether the movie was skipped: both endings lead to the second phase.
void OriginalDuloFluteEncounter::finished(bool) {
    phase_two = true;
    apply_phase();
}

// Reached from the movie's end and from a restore. A guard that no longer exists only loses its
// patrol step; the mines are still placed.
void OriginalDuloFluteEncounter::apply_phase() {
    if (!bound_) return;
    if (auto* guard = dynamic_cast<FluteEncounterGuard*>(guard_.get()))
        guard->configure_patrol(checked_->patrol, checked_->patrol_speed);
    engine::SceneTree* t = tree();
    engine::Node* level = level_.get();
    if (!t || !level) return;
    for (const StagedMine& staged : checked_->staged_mines) {
        for (engine::Node* member : t->group_members(DeployableMine::GROUP)) {
            auto* mine = dynamic_cast<DeployableMine*>(member);
            // The group spans the whole tree, so the parent test keeps mines of other owners out.
            // There is no break: every mine of the level with this resource goes to the staged
            // position.
            if (mine && member->parent() == level && OriginalResource::of(*member) == std::optional<int64_t>(staged.resource))
                mine->deploy_at(staged.position);
        }
    }
}

json OriginalDuloFluteEncounter::capture_world_state() const { return {{STATE_KEY, phase_two}}; }

void OriginalDuloFluteEncounter::restore_world_state(const json& record) {
    // Anything but an object holding a boolean true reads as the first phase, so a null or foreign
    // record needs no separate handling.
    phase_two = record.is_object() && record.contains(STATE_KEY) && record[STATE_KEY].is_boolean() && record[STATE_KEY].get<bool>();
    // A request from before the restore must not start the movie in the restored state.
    pending = false;
    if (!phase_two) return;
    apply_phase();
    // Taken here directly, because on this path process does not get to do it: it returns early in
    // the second phase.
    consume_flute();
}

}  // namespace woolbane
