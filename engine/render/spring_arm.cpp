// SpringArm: the sphere cast and the placement of its children.
#include "engine/render/spring_arm.h"

#include <nlohmann/json.hpp>

#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/scene/settings_reader.h"

namespace engine {

// Casts a sphere from the node along its Z axis and puts its Node3D children where the sphere can
// still go, or at full length when nothing is hit. This runs on each physics step, and update_arm
// can also be called directly.
SpringArm::SpringArm() { init(); }

SpringArm::SpringArm(std::string name) : Node3D(std::move(name)) { init(); }

void SpringArm::init() { probe_ = Shape::sphere(DEFAULT_PROBE_RADIUS); }

SpringArm::~SpringArm() = default;

void SpringArm::set_probe_radius(float r) {
    // Clamped to the smallest shape size, and the probe is rebuilt so the next cast uses the new
    // radius.
    radius_ = r < Shape::MIN_SIZE ? Shape::MIN_SIZE : r;
    probe_ = Shape::sphere(radius_);
}

void SpringArm::physics_process(double) { update_arm(); }

void SpringArm::update_arm() {
    float reach = length_;
    Transform pivot = global_transform();
    // The axis has unit length, so the reach is in world units whatever the node's scale.
    Vec3 axis = math::safe_normalized(pivot.basis[2], Vec3(0, 0, 1)) * (negative_z_ ? -1.0f : 1.0f);
    if (World3D* w = world(); w && reach > 0.0f) {
        if (auto* physics = w->find_ext<PhysicsWorld>()) {
            // Only the position is passed on, so the node's rotation and scale do not affect the
            // probe.
            Transform start(Basis(1.0f), pivot.origin);
            ExcludeList exclude;
            for (const auto& ref : excluded_)
                if (Node* n = ref.get()) exclude.push_back(n);
            ShapeCastResult r = physics->cast_shape(*probe_, start, axis * reach, mask_, exclude, margin_);
            // A length of 4 with a safe fraction of 0.25 leaves a reach of 1.
            if (r.hit) reach *= r.safe_fraction;
        }
    }
    hit_length_ = reach;
    // Children sit on the arm's axis in its local space (the local axis has the arm's own scale).
    Vec3 scale = math::basis_scale(pivot.basis);
    // The children inherit the arm's scale, so a reach of 1 under a Z scale of 2 needs a local
    // offset of 0.5. A scale near zero skips the division.
    float local = scale.z > 1e-6f ? reach / scale.z : reach;
    Vec3 offset(0.0f, 0.0f, negative_z_ ? -local : local);
    for (const auto& child : children()) {
        if (auto* c = dynamic_cast<Node3D*>(child.get())) {
            Transform t = c->transform();
            // Only the origin is replaced; each child keeps its own rotation and scale.
            t.origin = offset;
            c->set_transform(t);
        }
    }
}

void SpringArm::apply_settings(const nlohmann::json& settings) {
    Node3D::apply_settings(settings);
    float length = length_;
    if (SettingsReader::read_float(settings, "length", length, *this)) set_length(length);
    // The top bit is masked off so the value fits a non-negative int; mask_ itself keeps that bit
    // unless a new mask is read.
    int mask = int(mask_ & 0x7fffffff);
    if (SettingsReader::read_int(settings, "collision_mask", mask, *this, 0, 0x7fffffff)) mask_ = uint32_t(mask);
    float r = radius_;
    if (SettingsReader::read_float(settings, "probe_radius", r, *this)) set_probe_radius(r);
    SettingsReader::read_float(settings, "margin", margin_, *this);
}

}  // namespace engine
