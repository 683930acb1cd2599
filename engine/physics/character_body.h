#pragma once
// CharacterBody: a body moved by code through sliding moves. move_and_slide moves by `velocity`,
// slides along what it hits (at most MAX_SLIDES times), tells floor, wall and ceiling apart, snaps
// down to the floor while walking, recovers from starting inside something, and rides moving
// floors (an AnimatableBody under it carries it in the same step). Up is +y.
//
// Setting the node's position or transform from outside is a teleport: no sweep, and the floor
// contact is forgotten until the next move.
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/physics_body.h"
#include "engine/physics/physics_types.h"

namespace engine {

class CharacterBody : public PhysicsBody {
public:
    static constexpr int MAX_SLIDES = 4;
    static constexpr int RECOVERY_PASSES = 4;
    static constexpr float DEFAULT_FLOOR_MAX_ANGLE = 45.0f * PI / 180.0f;
    static constexpr float DEFAULT_WALL_MIN_SLIDE_ANGLE = 15.0f * PI / 180.0f;
    static constexpr float DEFAULT_FLOOR_SNAP_LENGTH = 0.1f;
    // Slack on the floor angle so that a surface at exactly floor_max_angle still counts as floor.
    static constexpr float FLOOR_ANGLE_TOLERANCE = 0.01f;
    static constexpr double DEFAULT_DELTA = 1.0 / 60.0;

    explicit CharacterBody(std::string name = "CharacterBody");
    const char* type_name() const override { return "CharacterBody"; }
    // Adds "floor_max_angle_degrees", "floor_snap_length", "wall_min_slide_angle_degrees",
    // "floor_block_on_wall" and "safe_margin".
    void apply_settings(const nlohmann::json& settings) override;

    // --- motion settings (all public, changeable at any time) ---
    Vec3 velocity{0.0f};
    float floor_max_angle = DEFAULT_FLOOR_MAX_ANGLE;    // steepest surface that is still floor (radians)
    float floor_snap_length = DEFAULT_FLOOR_SNAP_LENGTH; // how far down the floor is followed (metres)
    // Walls hit at less than this angle from head-on stop the body instead of letting it slide along.
    float wall_min_slide_angle = DEFAULT_WALL_MIN_SLIDE_ANGLE;
    // While on the floor, walls neither lift nor lower the body (they are treated as vertical).
    bool floor_block_on_wall = true;
    float safe_margin = DEFAULT_SAFE_MARGIN;
    // Moves straight by the velocity through everything, with no contacts.
    bool no_collision = false;
    // The layers whose moving floors carry the body along (a floor on none of them leaves it where it
    // is; the body keeps nothing of a floor's velocity when it leaves it).
    uint32_t platform_floor_layers = 0xffffffffu;

    // --- the capsule the body moves with (shape 0, owned by this body) ---
    void set_capsule(float radius, float height);   // TOTAL height; keeps the shape's offset
    float capsule_radius() const;
    float capsule_height() const;

    // --- moves ---
    // Moves by velocity * delta; the velocity is left as slid. Returns true when anything was hit.
    bool move_and_slide(double delta = DEFAULT_DELTA);

    // --- results of the last move_and_slide ---
    bool is_on_floor() const { return on_floor_; }
    bool is_on_wall() const { return on_wall_; }
    bool is_on_ceiling() const { return on_ceiling_; }
    bool is_on_floor_only() const { return on_floor_ && !on_wall_ && !on_ceiling_; }
    Vec3 get_floor_normal() const { return floor_normal_; }
    Vec3 get_wall_normal() const { return wall_normal_; }
    Node* get_floor_collider() const { return floor_collider_.get(); }
    Vec3 get_floor_position() const { return floor_point_; }
    float get_floor_angle() const;
    // Velocity of the moving floor under the body (zero on still ground).
    Vec3 get_platform_velocity() const;
    // What the last move actually did, in m/s (contacts, snapping and recovery included).
    Vec3 get_real_velocity() const { return real_velocity_; }
    Vec3 get_last_motion() const { return last_motion_; }
    // Every contact of the last move, in order.
    const std::vector<KinematicCollision>& slide_collisions() const { return collisions_; }
    int get_slide_collision_count() const { return int(collisions_.size()); }
    std::optional<KinematicCollision> get_last_slide_collision() const;

    // Called by a moving floor: carries the body by `displacement` (checked against walls).
    void carry(const Vec3& displacement, const Node* carrier);

protected:
    void on_transform_changed() override;

private:
    enum class Surface { Floor, Wall, Ceiling };
    Surface classify(const Vec3& normal) const;
    void recover(Vec3& position);
    bool snap_to_floor(Vec3& position);
    void forget_floor();

    bool on_floor_ = false;
    bool on_wall_ = false;
    bool on_ceiling_ = false;
    Vec3 floor_normal_{0.0f, 1.0f, 0.0f};
    Vec3 wall_normal_{0.0f};
    Vec3 floor_point_{0.0f};
    WeakRef<Node> floor_collider_;
    Vec3 real_velocity_{0.0f};
    Vec3 last_motion_{0.0f};
    std::vector<KinematicCollision> collisions_;
};

}  // namespace engine
