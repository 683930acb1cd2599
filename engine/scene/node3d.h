#pragma once
// Node3D: a node with a local transform relative to its parent (the nearest Node3D ancestor).
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace engine {

class Node3D : public Node {
public:
    using Node::Node;
    const char* type_name() const override { return "Node3D"; }

    const Transform& transform() const { return local_; }
    void set_transform(const Transform& t);
    Transform global_transform() const;
    void set_global_transform(const Transform& t);

    Vec3 position() const { return local_.origin; }
    void set_position(const Vec3& p);
    Vec3 global_position() const { return global_transform().origin; }
    void set_global_position(const Vec3& p);

    // Euler angles in radians, composed Ry * Rx * Rz; the scale is kept.
    Vec3 rotation() const;
    void set_rotation(const Vec3& euler);
    Vec3 scale() const;
    void set_scale(const Vec3& s);
    const Basis& basis() const { return local_.basis; }
    void set_basis(const Basis& b);

    // Turns -z toward the target point (global), keeping the position.
    void look_at(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    void translate(const Vec3& offset);           // in parent space
    void rotate_y(float radians);                 // about the parent's y axis

    // Moves under a new parent keeping the global transform (reparent does the same for a Node3D).
    void reparent_keep_global(Node* new_parent);
    void reparent(Node* new_parent) override;

    Node3D* parent_3d() const;                    // nearest Node3D ancestor, or nullptr

    void apply_settings(const nlohmann::json& settings) override;  // "position", "rotation_degrees", "scale", "visible"

protected:
    // Called whenever the global transform may have changed (own or an ancestor's).
    virtual void on_transform_changed() {}

private:
    void notify_transform_changed();
    void ancestry_changed() override { notify_transform_changed(); }
    static void notify_subtree(Node* n);   // every Node3D below n, through plain nodes too
    Transform local_;
    mutable Transform global_cache_;
    mutable bool global_dirty_ = true;
};

}  // namespace engine
