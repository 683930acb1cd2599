// OriginalWeightedPlatform: its record, the load test and the sinking that lifts its door.
#include "mechanics/original_weighted_platform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "contracts/sheep_contract.h"
#include "contracts/wolf_contract.h"
#include "data/original_resource.h"
#include "engine/core/log.h"
#include "engine/core/variant.h"
#include "engine/io/json_access.h"
#include "engine/physics/character_body.h"
#include "engine/scene/scene_tree.h"
#include "mechanics/original_pushable_rock.h"
#include "mechanics/record_parts.h"

namespace woolbane {

namespace {
// A 32-bit field of the data read as signed: 4294967196 is -100. Values that fit no 32-bit field are
// faults.
std::optional<int64_t> signed_32(const nlohmann::json& value) {
    // The range runs from the lowest signed to the highest unsigned value, so a field may be
    // written either way.
    const auto raw = engine::JsonAccess::as_int(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max());
    if (!raw) return std::nullopt;
    // The step through uint32_t wraps the upper half to negative numbers: 4294967295 becomes -1,
    // while a plain -5 comes out as -5 again.
    return int64_t(int32_t(uint32_t(*raw)));
}

void move_vertically(engine::Node* node, float by) {
    // A null node fails the cast and is skipped, so set_height can pass a door or door body that
    // was never linked.
    if (auto* moved = dynamic_cast<engine::Node3D*>(node)) {
        engine::Vec3 at = moved->position();
        at.y += by;
        moved->set_position(at);
    }
}
}  // namespace

OriginalWeightedPlatform::OriginalWeightedPlatform() : engine::AnimatableBody("OriginalWeightedPlatform") {}

void OriginalWeightedPlatform::apply_settings(const nlohmann::json& settings) {
    engine::AnimatableBody::apply_settings(settings);
    // Has to happen before the first tree entry, where the record is read once; a definition set
    // later moves nothing.
    if (settings.is_object() && settings.contains("definition") && settings["definition"].is_object())
        definition = settings["definition"];
}

// All or nothing: a bad field leaves the platform still, with one warning naming it.
bool OriginalWeightedPlatform::read_record() {
    const std::string where = "switches.json: weighted platform " + name();
    if (definition.empty()) {
        engine::Log::warning(where + ": no record; it does not move");
        return false;
    }
    // Missing props become a null value, which fails the is_object tests below, so the record is
    // refused by way of its first props field.
    const nlohmann::json& props = definition.contains("props") ? definition["props"] : nlohmann::json();
    const auto pos = definition.contains("pos") ? GameSpace::vector_from_json(definition["pos"]) : std::nullopt;
    const auto loaded = props.is_object() && props.contains(LOADED_PROP) ? signed_32(props[LOADED_PROP]) : std::nullopt;
    const auto pace = props.is_object() && props.contains(SPEED_PROP) ? engine::JsonAccess::as_int(props[SPEED_PROP]) : std::nullopt;
    // The first box alone is the load area. load_at compares it with offsets from the platform, so
    // it is relative to the platform and moves with it.
    const auto area = definition.contains("boxes") && definition["boxes"].is_array() && !definition["boxes"].empty()
                          ? GameSpace::original_box(definition["boxes"][0])
                          : std::nullopt;
    std::optional<int64_t> door_id;
    bool door_bad = false;
    // A platform may have no door, so an absent id is fine; an id that is there but unreadable
    // refuses the whole record.
    if (definition.contains("door_resource")) {
        door_id = engine::JsonAccess::as_int(definition["door_resource"]);
        door_bad = !door_id;
    }
    const char* bad = !pos ? "pos" : !loaded ? "props.0x10" : !pace ? "props.0x14" : !area ? "boxes" : door_bad ? "door_resource" : nullptr;
    if (bad) {
        engine::Log::warning(where + ": bad field " + bad + "; it does not move");
        return false;
    }
    // Nothing is stored until every field has passed. Both heights are absolute levels for
    // height(), not distances to sink.
    home_height = pos->y;
    loaded_height = float(*loaded) * HEIGHT_UNIT;
    speed = float(*pace) * SPEED_UNIT;
    area_ = *area;
    door_resource = door_id;
    return true;
}

void OriginalWeightedPlatform::on_enter_tree() {
    engine::AnimatableBody::on_enter_tree();
    // A second entry into the tree would otherwise add the model and the boxes again.
    if (entered_) return;
    entered_ = true;
    usable = read_record();
    RecordParts::add_model(*this, definition);
    RecordParts::add_boxes(*this, definition);
    add_to_group(GROUP);
    set_physics_process(true);
}

void OriginalWeightedPlatform::on_ready() {
    engine::AnimatableBody::on_ready();
    // Deferred so that siblings which join the level after the platform can still be found as its
    // door.
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { link_door(); });
    else link_door();
}

