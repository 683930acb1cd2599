// PosedJointMatrices: joint matrices worked out as a pose is taken, or when first read.
#include "models/posed_joint_matrices.h"

#include "data/game_space.h"
#include "models/legacy_skin_renderer.h"

namespace woolbane {

// Turns the joint lists of a pose into matrices, at once through take() or on the first read after
// defer(), with deferred_ marking matrices_ as out of date.
void PosedJointMatrices::Pose::resize(size_t count) {
    parents.resize(count);
    rests.resize(count);
    rotations.resize(count);
    positions.resize(count);
    scales.resize(count);
}

void PosedJointMatrices::take() {
    deferred_ = true;
    work_out();
}

const std::vector<engine::Transform>& PosedJointMatrices::all() const {
    if (deferred_) work_out();
    return matrices_;
}

// Const so that reads can fill the mutable cache; it uses whatever pose_ holds now, so refilling
// the lists before a deferred read replaces the earlier pose.
void PosedJointMatrices::work_out() const {
    deferred_ = false;
    matrices_ = LegacySkinRenderer::reaction_pose_transforms(pose_.parents, pose_.rests, pose_.rotations,
                                                             pose_.positions, pose_.scales);
    for (engine::Transform& m : matrices_) m = GameSpace::exported_pose(m);
}

}  // namespace woolbane
