// Euler composition, angle helpers, transform inverses and boxes.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/math.h"

using namespace engine;

namespace {
// These reference rotations come from glm alone, so the Euler test does not lean on the helpers it
// checks.
Basis axis_rot(float angle, Vec3 axis) { return Basis(glm::rotate(Mat4(1.0f), angle, axis)); }
void expect_basis_near(const Basis& a, const Basis& b, float eps = 1e-5f) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(a[c][r], b[c][r], eps) << "column " << c << " row " << r;
}
}  // namespace

TEST(MathEuler, ComposesYawThenPitchThenRollAndRoundTrips) {
    // Each triple is pitch (x), yaw (y) and roll (z) in radians. Every pitch here stays inside
    // plus or minus PI / 2, away from gimbal lock.
    const Vec3 cases[] = {{0, 0, 0}, {0.3f, 0, 0}, {0, 1.2f, 0}, {0, 0, -0.7f}, {0.4f, -2.5f, 1.1f}, {-1.2f, 3.0f, -3.0f}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        // The rightmost factor acts on a vector first: roll, then pitch, then yaw. Swapping
        // factors gives another rotation once two angles are non-zero.
        Basis expected = axis_rot(e.y, {0, 1, 0}) * axis_rot(e.x, {1, 0, 0}) * axis_rot(e.z, {0, 0, 1});
        Basis b = math::basis_from_euler(e);
        expect_basis_near(b, expected);
        // Compare bases, not angles, because different Euler triples can describe the same
        // rotation.
        expect_basis_near(math::basis_from_euler(math::basis_to_euler(b)), b, 1e-4f);
    }
    // Yaw of +90 degrees turns -z (forward) to -x.
    Vec3 fwd = math::basis_from_euler({0, PI / 2, 0}) * Vec3(0, 0, -1);
    EXPECT_NEAR(fwd.x, -1.0f, 1e-6f);
    // Gimbal lock still gives back an equivalent basis.
    Basis locked = math::basis_from_euler({PI / 2, 0.5f, 0.25f});
    // At a pitch of PI / 2, yaw and roll turn about the same axis. Yaw 0.5 with roll 0.25 acts as
    // one turn of 0.25, so the angles that come back may differ from those put in.
    expect_basis_near(math::basis_from_euler(math::basis_to_euler(locked)), locked, 1e-3f);
}

