// Camera: current-camera bookkeeping and projections.
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/settings_reader.h"

namespace engine {

// Keeps a camera registered with the render scene it is linked to and converts between world
// points and screen pixels. The scene holds the truth about which camera is current while linked;
// wants_current_ carries the choice when there is no link. The projections all work from the
// viewport size, the field of view and the node's global transform, read afresh on each call.
// Destruction also unregisters, so the scene is not left with a dangling pointer.
Camera::~Camera() {
    if (RenderScene* s = link_.get()) s->remove_camera(this);
}

void Camera::on_enter_tree() {
    Node3D::on_enter_tree();
    if (RenderScene* s = link_.join(*this)) {
        s->add_camera(this);
        if (wants_current_) s->set_current_camera(this);
    }
}

void Camera::on_exit_tree() {
    if (RenderScene* s = link_.get()) {
        // Must be read before remove_camera, while the scene still knows its current camera. The
        // flag may be stale if another camera took over since; refreshing it lets re-entry restore
        // the right state.
        wants_current_ = s->current_camera() == this;
        s->remove_camera(this);
    }
    link_.reset();
    Node3D::on_exit_tree();
}

void Camera::make_current() {
    wants_current_ = true;
    if (RenderScene* s = link_.get()) s->set_current_camera(this);
}

void Camera::clear_current() {
    wants_current_ = false;
    RenderScene* s = link_.get();
    if (!s || s->current_camera() != this) return;
    Camera* next = nullptr;
    // Hands over to the first other camera in the scene's list, or to null when this was the only
    // one.
    for (Camera* c : s->cameras())
        if (c != this) { next = c; break; }
    s->set_current_camera(next);
}

bool Camera::is_current() const {
    RenderScene* s = link_.get();
    return s ? s->current_camera() == this : wants_current_;
}

Vec2 Camera::viewport_size() const {
    RenderScene* s = link_.get();
    return s ? s->viewport_size() : RenderScene::DEFAULT_VIEWPORT_SIZE;
}

Mat4 Camera::projection_matrix(Vec2 viewport) const {
    float aspect = viewport.y > 0.0f ? viewport.x / viewport.y : 1.0f;
    return glm::perspective(glm::radians(fov_), aspect, near_, far_);
}

Mat4 Camera::view_matrix() const { return global_transform().orthonormalized().inverse().to_mat4(); }

Vec2 Camera::unproject_position(const Vec3& world_point) const {
    Vec2 size = viewport_size();
    Vec4 clip = projection_matrix(size) * view_matrix() * Vec4(world_point, 1.0f);
    if (std::abs(clip.w) < 1e-12f) clip.w = 1e-12f;
    Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    // Screen y grows downward, hence the flip: at 800 x 600, ndc (0, 0) gives (400, 300) and ndc y
    // = 1 gives row 0.
    return Vec2((ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y);
}

bool Camera::is_position_behind(const Vec3& world_point) const {
    Transform t = global_transform();
    Vec3 forward = -glm::normalize(t.basis[2]);
    // Points nearer than the near plane count as behind too: with near 0.05, a point 0.03 ahead
    // returns true.
    return glm::dot(forward, world_point - t.origin) < near_;
}

Vec3 Camera::view_space_point(const Vec2& screen_point, float depth) const {
    Vec2 size = viewport_size();
    float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
    float half_h = std::tan(glm::radians(fov_) * 0.5f);
    Vec2 ndc(screen_point.x / size.x * 2.0f - 1.0f, 1.0f - screen_point.y / size.y * 2.0f);
    // With fov 90, an 800 x 600 view and depth 2, pixel (800, 0) is ndc (1, 1) and gives about
    // (2.67, 2, -2).
    return Vec3(ndc.x * half_h * aspect * depth, ndc.y * half_h * depth, -depth);
}

Vec3 Camera::project_position(const Vec2& screen_point, float depth) const {
    Transform t = global_transform().orthonormalized();
    return t.xform(view_space_point(screen_point, depth));
}

Vec3 Camera::project_ray_origin(const Vec2&) const { return global_transform().origin; }

Vec3 Camera::project_ray_normal(const Vec2& screen_point) const {
    Transform t = global_transform().orthonormalized();
    // Only the basis is applied, since a direction must not pick up the camera's origin.
    return glm::normalize(t.basis * view_space_point(screen_point, 1.0f));
}

void Camera::apply_settings(const nlohmann::json& settings) {
    Node3D::apply_settings(settings);
    SettingsReader::read_float(settings, "fov", fov_, *this);
    SettingsReader::read_float(settings, "near", near_, *this);
    SettingsReader::read_float(settings, "far", far_, *this);
    bool current = false;
    if (SettingsReader::read_bool(settings, "current", current, *this)) {
        if (current) make_current();
        else clear_current();
    }
}

}  // namespace engine
