// Node3D: local and global transforms, reparenting that keeps the global transform, look-at.
#include "engine/scene/node3d.h"

#include <nlohmann/json.hpp>

#include "engine/scene/node_cast.h"
#include "engine/scene/settings_reader.h"

namespace engine {

// Keeps a node's place as a local transform and works out the global one on demand. Each setter
// ends in notify_transform_changed, which marks the cached global transform stale here and in the
// Node3Ds below, and global_transform refills it on the next read. Setters that take global values
// first convert them through the inverse of the nearest Node3D ancestor's global transform, so
// local_ stays the one stored truth.
void Node3D::set_transform(const Transform& t) {
    local_ = t;
    notify_transform_changed();
}

Transform Node3D::global_transform() const {
    if (global_dirty_) {
        Node3D* p = parent_3d();
        // Asking the parent refills stale ancestors first. An unrotated, unscaled parent at (10,
        // 0, 0) and a local origin of (1, 0, 0) give (11, 0, 0).
        global_cache_ = p ? p->global_transform() * local_ : local_;
        global_dirty_ = false;
    }
    return global_cache_;
}

void Node3D::set_global_transform(const Transform& t) {
    Node3D* p = parent_3d();
    set_transform(p ? p->global_transform().inverse() * t : t);
}

void Node3D::set_position(const Vec3& p) {
    local_.origin = p;
    notify_transform_changed();
}

void Node3D::set_global_position(const Vec3& p) {
    Transform g = global_transform();
    g.origin = p;
    set_global_transform(g);
}

Vec3 Node3D::rotation() const { return math::basis_to_euler(math::orthonormalize(local_.basis)); }

void Node3D::set_rotation(const Vec3& euler) {
    local_.basis = math::basis_scaled(math::basis_from_euler(euler), scale());
    notify_transform_changed();
}

Vec3 Node3D::scale() const { return math::basis_scale(local_.basis); }

void Node3D::set_scale(const Vec3& s) {
    // Orthonormalizing drops the old scale, so the new one replaces it: 2 followed by 3 gives 3,
    // not 6.
    local_.basis = math::basis_scaled(math::orthonormalize(local_.basis), s);
    notify_transform_changed();
}

void Node3D::set_basis(const Basis& b) {
    local_.basis = b;
    notify_transform_changed();
}

void Node3D::look_at(const Vec3& target, const Vec3& up) {
    Transform g = global_transform();
    Vec3 dir = target - g.origin;
    if (glm::length(dir) < 1e-6f) return;  // looking at itself: no direction
    g.basis = math::basis_scaled(math::basis_looking_at(dir, up), math::basis_scale(g.basis));
    set_global_transform(g);
}

void Node3D::translate(const Vec3& offset) {
    local_.origin += offset;
    notify_transform_changed();
}

void Node3D::rotate_y(float radians) {
    local_.basis = math::basis_from_euler(Vec3(0, radians, 0)) * local_.basis;
    notify_transform_changed();
}

void Node3D::reparent_keep_global(Node* new_parent) {
    // Moving under itself or into its own subtree would make a cycle; a node without a parent
    // stays as it is.
    if (!new_parent || new_parent == parent() || !parent() || new_parent == this || is_ancestor_of(new_parent)) return;
    // Read while still attached; once detached, parent_3d no longer finds the old ancestors.
    const Transform g = global_transform();
    std::unique_ptr<Node> self = parent()->remove_child(this);
    if (!self) return;
    // The local transform under the new parent is in place before the node enters there, so that the
    // enter hooks already see it where it was.
    Node3D* new_3d = nullptr;
    // The search starts at new_parent itself, as this node is still detached. A global x of 5
    // under an unrotated, unscaled parent at 2 becomes a local x of 3.
    for (Node* p = new_parent; p && !new_3d; p = p->parent()) new_3d = node_cast<Node3D>(p);
    set_transform(new_3d ? new_3d->global_transform().inverse() * g : g);
    new_parent->add_child(std::move(self));
}

void Node3D::reparent(Node* new_parent) { reparent_keep_global(new_parent); }

Node3D* Node3D::parent_3d() const {
    for (Node* p = parent(); p; p = p->parent())
        if (auto* n3 = node_cast<Node3D>(p)) return n3;
    return nullptr;
}

void Node3D::notify_transform_changed() {
    // Set before the hook runs, so that a hook reading global_transform gets the new value.
    global_dirty_ = true;
    on_transform_changed();
    notify_subtree(this);
}

void Node3D::notify_subtree(Node* n) {
    for (const auto& c : n->children()) {
        if (auto* c3 = node_cast<Node3D>(c.get())) c3->notify_transform_changed();  // recurses on its own
        else notify_subtree(c.get());
    }
}

void Node3D::apply_settings(const nlohmann::json& s) {
    Node::apply_settings(s);
    if (!s.is_object()) return;
    Vec3 v;
    if (SettingsReader::read_vec3(s, "position", v, *this)) set_position(v);
    if (SettingsReader::read_vec3(s, "rotation_degrees", v, *this))
        set_rotation(Vec3(math::deg_to_rad(v.x), math::deg_to_rad(v.y), math::deg_to_rad(v.z)));
    if (SettingsReader::read_vec3(s, "scale", v, *this)) set_scale(v);
}

}  // namespace engine
