#pragma once
// What demo_models builds a model from: its boxes bound to joints, its joints and its clips.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../demo_content/demo_clips.h"
#include "engine/core/math.h"
#include "models/model_rig.h"

namespace demo {

// A box of the model, in the rest pose, bound to one joint; `center` is relative to the joint.
struct Part {
    int joint;
    engine::Vec3 center;
    engine::Vec3 size;
    engine::Vec3 color;
};

// A clip: its pose at a time is per-joint rotation (Euler angles, radians) and an optional root position.
struct ClipSpec {
    std::string name;
    float duration;
    std::vector<woolbane::SoundCue> cues;
    std::function<void(float phase, float t, Pose&)> pose;   // phase = 2 pi t / duration
};

struct ModelSpec {
    std::string folder;        // the model folder, from the content root
    std::string export_name;   // also written as the export assets/models/<export_name>_data.json; "" for none
    std::string scene_root;    // node name of the model scene's root
    std::string scene_type = "OriginalCinematicActor";   // the class of the model scene's root
    std::vector<woolbane::RigJoint> joints;
    std::vector<Part> parts;
    std::vector<ClipSpec> clips;
    bool is_static = false;
    std::vector<woolbane::ModelRig::RawBox> collision_boxes;
};

// Smoothly from 0 to 1 over the first d seconds of a clip (a smoothstep of t / d).
inline float ease(float t, float d) {
    const float x = std::clamp(t / d, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

// The pose of a clip that moves nothing.
inline void still(float, float, Pose&) {}

}  // namespace demo
