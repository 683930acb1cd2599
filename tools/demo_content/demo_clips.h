#pragma once
// The posed clips of the demo's hand-built models: a clip is sampled at a fixed rate, both ends
// included, into the rig file's frames and the clip library's tracks at once.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "models/model_rig.h"
#include "engine/core/math.h"
#include "engine/render/clip_library.h"

namespace demo {

// A model's joints are named by their index in its clip library.
inline std::string joint_name(int j) {
    char name[16];
    std::snprintf(name, sizeof(name), "joint_%02d", j);
    return name;
}

// One moment of a clip: every joint's Euler rotation in radians, and the root's position when the
// pose moves it.
struct Pose {
    std::vector<engine::Vec3> rotations;
    bool has_root_position = false;
    engine::Vec3 root_position{0.0f};
    // Joints scaled at this moment (joint index, scale); a joint keyed here in one frame of a clip
    // must be keyed in all of them.
    std::vector<std::pair<size_t, engine::Vec3>> scales;
};

struct SampledClip {
    woolbane::RigClip rig;
    engine::Clip library;
};

// `pose_at(t, pose)` poses the clip at t seconds, starting from every joint at rest.
inline SampledClip sample_clip(const std::string& name, float duration, float fps, size_t joints,
                               const std::function<void(float, Pose&)>& pose_at) {
    SampledClip out;
    out.rig.duration = duration;
    out.library.name = name;
    out.library.duration = duration;
    out.library.fps = fps;
    out.library.tracks.resize(joints);
    for (size_t j = 0; j < joints; ++j) out.library.tracks[j].joint = joint_name(int(j));
    const int frames = std::max(1, int(std::lround(duration * fps)));
    for (int f = 0; f <= frames; ++f) {
        const float t = duration * float(f) / float(frames);
        Pose pose;
        pose.rotations.assign(joints, engine::Vec3(0.0f));
        pose_at(t, pose);
        pose.rotations.resize(joints, engine::Vec3(0.0f));
        woolbane::RigFrame frame;
        for (size_t j = 0; j < joints; ++j) {
            frame.joint_rotations.push_back(pose.rotations[j]);
            out.library.tracks[j].rotation.times.push_back(t);
            out.library.tracks[j].rotation.values.push_back(
                engine::math::basis_to_quat(engine::math::basis_from_euler(pose.rotations[j])));
        }
        for (const auto& [j, scale] : pose.scales) {
            if (j >= joints) continue;
            out.library.tracks[j].scale.times.push_back(t);
            out.library.tracks[j].scale.values.push_back(scale);
        }
        if (pose.has_root_position) {
            out.library.tracks[0].translation.times.push_back(t);
            out.library.tracks[0].translation.values.push_back(pose.root_position);
        }
        out.rig.frames.push_back(std::move(frame));
    }
    return out;
}

}  // namespace demo
