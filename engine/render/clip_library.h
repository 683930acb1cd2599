#pragma once
// ClipLibrary: named skeletal clips and the ".wclips" format (layout in docs/formats.md). A clip has
// a length, a nominal frame rate and per-joint tracks; each track has its own keyed translation,
// rotation and scale channels. Sampling interpolates linearly (rotations by slerp) and holds the
// first and last keys outside them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Skeleton;

template <typename T>
struct KeyChannel {
    std::vector<float> times;    // ascending, seconds from the clip's start
    std::vector<T> values;       // one per time
    bool empty() const { return times.empty(); }
};

struct JointTrack {
    std::string joint;           // joint name in the skeleton ("joint_00")
    KeyChannel<Vec3> translation;
    KeyChannel<Quat> rotation;
    KeyChannel<Vec3> scale;
};

struct Clip {
    std::string name;
    float duration = 0.0f;
    float fps = 0.0f;            // nominal key rate; informative
    std::vector<JointTrack> tracks;
    const JointTrack* track(const std::string& joint) const;
};

// One joint's sampled local transform; channels the track lacks are flagged absent.
struct JointSample {
    std::string joint;
    Vec3 translation{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
    bool has_translation = false;
    bool has_rotation = false;
    bool has_scale = false;
};

// A joint of the skeleton a library was made for (optional in the file): name, parent (-1 for a
// root) and rest offset from the parent.
struct RigJoint {
    std::string name;
    int parent = -1;
    Vec3 rest_offset{0.0f};
};

class ClipLibrary {
public:
    static constexpr char MAGIC[4] = {'W', 'C', 'L', 'P'};
    static constexpr uint32_t VERSION = 1;

    // Replaces a clip of the same name. False (with a warning) when a channel's keys are inconsistent.
    bool add_clip(Clip clip);
    const Clip* clip(const std::string& name) const;
    bool has_clip(const std::string& name) const { return clip(name) != nullptr; }
    std::vector<std::string> clip_names() const;       // in library order
    const std::vector<Clip>& clips() const { return clips_; }
    // The skeleton the clips address, when the library carries one (parents before children).
    const std::vector<RigJoint>& rig() const { return rig_; }
    bool set_rig(std::vector<RigJoint> joints);   // false (with a warning) when a parent comes later
    // Builds the rig's joints into a skeleton (rest = translation by the offset, pose at rest).
    void build_skeleton(Skeleton& skeleton) const;

    // Per-track local transforms at `time` (clamped to [0, duration]); empty when the clip is absent.
    std::vector<JointSample> sample(const std::string& clip, float time) const;
    static JointSample sample_track(const JointTrack& track, float time);
    // Writes the sampled channels into the joints of the same names (the others keep their pose).
    bool apply(const std::string& clip, float time, Skeleton& skeleton) const;

    std::vector<uint8_t> encode() const;
    static std::optional<ClipLibrary> decode(const std::vector<uint8_t>& bytes, const std::string& source);
    bool save(const std::string& path) const;                              // plain file path
    static std::optional<ClipLibrary> load(const std::string& path);      // resource path or plain file
    // Shared per resolved path while someone holds it.
    static std::shared_ptr<const ClipLibrary> load_shared(const std::string& path);

private:
    std::vector<Clip> clips_;
    std::vector<RigJoint> rig_;
};

}  // namespace engine
