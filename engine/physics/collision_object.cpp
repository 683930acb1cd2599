// CollisionObject: shapes, layers and exceptions, and keeping the Bullet objects in step with the node.
#include "engine/physics/collision_object.h"

#include <nlohmann/json.hpp>

#include "engine/physics/bullet_glue.h"
#include "engine/physics/physics_service.h"
#include "engine/scene/node_cast.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"

namespace engine {

btTransform to_bt(const Transform& t) {
    Basis b = math::orthonormalize(t.basis);
    // GLM is column-major: b[c][r]; Bullet's matrix takes rows.
    btMatrix3x3 m(b[0][0], b[1][0], b[2][0], b[0][1], b[1][1], b[2][1], b[0][2], b[1][2], b[2][2]);
    return btTransform(m, to_bt(t.origin));
}

Transform from_bt(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    Basis b;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) b[c][r] = m[r][c];
    return Transform(b, from_bt(t.getOrigin()));
}

CollisionObject::CollisionObject(Type type, std::string name)
    : Node3D(std::move(name)), type_(type), impl_(std::make_unique<Impl>()) {}

CollisionObject::~CollisionObject() {
    // Normally the tree has already taken the object out of its world (on_exit_tree); here it is
    // half destroyed, so nobody is told.
    if (world_) leave_world(false);
    for (Connection& c : shape_watch_) c.disconnect();
}

// ---------------------------------------------------------------- layers

void CollisionObject::set_collision_layer(uint32_t layer) {
    if (layer == layer_) return;
    layer_ = layer;
    if (world_) refresh_backend();
}

void CollisionObject::set_collision_mask(uint32_t mask) {
    if (mask == mask_) return;
    mask_ = mask;
    if (world_) refresh_backend();
}

namespace {
uint32_t with_bit(uint32_t bits, int number, bool on) {
    if (number < 1 || number > 32) return bits;
    uint32_t bit = 1u << (number - 1);
    return on ? (bits | bit) : (bits & ~bit);
}
bool has_bit(uint32_t bits, int number) { return number >= 1 && number <= 32 && (bits & (1u << (number - 1))) != 0; }
}  // namespace

void CollisionObject::set_collision_layer_value(int n, bool on) { set_collision_layer(with_bit(layer_, n, on)); }
void CollisionObject::set_collision_mask_value(int n, bool on) { set_collision_mask(with_bit(mask_, n, on)); }
bool CollisionObject::collision_layer_value(int n) const { return has_bit(layer_, n); }
bool CollisionObject::collision_mask_value(int n) const { return has_bit(mask_, n); }

void CollisionObject::apply_settings(const nlohmann::json& s) {
    Node3D::apply_settings(s);
    if (!s.is_object()) return;
    for (const char* key : {"collision_layer", "collision_mask"}) {
        auto it = s.find(key);
        if (it == s.end()) continue;
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > int64_t(ALL_LAYERS)) {
            SettingsReader::warn(*this, key, "must be a whole number from 0 to 4294967295");
            continue;
        }
        uint32_t v = uint32_t(it->get<int64_t>());
        if (std::string_view(key) == "collision_layer") set_collision_layer(v);
        else set_collision_mask(v);
    }
    auto shapes = s.find("shapes");
    if (shapes == s.end()) return;
    if (!shapes->is_array()) {
        SettingsReader::warn(*this, "shapes", "must be a list");
        return;
    }
    for (size_t i = 0; i < shapes->size(); ++i) {
        const nlohmann::json& e = (*shapes)[i];
        std::string key = "shapes[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            SettingsReader::warn(*this, key, "must be an object");
            continue;
        }
        std::string type;
        float radius = 0.5f, height = 1.0f;
        Vec3 half(0.5f), position(0.0f), rotation(0.0f);
        bool disabled = false;
        bool ok = SettingsReader::read_string(e, "type", type, *this);
        if (e.contains("radius")) ok = ok && SettingsReader::read_float(e, "radius", radius, *this) && radius > 0.0f;
        if (e.contains("height")) ok = ok && SettingsReader::read_float(e, "height", height, *this) && height > 0.0f;
        if (e.contains("half_extents")) ok = ok && SettingsReader::read_vec3(e, "half_extents", half, *this);
        if (e.contains("position")) ok = ok && SettingsReader::read_vec3(e, "position", position, *this);
        if (e.contains("rotation_degrees")) ok = ok && SettingsReader::read_vec3(e, "rotation_degrees", rotation, *this);
        if (e.contains("disabled")) ok = ok && SettingsReader::read_bool(e, "disabled", disabled, *this);
        std::shared_ptr<Shape> shape;
        if (ok && type == "box") shape = Shape::box(half);
        else if (ok && type == "sphere") shape = Shape::sphere(radius);
        else if (ok && type == "capsule") shape = Shape::capsule(radius, height);
        else if (ok && type == "cylinder") shape = Shape::cylinder(radius, height);
        if (!shape) {
            SettingsReader::warn(*this, key, "must name a box, sphere, capsule or cylinder with positive sizes");
            continue;
        }
        Basis b = math::basis_from_euler(Vec3(math::deg_to_rad(rotation.x), math::deg_to_rad(rotation.y),
                                              math::deg_to_rad(rotation.z)));
        int index = add_shape(std::move(shape), Transform(b, position));
        if (disabled) set_shape_disabled(index, true);
    }
}

// ---------------------------------------------------------------- shapes

int CollisionObject::add_shape(std::shared_ptr<Shape> shape, const Transform& local) {
    shapes_.push_back(CollisionShape{std::move(shape), local, false});
    shape_watch_.emplace_back();
    watch_shape(int(shapes_.size()) - 1);
    rebuild_backend();
    return int(shapes_.size()) - 1;
}

