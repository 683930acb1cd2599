// SequenceSampling: the key span, the mixes and what each opcode makes of them.
#include "cinematics/sequence_sampling.h"

#include <algorithm>
#include <cmath>

namespace woolbane {

using engine::Vec3;

namespace {

constexpr double FULL_TURN = 2.0 * 3.14159265358979323846;

// The signed difference from a to b, in (-half a turn, half a turn].
double shortest_difference(double a, double b) {
    double d = std::fmod(b - a, FULL_TURN);
    if (d > FULL_TURN / 2) d -= FULL_TURN;
    if (d <= -FULL_TURN / 2) d += FULL_TURN;
    return d;
}

}  // namespace

SequenceSampling::Span SequenceSampling::span_at(const std::vector<SequenceKey>& keys, double t) {
    Span s;
    // The scan does not stop early, so of several keys with the same time the last one wins. Keys
    // are expected in time order.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time <= t) s.current = i;
    }
    s.next = std::min(s.current + 1, keys.size() - 1);
    const SequenceKey& now = keys[s.current];
    const SequenceKey& then = keys[s.next];
    // The time test keeps the division from being by zero, both for keys that share a time and at
    // the last key, where `next` is `current`. Keys at 2 s and 4 s give 0.25 at 2.5 s; before the
    // first key the clamp gives 0.
    if (now.mode == SequenceKey::MODE_INTERPOLATE && then.time > now.time)
        s.amount = std::clamp((t - now.time) / (then.time - now.time), 0.0, 1.0);
    return s;
}

double SequenceSampling::mix(const std::vector<SequenceKey>& keys, const Span& span, size_t i) {
    const double a = keys[span.current].value[i];
    const double b = keys[span.next].value[i];
    return a + (b - a) * span.amount;
}

Vec3 SequenceSampling::position(const SequenceRecord& record, double t) {
    const Span s = span_at(record.keys, t);
    const Vec3 raw(float(mix(record.keys, s, 0)), float(mix(record.keys, s, 1)), float(mix(record.keys, s, 2)));
    return GameSpace::original_point(raw);
}

// `mix` is not used here because it would take the long way round: from 4000 to 100 this goes 196
// units forwards, not 3900 back. The result may therefore lie beyond a full turn.
Vec3 SequenceSampling::angles(const SequenceRecord& record, double t) {
    const Span s = span_at(record.keys, t);
    const double unit = FULL_TURN / GameSpace::ANGLE_UNITS_PER_TURN;
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        const double a = record.keys[s.current].value[size_t(i)] * unit;
        const double b = record.keys[s.next].value[size_t(i)] * unit;
        out[i] = float(a + shortest_difference(a, b) * s.amount);
    }
    return out;
}

Vec3 SequenceSampling::camera_rotation(const Vec3& a) { return Vec3(-a.x, a.y, -a.z); }

Vec3 SequenceSampling::actor_rotation(const Vec3& a) { return Vec3(a.x, -a.y, -a.z); }

bool SequenceSampling::shown(const SequenceRecord& record, double t) {
    const bool starts_shown = record.opcode == SequenceOpcode::SHOWN_FIRST;
    // Before the first key `span_at` also answers index 0, which would read as if that key had
    // already toggled, so this time is handled apart.
    if (record.keys.empty() || t < record.keys.front().time) return starts_shown;
    const bool odd = span_at(record.keys, t).current % 2 == 1;
    // Shown first: the first key hides, the second shows... Hidden first: the reverse.
    return starts_shown ? odd : !odd;
}

float SequenceSampling::field_of_view_of_focal(double focal_value) {
    // The floor of 1 keeps the divisor above zero. A focal value of 640 gives f = 320, then 2
    // atan(0.6), about 61.9 degrees.
    const double f = std::max(1.0, std::floor(focal_value * FOCAL_SCALE));
    return float(2.0 * std::atan(FOCAL_HALF_HEIGHT / (f * PICTURE_ASPECT)) * 180.0 / (FULL_TURN / 2));
}

float SequenceSampling::field_of_view(const SequenceRecord& record, double t) {
    const Span s = span_at(record.keys, t);
    // The focal value is mixed and then converted, so the angle itself does not change linearly.
    return field_of_view_of_focal(mix(record.keys, s, 0));
}

SequenceSampling::ClipSample SequenceSampling::clip(const SequenceRecord& record, double t) {
    const Span s = span_at(record.keys, t);
    const SequenceKey& key = record.keys[s.current];
    // Before the first key the difference is negative, and the clip waits at its start.
    return {key.value[0], std::max(0.0, t - key.time)};
}

}  // namespace woolbane
