// The wolf walking over ground made of many small triangles, as the levels' terrain is: up a ramp
// onto a plateau it keeps walking the whole way (no fall, no landing); a steep face stops it.
#include <algorithm>
#include <cmath>

#include "wolf_fixture.h"

namespace wolf_test {
namespace {

struct RampCase {
    float angle_degrees;
    bool climbs;
};

std::ostream& operator<<(std::ostream& os, const RampCase& k) { return os << k.angle_degrees << " degrees"; }

class WolfSlopeWalk : public WolfWorld, public ::testing::WithParamInterface<RampCase> {
protected:
    static constexpr float FOOT = -3.0f;   // the ramp starts here and rises toward -z (forward)
    static constexpr float RISE = 1.5f;

    // Ground of 1 m cells, two triangles each: flat for z > FOOT, a ramp of `angle` degrees up to
    // RISE, then a plateau.
    float add_ramp_ground(float angle_degrees) {
        const float top = FOOT - RISE / std::tan(angle_degrees * PI / 180.0f);
        auto height = [top](float z) { return std::clamp((FOOT - z) / (FOOT - top), 0.0f, 1.0f) * RISE; };
        std::vector<float> zs = {FOOT, top};
        for (int z = -30; z <= 10; ++z) zs.push_back(float(z));
        std::sort(zs.begin(), zs.end());
        zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }), zs.end());
        std::vector<Vec3> t;
        for (size_t i = 0; i + 1 < zs.size(); ++i) {
            const float z0 = zs[i], z1 = zs[i + 1];
            for (int x = -5; x < 5; ++x) {
                const Vec3 a(float(x), height(z0), z0), b(float(x + 1), height(z0), z0);
                const Vec3 c(float(x + 1), height(z1), z1), d(float(x), height(z1), z1);
                for (const Vec3& v : {a, b, c, a, c, d}) t.push_back(v);
            }
        }
        auto ground = std::make_unique<StaticBody>("Collision");
        ground->add_shape(Shape::triangle_mesh(std::move(t), {}, "ramp ground"));
        scene->add_child(std::move(ground));
        return top;
    }
};

TEST_P(WolfSlopeWalk, WalksUpTheRampWithoutFallingOrIsStoppedByTheSteepFace) {
    const RampCase k = GetParam();
    const float top = add_ramp_ground(k.angle_degrees);
    add_wolf(Vec3(0.3f, 0.05f, 6.4f));
    steps(40);
    ASSERT_TRUE(wolf->is_on_floor());
    ASSERT_EQ(wolf->current_state(), WolfState::IDLE);

    InputScript s;
    s.press(0, "move_forward");
    play(s);
    steps(2);
    int off_floor = 0, not_walking = 0;
    for (int i = 0; i < 240; ++i) {
        steps(1);
        if (!wolf->is_on_floor()) ++off_floor;
        if (wolf->current_state() != WolfState::WALK) ++not_walking;
    }
    EXPECT_EQ(off_floor, 0);
    EXPECT_EQ(not_walking, 0);
    const Vec3 p = wolf->global_position();
    if (k.climbs) {
        EXPECT_LT(p.z, top - 3.0f);   // well onto the plateau
        EXPECT_NEAR(p.y, RISE, 0.05f);
        EXPECT_NEAR(wolf->horizontal_speed(), wolf->walk_speed, 1e-3);
    } else {
        EXPECT_GT(p.z, FOOT);         // held at the foot of the face
        EXPECT_LT(p.y, 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(DemoRampGentleAndSteep, WolfSlopeWalk,
                         ::testing::Values(RampCase{10.6f, true}, RampCase{30.0f, true}, RampCase{60.0f, false}));

}  // namespace
}  // namespace wolf_test
