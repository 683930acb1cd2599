#pragma once
// CoverRockContract: what the wolf's rock cover asks of a rock it may hide behind (the members of the
// group "rock_cover"): whether the wolf is close enough, which side faces a point, where the wolf
// stands against that side, the rock's visible face at a height, and whether an eye lies beyond the
// rock. The rock node derives from it; the cover finds it with dynamic_cast on the group's members.
#include <optional>

#include "engine/core/math.h"

namespace woolbane {

class WolfBody;

class CoverRockContract {
public:
    static constexpr const char* GROUP = "rock_cover";

    virtual ~CoverRockContract() = default;

    // The wolf may take cover here with at most `gap` metres between its body and the rock.
    virtual bool accepts(const WolfBody& wolf, float gap) const = 0;
    // The outward normal of the side facing `point`: one of the four horizontal axis directions.
    virtual engine::Vec3 side_normal(const engine::Vec3& point) const = 0;
    // Where the wolf stands, at its own height, with its back against the side of `normal`.
    virtual engine::Vec3 cover_anchor(const WolfBody& wolf, const engine::Vec3& normal) const = 0;
    // The outermost point of the rock's visible surface along `normal` at `height`, or none.
    virtual std::optional<engine::Vec3> visual_face_point(const engine::Vec3& normal, float height) const = 0;
    // The eye lies on the far side of the rock from the wolf's side `normal`.
    virtual bool hides_from(const WolfBody& wolf, const engine::Vec3& eye, const engine::Vec3& normal) const = 0;
    // The rock's world position (its origin).
    virtual engine::Vec3 cover_position() const = 0;
};

}  // namespace woolbane
