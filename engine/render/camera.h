#pragma once
// Camera: a perspective view with a vertical field of view in degrees. One camera per world is
// current; screen points are pixels of the world's view with (0, 0) at the top left.
#include "engine/render/render_scene.h"
#include "engine/scene/node3d.h"

namespace engine {

class Camera : public Node3D {
public:
    static constexpr float DEFAULT_FOV = 75.0f;
    static constexpr float DEFAULT_NEAR = 0.05f;
    static constexpr float DEFAULT_FAR = 4000.0f;

    using Node3D::Node3D;
    ~Camera() override;
    const char* type_name() const override { return "Camera"; }

    float fov() const { return fov_; }
    void set_fov(float degrees) { fov_ = degrees; }
    float near() const { return near_; }
    void set_near(float n) { near_ = n; }
    float far() const { return far_; }
    void set_far(float f) { far_ = f; }

    // Current in its world; a camera not yet in the tree becomes current when it enters.
    void make_current();
    void clear_current();
    bool is_current() const;

    // The size of the view showing this camera's world.
    Vec2 viewport_size() const;
    Mat4 projection_matrix(Vec2 viewport) const;
    Mat4 view_matrix() const;

    // World point -> screen point (also for points behind; check is_position_behind first).
    Vec2 unproject_position(const Vec3& world_point) const;
    bool is_position_behind(const Vec3& world_point) const;
    // Screen point -> the world point `depth` metres in front of the camera along its view axis.
    Vec3 project_position(const Vec2& screen_point, float depth) const;
    Vec3 project_ray_origin(const Vec2& screen_point) const;
    Vec3 project_ray_normal(const Vec2& screen_point) const;

    void apply_settings(const nlohmann::json& settings) override;  // "fov", "near", "far", "current"

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    Vec3 view_space_point(const Vec2& screen_point, float depth) const;

    float fov_ = DEFAULT_FOV;
    float near_ = DEFAULT_NEAR;
    float far_ = DEFAULT_FAR;
    bool wants_current_ = false;
    RenderSceneLink link_;
};

}  // namespace engine
