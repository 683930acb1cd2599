// Skeleton joints, poses and global pose computation.
#include "engine/render/skeleton.h"

#include "engine/core/log.h"

namespace engine {

namespace {
// Stores joints in a flat list and turns their local poses into poses in the skeleton's space.
// Because add_joint accepts only parents already in the list, parents come before children and one
// forward pass can compute all global poses. Calls with a bad index change nothing when writing
// and return a neutral value when reading. This empty string is what joint_name then returns, as
// it needs something lasting to refer to.
const std::string EMPTY;

Transform compose(const Vec3& p, const Quat& q, const Vec3& s) {
    return Transform(math::basis_scaled(math::quat_to_basis(q), s), p);
}
}  // namespace

// With 3 joints present, parents 0 to 2 are accepted; 3 would be the new joint itself, so it is
// refused, which rules out cycles. The pose starts as identity and does not follow a rest set
// later until reset_pose_to_rest.
int Skeleton::add_joint(const std::string& joint_name, int parent) {
    if (parent >= joint_count()) {
        Log::warning("Skeleton " + name() + ": joint " + joint_name + " names parent " + std::to_string(parent) +
                     " that does not exist yet; it becomes a root");
        parent = -1;
    }
    Joint j;
    j.name = joint_name;
    j.parent = parent < 0 ? -1 : parent;
    joints_.push_back(std::move(j));
    ++pose_version_;
    return joint_count() - 1;
}

int Skeleton::find_joint(const std::string& joint_name) const {
    // Asked for every track of every clip played each frame: most joints of a rig share a length
    // and a prefix ("Bip01 ..."), so the last letter rules them out before a whole comparison.
    const size_t size = joint_name.size();
    for (int i = 0; i < joint_count(); ++i) {
        const std::string& name = joints_[size_t(i)].name;
        // The size test comes first so that both last letters exist, and an empty name skips the
        // letter test. With duplicate names the lowest index wins.
        if (name.size() == size && (size == 0 || name[size - 1] == joint_name[size - 1]) && name == joint_name) return i;
    }
    return -1;
}

const std::string& Skeleton::joint_name(int j) const { return valid(j) ? joints_[size_t(j)].name : EMPTY; }
int Skeleton::joint_parent(int j) const { return valid(j) ? joints_[size_t(j)].parent : -1; }

void Skeleton::set_joint_rest(int j, const Transform& rest) {
    if (!valid(j)) return;
    joints_[size_t(j)].rest = rest;
    // The current pose is untouched, but data cached from the rests under this version must be
    // rebuilt too.
    ++pose_version_;
}

Transform Skeleton::joint_rest(int j) const { return valid(j) ? joints_[size_t(j)].rest : Transform(); }

void Skeleton::set_joint_pose_position(int j, const Vec3& p) {
    if (!valid(j)) return;
    joints_[size_t(j)].position = p;
    ++pose_version_;
}

void Skeleton::set_joint_pose_rotation(int j, const Quat& q) {
    if (!valid(j)) return;
    joints_[size_t(j)].rotation = q;
    ++pose_version_;
}

void Skeleton::set_joint_pose_scale(int j, const Vec3& s) {
    if (!valid(j)) return;
    joints_[size_t(j)].scale = s;
    ++pose_version_;
}

Vec3 Skeleton::joint_pose_position(int j) const { return valid(j) ? joints_[size_t(j)].position : Vec3(0.0f); }
Quat Skeleton::joint_pose_rotation(int j) const { return valid(j) ? joints_[size_t(j)].rotation : Quat(1, 0, 0, 0); }
Vec3 Skeleton::joint_pose_scale(int j) const { return valid(j) ? joints_[size_t(j)].scale : Vec3(1.0f); }

Transform Skeleton::joint_pose(int j) const {
    if (!valid(j)) return Transform();
    const Joint& jt = joints_[size_t(j)];
    return compose(jt.position, jt.rotation, jt.scale);
}

void Skeleton::reset_pose_to_rest() {
    for (Joint& j : joints_) {
        Transform r = j.rest;
        j.position = r.origin;
        j.scale = math::basis_scale(r.basis);
        // The scale is taken out of the basis first, since a quaternion can hold only rotation.
        j.rotation = math::basis_to_quat(math::orthonormalize(r.basis));
    }
    ++pose_version_;
}

std::vector<Transform> Skeleton::global_poses() const {
    std::vector<Transform> out(joints_.size());
    for (size_t i = 0; i < joints_.size(); ++i) {
        Transform local = joint_pose(int(i));
        int p = joints_[i].parent;
        // The parent's entry is already final because its index is lower. With no rotation or
        // scale, a parent at x = 2 and a child at local x = 1 put the child at x = 3.
        out[i] = p >= 0 ? out[size_t(p)] * local : local;
    }
    return out;
}

std::vector<Transform> Skeleton::global_rests() const {
    std::vector<Transform> out(joints_.size());
    for (size_t i = 0; i < joints_.size(); ++i) {
        int p = joints_[i].parent;
        out[i] = p >= 0 ? out[size_t(p)] * joints_[i].rest : joints_[i].rest;
    }
    return out;
}

Transform Skeleton::joint_global_pose(int j) const {
    if (!valid(j)) return Transform();
    Transform t = joint_pose(j);
    // Ancestors are multiplied on the left, nearest first: joint 2 under 1 under 0 gives pose 0 *
    // pose 1 * pose 2. Calling this for every joint repeats shared ancestors, which global_poses
    // avoids.
    for (int p = joints_[size_t(j)].parent; p >= 0; p = joints_[size_t(p)].parent) t = joint_pose(p) * t;
    return t;
}

}  // namespace engine
