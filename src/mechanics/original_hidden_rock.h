#pragma once
// OriginalHiddenRock: a boulder the wolf can hide behind (entity class 35). A static body in the group
// "rock_cover" made from its solid record ("definition": `res` and `boxes`, the first box giving the
// rock's box around its origin) with its model ("visual_scene", "<model directory>/worn") as a child.
// Once the level's bodies are in place it stands on the ground, its box 1 mm above it. It answers the
// wolf's rock cover: whether the wolf is close enough and at a height the rock covers, which side
// faces a point (by the two diagonals through the rock's origin), where the wolf stands against a
// side, the outermost point of its model's surfaces along a side at a height, and whether an eye lies
// beyond the rock. The box is used in world axes around the origin; the rock's own turn is not
// applied to it, although its collision and model turn with it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/cover_rock_contract.h"
#include "engine/physics/static_body.h"

namespace woolbane {

class OriginalHiddenRock : public engine::StaticBody, public CoverRockContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalHiddenRock";
    static constexpr const char* CLASS_NAME = "HiddenRocks";
    static constexpr float BELOW_BOTTOM = 0.2f;   // the wolf may stand this far below the box's bottom...
    static constexpr float BELOW_TOP = 0.15f;     // ...and must stand this far below its top
    static constexpr float GAP_SLACK = 0.005f;
    static constexpr float ANCHOR_CLEARANCE = 0.01f;
    static constexpr uint32_t COLLISION_LAYERS = 1 | 2;
    static constexpr uint32_t GROUND_LAYER = 1;
    static constexpr float GROUND_RAY_ABOVE = 2.0f;
    static constexpr float GROUND_RAY_BELOW = 4.0f;
    static constexpr float GROUND_LIFT = 0.001f;
    static constexpr float FACE_RAY_REACH = 4.0f;   // the face ray starts this far out along the normal

    OriginalHiddenRock();
    const char* type_name() const override { return TYPE_NAME; }

    // "definition" (the solid record) and "visual_scene". A rock without a record, or whose record
    // has no usable first box, has no box and no collision and accepts nobody; it warns once.
    void apply_settings(const nlohmann::json& settings) override;
    const engine::Aabb& box() const { return bounds_; }
    bool has_box() const { return has_box_; }
    // Horizontal distance from the wolf's collision circle to the rock's box.
    float edge_gap(const engine::Vec3& wolf_position, float wolf_radius) const;
    float edge_gap(const WolfBody& wolf) const;
    // The model's triangles in its own space, three points each; read from its rig on entering when unset.
    void set_surface_triangles(std::vector<engine::Vec3> model_space_points) { surface_points_ = std::move(model_space_points); }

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
    void settle_on_ground();

    engine::Aabb bounds_;
    bool has_box_ = false;
    bool has_record_ = false;
    int resource_ = -1;
    std::string visual_scene_;
    engine::Node3D* visual_ = nullptr;
    std::vector<engine::Vec3> surface_points_;   // in the model's own space
    bool built_ = false;
};

}  // namespace woolbane