TEST(MathAngles, WrapDifferenceAndInterpolationTable) {
    struct Case { float from, to, diff; };
    // diff is the signed shortest turn. From 3 to -3 the plain difference is -6, but going on
    // through PI takes only TAU - 6, about 0.283.
    const Case cases[] = {
        {0, 1, 1}, {0, -1, -1}, {3.0f, -3.0f, TAU - 6.0f}, {-3.0f, 3.0f, 6.0f - TAU}, {0, 7.0f, 7.0f - TAU}, {10.0f, 10.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_NEAR(math::angle_difference(c.from, c.to), c.diff, 1e-5f);
        // The result is not wrapped: halfway from 3 to -3 is 3 + 0.1416, about PI, and not 0.
        EXPECT_NEAR(math::lerp_angle(c.from, c.to, 0.5f), c.from + c.diff * 0.5f, 1e-5f);
    }
    struct Wrap { float v, expected; };
    // The range includes -PI and excludes PI, so half a turn has a single form, -PI.
    const Wrap wraps[] = {{0, 0}, {PI, -PI}, {-PI, -PI}, {TAU + 0.5f, 0.5f}, {-TAU - 0.5f, -0.5f}, {3 * PI, -PI}};
    for (const Wrap& w : wraps) EXPECT_NEAR(math::wrap_angle(w.v), w.expected, 1e-5f) << w.v;
    EXPECT_FLOAT_EQ(math::wrapf(5.5f, 0.0f, 5.0f), 0.5f);
    EXPECT_FLOAT_EQ(math::wrapf(-0.5f, 0.0f, 5.0f), 4.5f);
    EXPECT_EQ(math::wrapi(-1, 0, 4), 3);
    // The upper bound is excluded, so the width is 3: 9 lies 7 above 2, 7 mod 3 is 1, and 2 + 1
    // gives 3.
    EXPECT_EQ(math::wrapi(9, 2, 5), 3);
    // An empty range has width 0 and must give its bound instead of dividing by it.
    EXPECT_EQ(math::wrapi(3, 2, 2), 2);
}

TEST(MathHelpers, ScalarAndVectorHelpers) {
    EXPECT_FLOAT_EQ(math::move_toward(0.0f, 10.0f, 3.0f), 3.0f);
    // The step stops at the target; 9 + 3 would overshoot to 12.
    EXPECT_FLOAT_EQ(math::move_toward(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(math::move_toward(0.0f, -10.0f, 3.0f), -3.0f);
    // The step runs along the line, not per axis: the distance is 5, so 2.5 covers half of each
    // component.
    Vec3 m = math::move_toward(Vec3(0), Vec3(3, 4, 0), 2.5f);
    EXPECT_NEAR(m.x, 1.5f, 1e-6f);
    EXPECT_NEAR(m.y, 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(math::inverse_lerp(2, 4, 3), 0.5f);
    // Equal ends leave nothing to divide by, and the result is 0.
    EXPECT_FLOAT_EQ(math::inverse_lerp(2, 2, 3), 0.0f);
    EXPECT_FLOAT_EQ(math::smoothstep(0, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(math::smoothstep(0, 1, -1), 0.0f);
    // The sign follows the right-hand rule about the last argument: seen from +y, +x to -z is
    // counterclockwise.
    EXPECT_NEAR(math::signed_angle({1, 0, 0}, {0, 0, -1}, {0, 1, 0}), PI / 2, 1e-6f);
    EXPECT_NEAR(math::signed_angle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -PI / 2, 1e-6f);
    // Slide removes the part along the normal once, bounce removes it twice: y goes from -1 to 0,
    // or to 1.
    Vec3 s = math::slide({1, -1, 0}, {0, 1, 0});
    EXPECT_EQ(s, Vec3(1, 0, 0));
    EXPECT_EQ(math::bounce({1, -1, 0}, {0, 1, 0}), Vec3(1, 1, 0));
    EXPECT_EQ(math::safe_normalized(Vec3(0), Vec3(0, 1, 0)), Vec3(0, 1, 0));
    EXPECT_FALSE(math::is_finite(Vec3(0, NAN, 0)));
}

TEST(MathTransform, InverseLookAtAndScale) {
    // The scale is uneven, so a transposed basis would not undo it; a real inverse is needed.
    Transform t(math::basis_scaled(math::basis_from_euler({0.2f, 1.0f, -0.4f}), {2, 3, 0.5f}), {1, 2, 3});
    Vec3 p(4, -5, 6);
    Vec3 back = t.xform_inv(t.xform(p));
    EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-4f);
    EXPECT_TRUE((t * t.inverse()).is_equal_approx(Transform(), 1e-4f));
    EXPECT_TRUE(Transform::from_mat4(t.to_mat4()).is_equal_approx(t));
    Vec3 sc = math::basis_scale(t.basis);
    EXPECT_NEAR(sc.x, 2.0f, 1e-5f);
    EXPECT_NEAR(sc.z, 0.5f, 1e-5f);

    // Straight up and down are the hard directions, since a vertical up vector is then parallel to
    // the view. The last one also shows that the input need not have unit length.
    for (Vec3 dir : {Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(1, 2, 3)}) {
        Basis b = math::basis_looking_at(dir);
        Vec3 fwd = -b[2];
        EXPECT_NEAR(glm::length(fwd - glm::normalize(dir)), 0.0f, 1e-5f);
        // A determinant of 1 rules out a mirrored basis, which could still face the right way.
        EXPECT_NEAR(glm::determinant(b), 1.0f, 1e-5f);
    }
    Quat q = math::basis_to_quat(math::basis_from_euler({0.1f, 0.2f, 0.3f}));
    expect_basis_near(math::quat_to_basis(q), math::basis_from_euler({0.1f, 0.2f, 0.3f}));
}

TEST(MathAabb, CornersPointsAndOverlap) {
    Aabb a = Aabb::from_corners({2, 2, 2}, {0, 0, 0});
    EXPECT_EQ(a.position, Vec3(0));
    EXPECT_EQ(a.size, Vec3(2));
    EXPECT_TRUE(a.has_point({2, 2, 2}));   // inclusive
    EXPECT_FALSE(a.has_point({2.01f, 1, 1}));
    EXPECT_TRUE(a.intersects(Aabb({1, 1, 1}, {5, 5, 5})));
    // The boxes share only the face x = 2. Overlap is strict here, although has_point counts the
    // surface as inside.
    EXPECT_FALSE(a.intersects(Aabb({2, 0, 0}, {1, 1, 1})));   // touching only
    // The merge takes the lower start and the higher end per axis: y runs from min(0, 3) to max(2,
    // 4).
    Aabb m = a.merge(Aabb({-1, 3, 0}, {1, 1, 1}));
    EXPECT_EQ(m.position, Vec3(-1, 0, 0));
    EXPECT_EQ(m.end(), Vec3(2, 4, 2));
    // Shrinking by 5 per side would make the size 2 - 10 = -8. The box collapses to its centre
    // instead of turning inside out.
    Aabb g = a.grow(-5);
    EXPECT_EQ(g.size, Vec3(0));
    EXPECT_EQ(g.position, Vec3(1));
}