void CollisionObject::set_shape(int index, std::shared_ptr<Shape> shape) {
    if (index < 0 || index >= shape_count()) return;
    shapes_[size_t(index)].shape = std::move(shape);
    watch_shape(index);
    rebuild_backend();
}

void CollisionObject::set_shape_transform(int index, const Transform& local) {
    if (index < 0 || index >= shape_count()) return;
    shapes_[size_t(index)].local = local;
    rebuild_backend();
}

void CollisionObject::set_shape_disabled(int index, bool disabled) {
    if (index < 0 || index >= shape_count() || shapes_[size_t(index)].disabled == disabled) return;
    shapes_[size_t(index)].disabled = disabled;
    rebuild_backend();
}

bool CollisionObject::is_shape_disabled(int index) const {
    return index < 0 || index >= shape_count() || shapes_[size_t(index)].disabled;
}

void CollisionObject::clear_shapes() {
    for (Connection& c : shape_watch_) c.disconnect();
    shape_watch_.clear();
    shapes_.clear();
    rebuild_backend();
}

void CollisionObject::watch_shape(int index) {
    Connection& c = shape_watch_[size_t(index)];
    c.disconnect();
    if (const auto& shape = shapes_[size_t(index)].shape) c = shape->changed.connect([this] { rebuild_backend(); });
}

// ---------------------------------------------------------------- exceptions

void CollisionObject::add_exception(Node* other) {
    if (!other || other == this || has_collision_exception_with(other)) return;
    exceptions_.emplace_back(other);
    if (world_) refresh_backend();
    if (auto* o = dynamic_cast<CollisionObject*>(other); o && o->world_) o->refresh_backend();
}

void CollisionObject::remove_exception(Node* other) {
    size_t before = exceptions_.size();
    std::erase_if(exceptions_, [other](const WeakRef<Node>& r) { return !r || r.get() == other; });
    if (exceptions_.size() == before) return;
    if (world_) refresh_backend();
    if (auto* o = dynamic_cast<CollisionObject*>(other); o && o->world_) o->refresh_backend();
}

bool CollisionObject::has_collision_exception_with(const Node* other) const {
    if (!other) return false;
    for (const WeakRef<Node>& r : exceptions_)
        if (r.get() == other) return true;
    if (auto* o = node_cast<CollisionObject>(other))
        for (const WeakRef<Node>& r : o->exceptions_)
            if (r.get() == this) return true;
    return false;
}

// ---------------------------------------------------------------- world membership

void CollisionObject::on_enter_tree() {
    World3D* w = world();
    if (!w || world_) return;
    PhysicsWorld& pw = w->ext<PhysicsWorld>();
    if (SceneTree* t = tree()) t->service<PhysicsService>().track(pw);
    pw.add_object(this);
    build_backend();
    on_world_entered();
}

void CollisionObject::on_exit_tree() {
    if (world_) leave_world(true);
}

void CollisionObject::leave_world(bool notify) {
    if (notify) on_world_leaving();
    release_backend();
    PhysicsWorld* w = world_;
    world_ = nullptr;
    w->remove_object(this, notify);
}

void CollisionObject::on_transform_changed() {
    if (world_) push_transform();
}

void CollisionObject::set_transform_from_physics(const Transform& global) {
    writing_transform_ = true;
    set_global_transform(global);
    writing_transform_ = false;
}

void CollisionObject::rebuild_backend() {
    if (!world_) return;
    release_backend();
    build_backend();
}

// ---------------------------------------------------------------- Bullet objects (non-rigid)

void CollisionObject::build_backend() {
    if (!world_ || impl_->in_world) return;
    btDiscreteDynamicsWorld& bw = world_->impl().world;
    Transform global = global_transform();
    for (int i = 0; i < shape_count(); ++i) {
        const CollisionShape& e = shapes_[size_t(i)];
        if (e.disabled || !e.shape || e.shape->is_empty()) continue;
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(e.shape->impl().shape.get());
        obj->setWorldTransform(to_bt(global * e.local));
        obj->setUserPointer(this);
        obj->setUserIndex(i);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (type_ == Type::Area) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (type_ == Type::Animatable || type_ == Type::Character) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setCollisionFlags(flags);
        obj->setActivationState(DISABLE_DEACTIVATION);
        bw.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        impl_->objects.push_back(std::move(obj));
    }
    mark_changed(world_->impl());
    impl_->in_world = true;
}

void CollisionObject::release_backend() {
    if (!world_ || !impl_->in_world) return;
    btDiscreteDynamicsWorld& bw = world_->impl().world;
    for (auto& obj : impl_->objects) bw.removeCollisionObject(obj.get());
    impl_->objects.clear();
    if (impl_->rigid) {
        bw.removeRigidBody(impl_->rigid.get());
        impl_->rigid.reset();
    }
    impl_->compound.reset();
    impl_->compound_entries.clear();
    impl_->sweep_memos.clear();
    mark_changed(world_->impl());
    impl_->in_world = false;
}

void CollisionObject::refresh_backend() {
    if (!world_ || !impl_->in_world) return;
    btDiscreteDynamicsWorld& bw = world_->impl().world;
    for (auto& obj : impl_->objects) {
        bw.removeCollisionObject(obj.get());
        bw.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    mark_changed(world_->impl());
}

void CollisionObject::push_transform() {
    if (!world_ || !impl_->in_world) return;
    btDiscreteDynamicsWorld& bw = world_->impl().world;
    Transform global = global_transform();
    for (auto& obj : impl_->objects) {
        obj->setWorldTransform(to_bt(global * shapes_[size_t(obj->getUserIndex())].local));
        bw.updateSingleAabb(obj.get());
    }
}

}  // namespace engine
