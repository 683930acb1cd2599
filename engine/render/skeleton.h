#pragma once
// Skeleton: named joints with parents (a parent always has a lower index), rest transforms and the
// current pose (position, rotation, scale per joint), and the global pose computed from them.
#include <string>
#include <vector>

#include "engine/scene/node3d.h"

namespace engine {

class Skeleton : public Node3D {
public:
    using Node3D::Node3D;
    const char* type_name() const override { return "Skeleton"; }

    // Adds a joint at the end; a parent must already exist (else the joint becomes a root, with a
    // warning). Returns the new index.
    int add_joint(const std::string& name, int parent = -1);
    int joint_count() const { return int(joints_.size()); }
    int find_joint(const std::string& name) const;   // -1 when absent
    const std::string& joint_name(int j) const;
    int joint_parent(int j) const;                    // -1 for roots and bad indices
    void clear_joints() { joints_.clear(); ++pose_version_; }

    void set_joint_rest(int j, const Transform& rest);
    Transform joint_rest(int j) const;

    void set_joint_pose_position(int j, const Vec3& p);
    void set_joint_pose_rotation(int j, const Quat& q);
    void set_joint_pose_scale(int j, const Vec3& s);
    Vec3 joint_pose_position(int j) const;
    Quat joint_pose_rotation(int j) const;
    Vec3 joint_pose_scale(int j) const;
    Transform joint_pose(int j) const;                // the local pose as a transform
    void reset_pose_to_rest();

    // Parent global pose times the local pose, in the skeleton's own space.
    Transform joint_global_pose(int j) const;
    std::vector<Transform> global_poses() const;
    std::vector<Transform> global_rests() const;

    // Changes with every pose write, for objects that cache derived data.
    uint64_t pose_version() const { return pose_version_; }

private:
    struct Joint {
        std::string name;
        int parent = -1;
        Transform rest;
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
    };
    bool valid(int j) const { return j >= 0 && j < joint_count(); }
    std::vector<Joint> joints_;
    uint64_t pose_version_ = 1;
};

}  // namespace engine
