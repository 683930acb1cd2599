#pragma once
// SequenceSampling: what one record of a sequence track says at a time t. The current key is the last
// whose time is at most t (the first when none is), the next key the one after it (the current key
// itself at the end); a key of mode 2 mixes towards the next by how far t has come between them,
// any other mode holds its value. Stateless.
#include <vector>

#include "cinematics/sequence_file.h"
#include "engine/core/math.h"

namespace woolbane {

class SequenceSampling {
public:
    SequenceSampling() = delete;

    // Opcode 6: the focal value becomes f = floor(512 v / 1024), and the vertical view angle is
    // 2 atan(256 / (max(1, f) * 4/3)) degrees.
    static constexpr double FOCAL_SCALE = 512.0 / 1024.0;
    static constexpr double FOCAL_HALF_HEIGHT = 256.0;
    static constexpr double PICTURE_ASPECT = 4.0 / 3.0;

    struct Span {
        size_t current = 0;
        size_t next = 0;
        double amount = 0.0;   // 0 holds the current key, 1 is the next key
    };
    // `keys` must not be empty.
    static Span span_at(const std::vector<SequenceKey>& keys, double t);
    // Component `i` of the keys' values mixed linearly.
    static double mix(const std::vector<SequenceKey>& keys, const Span& span, size_t i);

    // Opcode 1: the world position (metres) of the mixed raw point.
    static engine::Vec3 position(const SequenceRecord& record, double t);
    // Opcode 2: the three angles in radians, each mixed along the shorter arc.
    static engine::Vec3 angles(const SequenceRecord& record, double t);
    // The Euler rotation (applied yaw, then pitch, then roll) a camera takes for sampled angles: (-x, y, -z).
    static engine::Vec3 camera_rotation(const engine::Vec3& angles);
    // ...and an actor: (x, -y, -z).
    static engine::Vec3 actor_rotation(const engine::Vec3& angles);
    // Opcodes 4 and 5: whether the track shows its actor at t.
    static bool shown(const SequenceRecord& record, double t);
    // Opcode 6: the vertical field of view in degrees.
    static float field_of_view(const SequenceRecord& record, double t);
    static float field_of_view_of_focal(double focal_value);
    // Opcode 3: the clip id of the current key and the time into the clip (the clip restarts at
    // each key).
    struct ClipSample {
        double clip_value = 0.0;
        double time = 0.0;
    };
    static ClipSample clip(const SequenceRecord& record, double t);
};

}  // namespace woolbane
