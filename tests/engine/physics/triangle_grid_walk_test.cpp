// Walking across ground made of many small triangles: crossing the edges between them must never
// lose the floor, on the flat, on slopes, over the crest of a ramp and at running speed.
#include <algorithm>
#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// How the walker treats its vertical speed while on the floor.
enum class Driver {
    ZeroOnFloor,   // sets it to zero
    KeepsRise,     // keeps what the slide left when it points up (the wolf does this)
};

const char* name_of(Driver d) { return d == Driver::ZeroOnFloor ? "zero on floor" : "keeps rise"; }
std::ostream& operator<<(std::ostream& os, Driver d) { return os << name_of(d); }

void drive(CharacterBody* c, Vec3 walk, Driver d) {
    float vy = std::max(c->velocity.y - GRAVITY * DT, -TERMINAL);
    if (c->is_on_floor()) vy = d == Driver::ZeroOnFloor ? 0.0f : std::max(c->velocity.y, 0.0f);
    c->velocity = Vec3(walk.x, vy, walk.z);
    c->move_and_slide();
}

class TriangleGridFixture : public PhysicsFixture {
protected:
    // Ground of 1 m cells (plus the columns in `extra_x`), two triangles each, over x and z from
    // -size..size, with the height given along x.
    StaticBody* add_grid(int size, const std::function<float(float)>& height, std::vector<float> extra_x = {}) {
        std::vector<float> xs = std::move(extra_x);
        for (int x = -size; x <= size; ++x) xs.push_back(float(x));
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }), xs.end());
        std::vector<Vec3> t;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const float x0 = xs[i], x1 = xs[i + 1], y0 = height(x0), y1 = height(x1);
            for (int z = -size; z < size; ++z)
                add_quad(t, {x0, y0, float(z)}, {x0, y0, float(z + 1)}, {x1, y1, float(z + 1)}, {x1, y1, float(z)});
        }
        return add_mesh(std::move(t));
    }
};

// --- long walks over an even slope ---

struct GridCase {
    float slope_degrees;
    float speed;
    Vec3 direction;   // flat, unit
};

std::ostream& operator<<(std::ostream& os, const GridCase& k) {
    return os << "slope " << k.slope_degrees << " speed " << k.speed << " dir (" << k.direction.x << ", " << k.direction.z << ")";
}

using GridParam = std::tuple<GridCase, Driver>;

class TriangleGridWalkTest : public TriangleGridFixture, public ::testing::WithParamInterface<GridParam> {};

TEST_P(TriangleGridWalkTest, CrossingTriangleEdgesKeepsTheFloorEveryStep) {
    const auto [k, driver] = GetParam();
    const float rise = std::tan(deg(k.slope_degrees));
    add_grid(45, [rise](float x) { return x * rise; });
    constexpr int STEPS = 240;   // four seconds
    // Start off the grid's vertices, far enough back to stay on the grid for the whole walk.
    Vec3 start = -k.direction * (0.5f * k.speed * STEPS * DT) + Vec3(0.37f, 0.0f, 0.41f);
    start.y = start.x * rise + 0.05f;
    CharacterBody* c = add_character(start);
    settle(c);
    ASSERT_TRUE(c->is_on_floor());

    int lost = 0, first_lost = -1;
    for (int i = 0; i < STEPS; ++i) {
        drive(c, k.direction * k.speed, driver);
        if (!c->is_on_floor()) {
            ++lost;
            if (first_lost < 0) first_lost = i;
        }
    }
    EXPECT_EQ(lost, 0) << "first lost at step " << first_lost;
    // It really travelled, and stayed on the surface.
    const Vec3 p = c->global_position();
    const Vec3 moved = p - start;
    EXPECT_GT(std::hypot(moved.x, moved.z), 0.9f * k.speed * STEPS * DT * std::cos(deg(k.slope_degrees)));
    EXPECT_NEAR(p.y, p.x * rise, 0.05f);
}

const float DIAG = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    FlatAndGentleSlopes, TriangleGridWalkTest,
    ::testing::Combine(
        ::testing::Values(GridCase{0, 6, {1, 0, 0}}, GridCase{0, 12, {1, 0, 0}}, GridCase{0, 12, {DIAG, 0, DIAG}},
                          GridCase{10, 6, {1, 0, 0}}, GridCase{10, 12, {1, 0, 0}}, GridCase{10, 12, {-1, 0, 0}},
                          GridCase{10, 6, {DIAG, 0, -DIAG}}, GridCase{20, 6, {1, 0, 0}}, GridCase{20, 12, {1, 0, 0}},
                          GridCase{20, 12, {-1, 0, 0}}, GridCase{20, 12, {-DIAG, 0, DIAG}},
                          GridCase{20, 6, {0, 0, 1}}),
        ::testing::Values(Driver::ZeroOnFloor, Driver::KeepsRise)));

// --- up a ramp onto a plateau ---

struct RampCase {
    float angle_degrees;
    bool climbs;
};

std::ostream& operator<<(std::ostream& os, const RampCase& k) { return os << "ramp " << k.angle_degrees; }

using RampParam = std::tuple<RampCase, Driver>;

class TriangleRampTest : public TriangleGridFixture, public ::testing::WithParamInterface<RampParam> {};

TEST_P(TriangleRampTest, WalksUpToThePlateauOrIsStoppedByTheSteepFace) {
    const auto [k, driver] = GetParam();
    constexpr float FOOT = 2.0f, RISE = 1.5f, SPEED = 6.0f;
    const float top = FOOT + RISE / std::tan(deg(k.angle_degrees));
    add_grid(25, [&](float x) { return std::clamp((x - FOOT) / (top - FOOT), 0.0f, 1.0f) * RISE; }, {FOOT, top});
    CharacterBody* c = add_character({-3.0f, 0.05f, 0.3f});
    settle(c);
    ASSERT_TRUE(c->is_on_floor());

    int lost = 0;
    for (int i = 0; i < 180; ++i) {
        drive(c, {SPEED, 0, 0}, driver);
        if (!c->is_on_floor()) ++lost;
    }
    const Vec3 p = c->global_position();
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(c->is_on_floor());
    if (k.climbs) {
        EXPECT_GT(p.x, top + 3.0f);                // well onto the plateau
        EXPECT_NEAR(p.y, RISE, 0.02f);
    } else {
        EXPECT_LT(p.x, FOOT);                      // held at the foot of the face
        EXPECT_LT(p.y, 0.05f);
        EXPECT_TRUE(c->is_on_wall());
    }
}

INSTANTIATE_TEST_SUITE_P(GentleAndSteep, TriangleRampTest,
                         ::testing::Combine(::testing::Values(RampCase{10.6f, true}, RampCase{10, true},
                                                              RampCase{30, true}, RampCase{60, false}),
                                            ::testing::Values(Driver::ZeroOnFloor, Driver::KeepsRise)));

}  // namespace
}  // namespace physics_test
