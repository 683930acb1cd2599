#pragma once
// CollisionObject: the base of every physics node (bodies and areas). It holds the collision
// shapes, the 32-bit collision layer and mask, and the pairwise collision exceptions, and keeps
// its collision in the physics world of the World3D it lives in while it is inside the tree.
//
// Subclasses that override on_enter_tree, on_exit_tree or on_transform_changed must call the
// CollisionObject version, which registers, deregisters and moves the collision.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/physics/shape.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"

namespace engine {

class PhysicsWorld;

// One shape of a collision object, placed relative to the object.
struct CollisionShape {
    std::shared_ptr<Shape> shape;
    Transform local;
    bool disabled = false;
};

class CollisionObject : public Node3D {
public:
    enum class Type { Static, Animatable, Rigid, Character, Area };

    CollisionObject(Type type, std::string name);
    ~CollisionObject() override;
    const char* type_name() const override { return "CollisionObject"; }

    Type body_type() const { return type_; }

    // Layers the object is on, and layers it meets. Two bodies collide when either one's mask holds
    // a layer of the other; a query or a body's own move meets what its mask holds.
    uint32_t collision_layer() const { return layer_; }
    uint32_t collision_mask() const { return mask_; }
    void set_collision_layer(uint32_t layer);
    void set_collision_mask(uint32_t mask);
    // Single layers numbered 1 to 32; other numbers are ignored.
    void set_collision_layer_value(int layer_number, bool on);
    void set_collision_mask_value(int layer_number, bool on);
    bool collision_layer_value(int layer_number) const;
    bool collision_mask_value(int layer_number) const;

    // Shapes, indexed in the order added. A null shape is kept as an empty slot.
    int add_shape(std::shared_ptr<Shape> shape, const Transform& local = Transform());
    void set_shape(int index, std::shared_ptr<Shape> shape);
    void set_shape_transform(int index, const Transform& local);
    void set_shape_disabled(int index, bool disabled);
    bool is_shape_disabled(int index) const;
    int shape_count() const { return int(shapes_.size()); }
    const CollisionShape& shape_entry(int index) const { return shapes_.at(size_t(index)); }
    void clear_shapes();

    // The physics world while inside the tree, else nullptr.
    PhysicsWorld* physics_world() const { return world_; }
    // Registration order within the world (deterministic ordering of results and signals).
    uint64_t serial() const { return serial_; }

    // Collision exceptions are kept by CollisionObject so that every filter can see them; bodies
    // expose them (PhysicsBody::add_collision_exception_with).
    bool has_collision_exception_with(const Node* other) const;

    // "collision_layer", "collision_mask" (whole numbers 0 .. 2^32-1) and "shapes": a list of
    // {"type": "box" | "sphere" | "capsule" | "cylinder", "half_extents": [x, y, z] (box),
    //  "radius", "height" (total), "position", "rotation_degrees", "disabled"}. A bad entry is
    // skipped whole, with a warning.
    void apply_settings(const nlohmann::json& settings) override;

    struct Impl;   // the back end's objects, private to the physics module
    Impl& impl() const { return *impl_; }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void on_transform_changed() override;

    // Back-end hooks (defined in the physics module's sources): create the collision from the
    // shapes and add it to the world, remove and destroy it, re-add it so the world filters its
    // pairs again, and move it to the node's transform.
    virtual void build_backend();
    virtual void release_backend();
    virtual void refresh_backend();
    virtual void push_transform();
    // Called after the object joined or left a world.
    virtual void on_world_entered() {}
    virtual void on_world_leaving() {}

    void rebuild_backend();
    void add_exception(Node* other);
    void remove_exception(Node* other);
    // True while the physics module itself writes the node's transform.
    bool writing_transform() const { return writing_transform_; }
    void set_transform_from_physics(const Transform& global);

private:
    friend class PhysicsWorld;
    void watch_shape(int index);
    void leave_world(bool notify);

    Type type_;
    uint32_t layer_ = 1;
    uint32_t mask_ = 1;
    std::vector<CollisionShape> shapes_;
    std::vector<Connection> shape_watch_;
    std::vector<WeakRef<Node>> exceptions_;
    PhysicsWorld* world_ = nullptr;
    uint64_t serial_ = 0;
    bool writing_transform_ = false;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
