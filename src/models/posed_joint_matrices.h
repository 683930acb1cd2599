#pragma once
// PosedJointMatrices: a skin's joint matrices for its last pose, read like a list of transforms.
// Where the matrices are drawn they are worked out as each pose is taken. Where nothing draws (a
// headless run), a pose only keeps a copy of the joint lists it came from, and the matrices are
// worked out from that copy when first read: most posed models (an idle sheep, a bird) are never
// asked where a joint is, and a model that is asked gets the very matrices of the pose it took,
// whatever its skeleton did since.
#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace woolbane {

class PosedJointMatrices {
public:
    // The joint lists of a pose, one entry per joint (parents before children).
    struct Pose {
        std::vector<int> parents;
        std::vector<engine::Vec3> rests;
        std::vector<engine::Quat> rotations;
        std::vector<engine::Vec3> positions;
        std::vector<engine::Vec3> scales;
        void resize(size_t count);
    };

    // The joint lists to fill for the next pose; take() or defer() it once filled.
    Pose& next_pose() { return pose_; }
    // Works the matrices out now.
    void take();
    // Works them out when first read.
    void defer() { deferred_ = true; }

    size_t size() const { return deferred_ ? pose_.parents.size() : matrices_.size(); }
    bool empty() const { return size() == 0; }
    const engine::Transform& operator[](size_t joint) const { return all()[joint]; }
    const std::vector<engine::Transform>& all() const;
    std::vector<engine::Transform>::const_iterator begin() const { return all().begin(); }
    std::vector<engine::Transform>::const_iterator end() const { return all().end(); }

private:
    void work_out() const;

    Pose pose_;
    mutable std::vector<engine::Transform> matrices_;
    mutable bool deferred_ = false;
};

}  // namespace woolbane
