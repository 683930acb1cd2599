#pragma once
// StandInCoverRock: a boulder the wolf can hide behind (entity class 35), until the level's full
// cover rock takes its place behind the same contract. A static body in the group "rock_cover" made
// from its solid record ("definition": `res` and `boxes`, the first box giving the rock's box around
// its origin) with its model ("visual_scene") as a child. It answers the wolf's rock cover: whether
// the wolf is close enough and at a height the rock covers, which side faces a point (by the two
// diagonals through the rock's origin), where the wolf stands against a side, and whether an eye lies
// beyond the rock. Its visible face is the side of its box.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "contracts/cover_rock_contract.h"
#include "engine/physics/static_body.h"

namespace woolbane {

class StandInCoverRock : public engine::StaticBody, public CoverRockContract {
public:
    static constexpr const char* TYPE_NAME = "StandInCoverRock";
    static constexpr const char* CLASS_NAME = "HiddenRocks";
    static constexpr float BELOW_BOTTOM = 0.2f;   // the wolf may stand this far below the box's bottom...
    static constexpr float BELOW_TOP = 0.15f;     // ...and must stand this far below its top
    static constexpr float GAP_SLACK = 0.005f;
    static constexpr float ANCHOR_CLEARANCE = 0.01f;
    static constexpr uint32_t COLLISION_LAYERS = 1 | 2;

    StandInCoverRock();
    const char* type_name() const override { return TYPE_NAME; }

    // "definition" (the solid record) and "visual_scene"; a record without a usable first box gives
    // the rock no box, with a warning, and it accepts nobody.
    void apply_settings(const nlohmann::json& settings) override;
    const engine::Aabb& box() const { return bounds_; }
    bool has_box() const { return has_box_; }
    // Horizontal distance from the wolf's collision circle to the rock's box.
    float edge_gap(const engine::Vec3& wolf_position, float wolf_radius) const;

    // --- CoverRockContract ---
    bool accepts(const WolfBody& wolf, float gap) const override;
    engine::Vec3 side_normal(const engine::Vec3& point) const override;
    engine::Vec3 cover_anchor(const WolfBody& wolf, const engine::Vec3& normal) const override;
    std::optional<engine::Vec3> visual_face_point(const engine::Vec3& normal, float height) const override;
    bool hides_from(const WolfBody& wolf, const engine::Vec3& eye, const engine::Vec3& normal) const override;
    engine::Vec3 cover_position() const override { return global_position(); }

protected:
    void on_enter_tree() override;

private:
    engine::Aabb bounds_;
    bool has_box_ = false;
    int resource_ = -1;
    std::string visual_scene_;
    bool built_ = false;
};

}  // namespace woolbane
