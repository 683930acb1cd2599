// The climb zone: made from the climb file, grabbed and let go with the action key.
#include "mechanics/original_climb_zone.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "contracts/climb_motion_contract.h"
#include "contracts/level_root.h"
#include "contracts/wolf_body.h"
#include "data/climb_rules_reader.h"
#include "data/game_space.h"
#include "data/level_data_reader.h"
#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "engine/io/json_access.h"
#include "engine/scene/node.h"
#include "text/game_localization.h"

namespace woolbane {

using nlohmann::json;

namespace {

// Builds climb zones from a level's climb file and lets the wolf grab or release them with the
// action key. install reads the file and hands each record to create, which returns a zone or,
// after a warning, null. A zone does not store whether it is held: held_by asks the wolf's climb
// motion, and can_interact, interact and action_label all rest on that answer.
ClimbMotionContract* climb_of(WolfBody& wolf) {
    return dynamic_cast<ClimbMotionContract*>(wolf.takeovers().climb_motion.get());
}

// An optional boolean field: its value, false when absent, none when it is not a boolean.
std::optional<bool> optional_flag(const json& record, const char* name) {
    // A field of the wrong type gives none rather than false, so create can refuse the record
    // instead of quietly using the default.
    if (!record.contains(name)) return false;
    return engine::JsonAccess::as_bool(record[name]);
}

}  // namespace

void OriginalClimbZone::install(LevelRoot& level, const std::string& path) {
    auto read = LevelDataReader::read(path, false, json());
    // An absent file is no error: the level gets no zones and no warning is logged.
    if (read.absent) return;
    if (!read.ok() || !read.value.is_object()) {
        engine::Log::warning("Climb zones skipped: " + (read.ok() ? path + ": not an object" : read.error));
        return;
    }
    const json* zones = read.value.contains("zones") ? &read.value["zones"] : nullptr;
    if (!zones || !zones->is_array()) {
        engine::Log::warning("Climb zones skipped: " + path + ": bad field zones");
        return;
    }
    // Read once for the whole file; every zone gets its own copy.
    const ClimbRules rules = ClimbRulesReader::read(read.value, path);
    for (size_t i = 0; i < zones->size(); ++i) {
        auto zone = create((*zones)[i], rules, level.level_id(), path + ": zones[" + std::to_string(i) + "]");
        // A refused record is skipped and the rest still load; its warning names the position in
        // the array, as in zones[2].
        if (zone) level.level_node().add_child(std::move(zone));
    }
}

std::unique_ptr<OriginalClimbZone> OriginalClimbZone::create(const json& record, const ClimbRules& rules,
                                                           const std::string& level_id, const std::string& source) {
    // Logs the field and returns null, so every failed check below can leave create in one
    // statement.
    auto refuse = [&](const char* field) {
        engine::Log::warning("Climb zone skipped: " + source + ": bad field " + field);
        return nullptr;
    };
    if (!record.is_object()) return refuse("(the record)");
    const std::optional<int64_t> index =
        record.contains("index") ? engine::JsonAccess::as_int(record["index"], 0, MAX_INDEX) : std::nullopt;
    if (!index) return refuse("index");
    const std::optional<GameSpace::WorldBox> box = GameSpace::original_box(record);
    if (!box || !box->has_volume()) return refuse("min/max");
    const std::optional<double> heading =
        record.contains("heading") ? engine::JsonAccess::as_number(record["heading"], -1e6, 1e6) : std::nullopt;
    if (!heading) return refuse("heading");
    const std::optional<bool> clamp_top = optional_flag(record, "clamp_top");
    if (!clamp_top) return refuse("clamp_top");
    const std::optional<bool> walkable = optional_flag(record, "walkable");
    if (!walkable) return refuse("walkable");

    auto zone = std::make_unique<OriginalClimbZone>();
    char name[48];
    std::snprintf(name, sizeof(name), NAME_PATTERN, int(*index));
    zone->set_name(name);
    zone->index_ = int(*index);
    zone->bounds_ = engine::Aabb::from_corners(box->lower, box->upper);
    zone->heading_ = GameSpace::angle_from_units(*heading);
    zone->clamp_top_ = *clamp_top;
    zone->walkable_ = *walkable;
    zone->rules_ = rules;
    zone->level_id_ = level_id;
    zone->definition_ = record;
    // The node sits at the centre of the box, but contains tests bounds_, so moving the node later
    // would not move the area that can be grabbed.
    zone->set_position(zone->bounds_.center());
    return zone;
}

void OriginalClimbZone::on_enter_tree() {
    add_to_group(ClimbZoneContract::GROUP);
    add_to_group(WorldInteractableContract::GROUP);
}

bool OriginalClimbZone::contains(const engine::Vec3& point, float tolerance) const {
    return bounds_.grow(tolerance).has_point(point);
}

bool OriginalClimbZone::held_by(const WolfBody& wolf) const {
    const WolfMotionMode* climb = wolf.takeovers().climb_motion.get();
    // Compares identity, so a wolf climbing another zone does not count as holding this one.
    return climb && climb->is_climbing() && climb->zone() == this;
}

bool OriginalClimbZone::can_interact(WolfBody& wolf) {
    // Must come first: a wolf on this zone has to be able to let go, even though the checks below
    // may refuse it for being active already.
    if (held_by(wolf)) return true;
    if (walkable_) return false;
    const WolfMotionMode* climb = wolf.takeovers().climb_motion.get();
    // A new grab needs a climb motion that is present and idle, and a wolf free to use its
    // inventory.
    if (!climb || climb->is_active() || !wolf.can_use_inventory()) return false;
    const WolfTakeovers& t = wolf.takeovers();
    if (t.carried_sheep || t.active_rocket || t.active_bush || wolf.companions().actions_busy()) return false;
    if (wolf.current_state() == WolfState::SWIM) return false;
    return contains(wolf.body().global_position());
}

bool OriginalClimbZone::interact(WolfBody& wolf) {
    ClimbMotionContract* climb = climb_of(wolf);
    if (!climb) return false;
    // Tested before can_interact, which also returns true for a held zone and would lead to begin
    // instead of release.
    if (held_by(wolf)) {
        climb->release(wolf, false);
        return true;
    }
    // can_interact is checked again here, so a direct call cannot start a climb on a walkable
    // zone; begin still has the last word.
    return can_interact(wolf) && climb->begin(wolf, *this);
}

std::optional<std::string> OriginalClimbZone::action_label(WolfBody& wolf) {
    return GameLocalization::text(level_id_, LABEL_LIST, held_by(wolf) ? LET_GO_TEXT : GRAB_TEXT);
}

}  // namespace woolbane
