// A headless scene built in code: a character driven by its own physics step walks up a slope,
// along the top and off its far edge, with the tree stepping the physics as the game does.
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Walks along +x at a fixed speed under the game's gravity, recording its path.
class Walker : public CharacterBody {
public:
    struct Sample {
        Vec3 position;
        bool on_floor;
    };
    std::vector<Sample> path;
    float speed = 5.0f;

protected:
    void physics_process(double delta) override {
        float vy = is_on_floor() ? 0.0f : std::max(velocity.y - GRAVITY * float(delta), -TERMINAL);
        velocity = Vec3(speed, vy, 0.0f);
        move_and_slide(delta);
        path.push_back({global_position(), is_on_floor()});
    }
};

TEST(SlopeWalkScene, UpAlongAndOffASlope) {
    SceneTree tree;
    tree.set_fixed_step(true);
    auto root = std::make_unique<Node3D>("Level");
    Node3D* level = root.get();
    tree.set_current_scene(std::move(root));

    // Ground to x = 2, a 30 degree ramp up to 1.5 m, a top from x1 to x1 + 3, a cliff, ground again.
    const float x0 = 2.0f, rise = 1.5f, x1 = x0 + rise / std::tan(deg(30)), x2 = x1 + 3.0f;
    std::vector<Vec3> t;
    add_quad(t, {-10, 0, -3}, {-10, 0, 3}, {x0, 0, 3}, {x0, 0, -3});
    add_quad(t, {x0, 0, -3}, {x0, 0, 3}, {x1, rise, 3}, {x1, rise, -3});
    add_quad(t, {x1, rise, -3}, {x1, rise, 3}, {x2, rise, 3}, {x2, rise, -3});
    add_quad(t, {x2, rise, -3}, {x2, rise, 3}, {x2, 0, 3}, {x2, 0, -3});
    add_quad(t, {x2, 0, -3}, {x2, 0, 3}, {x2 + 20, 0, 3}, {x2 + 20, 0, -3});
    auto ground = std::make_unique<StaticBody>("Ground");
    ground->add_shape(Shape::triangle_mesh(std::move(t), {}, "slope walk"));
    level->add_child(std::move(ground));

    auto walker = std::make_unique<Walker>();
    walker->set_capsule(RADIUS, HEIGHT);
    walker->set_shape_transform(0, Transform(Basis(1.0f), Vec3(0, HEIGHT * 0.5f, 0)));
    walker->set_position({0, 0.5f, 0});
    Walker* w = static_cast<Walker*>(level->add_child(std::move(walker)));

    tree.run_frames(150);
    ASSERT_NE(tree.find_service<PhysicsService>(), nullptr);   // created by the first body
    EXPECT_EQ(tree.find_service<PhysicsService>()->world_count(), 1);

    bool climbed = false, crossed_top = false, fell = false, landed = false;
    float last_climb_y = 0.0f;
    for (const auto& s : w->path) {
        const float x = s.position.x, y = s.position.y;
        if (x > x0 + 0.5f && x < x1 - 0.5f) {           // on the ramp: floor, rising with x
            EXPECT_TRUE(s.on_floor) << "x " << x;
            EXPECT_NEAR(y, (x - x0) * std::tan(deg(30)), 0.2f);
            EXPECT_GE(y, last_climb_y);
            last_climb_y = y;
            climbed = true;
        } else if (x > x1 + 0.5f && x < x2 - 0.1f) {   // along the top
            EXPECT_TRUE(s.on_floor) << "x " << x;
            EXPECT_NEAR(y, rise, 0.01f);
            crossed_top = true;
        } else if (x > x2 + RADIUS && !s.on_floor) {
            fell = true;
        } else if (fell && s.on_floor) {
            EXPECT_NEAR(y, 0.0f, 0.01f);
            landed = true;
        }
    }
    EXPECT_TRUE(climbed);
    EXPECT_TRUE(crossed_top);
    EXPECT_TRUE(fell);
    EXPECT_TRUE(landed);
    EXPECT_GT(w->global_position().x, x2 + 2.0f);
    EXPECT_NEAR(w->global_position().y, 0.0f, 0.01f);
}

}  // namespace
}  // namespace physics_test
