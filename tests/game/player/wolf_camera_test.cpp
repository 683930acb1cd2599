// The follow camera's arm: a sphere cast from the pivot that ignores the wolf's own body and stops
// in front of anything on the layers of its mask, so that no wall stands between the wolf and the camera.
#include "wolf_fixture.h"

#include <optional>

#include "engine/physics/physics_world.h"

namespace wolf_test {
namespace {

constexpr uint32_t CAMERA_PIVOT_MASK = 3;   // world solids and camera-only collision, as the wolf's scene sets
constexpr float ARM_LENGTH = 4.0f;
constexpr float WALL_Z = 2.0f;              // the arm points along +z, the camera looks back along -z
constexpr float WALL_HALF_THICKNESS = 0.1f;

struct WallCase {
    const char* what;
    std::optional<uint32_t> wall_layer;   // none: no wall at all
    bool pulls_in;
};

class WolfCameraTest : public WolfWorld, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WolfCameraTest, AWallBetweenThePivotAndTheCameraPullsTheCameraInFrontOfIt) {
    const WallCase& c = GetParam();
    add_floor();
    add_wolf();
    SpringArm* pivot = wolf->camera_pivot();
    ASSERT_NE(pivot, nullptr);
    pivot->set_collision_mask(CAMERA_PIVOT_MASK);
    pivot->set_length(ARM_LENGTH);
    if (c.wall_layer) {
        StaticBody* wall = add_box(Vec3(0, 1.5f, WALL_Z), Vec3(3.0f, 1.5f, WALL_HALF_THICKNESS), "Wall");
        wall->set_collision_layer(*c.wall_layer);
    }
    steps(2);

    const Vec3 camera = wolf->camera()->global_position();
    const Vec3 from = pivot->global_position();
    if (c.pulls_in) {
        // In front of the wall's near face by the probe's radius, and still behind the pivot.
        EXPECT_LT(camera.z, WALL_Z - WALL_HALF_THICKNESS - TovikController::CAMERA_PROBE_RADIUS + 0.01f);
        EXPECT_GT(camera.z, from.z);
        EXPECT_LT(pivot->hit_length(), ARM_LENGTH);
    } else {
        EXPECT_FLOAT_EQ(pivot->hit_length(), ARM_LENGTH);
        EXPECT_NEAR(glm::distance(camera, from), ARM_LENGTH, 1e-3f);
    }
    // Nothing the arm meets lies between the pivot and the camera.
    EXPECT_FALSE(wolf->world()->ext<PhysicsWorld>().intersect_ray(from, camera, CAMERA_PIVOT_MASK, {wolf}));
}

INSTANTIATE_TEST_SUITE_P(Walls, WolfCameraTest,
                         ::testing::Values(
                             // The probe starts inside the wolf's own capsule, which it ignores.
                             WallCase{"NoWall", std::nullopt, false}, WallCase{"WorldSolid", 1u, true},
                             WallCase{"CameraOnlyCollision", 2u, true},
                             WallCase{"BoundaryOnlyTheWolfMeets", 8u, false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace wolf_test
