#pragma once
// SpringArm: keeps its child objects (the camera) at the end of an arm that stops short of walls.
// Each physics step a sphere is swept from the arm's pivot along its +z axis (or -z) for `length`
// metres against the layers of `collision_mask`; the children sit at the first hit distance.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/node3d.h"

namespace engine {

class Shape;

class SpringArm : public Node3D {
public:
    static constexpr float DEFAULT_LENGTH = 1.0f;
    static constexpr float DEFAULT_PROBE_RADIUS = 0.2f;

    SpringArm();
    explicit SpringArm(std::string name);
    ~SpringArm() override;
    const char* type_name() const override { return "SpringArm"; }

    float length() const { return length_; }
    void set_length(float l) { length_ = l < 0.0f ? 0.0f : l; }
    uint32_t collision_mask() const { return mask_; }
    void set_collision_mask(uint32_t m) { mask_ = m; }
    float probe_radius() const { return radius_; }
    void set_probe_radius(float r);
    float margin() const { return margin_; }
    void set_margin(float m) { margin_ = m; }
    bool toward_negative_z() const { return negative_z_; }
    void set_toward_negative_z(bool on) { negative_z_ = on; }
    void add_excluded_object(Node* node) { excluded_.emplace_back(node); }
    void clear_excluded_objects() { excluded_.clear(); }

    // The distance the children were last placed at.
    float hit_length() const { return hit_length_; }
    // Casts now and places the children (also run every physics step).
    void update_arm();

    // "length", "collision_mask", "probe_radius", "margin".
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void physics_process(double delta) override;

private:
    float length_ = DEFAULT_LENGTH;
    uint32_t mask_ = 1;
    float radius_ = DEFAULT_PROBE_RADIUS;
    float margin_ = 0.01f;
    bool negative_z_ = false;
    float hit_length_ = DEFAULT_LENGTH;
    std::vector<WeakRef<Node>> excluded_;   // freed nodes drop out by themselves
    std::shared_ptr<Shape> probe_;
    void init();
};

}  // namespace engine
