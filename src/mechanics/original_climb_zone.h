#pragma once
// OriginalClimbZone: a climbable wall of the level's climb file (data/climb.json). It is a box in world
// space the wolf grabs with the action key (member of "climb_zones" and "world_interactables"): the
// action key grabs it when the wolf stands inside it and lets go while the wolf holds it, also on a
// walkable zone, which is never offered for climbing; the prompt reads text 53 of list 0 of the
// level's text bank, or 63 while the wolf holds it. The wolf's climb mode reads its box, heading,
// wall vectors, top rule and the file's climbing rules.
//
// A zone record: {"index", "min", "max" (a raw box), "heading" (4096ths of a turn), "clamp_top" and
// "walkable" (optional booleans, false)}. A record that fails any field makes no zone, with a warning.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "contracts/climb_zone_contract.h"
#include "contracts/world_interactable_contract.h"
#include "engine/scene/node3d.h"

namespace woolbane {

class LevelRoot;

class OriginalClimbZone : public engine::Node3D, public ClimbZoneContract, public WorldInteractableContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalClimbZone";
    static constexpr const char* NAME_PATTERN = "ClimbZone_%d";
    static constexpr int LABEL_LIST = 0;
    static constexpr int GRAB_TEXT = 53;
    static constexpr int LET_GO_TEXT = 63;
    static constexpr int MAX_INDEX = 1'000'000;

    const char* type_name() const override { return TYPE_NAME; }

    // One zone per record of the file's "zones", attached under the level; nothing without the file.
    static void install(LevelRoot& level, const std::string& path);
    // A zone from one record and the file's rules; none (with a warning naming `source`) when the
    // record is unusable.
    static std::unique_ptr<OriginalClimbZone> create(const nlohmann::json& record, const ClimbRules& rules,
                                                    const std::string& level_id, const std::string& source);

    int index() const { return index_; }
    bool walkable() const { return walkable_; }
    // Its record of the file, and the level it belongs to (whose text bank labels it).
    const nlohmann::json& definition() const { return definition_; }
    const std::string& source_level() const { return level_id_; }

    // --- ClimbZoneContract ---
    bool contains(const engine::Vec3& point, float tolerance = DEFAULT_TOLERANCE) const override;
    engine::Aabb bounds() const override { return bounds_; }
    float heading() const override { return heading_; }
    bool clamp_top() const override { return clamp_top_; }
    const ClimbRules& rules() const override { return rules_; }

    // --- WorldInteractableContract ---
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    std::optional<std::string> action_label(WolfBody& wolf) override;

protected:
    void on_enter_tree() override;

private:
    bool held_by(const WolfBody& wolf) const;

    int index_ = 0;
    engine::Aabb bounds_;
    float heading_ = 0.0f;
    bool clamp_top_ = false;
    bool walkable_ = false;
    ClimbRules rules_;
    std::string level_id_;
    nlohmann::json definition_;
};

}  // namespace woolbane