// The door is the level root's first 3D child with the door's resource; its body is the first solid
// of the level's object collisions with it.
void OriginalWeightedPlatform::link_door() {
    engine::Node* level = parent();
    // Leaving here without an id also keeps the comparisons below from ever running against an
    // empty one.
    if (!level || !door_resource) return;
    for (const auto& child : level->children())
        if (child.get() != this && dynamic_cast<engine::Node3D*>(child.get()) && OriginalResource::of(*child) == door_resource) {
            door = engine::WeakRef<engine::Node>(child.get());
            break;
        }
    if (engine::Node* solids = level->find_child(COLLISIONS_NODE))
        for (const auto& child : solids->children())
            if (OriginalResource::of(*child) == door_resource) {
                door_collision = engine::WeakRef<engine::Node>(child.get());
                break;
            }
    // Either half is enough: a door without a body, or a body without a door, is moved without a
    // warning.
    if (!door.get() && !door_collision.get())
        engine::Log::warning("switches.json: weighted platform " + name() + ": its door " + std::to_string(*door_resource) +
                             " is not in the level; it moves alone");
}

float OriginalWeightedPlatform::surface_height() const { return global_position().y + area_.upper.y; }

// The result is a rank, not a weight: physics_process keeps the highest one, which relies on NONE
// < SHEEP < HEAVY.
int OriginalWeightedPlatform::load_at(engine::Node& actor) const {
    auto* body = dynamic_cast<engine::Node3D*>(&actor);
    if (!usable || !body) return NONE;
    auto* sheep = dynamic_cast<SheepContract*>(&actor);
    auto* wolf = dynamic_cast<WolfContract*>(&actor);
    if (sheep && (sheep->dead() || sheep->carried_by())) return NONE;
    if (wolf && is_death_state(wolf->current_state())) return NONE;
    float reach = FOOT_REACH;
    if (!sheep && !wolf) {
        const auto* rock = dynamic_cast<const OriginalPushableRock*>(&actor);
        // An actor that is neither wolf, sheep nor rock counts as a single point, and as HEAVY
        // when it stands on the slab.
        reach = rock ? rock->radius : 0.0f;
    }
    const engine::Vec3 at = body->global_position();
    const engine::Vec3 d = at - global_position();
    // The wolf and the sheep have their origin at the feet, a rock at its centre: a rock of radius
    // 1 at height 5 touches down at 4.
    const float feet = sheep || wolf ? at.y : at.y - reach;
    // The reach widens the area on both sides: with a lower edge of -1 and a reach of 0.3, an
    // offset of -1.25 still counts and -1.35 does not.
    if (d.x + reach < area_.lower.x || d.x - reach > area_.upper.x) return NONE;
    if (d.z + reach < area_.lower.z || d.z - reach > area_.upper.z) return NONE;
    if (std::fabs(feet - surface_height()) > FEET_TOLERANCE) return NONE;
    // An actor leaving upwards stops counting at once, though its feet are still within the
    // tolerance.
    if (const auto* moving = dynamic_cast<const engine::CharacterBody*>(&actor); moving && moving->velocity.y > JUMP_OFF_SPEED)
        return NONE;
    return sheep ? SHEEP : HEAVY;
}

void OriginalWeightedPlatform::set_height(float h) {
    // Taken before the platform moves, as height() would afterwards give the new value. Going from
    // 5 to 4.5 makes it -0.5, and the door rises by 0.5 from wherever it stood.
    const float change = h - height();
    engine::Vec3 at = position();
    at.y = h;
    set_position(at);
    move_vertically(door.get(), -change);
    move_vertically(door_collision.get(), -change);
}

// The wolf, the sheep and the rocks that share the platform's parent, each once, in group order.
std::vector<engine::Node*> OriginalWeightedPlatform::candidates() const {
    std::vector<engine::Node*> found;
    const engine::SceneTree* t = tree();
    if (!t) return found;
    for (const char* group : CANDIDATE_GROUPS)
        for (engine::Node* member : t->group_members(group))
            if (member != this && member->parent() == parent() && std::find(found.begin(), found.end(), member) == found.end())
                found.push_back(member);
    return found;
}

void OriginalWeightedPlatform::physics_process(double delta) {
    if (!usable) return;
    last_load = NONE;
    std::vector<engine::Node*> carried;
    // Loads are judged at the height before this step's move, while the feet still match the
    // surface.
    for (engine::Node* actor : candidates()) {
        const int load = load_at(*actor);
        last_load = std::max(last_load, load);
        if (load > NONE) carried.push_back(actor);
    }
    // With home at 4 and loaded at 1, a sheep brings the slab to 2.5 and a heavy actor to 1. Loads
    // do not add up: two sheep still give 2.5. An empty slab heads home and lowers the door again.
    const float target = last_load == HEAVY ? loaded_height
                         : last_load == SHEEP ? 0.5f * (home_height + loaded_height)
                                              : home_height;
    const float step = speed * float(delta);
    // At speed 2 and a delta of 0.02 the slab moves at most 0.04; with only 0.01 left it moves
    // 0.01, so it does not swing past the target.
    const float change = std::clamp(target - height(), -step, step);
    if (change == 0.0f) return;
    set_height(height() + change);
    // Those whose own step does not keep them on the slab ride it.
    for (engine::Node* actor : carried)
        if (!actor->is_physics_processing()) move_vertically(actor, change);
}

}  // namespace woolbane
